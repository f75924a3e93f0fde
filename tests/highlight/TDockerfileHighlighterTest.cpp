// Tests of the Dockerfile highlighter: instructions, continuations and here-documents.
#include "HighlightTestSupport.h"

#include "highlight/languages/TDockerfileHighlighter.h"

#include <gtest/gtest.h>

namespace {

using D = TDockerfileHighlighter;

// Every case here starts and ends in state 0. Only the first word of a line is an instruction,
// whatever its case. Further words count as keywords only where the instruction takes them, such
// as AS after FROM or CMD after the options of HEALTHCHECK. The same word later among the
// arguments, as in "RUN echo FROM", stays Text.
TEST(TDockerfileHighlighter, InstructionsAndTheirArguments)
{
    TDockerfileHighlighter h;
    // Each case gives a description, a start state, the line, its expected tokens and an end
    // state. "${B:-c}" is one Variable token, including the default, and "&&" is a single Symbol.
    expectLineCases(h, {
        {"an instruction in any case, then words", 0, "from a AS b",
         {{D::Keyword, "from"}, {D::Space, " "}, {D::Text, "a"}, {D::Space, " "}, {D::Keyword, "AS"}, {D::Space, " "},
          {D::Text, "b"}}, 0},
        {"an instruction word among the arguments is text", 0, "RUN echo FROM",
         {{D::Keyword, "RUN"}, {D::Space, " "}, {D::Text, "echo"}, {D::Space, " "}, {D::Text, "FROM"}}, 0},
        {"options, then the instruction HEALTHCHECK takes", 0, "HEALTHCHECK --retries=3 CMD x",
         {{D::Keyword, "HEALTHCHECK"}, {D::Space, " "}, {D::Text, "--retries=3"}, {D::Space, " "}, {D::Keyword, "CMD"},
          {D::Space, " "}, {D::Text, "x"}}, 0},
        {"variables, strings and operators", 0, "ENV A=${B:-c}$D 'e' && f",
         {{D::Keyword, "ENV"}, {D::Space, " "}, {D::Text, "A"}, {D::Symbol, "="}, {D::Variable, "${B:-c}"},
          {D::Variable, "$D"}, {D::Space, " "}, {D::String, "'e'"}, {D::Space, " "}, {D::Symbol, "&&"},
          {D::Space, " "}, {D::Text, "f"}}, 0},
    });
}

TEST(TDockerfileHighlighter, ContinuationsAndHereDocuments)
{
    TDockerfileHighlighter h;
    // The rows are lines of one document, so each row's end state is the state the next row starts
    // in. A backslash followed by blanks still continues the instruction, and a comment line
    // inside the continuation keeps the Continued state. After the continuation, "RUN" is an
    // argument and is scanned as Text. "<<-END" opens a here-document whose state keeps the word
    // END. Every later line is a String until a line holding the word closes it; the last row
    // shows that the word may follow leading tabs.
    expectDocument(h, "a continuation with a comment inside, then a here-document", {
        {"RUN a \\  ", {{D::Keyword, "RUN"}, {D::Space, " "}, {D::Text, "a"}, {D::Space, " "}, {D::Symbol, "\\"},
                        {D::Space, "  "}}, D::Continued},
        {"  # note", {{D::Space, "  "}, {D::Comment, "# note"}}, D::Continued},
        {"  RUN b", {{D::Space, "  "}, {D::Text, "RUN"}, {D::Space, " "}, {D::Text, "b"}}, D::Normal},
        {"COPY <<-END /x", {{D::Keyword, "COPY"}, {D::Space, " "}, {D::String, "<<-END"}, {D::Space, " "},
                            {D::Text, "/x"}}, D::hereDocumentState("END", true)},
        {"FROM y", {{D::String, "FROM y"}}, D::hereDocumentState("END", true)},
        {"\t\tEND", {{D::String, "\t\tEND"}}, D::Normal},
    });
}

} // namespace

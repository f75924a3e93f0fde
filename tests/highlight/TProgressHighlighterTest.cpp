// Tests of the Progress highlighter: nested comments and includes across lines, and continued directives.
#include "HighlightTestSupport.h"

#include "highlight/languages/TProgressHighlighter.h"

#include <gtest/gtest.h>

namespace {

using P = TProgressHighlighter;

// Scans the lines in sequence from the cleared state, each from the state the line
// before ended in.
void checkDocument(const char* what, const std::vector<DocumentLine>& lines)
{
    // A new highlighter per call keeps the states of each document apart.
    TProgressHighlighter h;
    expectDocument(h, what, lines);
}

constexpr qint32 depth(qint32 open, int n)
{
    // Packs a state with a nesting count above DepthShift, so depth(InComment, 2) is InComment |
    // (2 << DepthShift).
    return open | (n << P::DepthShift);
}

TEST(TProgressHighlighter, NestedCommentsAndIncludesCountTheirDepthAcrossLines)
{
    checkDocument("comments", {
        {"/* a /* b /* c */", {{P::Comment, "/* a /* b /* c */"}}, depth(P::InComment, 2)},
        {"", {}, depth(P::InComment, 2)},
        {"*/ still inside", {{P::Comment, "*/ still inside"}}, depth(P::InComment, 1)},
        {"*/ DISPLAY", {{P::Comment, "*/"}, {P::Space, " "}, {P::Keyword, "DISPLAY"}}, P::Normal},
        {"/*/ x */ {", {{P::Comment, "/*/ x */"}, {P::Space, " "}, {P::Include, "{"}}, depth(P::InInclude, 1)},
        {"a.i {&x} {", {{P::Include, "a.i {&x} {"}}, depth(P::InInclude, 2)},
        {"} } y", {{P::Include, "} }"}, {P::Space, " "}, {P::Identifier, "y"}}, P::Normal},
    });
}

TEST(TProgressHighlighter, ATildeAtTheLineEndContinuesADirective)
{
    // A "~" ending a define line carries its Preprocessor token onto the next line. The lower-case
    // "&scoped-define" does so too, and an empty line ends the carry.
    checkDocument("continued", {
        {"&GLOBAL-DEFINE A 1 ~", {{P::Preprocessor, "&GLOBAL-DEFINE A 1 ~"}}, P::ContinuedDirective},
        {"  + 2 ~", {{P::Preprocessor, "  + 2 ~"}}, P::ContinuedDirective},
        {"  + 3", {{P::Preprocessor, "  + 3"}}, P::Normal},
        {"&scoped-define B ~", {{P::Preprocessor, "&scoped-define B ~"}}, P::ContinuedDirective},
        {"", {}, P::Normal},
        {"x", {{P::Identifier, "x"}}, P::Normal},
    });
    checkDocument("conditions stay code", {
        {"&IF 1 &THEN MESSAGE ~", {{P::Preprocessor, "&IF"}, {P::Space, " "}, {P::Number, "1"}, {P::Space, " "},
                                   {P::Preprocessor, "&THEN"}, {P::Space, " "}, {P::Keyword, "MESSAGE"}, {P::Space, " "},
                                   {P::Symbol, "~"}}, P::Normal},
        {"&UNDEFINE A /* c", {{P::Preprocessor, "&UNDEFINE A "}, {P::Comment, "/* c"}}, depth(P::InComment, 1)},
    });
}

TEST(TProgressHighlighter, WordsOfEachListInAnyCase)
{
    // Each list is matched in any case, and "grand-x" is in none of them. In the string, "~'"
    // keeps the quote inside, and ":U" joins the token.
    checkDocument("words", {
        {"can-find Initial choose decimal grand-x 'a~'b':U",
         {{P::Keyword, "can-find"}, {P::Space, " "}, {P::NonReserved, "Initial"}, {P::Space, " "}, {P::Event, "choose"},
          {P::Space, " "}, {P::DataType, "decimal"}, {P::Space, " "}, {P::Identifier, "grand-x"}, {P::Space, " "},
          {P::String, "'a~'b':U"}}, P::Normal},
    });
}

} // namespace

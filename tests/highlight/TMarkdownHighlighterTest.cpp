// Tests of the Markdown highlighter: block markers, inline markup, fences and comments over lines.
#include "HighlightTestSupport.h"

#include "highlight/languages/TMarkdownHighlighter.h"

#include <gtest/gtest.h>

namespace {

using M = TMarkdownHighlighter;

// A heading is one token for the whole line, its markup included, while a "#" inside a line is
// Text. "10." is one ListMarker. Past the list marker, a "*" with a blank after it opens no
// emphasis, so the later stars stay Text. A "_" between word characters is split out as Text,
// while "_d_" after a blank is Emphasis. A "[" with no "]" is Text.
TEST(TMarkdownHighlighter, BlockMarkersAndInlineMarkup)
{
    TMarkdownHighlighter h;
    expectLineCases(h, {
        {"a heading takes its line", 0, "### a *b*", {{M::Heading, "### a *b*"}}, 0},
        {"a hash inside a line is text", 0, "a # b", {{M::Text, "a"}, {M::Space, " "}, {M::Text, "#"},
                                                      {M::Space, " "}, {M::Text, "b"}}, 0},
        {"a list marker, then emphasis and a code span", 0, "10. *a* `b`",
         {{M::ListMarker, "10."}, {M::Space, " "}, {M::Emphasis, "*a*"}, {M::Space, " "}, {M::Code, "`b`"}}, 0},
        {"emphasis needs no blank inside its markers", 0, "* a * b*",
         {{M::ListMarker, "*"}, {M::Space, " "}, {M::Text, "a"}, {M::Space, " "}, {M::Text, "*"}, {M::Space, " "},
          {M::Text, "b"}, {M::Text, "*"}}, 0},
        {"underscores inside words mark nothing", 0, "a_b_c _d_",
         {{M::Text, "a"}, {M::Text, "_"}, {M::Text, "b"}, {M::Text, "_"}, {M::Text, "c"}, {M::Space, " "},
          {M::Emphasis, "_d_"}}, 0},
        {"links and an unmatched bracket", 0, "[a](b) [c",
         {{M::Link, "[a](b)"}, {M::Space, " "}, {M::Text, "["}, {M::Text, "c"}}, 0},
    });
}

// The Fence state is ORed with the length of the opening run, here 4. Three back quotes and an
// empty line leave the fence open, while five back quotes after three blanks close it. "<!--"
// without "-->" ends in HtmlComment, so the next line's "#" belongs to the comment up to "-->" and
// makes no heading.
TEST(TMarkdownHighlighter, FencesAndCommentsCarryOver)
{
    TMarkdownHighlighter h;
    expectDocument(h, "a fence of four back quotes, and a comment", {
        {"````js", {{M::Code, "````js"}}, M::Fence | 4},
        {"```", {{M::Code, "```"}}, M::Fence | 4},
        {"", {}, M::Fence | 4},
        {"   ````` ", {{M::Code, "   ````` "}}, M::Normal},
        {"a <!-- b", {{M::Text, "a"}, {M::Space, " "}, {M::Comment, "<!-- b"}}, M::HtmlComment},
        {"# c --> d", {{M::Comment, "# c -->"}, {M::Space, " "}, {M::Text, "d"}}, M::Normal},
    });
}

} // namespace

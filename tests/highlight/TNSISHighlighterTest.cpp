// Tests of the NSIS highlighter: variables inside strings, and what a backslash carries to the next line.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TNSISHighlighter.h"

#include <gtest/gtest.h>

namespace {

using N = TNSISHighlighter;

// Scans the lines in sequence from the cleared state, each from the state the line
// before ended in.
TEST(TNSISHighlighter, VariablesInsideStringsFollowTheSetting)
{
    // The line holds three variable forms, "$INSTDIR", "${V}" and "$(^Name)", beside "$$x" and
    // "$\"", which stay String even when variables are shown.
    const QByteArray line = "\"$INSTDIR\\a ${V} $$x $\\\"q $(^Name)\"";
    TNSISHighlighter h;
    // A highlighter constructed directly starts with the setting off, so the whole quoted line is
    // one String token.
    EXPECT_FALSE(h.HighlightVarsInsideStrings());
    expectDocument(h, "off", {{line, {{N::String, line}}, N::Normal}});
    h.SetHighlightVarsInsideStrings(true);
    // With the setting on, variables are cut out of the string. An apostrophe string left open
    // ends Normal. A back-quote string whose line ends in a backslash gives BackQuoteString, so
    // "$2" on the next line is still inside it. "${unclosed" has no "}", so it is no variable and
    // only "$3" is.
    expectDocument(h, "on", {
        {line, {{N::String, "\""}, {N::Variable, "$INSTDIR"}, {N::String, "\\a "}, {N::Variable, "${V}"},
                {N::String, " $$x $\\\"q "}, {N::Variable, "$(^Name)"}, {N::String, "\""}}, N::Normal},
        {"'a $0", {{N::String, "'a "}, {N::Variable, "$0"}}, N::Normal},
        {"`$1 \\", {{N::String, "`"}, {N::Variable, "$1"}, {N::String, " \\"}}, N::BackQuoteString},
        {"$2`", {{N::Variable, "$2"}, {N::String, "`"}}, N::Normal},
        {"\"${unclosed $3\"", {{N::String, "\"${unclosed "}, {N::Variable, "$3"}, {N::String, "\""}}, N::Normal},
    });
}

TEST(TNSISHighlighter, TheFrameShowsVariablesInsideStrings)
{
    auto created = createFrameHighlighter<TNSISHighlighter>();
    auto* h = dynamic_cast<TNSISHighlighter*>(created.get());
    ASSERT_NE(h, nullptr);
    // The highlighter made through createFrameHighlighter has the setting on, unlike one
    // constructed directly.
    EXPECT_TRUE(h->HighlightVarsInsideStrings());

    int notified = 0;
    // The listener gets &notified as its owner and counts calls, so setting the value already held
    // must fire nothing and changing it must fire once.
    h->addChangeListener([](void* owner, THighlighterAttributes*) { ++*static_cast<int*>(owner); }, &notified);
    h->SetHighlightVarsInsideStrings(true);
    EXPECT_EQ(notified, 0) << "the same value is no change";
    h->SetHighlightVarsInsideStrings(false);
    EXPECT_EQ(notified, 1) << "the editors must re-scan";
}

TEST(TNSISHighlighter, ABackslashAtTheLineEndCarriesCommentsAndStringsOver)
{
    TNSISHighlighter h;
    expectDocument(h, "comments", {
        {"# one \\", {{N::Comment, "# one \\"}}, N::ContinuedComment},
        {"two ; \\", {{N::Comment, "two ; \\"}}, N::ContinuedComment},
        {"three", {{N::Comment, "three"}}, N::Normal},
        {"; four \\", {{N::Comment, "; four \\"}}, N::ContinuedComment},
        {"", {}, N::Normal},
        {"Abort", {{N::Keyword, "Abort"}}, N::Normal},
        {"/* block", {{N::Comment, "/* block"}}, N::BlockComment},
        {"", {}, N::BlockComment},
        {"*/ Quit", {{N::Comment, "*/"}, {N::Space, " "}, {N::Keyword, "Quit"}}, N::Normal},
    });
    // A backslash at the end of a double-quoted string gives QuoteString, which the next line's
    // quote closes. The unclosed "'c" then ends Normal.
    expectDocument(h, "strings", {
        {"\"a \\", {{N::String, "\"a \\"}}, N::QuoteString},
        {"b\" 'c", {{N::String, "b\""}, {N::Space, " "}, {N::String, "'c"}}, N::Normal},
        {"Quit", {{N::Keyword, "Quit"}}, N::Normal},
    });
}

} // namespace

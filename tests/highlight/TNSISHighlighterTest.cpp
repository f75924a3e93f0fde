// Tests of the NSIS highlighter: variables inside strings, and what a backslash carries to the next line.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TNSISHighlighter.h"

#include <gtest/gtest.h>

namespace {

using N = TNSISHighlighter;

struct Expected {
    int kind;
    QByteArray text;
};

struct LineExpectation {
    QByteArray line;
    std::vector<Expected> tokens;   // without the end-of-line token
    qint32 endState;
};

std::string describe(const std::vector<Expected>& tokens)
{
    std::string out;
    for (const Expected& t : tokens) out += std::to_string(t.kind) + ":" + t.text.toStdString() + " | ";
    return out;
}

// Scans the lines in sequence from the cleared state, each from the state the line
// before ended in.
void checkDocument(TNSISHighlighter& h, const char* what, const std::vector<LineExpectation>& lines)
{
    SCOPED_TRACE(what);
    h.ClearScanState();
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i].line.toStdString());
        const ScannedLine scanned = scanLine(h, lines[i].line, int(i));
        ASSERT_TRUE(scanned.contractFault.isEmpty()) << scanned.contractFault.toStdString();
        std::vector<Expected> got;
        for (size_t t = 0; t + 1 < scanned.tokens.size(); ++t)
            got.push_back({scanned.tokens[t].kind, scanned.tokens[t].text});
        EXPECT_EQ(describe(got), describe(lines[i].tokens));
        ASSERT_EQ(scanned.endState, lines[i].endState);
        h.RestoreScanState(scanned.endState);
    }
}

TEST(TNSISHighlighter, VariablesInsideStringsFollowTheSetting)
{
    const QByteArray line = "\"$INSTDIR\\a ${V} $$x $\\\"q $(^Name)\"";
    TNSISHighlighter h;
    EXPECT_FALSE(h.HighlightVarsInsideStrings());
    checkDocument(h, "off", {{line, {{N::String, line}}, N::Normal}});
    h.SetHighlightVarsInsideStrings(true);
    checkDocument(h, "on", {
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
    EXPECT_TRUE(h->HighlightVarsInsideStrings());

    int notified = 0;
    h->addChangeListener([](void* owner, THighlighterAttributes*) { ++*static_cast<int*>(owner); }, &notified);
    h->SetHighlightVarsInsideStrings(true);
    EXPECT_EQ(notified, 0) << "the same value is no change";
    h->SetHighlightVarsInsideStrings(false);
    EXPECT_EQ(notified, 1) << "the editors must re-scan";
}

TEST(TNSISHighlighter, ABackslashAtTheLineEndCarriesCommentsAndStringsOver)
{
    TNSISHighlighter h;
    checkDocument(h, "comments", {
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
    checkDocument(h, "strings", {
        {"\"a \\", {{N::String, "\"a \\"}}, N::QuoteString},
        {"b\" 'c", {{N::String, "b\""}, {N::Space, " "}, {N::String, "'c"}}, N::Normal},
        {"Quit", {{N::Keyword, "Quit"}}, N::Normal},
    });
}

} // namespace

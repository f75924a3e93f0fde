// Tests of the Progress highlighter: nested comments and includes across lines, and continued directives.
#include "HighlightTestSupport.h"

#include "highlight/languages/TProgressHighlighter.h"

#include <gtest/gtest.h>

namespace {

using P = TProgressHighlighter;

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
void checkDocument(const char* what, const std::vector<LineExpectation>& lines)
{
    SCOPED_TRACE(what);
    TProgressHighlighter h;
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

constexpr qint32 depth(qint32 open, int n)
{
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
    checkDocument("words", {
        {"can-find Initial choose decimal grand-x 'a~'b':U",
         {{P::Keyword, "can-find"}, {P::Space, " "}, {P::NonReserved, "Initial"}, {P::Space, " "}, {P::Event, "choose"},
          {P::Space, " "}, {P::DataType, "decimal"}, {P::Space, " "}, {P::Identifier, "grand-x"}, {P::Space, " "},
          {P::String, "'a~'b':U"}}, P::Normal},
    });
}

} // namespace

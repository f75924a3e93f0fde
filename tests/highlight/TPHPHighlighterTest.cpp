// Tests of the PHP highlighter: here-documents, and strings and comments across lines.
#include "HighlightTestSupport.h"

#include "highlight/languages/TPHPHighlighter.h"

#include <gtest/gtest.h>

namespace {

using P = TPHPHighlighter;

// Scans the lines in sequence from the cleared state, each from the state the line
// before ended in.
void checkDocument(const char* what, const std::vector<DocumentLine>& lines)
{
    // A new highlighter per call keeps the states of each document apart.
    TPHPHighlighter h;
    expectDocument(h, what, lines);
}

TEST(TPHPHighlighter, HereDocumentsRunToTheLineThatBeginsWithTheirName)
{
    const qint32 eot = P::hereDocumentState("EOT");
    checkDocument("a bare name", {
        {"$a = <<<EOT", {{P::Variable, "$a"}, {P::Space, " "}, {P::Symbol, "="}, {P::Space, " "}, {P::String, "<<<EOT"}}, eot},
        {"text $x /* no comment */ \"no string", {{P::String, "text $x /* no comment */ \"no string"}}, eot},
        {"", {}, eot},
        {"EOTX is a longer name", {{P::String, "EOTX is a longer name"}}, eot},
        {"x EOT; not first on the line", {{P::String, "x EOT; not first on the line"}}, eot},
        {"eot differs in case", {{P::String, "eot differs in case"}}, eot},
        {"EOT; $b", {{P::String, "EOT"}, {P::Symbol, ";"}, {P::Space, " "}, {P::Variable, "$b"}}, P::Normal},
    });
    const qint32 quoted = P::hereDocumentState("Q_1");
    // The name may be quoted with double quotes or apostrophes, a blank may follow "<<<", and the
    // terminator may be indented by blanks or a tab.
    checkDocument("quoted names and an indented end", {
        {"<<<\"Q_1\"", {{P::String, "<<<\"Q_1\""}}, quoted},
        {"  Q_1", {{P::String, "  Q_1"}}, P::Normal},
        {"<<< 'N'", {{P::String, "<<< 'N'"}}, P::hereDocumentState("N")},
        {"\tN;", {{P::String, "\tN"}, {P::Symbol, ";"}}, P::Normal},
    });
    // "<<<" with no name after it is a Symbol and leaves the state Normal.
    checkDocument("no name, no here-document", {
        {"<<< 1", {{P::Symbol, "<<<"}, {P::Space, " "}, {P::Number, "1"}}, P::Normal},
    });
}

TEST(TPHPHighlighter, HereDocumentStatesKeepTheirNamesApart)
{
    const qint32 eot = P::hereDocumentState("EOT");
    // The bits under StateMask give HereDocument. The whole state must differ for names that
    // differ by one letter, by case or by length.
    EXPECT_EQ(eot & P::StateMask, P::HereDocument);
    for (const char* other : {"END", "EOU", "EOTEOT", "eot", "E"})
        EXPECT_NE(P::hereDocumentState(other), eot) << other;
    // Names longer than the 31 characters the state records are still told apart by their hash.
    EXPECT_NE(P::hereDocumentState(QByteArray(40, 'A')), P::hereDocumentState(QByteArray(41, 'A')));
    EXPECT_NE(P::hereDocumentState(QByteArray(200, 'A')), -1);
}

TEST(TPHPHighlighter, StringsAndCommentsGoOnAcrossLines)
{
    // An unclosed double-quoted string carries over, across an empty line too, until the quote
    // after "closed". An apostrophe string then carries over as ContinuedApostropheString, and the
    // "\'" inside it does not close it.
    checkDocument("strings", {
        {"$s = \"open \\\" still", {{P::Variable, "$s"}, {P::Space, " "}, {P::Symbol, "="}, {P::Space, " "},
                                    {P::String, "\"open \\\" still"}}, P::ContinuedQuoteString},
        {"", {}, P::ContinuedQuoteString},
        {"closed\" . 'x", {{P::String, "closed\""}, {P::Space, " "}, {P::Symbol, "."}, {P::Space, " "}, {P::String, "'x"}},
         P::ContinuedApostropheString},
        {"it\\'s' # done", {{P::String, "it\\'s'"}, {P::Space, " "}, {P::Comment, "# done"}}, P::Normal},
    });
    checkDocument("comments", {
        {"/* open", {{P::Comment, "/* open"}}, P::BlockComment},
        {"// inside */ $x", {{P::Comment, "// inside */"}, {P::Space, " "}, {P::Variable, "$x"}}, P::Normal},
    });
}

} // namespace

// Tests of the Visual Basic highlighter: the rem comment, date literals, strings and numbers.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TVBHighlighter.h"

#include <gtest/gtest.h>

namespace {

using V = TVBHighlighter;

// One row holds a label for failure messages, the line to scan from a cleared state, and the
// expected tokens.
struct LineCase {
    const char* what;
    QByteArray line;
    std::string tokens;   // "kind:text" of each token before the end of the line, joined by " | "
};

// Builds one entry in the form joinedTokens produces, so expected strings can be written with
// named kinds. For example, k(V::Symbol, "=") gives that kind's number, then ":=".
std::string k(int kind, const char* text)
{
    return std::to_string(kind) + ":" + text;
}

TEST(TVBHighlighter, RemCommentsOutTheRestOfTheLineWhereverItStands)
{
    // "rem" in any case comments out the rest of the line only where a statement begins: at line
    // start, after blanks, or after ":". As the start of a longer word ("remark", "Remove") it is
    // an identifier, and inside a string it is text.
    const LineCase cases[] = {
        {"rem first on the line", "rem note", k(V::Comment, "rem note")},
        {"in any case, after blanks", "  REM Note", k(V::Space, "  ") + " | " + k(V::Comment, "REM Note")},
        {"after a statement separator", "x = 1: Rem done",
         k(V::Identifier, "x") + " | " + k(V::Space, " ") + " | " + k(V::Symbol, "=") + " | " + k(V::Space, " ") + " | "
             + k(V::Number, "1") + " | " + k(V::Symbol, ":") + " | " + k(V::Space, " ") + " | " + k(V::Comment, "Rem done")},
        {"rem alone", "Rem", k(V::Comment, "Rem")},
        {"a word that starts with rem is no comment", "remark = Remove",
         k(V::Identifier, "remark") + " | " + k(V::Space, " ") + " | " + k(V::Symbol, "=") + " | " + k(V::Space, " ")
             + " | " + k(V::Identifier, "Remove")},
        {"rem inside a string is text", "s = \"rem\"",
         k(V::Identifier, "s") + " | " + k(V::Space, " ") + " | " + k(V::Symbol, "=") + " | " + k(V::Space, " ") + " | "
             + k(V::String, "\"rem\"")},
        {"the apostrophe comment", "Dim a ' rem",
         k(V::Keyword, "Dim") + " | " + k(V::Space, " ") + " | " + k(V::Identifier, "a") + " | " + k(V::Space, " ")
             + " | " + k(V::Comment, "' rem")},
    };
    TVBHighlighter h;
    for (const LineCase& c : cases) {
        h.ClearScanState();
        const ScannedLine scanned = scanLine(h, c.line, 0);
        ASSERT_TRUE(scanned.contractFault.isEmpty()) << c.what;
        EXPECT_EQ(joinedTokens(scanned), c.tokens) << c.what;
        // Every row ends in state 0, so a rem comment never runs past its line.
        EXPECT_EQ(scanned.endState, 0) << c.what;
    }
    // Rem is recognised as a comment, not through the keyword list, so isKeyword does not accept
    // it.
    EXPECT_FALSE(h.isKeyword("rem"));
}

TEST(TVBHighlighter, LiteralsAndSymbols)
{
    // A "#" becomes a date string only when a later "#" closes it with no quote between. "#1, x"
    // has no closing "#", and in "#1, \"a#\"" the quote comes first, so "#" stays a symbol
    // followed by a number.
    const LineCase cases[] = {
        {"a date literal is a string", "#1/31/2024 10:30 PM#", k(V::String, "#1/31/2024 10:30 PM#")},
        {"a file number is a symbol and a number", "#1, x",
         k(V::Symbol, "#") + " | " + k(V::Number, "1") + " | " + k(V::Symbol, ",") + " | " + k(V::Space, " ") + " | "
             + k(V::Identifier, "x")},
        {"a quote between two # signs makes no date", "#1, \"a#\"",
         k(V::Symbol, "#") + " | " + k(V::Number, "1") + " | " + k(V::Symbol, ",") + " | " + k(V::Space, " ") + " | "
             + k(V::String, "\"a#\"")},
        {"a directive", "#If", k(V::Symbol, "#") + " | " + k(V::Keyword, "If")},
        {"doubled quotes stay inside the string", "\"say \"\"hi\"\"\"x",
         k(V::String, "\"say \"\"hi\"\"\"") + " | " + k(V::Identifier, "x")},
        {"an unclosed string ends at the line end", "\"open \"\"", k(V::String, "\"open \"\"")},
        {"hexadecimal and octal with a type character", "&HFF& &o17 &x",
         k(V::Number, "&HFF&") + " | " + k(V::Space, " ") + " | " + k(V::Number, "&o17") + " | " + k(V::Space, " ")
             + " | " + k(V::Symbol, "&") + " | " + k(V::Identifier, "x")},
        {"exponents with E and D, type characters", "1.5E+10 2D-3 7#",
         k(V::Number, "1.5E+10") + " | " + k(V::Space, " ") + " | " + k(V::Number, "2D-3") + " | " + k(V::Space, " ")
             + " | " + k(V::Number, "7#")},
        {"comparison operators", "a<>b<=c>=d",
         k(V::Identifier, "a") + " | " + k(V::Symbol, "<>") + " | " + k(V::Identifier, "b") + " | " + k(V::Symbol, "<=")
             + " | " + k(V::Identifier, "c") + " | " + k(V::Symbol, ">=") + " | " + k(V::Identifier, "d")},
    };
    TVBHighlighter h;
    // These rows check only the tokens, not the end state.
    for (const LineCase& c : cases) {
        h.ClearScanState();
        const ScannedLine scanned = scanLine(h, c.line, 0);
        ASSERT_TRUE(scanned.contractFault.isEmpty()) << c.what;
        EXPECT_EQ(joinedTokens(scanned), c.tokens) << c.what;
    }
}

TEST(TVBHighlighter, KeywordsIgnoreCaseAndTheFrameColoursComments)
{
    TVBHighlighter h;
    // Matching ignores case but needs the whole word, so "Dimension" is rejected. "Rem" and
    // "WithEvents" are not in the list at all.
    for (const char* word : {"Dim", "DIM", "dim", "ByVal", "byval", "CreateObject", "AddressOf"})
        EXPECT_TRUE(h.isKeyword(word)) << word;
    for (const char* word : {"Dimension", "Rem", "WithEvents", "x"})
        EXPECT_FALSE(h.isKeyword(word)) << word;
    // The frame sets the Comment attribute's colour and italic style, and bold for reserved words.
    auto framed = createFrameHighlighter<TVBHighlighter>();
    EXPECT_EQ(framed->attributeByName(u"Comment")->Foreground(), HtmlColor(0x0000FF));
    EXPECT_EQ(framed->attributeByName(u"Comment")->Style(), fsItalic);
    EXPECT_EQ(framed->attributeByName(u"Reserved Word")->Style(), fsBold);
}

} // namespace

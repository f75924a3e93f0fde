// Tests of the VBScript highlighter: Rem is a reserved word only, literals, and the frame's colours.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TVBScriptHighlighter.h"

#include <gtest/gtest.h>

namespace {

using V = TVBScriptHighlighter;

// Each call builds a fresh highlighter and hands all the cases to expectStatelessLines.
void checkCases(const std::vector<StatelessLineCase>& cases)
{
    TVBScriptHighlighter h;
    expectStatelessLines(h, cases);
}

// Unlike Visual Basic, VBScript does not treat rem as a comment: the word is reserved
// and the text after it scans as code.
TEST(TVBScriptHighlighter, RemIsOnlyAReservedWord)
{
    // "Rem" is a Keyword in any case, while "remark" shows that it needs the whole word. After it,
    // a string, a number or an apostrophe comment scans as usual.
    checkCases({
        {"rem first on the line", "Rem x = \"s\"",
         {{V::Keyword, "Rem"}, {V::Space, " "}, {V::Identifier, "x"}, {V::Space, " "}, {V::Symbol, "="},
          {V::Space, " "}, {V::String, "\"s\""}}},
        {"in any case", "REM 12", {{V::Keyword, "REM"}, {V::Space, " "}, {V::Number, "12"}}},
        {"remark is an identifier", "remark", {{V::Identifier, "remark"}}},
        {"the apostrophe is the comment", "Rem ' note", {{V::Keyword, "Rem"}, {V::Space, " "}, {V::Comment, "' note"}}},
    });
}

TEST(TVBScriptHighlighter, Literals)
{
    // A doubled quote stands inside the string, and "#1/1/2024#" is one date string. A lone "#"
    // before a space is a symbol, "&O" in capitals starts an octal number, and "&" between
    // identifiers is a symbol.
    checkCases({
        {"a doubled quote stands for one", "\"a \"\"b\"\" c\"x", {{V::String, "\"a \"\"b\"\" c\""}, {V::Identifier, "x"}}},
        {"an unclosed string ends with the line", "\"a \"\"", {{V::String, "\"a \"\""}}},
        {"a date literal", "#1/1/2024#", {{V::String, "#1/1/2024#"}}},
        {"a lone hash sign", "# x", {{V::Symbol, "#"}, {V::Space, " "}, {V::Identifier, "x"}}},
        {"hexadecimal and octal numbers", "&HFF& &O17", {{V::Number, "&HFF&"}, {V::Space, " "}, {V::Number, "&O17"}}},
        {"the concatenation operator", "a&b", {{V::Identifier, "a"}, {V::Symbol, "&"}, {V::Identifier, "b"}}},
        {"a float with an exponent", "1.5E-3", {{V::Number, "1.5E-3"}}},
    });
}

TEST(TVBScriptHighlighter, FrameColoursOverTheLanguageDefaults)
{
    // The frame overrides the language defaults: Comment colour and italic, Identifier foreground,
    // and bold reserved words.
    auto h = createFrameHighlighter<TVBScriptHighlighter>();
    EXPECT_EQ(h->attributeByName(u"Comment")->Foreground(), HtmlColor(0x008080));
    EXPECT_EQ(h->attributeByName(u"Comment")->Style(), fsItalic);
    EXPECT_EQ(h->attributeByName(u"Identifier")->Foreground(), ClMenuHighlight);
    EXPECT_EQ(h->attributeByName(u"Reserved Word")->Style(), fsBold);
}

} // namespace

// Tests of the JavaScript highlighter: template literals across lines, regular expressions and today's words.
#include "HighlightTestSupport.h"

#include "highlight/languages/TJScriptHighlighter.h"

#include <gtest/gtest.h>

namespace {

using J = TJScriptHighlighter;

TScanState inTemplate(std::vector<int> braces, bool inText)
{
    return J::templateState(J::Normal, int(braces.size()), inText, braces);
}

TEST(TJScriptHighlighter, TemplateLiteralsCarryTheirExpressionsOverLines)
{
    TJScriptHighlighter h;
    expectDocument(h, "a template whose text and expressions cross lines", {
        {"s = `a ${x +", {{J::Identifier, "s"}, {J::Space, " "}, {J::Symbol, "="}, {J::Space, " "},
                          {J::String, "`a "}, {J::Symbol, "${"}, {J::Identifier, "x"}, {J::Space, " "},
                          {J::Symbol, "+"}}, inTemplate({0}, false)},
        {"  f({k: `in ${", {{J::Space, "  "}, {J::Identifier, "f"}, {J::Symbol, "("}, {J::Symbol, "{"},
                            {J::Identifier, "k"}, {J::Symbol, ":"}, {J::Space, " "}, {J::String, "`in "},
                            {J::Symbol, "${"}}, inTemplate({1, 0}, false)},
        {"", {}, inTemplate({1, 0}, false)},
        {"y}`})} b", {{J::Identifier, "y"}, {J::Symbol, "}"}, {J::String, "`"}, {J::Symbol, "}"},
                      {J::Symbol, ")"}, {J::Symbol, "}"}, {J::String, " b"}}, inTemplate({0}, true)},
        {"", {}, inTemplate({0}, true)},
        {"// not a comment \\` $ {x}`; // a comment", {{J::String, "// not a comment \\` $ {x}`"}, {J::Symbol, ";"},
                                                     {J::Space, " "}, {J::Comment, "// a comment"}}, J::Normal},
    });
    expectDocument(h, "a block comment inside an expression", {
        {"`${ /* a", {{J::String, "`"}, {J::Symbol, "${"}, {J::Space, " "}, {J::Comment, "/* a"}},
         inTemplate({0}, false) | J::BlockComment},
        {"*/ }`", {{J::Comment, "*/"}, {J::Space, " "}, {J::Symbol, "}"}, {J::String, "`"}}, J::Normal},
    });
}

TEST(TJScriptHighlighter, NestingDeeperThanTheStateHoldsStaysOnItsLine)
{
    TJScriptHighlighter h;
    QByteArray line;
    for (int i = 0; i < J::MaxTemplateDepth; ++i) line += "`${";
    line += "`deep ${x}`";
    h.ClearScanState();
    const ScannedLine scanned = scanLine(h, line, 0);
    ASSERT_TRUE(scanned.contractFault.isEmpty());
    EXPECT_EQ(scanned.tokens[scanned.tokens.size() - 2].text, "`deep ${x}`") << "one string, fields and all";
    EXPECT_EQ(scanned.endState, inTemplate(std::vector<int>(J::MaxTemplateDepth, 0), false));
}

TEST(TJScriptHighlighter, RegularExpressionsWhereAnOperandIsExpected)
{
    TJScriptHighlighter h;
    expectLineCases(h, {
        {"after an operator, with a class holding a slash", 0, "x = /[/]+\\/a/g.test(s)",
         {{J::Identifier, "x"}, {J::Space, " "}, {J::Symbol, "="}, {J::Space, " "}, {J::String, "/[/]+\\/a/g"},
          {J::Symbol, "."}, {J::NonReservedKeyword, "test"}, {J::Symbol, "("}, {J::Identifier, "s"}, {J::Symbol, ")"}},
         0},
        {"after a name, a number or a closing bracket it divides", 0, "a / b / 2 / (c) / d",
         {{J::Identifier, "a"}, {J::Space, " "}, {J::Symbol, "/"}, {J::Space, " "}, {J::Identifier, "b"},
          {J::Space, " "}, {J::Symbol, "/"}, {J::Space, " "}, {J::Number, "2"}, {J::Space, " "}, {J::Symbol, "/"},
          {J::Space, " "}, {J::Symbol, "("}, {J::Identifier, "c"}, {J::Symbol, ")"}, {J::Space, " "},
          {J::Symbol, "/"}, {J::Space, " "}, {J::Identifier, "d"}}, 0},
        {"after return", 0, "return /a b/", {{J::Keyword, "return"}, {J::Space, " "}, {J::String, "/a b/"}}, 0},
        {"after this it divides", 0, "this /2/ 1", {{J::Keyword, "this"}, {J::Space, " "}, {J::Symbol, "/"},
                                                   {J::Number, "2"}, {J::Symbol, "/"}, {J::Space, " "},
                                                   {J::Number, "1"}}, 0},
        {"without a closing slash on the line, a symbol", 0, "(/x", {{J::Symbol, "("}, {J::Symbol, "/"},
                                                                    {J::Identifier, "x"}}, 0},
    });
}

TEST(TJScriptHighlighter, TodaysWordsNumbersAndOperators)
{
    TJScriptHighlighter h;
    for (const char* word : {"let", "const", "class", "async", "await", "yield"})
        EXPECT_TRUE(h.isKeyword(word)) << word;
    expectLineCases(h, {
        {"arrow, optional chaining and nullish operators", 0, "(a)=>a?.b??=c**=2",
         {{J::Symbol, "("}, {J::Identifier, "a"}, {J::Symbol, ")"}, {J::Symbol, "=>"}, {J::Identifier, "a"},
          {J::Symbol, "?."}, {J::Identifier, "b"}, {J::Symbol, "??="}, {J::Identifier, "c"}, {J::Symbol, "**="},
          {J::Number, "2"}}, 0},
        {"the longest shift", 0, "a>>>=b>>>c!==d", {{J::Identifier, "a"}, {J::Symbol, ">>>="}, {J::Identifier, "b"},
                                                   {J::Symbol, ">>>"}, {J::Identifier, "c"}, {J::Symbol, "!=="},
                                                   {J::Identifier, "d"}}, 0},
        {"a conditional before a fraction", 0, "a?.5:1", {{J::Identifier, "a"}, {J::Symbol, "?"}, {J::Number, ".5"},
                                                         {J::Symbol, ":"}, {J::Number, "1"}}, 0},
        {"numbers", 0, "1_000n 0xFF_FF 0b1010 0o17", {{J::Number, "1_000n"}, {J::Space, " "}, {J::Number, "0xFF_FF"},
                                                      {J::Space, " "}, {J::Number, "0b1010"}, {J::Space, " "},
                                                      {J::Number, "0o17"}}, 0},
    });
}

} // namespace

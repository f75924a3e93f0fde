// Tests of the Python highlighter: strings across lines, numbers and special names.
#include "HighlightTestSupport.h"

#include "highlight/languages/TPythonHighlighter.h"

#include <gtest/gtest.h>

namespace {

using P = TPythonHighlighter;

// Scans the lines in sequence from the cleared state, each from the state the line
// before ended in.
void checkDocument(const char* what, const std::vector<DocumentLine>& lines)
{
    TPythonHighlighter h;
    expectDocument(h, what, lines);
}

TEST(TPythonHighlighter, TripleQuotedStringsRunAcrossLines)
{
    checkDocument("double quotes", {
        {"x = \"\"\"first", {{P::Identifier, "x"}, {P::Space, " "}, {P::Symbol, "="}, {P::Space, " "},
                             {P::Documentation, "\"\"\"first"}}, P::TripleQuoteString},
        {"a ''' and a \"\" do not close", {{P::Documentation, "a ''' and a \"\" do not close"}}, P::TripleQuoteString},
        {"", {}, P::TripleQuoteString},
        {"an escaped \\\"\"\" neither", {{P::Documentation, "an escaped \\\"\"\" neither"}}, P::TripleQuoteString},
        {"end\"\"\" + y", {{P::Documentation, "end\"\"\""}, {P::Space, " "}, {P::Symbol, "+"}, {P::Space, " "},
                           {P::Identifier, "y"}}, P::Normal},
    });
    checkDocument("apostrophes with a prefix", {
        {"ur'''raw", {{P::Documentation, "ur'''raw"}}, P::TripleApostropheString},
        {"'''", {{P::Documentation, "'''"}}, P::Normal},
        {"'''one line''' '\"\"\"'", {{P::Documentation, "'''one line'''"}, {P::Space, " "}, {P::String, "'\"\"\"'"}},
         P::Normal},
    });
}

TEST(TPythonHighlighter, OneQuoteStringsGoOnOnlyBehindABackslash)
{
    checkDocument("continued", {
        {"s = 'a\\", {{P::Identifier, "s"}, {P::Space, " "}, {P::Symbol, "="}, {P::Space, " "}, {P::String, "'a\\"}},
         P::ContinuedApostropheString},
        {"b\\", {{P::String, "b\\"}}, P::ContinuedApostropheString},
        {"c' + \"d\\", {{P::String, "c'"}, {P::Space, " "}, {P::Symbol, "+"}, {P::Space, " "}, {P::String, "\"d\\"}},
         P::ContinuedQuoteString},
        {"e\"", {{P::String, "e\""}}, P::Normal},
    });
    checkDocument("not continued", {
        {"s = \"open", {{P::Identifier, "s"}, {P::Space, " "}, {P::Symbol, "="}, {P::Space, " "}, {P::String, "\"open"}},
         P::Normal},
        {"\"a\\\\", {{P::String, "\"a\\\\"}}, P::Normal},
    });
}

TEST(TPythonHighlighter, NumbersAndNames)
{
    checkDocument("numbers", {
        {"0x1F 0o17 017 42L", {{P::Hexadecimal, "0x1F"}, {P::Space, " "}, {P::Octal, "0o17"}, {P::Space, " "},
                               {P::Octal, "017"}, {P::Space, " "}, {P::Number, "42L"}}, P::Normal},
        {"1.5 .5 1e5 2j 0.9", {{P::Float, "1.5"}, {P::Space, " "}, {P::Float, ".5"}, {P::Space, " "}, {P::Float, "1e5"},
                               {P::Space, " "}, {P::Float, "2j"}, {P::Space, " "}, {P::Float, "0.9"}}, P::Normal},
        {"09 0x 12abc", {{P::SyntaxError, "09"}, {P::Space, " "}, {P::SyntaxError, "0x"}, {P::Space, " "},
                         {P::SyntaxError, "12abc"}}, P::Normal},
    });
    checkDocument("names", {
        {"__init__ __x__ ____ __x", {{P::SystemName, "__init__"}, {P::Space, " "}, {P::SystemName, "__x__"},
                                     {P::Space, " "}, {P::Identifier, "____"}, {P::Space, " "}, {P::Identifier, "__x"}},
         P::Normal},
        {"print len None none", {{P::Keyword, "print"}, {P::Space, " "}, {P::NonKeyword, "len"}, {P::Space, " "},
                                 {P::NonKeyword, "None"}, {P::Space, " "}, {P::Identifier, "none"}}, P::Normal},
        {"a != b ! $", {{P::Identifier, "a"}, {P::Space, " "}, {P::Symbol, "!="}, {P::Space, " "}, {P::Identifier, "b"},
                        {P::Space, " "}, {P::SyntaxError, "!"}, {P::Space, " "}, {P::SyntaxError, "$"}}, P::Normal},
    });
}

} // namespace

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
    // Three double quotes open a Documentation token that ends in TripleQuoteString. Three
    // apostrophes, two double quotes or three double quotes after a backslash do not close it, and
    // an empty line keeps it open. The first unescaped three double quotes close it, and the rest
    // of that line is code.
    checkDocument("double quotes", {
        {"x = \"\"\"first", {{P::Identifier, "x"}, {P::Space, " "}, {P::Symbol, "="}, {P::Space, " "},
                             {P::Documentation, "\"\"\"first"}}, P::TripleQuoteString},
        {"a ''' and a \"\" do not close", {{P::Documentation, "a ''' and a \"\" do not close"}}, P::TripleQuoteString},
        {"", {}, P::TripleQuoteString},
        {"an escaped \\\"\"\" neither", {{P::Documentation, "an escaped \\\"\"\" neither"}}, P::TripleQuoteString},
        {"end\"\"\" + y", {{P::Documentation, "end\"\"\""}, {P::Space, " "}, {P::Symbol, "+"}, {P::Space, " "},
                           {P::Identifier, "y"}}, P::Normal},
    });
    // The "ur" prefix is part of the token, and three apostrophes give TripleApostropheString. A
    // triple string closed on its own line is Documentation, while a one-quote string holding
    // three double quotes is plain String.
    checkDocument("apostrophes with a prefix", {
        {"ur'''raw", {{P::Documentation, "ur'''raw"}}, P::TripleApostropheString},
        {"'''", {{P::Documentation, "'''"}}, P::Normal},
        {"'''one line''' '\"\"\"'", {{P::Documentation, "'''one line'''"}, {P::Space, " "}, {P::String, "'\"\"\"'"}},
         P::Normal},
    });
}

TEST(TPythonHighlighter, OneQuoteStringsGoOnOnlyBehindABackslash)
{
    // A one-quote string goes on only when its line ends in a backslash, and the state names the
    // quote that closes it. The apostrophe string ends at "c'", and the double-quoted string
    // opened after it carries over as ContinuedQuoteString.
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
    // Numbers here are hexadecimal, octal written with "0o" or a leading zero, and numbers with an
    // "L". Floats may have a point, a leading point, an exponent or a "j". "09" has a non-octal
    // digit after the zero, "0x" has no digits, and "12abc" runs into letters, so each is one
    // SyntaxError token.
    checkDocument("numbers", {
        {"0x1F 0o17 017 42L", {{P::Hexadecimal, "0x1F"}, {P::Space, " "}, {P::Octal, "0o17"}, {P::Space, " "},
                               {P::Octal, "017"}, {P::Space, " "}, {P::Number, "42L"}}, P::Normal},
        {"1.5 .5 1e5 2j 0.9", {{P::Float, "1.5"}, {P::Space, " "}, {P::Float, ".5"}, {P::Space, " "}, {P::Float, "1e5"},
                               {P::Space, " "}, {P::Float, "2j"}, {P::Space, " "}, {P::Float, "0.9"}}, P::Normal},
        {"09 0x 12abc", {{P::SyntaxError, "09"}, {P::Space, " "}, {P::SyntaxError, "0x"}, {P::Space, " "},
                         {P::SyntaxError, "12abc"}}, P::Normal},
    });
    // A name is a SystemName only with two underscores on each side and something between, so
    // "____" and "__x" are Identifiers. Matching keeps case: "print" is a Keyword, "len" and
    // "None" are NonKeyword, and "none" is an Identifier. "!=" is a Symbol, but a lone "!" and "$"
    // are SyntaxError.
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

TEST(TPythonHighlighter, TodaysPython)
{
    // Underscores between digits and after "0x" stay inside the number. "0b1010" is a Number
    // rather than a kind of its own, and "1_0.5_0" is a Float.
    checkDocument("numbers with underscores and binary digits", {
        {"1_000_000 0x_FF_FF 0b1010 1_0.5_0", {{P::Number, "1_000_000"}, {P::Space, " "}, {P::Hexadecimal, "0x_FF_FF"},
                                               {P::Space, " "}, {P::Number, "0b1010"}, {P::Space, " "},
                                               {P::Float, "1_0.5_0"}}, P::Normal},
    });
    checkDocument("words", {
        {"async with a as b: await c; nonlocal d", {{P::Keyword, "async"}, {P::Space, " "}, {P::Keyword, "with"},
                                                    {P::Space, " "}, {P::Identifier, "a"}, {P::Space, " "},
                                                    {P::Keyword, "as"}, {P::Space, " "}, {P::Identifier, "b"},
                                                    {P::Symbol, ":"}, {P::Space, " "}, {P::Keyword, "await"},
                                                    {P::Space, " "}, {P::Identifier, "c"}, {P::Symbol, ";"},
                                                    {P::Space, " "}, {P::Keyword, "nonlocal"}, {P::Space, " "},
                                                    {P::Identifier, "d"}}, P::Normal},
    });
    // match and case begin statements with a ":" after them; elsewhere they are names.
    checkDocument("soft keywords", {
        {"match command.split():  # a comment", {{P::Keyword, "match"}, {P::Space, " "}, {P::Identifier, "command"},
                                                {P::Symbol, "."}, {P::Identifier, "split"}, {P::Symbol, "("},
                                                {P::Symbol, ")"}, {P::Symbol, ":"}, {P::Space, "  "},
                                                {P::Comment, "# a comment"}}, P::Normal},
        {"    case [x, _]:", {{P::Space, "    "}, {P::Keyword, "case"}, {P::Space, " "}, {P::Symbol, "["},
                              {P::Identifier, "x"}, {P::Symbol, ","}, {P::Space, " "}, {P::Identifier, "_"},
                              {P::Symbol, "]"}, {P::Symbol, ":"}}, P::Normal},
        {"match = re.match(p, s)", {{P::Identifier, "match"}, {P::Space, " "}, {P::Symbol, "="}, {P::Space, " "},
                                    {P::Identifier, "re"}, {P::Symbol, "."}, {P::Identifier, "match"},
                                    {P::Symbol, "("}, {P::Identifier, "p"}, {P::Symbol, ","}, {P::Space, " "},
                                    {P::Identifier, "s"}, {P::Symbol, ")"}}, P::Normal},
        {"case.x = 1", {{P::Identifier, "case"}, {P::Symbol, "."}, {P::Identifier, "x"}, {P::Space, " "},
                        {P::Symbol, "="}, {P::Space, " "}, {P::Number, "1"}}, P::Normal},
        {"case _: x", {{P::Keyword, "case"}, {P::Space, " "}, {P::Identifier, "_"}, {P::Symbol, ":"},
                       {P::Space, " "}, {P::Identifier, "x"}}, P::Normal},
        {"match(x)", {{P::Identifier, "match"}, {P::Symbol, "("}, {P::Identifier, "x"}, {P::Symbol, ")"}}, P::Normal},
    });
}

TEST(TPythonHighlighter, PrefixedStringsAndTheFieldsOfFStrings)
{
    // Prefixes combine in any case and either order, as in "Rb" and "fR". "bu" is no prefix, so it
    // is an Identifier and the string starts at the apostrophe.
    checkDocument("prefixes", {
        {"b'x' Rb\"y\" fR'z'", {{P::String, "b'x'"}, {P::Space, " "}, {P::String, "Rb\"y\""}, {P::Space, " "},
                             {P::String, "fR'z'"}}, P::Normal},
        {"bu'x'", {{P::Identifier, "bu"}, {P::String, "'x'"}}, P::Normal},
    });
    // In an f-string each "{" opens a field scanned as code, with its braces as Symbols. After "!"
    // the field is String up to the first "}", even "{w", and that "}" closes the field, so the
    // next "}" is text. "{{c}}" stays text, and a string inside a field is one String token,
    // braces and all. An open field ends with its line, and in a raw f-string a backslash does not
    // escape "{". A trailing backslash continues the f-string, and a triple-quoted f-string is one
    // Documentation token.
    checkDocument("fields", {
        {"f\"a {x + 1!r:>{w}} b {{c}} {d['k']}\"",
         {{P::String, "f\"a "}, {P::Symbol, "{"}, {P::Identifier, "x"}, {P::Space, " "}, {P::Symbol, "+"},
          {P::Space, " "}, {P::Number, "1"}, {P::String, "!r:>{w"}, {P::Symbol, "}"}, {P::String, "} b {{c}} "},
          {P::Symbol, "{"}, {P::Identifier, "d"}, {P::Symbol, "["}, {P::String, "'k'"}, {P::Symbol, "]"},
          {P::Symbol, "}"}, {P::String, "\""}}, P::Normal},
        {"F'{a}' + f'{\"{b}\"}'", {{P::String, "F'"}, {P::Symbol, "{"}, {P::Identifier, "a"}, {P::Symbol, "}"},
                                  {P::String, "'"}, {P::Space, " "}, {P::Symbol, "+"}, {P::Space, " "},
                                  {P::String, "f'"}, {P::Symbol, "{"}, {P::String, "\"{b}\""},
                                  {P::Symbol, "}"}, {P::String, "'"}}, P::Normal},
        {"f'{val", {{P::String, "f'"}, {P::Symbol, "{"}, {P::Identifier, "val"}}, P::Normal},
        {"rf'\\{x}'", {{P::String, "rf'\\"}, {P::Symbol, "{"}, {P::Identifier, "x"}, {P::Symbol, "}"},
                       {P::String, "'"}}, P::Normal},
        {"f'a\\", {{P::String, "f'a\\"}}, P::ContinuedApostropheString},
        {"b'", {{P::String, "b'"}}, P::Normal},
        {"f\"\"\"{x}", {{P::Documentation, "f\"\"\"{x}"}}, P::TripleQuoteString},
    });
}

} // namespace

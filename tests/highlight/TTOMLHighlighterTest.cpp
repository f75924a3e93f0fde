// Tests of the TOML highlighter: keys against values, tables, arrays and strings over lines.
#include "HighlightTestSupport.h"

#include "highlight/languages/TTOMLHighlighter.h"

#include <gtest/gtest.h>

namespace {

using T = TTOMLHighlighter;

TEST(TTOMLHighlighter, KeysTablesAndValues)
{
    TTOMLHighlighter h;
    // A word's kind depends on where it stands. Before "=", at line start or inside an inline
    // table, it is a Key, and that includes the quoted part of a dotted key. Inside an array, a
    // bare word "y" is Illegal. A date such as 1979-05-27 is one Number, and "[[a.b]]" is one
    // Section token.
    expectLineCases(h, {
        {"a dotted key and a date", 0, "a.\"b c\" = 1979-05-27",
         {{T::Key, "a"}, {T::Symbol, "."}, {T::Key, "\"b c\""}, {T::Space, " "}, {T::Symbol, "="}, {T::Space, " "},
          {T::Number, "1979-05-27"}}, 0},
        {"headers", 0, "[[a.b]]", {{T::Section, "[[a.b]]"}}, 0},
        {"an inline table holds keys, its arrays values", 0, "p = {x = [y, 1], z = 'w'}",
         {{T::Key, "p"}, {T::Space, " "}, {T::Symbol, "="}, {T::Space, " "}, {T::Symbol, "{"}, {T::Key, "x"},
          {T::Space, " "}, {T::Symbol, "="}, {T::Space, " "}, {T::Symbol, "["}, {T::Illegal, "y"}, {T::Symbol, ","},
          {T::Space, " "}, {T::Number, "1"}, {T::Symbol, "]"}, {T::Symbol, ","}, {T::Space, " "}, {T::Key, "z"},
          {T::Space, " "}, {T::Symbol, "="}, {T::Space, " "}, {T::String, "'w'"}, {T::Symbol, "}"}}, 0},
    });
}

TEST(TTOMLHighlighter, ArraysAndStringsCarryOver)
{
    TTOMLHighlighter h;
    // The state is a sum: ArrayDepthUnit for the open "[" plus a flag for a multi-line string.
    // "'''x" opens a literal string. "y'''''" closes it, with two extra apostrophes kept in the
    // string, and "]" drops the depth back to Normal. In "\\\"\"\" \"\"\"", the backslash escapes
    // a quote, so only the second triple quote closes the basic string.
    expectDocument(h, "an array over lines with a multi-line string in it", {
        {"a = [", {{T::Key, "a"}, {T::Space, " "}, {T::Symbol, "="}, {T::Space, " "}, {T::Symbol, "["}},
         T::ArrayDepthUnit},
        {"  true, '''x", {{T::Space, "  "}, {T::Keyword, "true"}, {T::Symbol, ","}, {T::Space, " "},
                          {T::String, "'''x"}}, T::ArrayDepthUnit + T::MultiLineLiteral},
        {"", {}, T::ArrayDepthUnit + T::MultiLineLiteral},
        {"y''''', 2]", {{T::String, "y'''''"}, {T::Symbol, ","}, {T::Space, " "}, {T::Number, "2"},
                        {T::Symbol, "]"}}, T::Normal},
        {"b = \"\"\"\\", {{T::Key, "b"}, {T::Space, " "}, {T::Symbol, "="}, {T::Space, " "}, {T::String, "\"\"\"\\"}},
         T::MultiLineBasic},
        {"\\\"\"\" \"\"\"", {{T::String, "\\\"\"\" \"\"\""}}, T::Normal},
    });
}

} // namespace

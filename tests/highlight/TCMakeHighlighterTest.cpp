// Tests of the CMake highlighter: commands, references, and the arguments and comments that cross lines.
#include "HighlightTestSupport.h"

#include "highlight/languages/TCMakeHighlighter.h"

#include <gtest/gtest.h>

namespace {

using C = TCMakeHighlighter;

TEST(TCMakeHighlighter, CommandsAndReferences)
{
    TCMakeHighlighter h;
    // A built-in command is a keyword in any case, even with a blank before its bracket, but the
    // same word used as an argument is an identifier. A "${...}" reference, nested ones included,
    // is one variable token, and so is a generator expression. A bracket argument shows "${x}" as
    // plain text and ends only at "]", as many "=" as it opened with, and "]".
    expectLineCases(h, {
        {"a built-in command in any case, a reference in a quoted argument", 0, "SET (a \"x${b}\")",
         {{C::Keyword, "SET"}, {C::Space, " "}, {C::Symbol, "("}, {C::Identifier, "a"}, {C::Space, " "},
          {C::String, "\"x"}, {C::Variable, "${b}"}, {C::String, "\""}, {C::Symbol, ")"}}, 0},
        {"a command's name as an argument is an argument", 0, "foo(set)",
         {{C::Identifier, "foo"}, {C::Symbol, "("}, {C::Identifier, "set"}, {C::Symbol, ")"}}, 0},
        {"nested references and generator expressions", 0, "${a_${b}} $<IF:$<C>,x,y>",
         {{C::Variable, "${a_${b}}"}, {C::Space, " "}, {C::Variable, "$<IF:$<C>,x,y>"}}, 0},
        {"a bracket argument takes no references", 0, "[=[${x}]]]=]",
         {{C::String, "[=[${x}]]]=]"}}, 0},
    });
}

TEST(TCMakeHighlighter, ArgumentsAndCommentsOverLines)
{
    TCMakeHighlighter h;
    // After a bracket argument the state carries its "=" count: "[==[" leaves BracketArgument | 2,
    // so "]=]" on the next line does not close it and "]==]" does. A bracket comment "#[[" is
    // closed by "]]" on the following line, which returns the state to Normal.
    expectDocument(h, "a quoted argument, a bracket argument and a bracket comment", {
        {"m(\"a", {{C::Identifier, "m"}, {C::Symbol, "("}, {C::String, "\"a"}}, C::QuotedArgument},
        {"", {}, C::QuotedArgument},
        {"b\\\" ${c}\" [==[d", {{C::String, "b\\\" "}, {C::Variable, "${c}"}, {C::String, "\""}, {C::Space, " "},
                                {C::String, "[==[d"}}, C::BracketArgument | 2},
        {"]=] ]==]) #[[", {{C::String, "]=] ]==]"}, {C::Symbol, ")"}, {C::Space, " "}, {C::Comment, "#[["}},
         C::BracketComment},
        {"x ]]", {{C::Comment, "x ]]"}}, C::Normal},
    });
}

} // namespace

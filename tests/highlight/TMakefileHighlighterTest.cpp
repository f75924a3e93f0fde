// Tests of the makefile highlighter: the forms of lines and what a backslash carries over.
#include "HighlightTestSupport.h"

#include "highlight/languages/TMakefileHighlighter.h"

#include <gtest/gtest.h>

namespace {

using M = TMakefileHighlighter;

// Each case gives a description, the state the line starts in, the line, the tokens expected as
// kind and text, and the state it should end in, which is 0 for all of them here. The ":=" inside
// "$(a:=b)" stays within one Variable token, so the later ":" makes "x" a Target. A tab-led recipe
// keeps "#" as Command text but splits "$$" out as a Variable. "include" is a Directive only as a
// whole word, so "includes = 1" is an assignment.
TEST(TMakefileHighlighter, AssignmentsRulesAndRecipes)
{
    TMakefileHighlighter h;
    expectLineCases(h, {
        {"an assignment whose name holds a reference", 0, "A_$(X) := $(Y:a=b) z # c",
         {{M::Variable, "A_"}, {M::Variable, "$(X)"}, {M::Space, " "}, {M::Symbol, ":="}, {M::Space, " "},
          {M::Variable, "$(Y:a=b)"}, {M::Space, " "}, {M::Identifier, "z"}, {M::Space, " "}, {M::Comment, "# c"}}, 0},
        {"a rule whose target is a reference holding \":=\"", 0, "$(a:=b) x: c",
         {{M::Variable, "$(a:=b)"}, {M::Space, " "}, {M::Target, "x"}, {M::Symbol, ":"}, {M::Space, " "},
          {M::Identifier, "c"}}, 0},
        {"a recipe passes \"#\" to the shell", 0, "\techo a#b $$HOME",
         {{M::Space, "\t"}, {M::Command, "echo a#b "}, {M::Variable, "$$"}, {M::Command, "HOME"}}, 0},
        {"a directive", 0, "include a.mk", {{M::Directive, "include"}, {M::Space, " "}, {M::Identifier, "a.mk"}}, 0},
        {"a word that begins like a directive", 0, "includes = 1",
         {{M::Variable, "includes"}, {M::Space, " "}, {M::Symbol, "="}, {M::Space, " "}, {M::Identifier, "1"}}, 0},
    });
}

// Each line's end state is the start state of the next. The backslash after "a: b" gives
// ContinuedRule, so ";" on the next line starts a recipe. That line's own backslash gives
// ContinuedRecipe, which makes "e = f" all Command rather than an assignment. After "define", "a:
// # b" is plain words, neither a target nor a comment, until an indented "endef" returns the state
// to Normal.
TEST(TMakefileHighlighter, ABackslashContinuesTheLinesForm)
{
    TMakefileHighlighter h;
    expectDocument(h, "a rule, its recipe and a define", {
        {"a: b \\", {{M::Target, "a"}, {M::Symbol, ":"}, {M::Space, " "}, {M::Identifier, "b"}, {M::Space, " "},
                     {M::Identifier, "\\"}}, M::ContinuedRule},
        {"  c ; d \\", {{M::Space, "  "}, {M::Identifier, "c"}, {M::Space, " "}, {M::Symbol, ";"},
                        {M::Command, " d \\"}}, M::ContinuedRecipe},
        {"e = f", {{M::Command, "e = f"}}, M::Normal},
        {"define X =", {{M::Directive, "define"}, {M::Space, " "}, {M::Identifier, "X"}, {M::Space, " "},
                        {M::Identifier, "="}}, M::Define},
        {"a: # b", {{M::Identifier, "a:"}, {M::Space, " "}, {M::Identifier, "#"}, {M::Space, " "},
                    {M::Identifier, "b"}}, M::Define},
        {"  endef", {{M::Space, "  "}, {M::Directive, "endef"}}, M::Normal},
        {"  ifdef X", {{M::Space, "  "}, {M::Directive, "ifdef"}, {M::Space, " "}, {M::Identifier, "X"}}, M::Normal},
    });
}

} // namespace

// Tests of the Rust highlighter: characters against lifetimes, macros, and what carries over.
#include "HighlightTestSupport.h"

#include "highlight/languages/TRustHighlighter.h"

#include <gtest/gtest.h>

namespace {

using R = TRustHighlighter;

// Each case gives a label, a start state, the line, the expected tokens and the end state. Every
// case here starts and ends at 0, so none may leave anything open. "'a'" has its closing quote and
// is a Character. "'a" and "'static" have none and become Lifetimes. In "vec!" the "!" joins the
// macro name, but in "a!=b" the "=" that follows keeps "!=" one operator.
TEST(TRustHighlighter, CharactersLifetimesMacrosAndNumbers)
{
    TRustHighlighter h;
    // "2.max" splits into a Number, a "." Symbol and an Identifier, so the dot only joins a number
    // when it belongs to a literal like "1.5". The "b" and "br#" prefixes stay inside their
    // literal's token.
    expectLineCases(h, {
        {"characters and lifetimes", 0, "'a' '\\'' &'a 'static",
         {{R::Character, "'a'"}, {R::Space, " "}, {R::Character, "'\\''"}, {R::Space, " "}, {R::Symbol, "&"},
          {R::Lifetime, "'a"}, {R::Space, " "}, {R::Lifetime, "'static"}}, 0},
        {"a macro takes its \"!\"; \"!=\" stays an operator", 0, "vec![a!=b]",
         {{R::Macro, "vec!"}, {R::Symbol, "["}, {R::Identifier, "a"}, {R::Symbol, "!="}, {R::Identifier, "b"},
          {R::Symbol, "]"}}, 0},
        {"ranges and methods after numbers", 0, "0..1.5 2.max(3)",
         {{R::Number, "0"}, {R::Symbol, ".."}, {R::Number, "1.5"}, {R::Space, " "}, {R::Number, "2"},
          {R::Symbol, "."}, {R::Identifier, "max"}, {R::Symbol, "("}, {R::Number, "3"}, {R::Symbol, ")"}}, 0},
        {"prefixed literals", 0, "b'x' b\"y\" br#\"z\"#",
         {{R::Character, "b'x'"}, {R::Space, " "}, {R::String, "b\"y\""}, {R::Space, " "}, {R::String, "br#\"z\"#"}}, 0},
        {"documentation and comments", 0, "//// c", {{R::Comment, "//// c"}}, 0},
        {"a raw identifier", 0, "r#type", {{R::Identifier, "r#type"}}, 0},
    });
}

TEST(TRustHighlighter, StringsRawStringsAndNestedCommentsCarryOver)
{
    TRustHighlighter h;
    expectDocument(h, "what runs over lines", {
        {"s = \"a", {{R::Identifier, "s"}, {R::Space, " "}, {R::Symbol, "="}, {R::Space, " "}, {R::String, "\"a"}},
         R::QuotedString},
        {"b\\\"\" r##\"c", {{R::String, "b\\\"\""}, {R::Space, " "}, {R::String, "r##\"c"}}, R::RawString | 2},
        {"\"# d\"## /*! e /*", {{R::String, "\"# d\"##"}, {R::Space, " "}, {R::Documentation, "/*! e /*"}},
         R::DocComment | 2},
        {"", {}, R::DocComment | 2},
        {"*/ */x", {{R::Documentation, "*/ */"}, {R::Identifier, "x"}}, R::Normal},
    });
}

} // namespace

// Tests of the 68HC11 assembler highlighter: the fields of a line decide where comments begin.
#include "HighlightTestSupport.h"

#include "highlight/languages/THC11Highlighter.h"

#include <gtest/gtest.h>

namespace {

using C = THC11Highlighter;

// The lines are independent: each case is one line scanned on its own with a single highlighter.
void checkCases(const std::vector<StatelessLineCase>& cases)
{
    THC11Highlighter h;
    expectStatelessLines(h, cases);
}

TEST(THC11Highlighter, FieldsDecideWhereTheCommentStarts)
{
    // A line's fields are label in column one, opcode, operand, then comment. The comment starts
    // at the blanks after the last field the opcode expects, so the blank is part of the comment
    // token. INX takes no operand, so " count" is already a comment. A known opcode name in the
    // first column is still a label. An unknown opcode is assumed to take an operand. Blanks
    // inside a quoted string do not end the operand.
    checkCases({
        {"an opcode without operand: the next blanks start the comment", " INX count",
         {{C::Space, " "}, {C::Keyword, "INX"}, {C::Comment, " count"}}},
        {"an opcode with operand: the blanks behind the operand", " LDAA #$1F load it",
         {{C::Space, " "}, {C::Keyword, "LDAA"}, {C::Space, " "}, {C::Symbol, "#"}, {C::Number, "$1F"},
          {C::Comment, " load it"}}},
        {"a directive takes an operand", "N EQU 10 ten",
         {{C::Identifier, "N"}, {C::Space, " "}, {C::Directive, "EQU"}, {C::Space, " "}, {C::Number, "10"},
          {C::Comment, " ten"}}},
        {"a word in the first column is a label, even an opcode's name", "ABA NOP x",
         {{C::Identifier, "ABA"}, {C::Space, " "}, {C::Keyword, "NOP"}, {C::Comment, " x"}}},
        {"opcodes in any case", " ldx #1", {{C::Space, " "}, {C::Keyword, "ldx"}, {C::Space, " "}, {C::Symbol, "#"},
                                           {C::Number, "1"}}},
        {"an unknown opcode is taken to have an operand", " PUSHALL a,b rest",
         {{C::Space, " "}, {C::Identifier, "PUSHALL"}, {C::Space, " "}, {C::Identifier, "a"}, {C::Symbol, ","},
          {C::Identifier, "b"}, {C::Comment, " rest"}}},
        {"an opcode word in the operand is a symbol", " JMP ABA", {{C::Space, " "}, {C::Keyword, "JMP"},
                                                                   {C::Space, " "}, {C::Identifier, "ABA"}}},
        {"a string keeps its blanks", " FCC 'a b' c",
         {{C::Space, " "}, {C::Directive, "FCC"}, {C::Space, " "}, {C::String, "'a b'"}, {C::Comment, " c"}}},
    });
}

TEST(THC11Highlighter, StarIsASymbolOnlyInTheOperand)
{
    // "*" opens a comment where a label or an opcode is expected. In the operand it is a Symbol:
    // the location counter or a multiplication.
    checkCases({
        {"first on the line", "* note", {{C::Comment, "* note"}}},
        {"behind a label", "L * note", {{C::Identifier, "L"}, {C::Space, " "}, {C::Comment, "* note"}}},
        {"the location counter", " BRA *", {{C::Space, " "}, {C::Keyword, "BRA"}, {C::Space, " "}, {C::Symbol, "*"}}},
        {"inside an expression", " LDX #2*3", {{C::Space, " "}, {C::Keyword, "LDX"}, {C::Space, " "},
                                              {C::Symbol, "#"}, {C::Number, "2"}, {C::Symbol, "*"}, {C::Number, "3"}}},
    });
}

TEST(THC11Highlighter, Numbers)
{
    // "$" marks hexadecimal and "%" marks binary. When the next character is not a digit of that
    // base, the prefix is a lone Symbol and the rest is scanned anew. For example, "$G" gives
    // Symbol "$" and Identifier "G", while "%2" gives Symbol "%" and Number "2".
    checkCases({
        {"hexadecimal, binary, decimal", " FCB $FF,%0101,42",
         {{C::Space, " "}, {C::Directive, "FCB"}, {C::Space, " "}, {C::Number, "$FF"}, {C::Symbol, ","},
          {C::Number, "%0101"}, {C::Symbol, ","}, {C::Number, "42"}}},
        {"prefixes without digits are symbols", " FCB $G,%2",
         {{C::Space, " "}, {C::Directive, "FCB"}, {C::Space, " "}, {C::Symbol, "$"}, {C::Identifier, "G"},
          {C::Symbol, ","}, {C::Symbol, "%"}, {C::Number, "2"}}},
    });
}

} // namespace

// Tests of the C# highlighter: directive lines with comments inside, continued literals and the frame's colours.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TCSHighlighter.h"

#include <gtest/gtest.h>

namespace {

using C = TCSHighlighter;

// Builds a new TCSHighlighter for each call, so no state carries over between tests.
void checkCases(const std::vector<LineCase>& cases)
{
    TCSHighlighter h;
    expectLineCases(h, cases);
}

TEST(TCSHighlighter, DirectivesAroundComments)
{
    // A comment inside a directive line is its own token, and the directive resumes after it.
    // DirectiveComment, unlike BlockComment, records that the comment began on a directive line,
    // so closing it returns to directive text rather than to code. A hash after other code is
    // invalid.
    checkCases({
        {"a comment inside a directive line, the directive resuming after it", 0, "#if A /* x */ && B",
         {{C::Directive, "#if A "}, {C::Comment, "/* x */"}, {C::Directive, " && B"}}, 0},
        {"a comment left open on a directive line", 0, "#if A /* x", {{C::Directive, "#if A "}, {C::Comment, "/* x"}},
         C::DirectiveComment},
        {"an empty line inside it", C::DirectiveComment, "", {}, C::DirectiveComment},
        {"closed with more of the directive behind it", C::DirectiveComment, "y */ || C",
         {{C::Comment, "y */"}, {C::Directive, " || C"}}, 0},
        {"a plain block comment hands back to code", C::BlockComment, "y */ int",
         {{C::Comment, "y */"}, {C::Space, " "}, {C::Keyword, "int"}}, 0},
        {"a directive continued by a backslash", 0, "#define X \\", {{C::Directive, "#define X \\"}},
         C::ContinuedDirective},
        {"a hash after code is no directive", 0, "x #y",
         {{C::Identifier, "x"}, {C::Space, " "}, {C::Invalid, "#"}, {C::Identifier, "y"}}, 0},
    });
}

TEST(TCSHighlighter, LiteralsContinuedByABackslash)
{
    // A backslash at the end of a line continues a string into the next one. An empty line ends a
    // continued character literal, and a double quote does not close one. Two backslashes at the
    // end escape each other, so nothing continues.
    checkCases({
        {"a string", 0, "\"ab\\", {{C::String, "\"ab\\"}}, C::ContinuedString},
        {"its continuation", C::ContinuedString, "c\" x",
         {{C::String, "c\""}, {C::Space, " "}, {C::Identifier, "x"}}, 0},
        {"an empty line ends a continued character literal", C::ContinuedCharacter, "", {}, 0},
        {"a double quote does not close a character literal", C::ContinuedCharacter, "\"'",
         {{C::String, "\"'"}}, 0},
        {"an escaped backslash at the end continues nothing", 0, "'\\\\", {{C::String, "'\\\\"}}, 0},
        {"keywords keep their case", 0, "Int int", {{C::Identifier, "Int"}, {C::Space, " "}, {C::Keyword, "int"}}, 0},
        {"@ is no C# character", 0, "@x", {{C::Invalid, "@"}, {C::Identifier, "x"}}, 0},
    });
}

TEST(TCSHighlighter, ABackslashContinuesOnlyOntoTheNextLine)
{
    // After a line ending in a backslash, an empty line returns the state to Normal, so the code
    // that follows is scanned as code. This holds both for a string and for a directive.
    TCSHighlighter h;
    const std::vector<ExpectedToken> code = {{C::Keyword, "int"}, {C::Space, " "}, {C::Identifier, "i"},
                                             {C::Symbol, ";"}};
    expectDocument(h, "a string", {
        {"s = \"a \\", {{C::Identifier, "s"}, {C::Space, " "}, {C::Symbol, "="}, {C::Space, " "},
                          {C::String, "\"a \\"}}, C::ContinuedString},
        {"", {}, C::Normal},
        {"int i;", code, C::Normal},
    });
    expectDocument(h, "a directive", {
        {"#define A \\", {{C::Directive, "#define A \\"}}, C::ContinuedDirective},
        {"", {}, C::Normal},
        {"int i;", code, C::Normal},
    });
}

TEST(TCSHighlighter, TodaysNumbersWordsAndRawStrings)
{
    // The "_" separator is accepted in decimal, hexadecimal, binary and real numbers, suffixes
    // included. A raw string opens with a run of quotes, and an open one leaves RawString ored
    // with the run's length, four here. Only a run of that many quotes closes it, and a backslash
    // inside it is plain text.
    checkCases({
        {"underscores and binary digits", 0, "1_000_000 0xFF_FFu 0b1010_0101 1_0.5e3m",
         {{C::Number, "1_000_000"}, {C::Space, " "}, {C::Number, "0xFF_FFu"}, {C::Space, " "},
          {C::Number, "0b1010_0101"}, {C::Space, " "}, {C::Number, "1_0.5e3m"}}, 0},
        {"var and record", 0, "var r = record",
         {{C::Keyword, "var"}, {C::Space, " "}, {C::Identifier, "r"}, {C::Space, " "}, {C::Symbol, "="},
          {C::Space, " "}, {C::Keyword, "record"}}, 0},
        {"a raw string on one line", 0, "\"\"\"say \"hi\" \\\"\"\";",
         {{C::String, "\"\"\"say \"hi\" \\\"\"\""}, {C::Symbol, ";"}}, 0},
        {"a raw string left open", 0, "x = \"\"\"\"", {{C::Identifier, "x"}, {C::Space, " "}, {C::Symbol, "="},
                                                  {C::Space, " "}, {C::String, "\"\"\"\""}}, C::RawString | 4},
        {"three quotes do not close four", C::RawString | 4, "a \"\"\" b", {{C::String, "a \"\"\" b"}},
         C::RawString | 4},
        {"an empty line inside", C::RawString | 4, "", {}, C::RawString | 4},
        {"four close it", C::RawString | 4, "  \"\"\"\";", {{C::String, "  \"\"\"\""}, {C::Symbol, ";"}}, 0},
    });
}

TEST(TCSHighlighter, FrameColours)
{
    auto h = createFrameHighlighter<TCSHighlighter>();
    // Each row is an attribute name and the foreground the frame gives it. ClNone and ClWindow are
    // named colour constants rather than plain values.
    const struct {
        const char* attribute;
        TColorRef foreground;
    } rows[] = {
        {"Comment", 0x808080}, {"Preprocessor", 0x000080}, {"Illegal Char", 0x0000FF},
        {"Number", 0xFF0000}, {"String", 0x008000}, {"Reserved Word", ClNone}, {"Space", ClWindow},
    };
    for (const auto& r : rows)
        EXPECT_EQ(h->attributeByName(QString::fromLatin1(r.attribute))->Foreground(), r.foreground) << r.attribute;
    // Comments are italic in the frame as well.
    EXPECT_EQ(h->attributeByName(u"Comment")->Style(), fsItalic);
}

} // namespace

// Tests of the AWK highlighter: exact spelling of listed words, "next file" and the string rule.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TAWKHighlighter.h"

#include <gtest/gtest.h>

namespace {

using C = TAWKHighlighter;

// Builds a new TAWKHighlighter for each call and hands it the cases, so no scanner state carries
// over from another test.
void checkCases(const std::vector<StatelessLineCase>& cases)
{
    TAWKHighlighter h;
    expectStatelessLines(h, cases);
}

TEST(TAWKHighlighter, ListedWordsCountOnlyAsSpelled)
{
    // Only the exact listed spelling is a keyword, an internal function or a system value. Other
    // cases of the same letters are identifiers, and so is a longer word such as "printer" that
    // starts with a listed word.
    checkCases({
        {"each kind", "BEGIN length NR", {{C::Keyword, "BEGIN"}, {C::Space, " "}, {C::InternalFunction, "length"},
                                         {C::Space, " "}, {C::SystemValue, "NR"}}},
        {"other spellings are names", "begin Length nr",
         {{C::Identifier, "begin"}, {C::Space, " "}, {C::Identifier, "Length"}, {C::Space, " "},
          {C::Identifier, "nr"}}},
        {"a word containing a keyword", "printer", {{C::Identifier, "printer"}}},
    });
}

TEST(TAWKHighlighter, NextFileIsOneReservedWord)
{
    // "next", any run of blanks or tabs, and "file" form one keyword token that includes those
    // blanks, provided "file" ends at a byte that cannot continue a word. Otherwise "next" stands
    // alone, and "nextfile" is a keyword in its own right.
    checkCases({
        {"at the end of the line", "next file", {{C::Keyword, "next file"}}},
        {"with several blanks and a semicolon", "next \t file;", {{C::Keyword, "next \t file"}, {C::Symbol, ";"}}},
        {"followed by a control character", "next file\x01", {{C::Keyword, "next file"}, {C::Space, "\x01"}}},
        {"not when the word only begins with file", "next filed",
         {{C::Keyword, "next"}, {C::Space, " "}, {C::Identifier, "filed"}}},
        {"not without a blank between", "nextfile", {{C::Keyword, "nextfile"}}},
        {"not when spelled otherwise", "Next file",
         {{C::Identifier, "Next"}, {C::Space, " "}, {C::Identifier, "file"}}},
        {"not with another word after next", "next FILE",
         {{C::Keyword, "next"}, {C::Space, " "}, {C::Identifier, "FILE"}}},
    });
}

TEST(TAWKHighlighter, StringsEndAtADoubleQuote)
{
    // A string may open with an apostrophe, yet only a double quote closes it. A backslash carries
    // the byte after it into the string. When no closing quote comes before the line ends, the run
    // from the opening quote becomes an identifier instead.
    checkCases({
        {"an apostrophe opens, a double quote closes", "'a' b\" c",
         {{C::String, "'a' b\""}, {C::Space, " "}, {C::Identifier, "c"}}},
        {"an escaped quote stays inside", "\"a\\\"b\" c",
         {{C::String, "\"a\\\"b\""}, {C::Space, " "}, {C::Identifier, "c"}}},
        {"a quote behind an escaped backslash closes", "\"a\\\\\" c",
         {{C::String, "\"a\\\\\""}, {C::Space, " "}, {C::Identifier, "c"}}},
        {"without a closing quote the rest is a name", "x = \"abc", {{C::Identifier, "x"}, {C::Space, " "},
                                                                    {C::Symbol, "="}, {C::Space, " "},
                                                                    {C::Identifier, "\"abc"}}},
        {"a backslash ending the line", "\"a\\", {{C::Identifier, "\"a\\"}}},
        {"a hash inside a string is no comment", "\"#\" # c",
         {{C::String, "\"#\""}, {C::Space, " "}, {C::Comment, "# c"}}},
    });
}

TEST(TAWKHighlighter, FrameColours)
{
    // createFrameHighlighter gives the highlighter the frame's settings, and each expectation
    // reads one attribute back by its display name.
    auto h = createFrameHighlighter<TAWKHighlighter>();
    EXPECT_EQ(h->attributeByName(u"Comment")->Foreground(), 0x808000u) << "teal, red in the low byte";
    EXPECT_EQ(h->attributeByName(u"System Value")->Foreground(), 0x0080FFu);
    EXPECT_EQ(h->attributeByName(u"System Value")->Style(), fsBold);
}

} // namespace

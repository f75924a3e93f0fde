/*
 * Checks the case commands, tab and space conversion, line sorting and line numbering on byte
 * strings. The case commands receive the CharacterSet that tells them how to read the bytes.
 * UpperCaseAscii and LowerCaseAscii change only ASCII letters, while InvertCase, CapitalizeCase
 * and SentensizeCase also change letters of the given set. In UTF-8 such a change can shrink or
 * grow a character's byte length. Each case is also run on empty input, which must give an empty
 * result.
 */
#include "editor/CharacterSet.h"
#include "encoding/TextTransforms.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using CaseCommand = std::function<QByteArray(QByteArrayView, const CharacterSet&)>;

// The ASCII-only commands take no character set, so they are wrapped to match the common signature
// and fit into one case table.
const CaseCommand Upper = [](QByteArrayView t, const CharacterSet&) { return UpperCaseAscii(t); };
const CaseCommand Lower = [](QByteArrayView t, const CharacterSet&) { return LowerCaseAscii(t); };
const CaseCommand Invert = InvertCase;
const CaseCommand Capitalize = CapitalizeCase;
const CaseCommand Sentensize = SentensizeCase;

TEST(CaseCommands, OnAsciiLatinAndUtf8Text)
{
    const CharacterSet& utf8 = CharacterSet::utf8();
    const CharacterSet& cp1252 = CharacterSet::singleByte("windows-1252");
    const CharacterSet& cp1251 = CharacterSet::singleByte("windows-1251");
    // Each case holds the command by reference, which works because the commands are
    // namespace-level constants that outlive the table.
    const struct {
        const char* what;
        const CaseCommand& command;
        const CharacterSet& set;
        QByteArray in, out;
    } cases[] = {
        {"upper: ASCII letters only", Upper, utf8, "abc xyZ 1-2", "ABC XYZ 1-2"},
        {"upper leaves Latin letters", Upper, cp1252, "caf\xE9", "CAF\xE9"},
        {"upper leaves Cyrillic of Windows-1251", Upper, cp1251, "\xE0\xE1z", "\xE0\xE1Z"},
        {"upper leaves UTF-8 letters whole", Upper, utf8, "\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"},
        {"lower: ASCII letters only", Lower, cp1252, "ABC \xC9", "abc \xC9"},
        {"invert on ASCII", Invert, utf8, "Hello World", "hELLO wORLD"},
        {"invert on Windows-1252", Invert, cp1252, "Caf\xE9 \xC9", "cAF\xC9 \xE9"},
        {"invert changes Cyrillic of Windows-1251", Invert, cp1251, "\xE0\xC1", "\xC0\xE1"},
        {"invert on UTF-8", Invert, utf8, "\xC3\xA9\xC3\x89\xD0\xB6", "\xC3\x89\xC3\xA9\xD0\x96"},
        {"invert may shrink a character: dotless i", Invert, utf8, "\xC4\xB1x", "IX"},
        {"invert may grow a character: A with stroke", Invert, utf8, "\xC8\xBA", "\xE2\xB1\xA5"},
        {"invert keeps an invalid byte", Invert, utf8, "a\xFF" "b", "A\xFF" "B"},
        {"capitalize words", Capitalize, utf8, "hello wORLD-wide (test)", "Hello World-wide (Test)"},
        {"capitalize from inside a word", Capitalize, utf8, "llo there", "Llo There"},
        {"capitalize after guillemets", Capitalize, utf8, "\xC2\xAB\xC3\xA9t\xC3\xA9\xC2\xBB", "\xC2\xAB\xC3\x89t\xC3\xA9\xC2\xBB"},
        {"capitalize a Windows-1252 word", Capitalize, cp1252, "\xE9T\xC9", "\xC9t\xE9"},
        {"capitalize ending in delimiters", Capitalize, utf8, "ab. ", "Ab. "},
        {"capitalize one character", Capitalize, utf8, "x", "X"},
        {"sentensize sentences", Sentensize, utf8, "one. two! THREE", "One. Two! Three"},
        {"sentensize keeps the case right after a dot", Sentensize, utf8, "file.TXT is here", "File.Txt is here"},
        {"sentensize with a sentence end last", Sentensize, utf8, "aB.", "Ab."},
        {"sentensize with a dot before the last character", Sentensize, utf8, "ab.C", "Ab.C"},
        {"sentensize ending in blanks", Sentensize, utf8, "A. \r\n", "A. \r\n"},
        {"sentensize on UTF-8", Sentensize, utf8, "\xC3\xA9T\xC3\x89. \xC3\xA9", "\xC3\x89t\xC3\xA9. \xC3\x89"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.command(c.in, c.set), c.out) << c.what;
        EXPECT_EQ(c.command({}, c.set), QByteArray()) << c.what;
    }
}

TEST(TabsAndSpaces, TabsBecomeTabWidthSpacesAndRunsOfSpacesBecomeTabs)
{
    // Each tab becomes exactly tabWidth spaces, whatever column it stands in.
    EXPECT_EQ(TabsToSpaces("a\tb", 4), "a    b") << "no alignment to tab stops";
    EXPECT_EQ(TabsToSpaces("\t\tx\r\n\t", 2), "    x\r\n  ");
    EXPECT_EQ(TabsToSpaces("no tabs", 8), "no tabs");
    // Every run of tabWidth spaces becomes one tab: nine spaces at width 4 give two tabs and one
    // space left over.
    EXPECT_EQ(SpacesToTabs("         x", 4), "\t\t x") << "nine spaces: two tabs and a space";
    EXPECT_EQ(SpacesToTabs("        ", 4), "\t\t");
    EXPECT_EQ(SpacesToTabs("a   b", 4), "a   b") << "three spaces stay";
    // The tab is first expanded to four spaces, which makes 2 + 4 + 2 = 8 spaces in a row, that is
    // two tabs.
    EXPECT_EQ(SpacesToTabs("  \t  x", 4), "\t\tx") << "the tab is spaces first: eight in a row";
    // At width 1 each single space becomes a tab.
    EXPECT_EQ(SpacesToTabs("a b", 1), "a\tb");
    EXPECT_EQ(SpacesToTabs("", 4), QByteArray());
}

TEST(SortLines, IgnoresCaseKeepsEqualLinesInOrderAndEndsEveryLine)
{
    const CharacterSet& utf8 = CharacterSet::utf8();
    // Output lines always end in CR LF, whatever breaks the input uses.
    EXPECT_EQ(SortLines("b\r\na", utf8), "a\r\nb\r\n");
    EXPECT_EQ(SortLines("b\na\r\n", utf8), "a\r\nb\r\n") << "a final break gives no empty line";
    // The comparison ignores case and keeps equal lines in input order, so "apple" stays before
    // "Apple", and both come before the longer "apple2".
    EXPECT_EQ(SortLines("apple\nBanana\nApple\napple2", utf8), "apple\r\nApple\r\napple2\r\nBanana\r\n");
    EXPECT_EQ(SortLines("\xC3\xA9t\xC3\xA9\nZ\n\xC3\x89" "a", utf8), "Z\r\n\xC3\x89" "a\r\n\xC3\xA9t\xC3\xA9\r\n");
    // Empty lines sort first.
    EXPECT_EQ(SortLines("\n\nb\na", utf8), "\r\n\r\na\r\nb\r\n");
    EXPECT_EQ(SortLines("", utf8), QByteArray());
    // Passing false leaves the last output line without a break.
    EXPECT_EQ(SortLines("b\na", utf8, false), "a\r\nb");
    // KOI8-R's letters are not in alphabetical byte order: б (0xC2) before в (0xD7).
    EXPECT_EQ(SortLines("\xD7\n\xC2\n\xE2", CharacterSet::singleByte("KOI8-R")), "\xC2\r\n\xE2\r\n\xD7\r\n");
}

TEST(NumberLines, PrefixesEveryLineWithTheIndentAndItsNumber)
{
    // Each line gets the indent of that many spaces, its number and ") ". With false the last line
    // gets no break, and empty input gives empty output.
    EXPECT_EQ(NumberLines("a\r\nb", 0), "1) a\r\n2) b\r\n");
    EXPECT_EQ(NumberLines("a\nb\n", 4), "    1) a\r\n    2) b\r\n");
    EXPECT_EQ(NumberLines("x", 2, false), "  1) x");
    EXPECT_EQ(NumberLines("", 0), QByteArray());
}

} // namespace

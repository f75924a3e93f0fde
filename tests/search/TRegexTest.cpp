// Tests of the regular expression engine: dialect, errors, templates, encodings and bounds.
#include "search/TRegex.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every match as "position:text", 1-based, separated by blanks.
QByteArray allMatches(TRegex& re, QByteArrayView subject)
{
    // Produces "position:text" for each match, with a 1-based position, so an empty match prints
    // as "n:". For example, "x*" on "bxb" gives "1: 2:x 3: 4:".
    QByteArray out;
    if (re.Exec(subject)) {
        do {
            if (!out.isEmpty())
                out += ' ';
            out += QByteArray::number(re.GroupStart(0)) + ':' + re.Group(0);
        } while (re.ExecNext());
    }
    return out;
}

// The groups 1..n of the current match, "~" for one that did not take part.
QByteArray groups(const TRegex& re)
{
    // A group that took no part prints "~", which tells it apart from a group that matched empty
    // text.
    QByteArray out;
    for (int g = 1; g <= re.GroupCount(); ++g) {
        if (g > 1)
            out += ',';
        out += re.GroupStart(g) < 0 ? QByteArray("~") : re.Group(g);
    }
    return out;
}

// Returns the ERegex number, or 0 when the action raises nothing. offset and message are filled
// only on an error, and only when pointers are given.
int errorOf(const std::function<void()>& action, int* offset = nullptr, QString* message = nullptr)
{
    try {
        action();
    } catch (const ERegex& e) {
        if (offset) *offset = e.ErrorOffset();
        if (message) *message = e.message();
        return e.ErrorNumber();
    }
    return 0;
}

struct MatchCase {
    const char* name;
    const char* pattern;
    const char* subject;
    const char* matches;
    // When firstGroups is null, groups are not checked.
    const char* firstGroups = nullptr;   // groups of the first match
};

void checkMatches(const MatchCase* cases, size_t count, const CharacterSet& set = CharacterSet::utf8())
{
    for (size_t i = 0; i < count; ++i) {
        const MatchCase& c = cases[i];
        TRegex re(c.pattern, set);
        // Compile errors surface when matching, as ErrorMessages shows, so the try block also
        // covers a pattern that fails to compile.
        try {
            EXPECT_EQ(allMatches(re, c.subject), c.matches) << c.name << ": " << c.pattern;
            if (c.firstGroups) {
                // allMatches left the engine at the last match, so Exec runs again to read the
                // groups of the first one.
                ASSERT_TRUE(re.Exec(c.subject)) << c.name;
                EXPECT_EQ(groups(re), c.firstGroups) << c.name << ": " << c.pattern;
            }
        } catch (const ERegex& e) {
            ADD_FAILURE() << c.name << ": " << c.pattern << " raised " << e.what();
        }
    }
}

TEST(TRegex, RepetitionsAndTheirGreed)
{
    // Worked examples: "a{2,3}?" on "aaaa" takes the minimum 2 at byte 1, and the next search
    // starts at byte 3 and takes 2 more. "x*" on "bxb" gives an empty match at byte 1, "x" at byte
    // 2, then empty matches at bytes 3 and 4, the end.
    const MatchCase cases[] = {
        {"open count takes all", "a{2,}", "aaa", "1:aaa"},
        {"lazy count takes the minimum", "a{2,3}?", "aaaa", "1:aa 3:aa"},
        {"exact count", "a{2}", "aaaaa", "1:aa 3:aa"},
        {"star gives empty matches around", "x*", "bxb", "1: 2:x 3: 4:"},
        {"empty match at the end of an empty input", "x*", "", "1:"},
        {"plus", "a+", "baab", "2:aa"},
        {"optional", "ab?c", "ac abc abbc", "1:ac 4:abc"},
        {"lazy plus stops at the first end", "<.+?>", "<a><b>", "1:<a> 4:<b>"},
        {"greedy plus runs to the last end", "<.+>", "<a><b>", "1:<a><b>"},
        {"lazy optional prefers nothing", "ab??", "ab", "1:a"},
        {"a quantifier takes the last character of a run", "ab*", "abbb a", "1:abbb 6:a"},
        {"and of a run followed by braces", "ab{2}", "abbab", "1:abb"},
        {"multi-byte character under a quantifier", "é+", "ééx", "1:éé"},
        {"without g every quantifier is lazy", "(?-g)a+", "aaa", "1:a 2:a 3:a"},
        {"without g a lazy mark stays lazy", "(?-g)a+?", "aa", "1:a 2:a"},
        {"greedy group repetition", "(ab)+", "ababx", "1:abab", "ab"},
        {"counted group repetition", "(ab){2}", "ababab", "1:abab", "ab"},
        {"lazy counted group repetition", "(ab){2,}?", "ababab", "1:abab"},
        {"lazy group star", "(a|b)*?c", "abc", "1:abc", "b"},
        {"lazy group optional", "(ab)??c", "abc c", "1:abc 5:c"},
        {"group optional", "(ab)?c", "abc c", "1:abc 5:c", "ab"},
        {"group plus with backtracking", "(a|ab)+c", "abac", "1:abac", "a"},
        {"nested counted groups", "((ab){2}c){2}", "ababcababc", "1:ababcababc", "ababc,ab"},
        {"backtracking into a repetition", "a*ab", "aaab", "1:aaab"},
        {"repetition before a group's end", "(a+)b", "aab", "1:aab", "aa"},
        {"the literal after a repetition", "[0-9]+\\.[0-9]+", "x 3.14 42 1.5", "3:3.14 11:1.5"},
        {"a word ending in ing", "\\w+ing\\b", "matching bring ingx thing", "1:matching 10:bring 21:thing"},
    };
    checkMatches(cases, std::size(cases));
}

TEST(TRegex, AtomsClassesAndEscapes)
{
    // "a{,2}" and "{2}" at the start are not valid quantifiers, so their braces match literally. A
    // ']' first in a class, or right after '^', is a member of the class.
    const MatchCase cases[] = {
        {"dot matches a line break by default", "a.c", "a\nc", "1:a\nc"},
        {"without s it does not", "(?-s)a.c", "a\nc a\rc abc", "9:abc"},
        {"alternatives in order", "ab|a", "ab", "1:ab"},
        {"empty alternative", "a|", "ba", "1: 2:a 3:"},
        {"a brace that is not a quantifier", "a{,2}", "a{,2}", "1:a{,2}"},
        {"a brace at the start", "{2}", "x{2}", "2:{2}"},
        {"closing brackets are ordinary", "a]}", "a]}", "1:a]}"},
        {"bracket first in a class", "[]a]+", "]a]b", "1:]a]"},
        {"bracket first in a negated class", "[^]a]", "]ab", "3:b"},
        {"dash at the end of a class", "[a-]+", "a-b", "1:a-"},
        {"dash at the start of a class", "[-a]+", "-a", "1:-a"},
        {"dash before a set is literal", "[a-\\d]+", "-a5x", "1:-a5"},
        {"sets in a class", "[\\d.]+", "v1.25", "2:1.25"},
        {"negated sets in a class", "[\\W\\d]+", "ab 12 c", "3: 12 "},
        {"escapes as range ends", "[\\x41-\\x43]+", "ABCD", "1:ABC"},
        {"escaped bracket in a class", "[\\]]", "a]", "2:]"},
        {"small negated class", "[^ab]", "abc", "3:c"},
        {"class of many", "[a-fx]+", "gabfxy", "2:abfx"},
        {"digits", "\\d+", "ab123c", "3:123"},
        {"non-digits", "\\D+", "12ab3", "3:ab"},
        {"spaces", "\\s+", "a \t\fb", "2: \t\f"},
        {"non-spaces", "\\S+", "  ab ", "3:ab"},
        {"word characters", "\\w+", "a_1 b", "1:a_1 5:b"},
        {"non-word characters", "\\W+", "a+-b", "2:+-"},
        {"hex escapes", "\\x41\\x{42}", "AB", "1:AB"},
        {"control escapes", "\\t\\e\\a\\f", "x\t\x1b\a\f", "2:\t\x1b\a\f"},
        {"other escaped characters stand for themselves", "\\.\\*\\q", "a.*q", "2:.*q"},
        {"start of input", "^a", "aa", "1:a"},
        {"end of input", "a$", "aa", "2:a"},
        {"\\A and \\Z", "\\Aa|a\\Z", "aba", "1:a 3:a"},
        {"word boundaries", "\\bfoo\\b", "foo foobar foo", "1:foo 12:foo"},
        {"not a word boundary", "\\Boo", "foo oo", "2:oo"},
        {"comment", "a(?#comment)b", "ab", "1:ab"},
    };
    checkMatches(cases, std::size(cases));

    // The pattern names the zero byte with \x00. The subject view is given length 4 so its
    // embedded zero byte is kept, and the match starts at byte 2.
    TRegex nul("a\\x00b");
    EXPECT_TRUE(nul.Exec(QByteArrayView("xa\0b", 4)));
    EXPECT_EQ(nul.GroupStart(0), 2);
}

TEST(TRegex, GroupsAndBackReferences)
{
    // In "((a)|b)+" on "ab", the last iteration matched "b", so group 1 is "b". Group 2 keeps "a"
    // from the earlier iteration. In "(a\\1|b)+", the first branch fails while group 1 is unset,
    // so the match starts at "b".
    const MatchCase cases[] = {
        {"a group that did not take part", "(a)|b", "b", "1:b", "~"},
        {"groups keep their last iteration", "((a)|b)+", "ab", "1:ab", "b,a"},
        {"back-reference", "(\\w)\\1", "hello", "3:ll", "l"},
        {"back-reference ignoring case", "(?i)(a)\\1", "aA", "1:aA", "a"},
        {"back-reference to a group not yet set fails", "(a\\1|b)+", "ab", "2:b"},
        {"back-reference to the previous iteration", "(a|b\\1)+", "aba", "1:aba", "ba"},
        {"back-reference to an unset group", "(a)?\\1b", "b", ""},
        {"fourteen groups", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)", "abcdefghijklmn", "1:abcdefghijklmn",
         "a,b,c,d,e,f,g,h,i,j,k,l,m,n"},
    };
    checkMatches(cases, std::size(cases));
}

TEST(TRegex, Modifiers)
{
    // An inline modifier lasts to the end of its enclosing group, so in "((?i)a)b" the "b" stays
    // case-sensitive.
    const MatchCase cases[] = {
        {"i inline", "(?i)abc", "xABCx", "2:ABC"},
        {"no i by default", "abc", "ABC", ""},
        {"modifiers end with their group", "((?i)a)b", "Ab AB", "1:Ab", "A"},
        {"and apply to the rest of it", "(a(?i)b)c", "aBc aBC", "1:aBc"},
        {"switching off", "(?i)a(?-i)b", "AB Ab", "4:Ab"},
        {"across alternatives of the group", "(?i)a|b", "AB", "1:A 2:B"},
        {"i with classes", "(?i)[a-c]+", "xAbC", "2:AbC"},
        {"i with negated classes", "(?i)[^a]", "Aab", "3:b"},
        {"x ignores blanks and comments", "(?x) a b # comment\n c", "abc", "1:abc"},
        {"x before a quantifier", "(?x)a +", "aaa", "1:aaa"},
        {"m: ^ after a line break", "(?m)^b", "a\nb", "3:b"},
        {"m: $ before a line break", "(?m)a$", "a\r\na", "1:a 4:a"},
        {"m: not between CR and LF", "(?m)^", "a\r\nb", "1: 4:"},
        {"without m only at the ends", "^b|a$", "a\nb", ""},
        {"modifier letters in either case", "(?I)a", "A", "1:A"},
    };
    checkMatches(cases, std::size(cases));
}

TEST(TRegex, Utf8CharactersAreWhole)
{
    // Positions count bytes. In "Привет мир", the uppercase П (2 bytes) is outside а-я, so the run
    // starts at byte 3, and "мир" starts at byte 14.
    const MatchCase cases[] = {
        {"case-insensitive non-ASCII literal", "(?i)ÄBC", "xäbc", "2:äbc"},
        {"Cyrillic range", "[а-я]+", "Привет мир", "3:ривет 14:мир"},
        {"range ignoring case", "(?i)[а-я]+", "ПРИВЕТ", "1:ПРИВЕТ"},
        {"r puts ё into а-я", "[а-я]+", "ёж", "1:ёж"},
        {"and Ё into А-Я", "[А-Я]+", "ЁЖ", "1:ЁЖ"},
        {"without r it stays out", "(?-r)[а-я]+", "ёж", "3:ж"},
        {"dot is one character", "a.b", "aéb", "1:aéb"},
        {"negated class takes a whole character", "[^a]", "éa", "1:é"},
        {"word characters include letters", "\\w+", "naïve café", "1:naïve 8:café"},
        {"non-word excludes them", "\\W", "é é", "3: "},
        {"boundaries see letters", "\\bмир\\b", "мирный мир", "14:мир"},
        {"empty matches only between characters", "x*", "é", "1: 3:"},
        {"counted repetition of a letter", "ж{2}", "жжж", "1:жж"},
        {"repetition ignoring case", "(?i)ж+", "ЖжЖ", "1:ЖжЖ"},
        {"hex escapes give code points", "\\x{416}\\xE9", "Жé", "1:Жé"},
        {"non-ASCII range", "[^\\x00-\\x7F]+", "abcдеf", "4:де"},
        {"back-reference ignoring case", "(?i)(ж)\\1", "жЖ", "1:жЖ"},
        {"invalid bytes are characters of their own", "a.b", "a\xFF" "b a\xC3" "b", "1:a\xFF" "b 5:a\xC3" "b"},
    };
    checkMatches(cases, std::size(cases));
}

TEST(TRegex, SingleByteCodePageWorksOnBytes)
{
    const CharacterSet& cp1252 = CharacterSet::singleByte("windows-1252");
    // In windows-1252, every byte is one character, so a two-byte UTF-8 sequence counts as two
    // characters and "a.b" cannot span it.
    const MatchCase western[] = {
        {"dot is one byte", "a.b", "a\xC3\xA9" "b a\xE9" "b", "6:a\xE9" "b"},
        {"case follows the code page", "(?i)\xC9t\xC9", "\xE9t\xE9", "1:\xE9t\xE9"},
        {"word characters follow the code page", "\\w+", "caf\xE9 x", "1:caf\xE9 6:x"},
        {"no Cyrillic extension outside Cyrillic code pages", "[\xE0-\xFF]+", "\xB8\xE0", "2:\xE0"},
        {"hex escapes are bytes", "\\xE9", "\xE9", "1:\xE9"},
    };
    checkMatches(western, std::size(western), cp1252);

    const CharacterSet& cp1251 = CharacterSet::singleByte("windows-1251");
    const MatchCase cyrillic[] = {
        {"r adds yo to a-ya", "[\xE0-\xFF]+", "\xB8\xE6", "1:\xB8\xE6"},
        {"and Yo to A-Ya", "[\xC0-\xDF]+", "\xA8\xC6", "1:\xA8\xC6"},
        {"and both to A-ya", "[\xC0-\xFF]+", "\xA8\xB8", "1:\xA8\xB8"},
        {"not without r", "(?-r)[\xE0-\xFF]+", "\xB8\xE6", "2:\xE6"},
        {"case of Cyrillic letters", "(?i)\xEC\xE8\xF0", "\xCC\xC8\xD0", "1:\xCC\xC8\xD0"},
    };
    checkMatches(cyrillic, std::size(cyrillic), cp1251);

    // Greek has three forms of sigma, all in its code page: one class ignoring case.
    const CharacterSet& cp1253 = CharacterSet::singleByte("windows-1253");
    const MatchCase greek[] = {
        {"final sigma matches both other forms", "(?i)\xF2+", "\xF3\xD3\xF2", "1:\xF3\xD3\xF2"},
        {"in a literal run", "(?i)x\xF3y", "X\xF2Y", "1:X\xF2Y"},
        {"in a class", "(?i)[\xD3]", "\xF2", "1:\xF2"},
        {"in a back-reference", "(?i)(\xF3)\\1", "\xF3\xF2", "1:\xF3\xF2"},
    };
    checkMatches(greek, std::size(greek), cp1253);

    // \x{100} does not fit in a single-byte code page. The error surfaces at Exec, like every
    // compile error.
    TRegex big("\\x{100}", cp1252);
    EXPECT_EQ(errorOf([&] { big.Exec("x"); }), RegexError::HexCodeTooBig);
}

TEST(TRegex, CompileErrorsCarryCodeAndOffset)
{
    struct ErrorCase {
        const char* pattern;
        int code;
        int offset;
    };
    // Fifteen groups exceed the limit, while fourteen are accepted in GroupsAndBackReferences. The
    // error is reported at offset 43 of the 45-character pattern.
    const QByteArray fifteen = QByteArray("(a)").repeated(15);
    // Offsets are 0-based positions in the pattern: ")" in "a)" is at 1, and "(a" is reported at
    // 2, its end. The message ends with the same number as " (pos N)".
    const ErrorCase cases[] = {
        {"a{3,2}", RegexError::BracesMinGreaterThanMax, 1},
        {"[z-a]", RegexError::InvalidRange, 3},
        {fifteen.constData(), RegexError::TooManyGroups, 43},
        {"(a", RegexError::UnmatchedOpen, 2},
        {"a)", RegexError::UnmatchedClose, 1},
        {"*a", RegexError::QuantifierFollowsNothing, 0},
        {"a|+", RegexError::QuantifierFollowsNothing, 2},
        {"a**", RegexError::NestedQuantifier, 2},
        {"a{2}{3}", RegexError::NestedQuantifier, 4},
        {"(a*)*", RegexError::EmptyOperand, 4},
        {"(a|)+", RegexError::EmptyOperand, 4},
        {"\\b+", RegexError::EmptyOperand, 2},
        {"(a)\\1*", RegexError::EmptyOperand, 5},
        {"a\\", RegexError::TrailingBackslash, 2},
        {"[ab", RegexError::UnmatchedBracket, 3},
        {"[a\\", RegexError::ClassTrailingBackslash, 3},
        {"\\xZ1", RegexError::BadHexDigit, 2},
        {"\\x4", RegexError::NoHexCode, 3},
        {"\\x{}", RegexError::NoHexCode, 3},
        {"\\x{4", RegexError::NoHexCode, 4},
        {"\\x{110000}", RegexError::HexCodeTooBig, 3},
        {"a{123456789}", RegexError::BracesArgumentTooBig, 2},
        {"(?#comment", RegexError::UnclosedComment, 10},
        {"(?iq)", RegexError::UnknownModifier, 3},
        {"(?:a)", RegexError::UnknownModifier, 2},
        {"(?i", RegexError::UnknownModifier, 3},
    };
    for (const ErrorCase& c : cases) {
        TRegex re(c.pattern);
        int offset = -1;
        QString message;
        // The pattern compiles on first use, so Exec is what raises, whatever the subject.
        EXPECT_EQ(errorOf([&] { re.Exec("abc"); }, &offset, &message), c.code) << c.pattern;
        EXPECT_EQ(offset, c.offset) << c.pattern;
        EXPECT_TRUE(message.endsWith(QStringLiteral(" (pos %1)").arg(c.offset))) << c.pattern << ": " << qPrintable(message);
    }
}

TEST(TRegex, ErrorMessages)
{
    QString message;
    TRegex range("[z-a]");
    errorOf([&] { range.Exec("x"); }, nullptr, &message);
    // The "TRegex(comp)" prefix marks compile errors. The exec-time error below carries
    // "TRegex(exec)".
    EXPECT_EQ(message, "TRegex(comp): Invalid [] Range (pos 3)");
    // A compile error discards the program, so every match raises it again.
    EXPECT_EQ(errorOf([&] { range.Exec("x"); }), RegexError::InvalidRange);

    TRegex re;
    errorOf([&] { re.Exec("x"); }, nullptr, &message);
    EXPECT_EQ(message, "TRegex(exec): Not Assigned Expression Property");
    // A number with no message of its own maps to "Unknown error". 0 maps to "No errors".
    EXPECT_EQ(TRegex::ErrorMessage(1013), "Unknown error");
    EXPECT_EQ(TRegex::ErrorMessage(0), "No errors");
}

TEST(TRegex, MatchingApiAndItsErrors)
{
    TRegex re("b");
    // Before any Exec, there is no input for ExecPos or InputString, and group queries give -1.
    EXPECT_EQ(errorOf([&] { re.ExecPos(1); }), RegexError::NoInput);
    EXPECT_EQ(errorOf([&] { re.InputString(); }), RegexError::InputWithoutInput);
    EXPECT_EQ(re.GroupStart(0), -1);

    EXPECT_TRUE(re.Exec("abcb"));
    EXPECT_EQ(re.InputString(), "abcb");
    EXPECT_EQ(re.GroupStart(0), 2);
    EXPECT_EQ(re.GroupLength(0), 1);
    // Out-of-range, negative and nonexistent group numbers all give -1 rather than raising.
    EXPECT_EQ(re.GroupStart(15), -1);
    EXPECT_EQ(re.GroupStart(-1), -1);
    EXPECT_EQ(re.GroupStart(1), -1);
    // ExecPos takes a 1-based position in the current input. 5 is one past the end of "abcb" and 6
    // is further still: both just find nothing. 0 raises OffsetBelowOne.
    EXPECT_TRUE(re.ExecPos(3));
    EXPECT_EQ(re.GroupStart(0), 4);
    EXPECT_FALSE(re.ExecPos(5));
    EXPECT_FALSE(re.ExecPos(6));   // past the end + 1
    EXPECT_EQ(errorOf([&] { re.ExecPos(0); }), RegexError::OffsetBelowOne);
    // A failed Exec clears the match: group 0 reads -1, and ExecNext has nothing to continue from.
    EXPECT_FALSE(re.Exec("xyz"));
    EXPECT_EQ(re.GroupStart(0), -1);
    EXPECT_EQ(errorOf([&] { re.ExecNext(); }), RegexError::ExecNextWithoutExec);

    // A new expression or new modifiers take effect at the next match.
    re.SetExpression("B");
    EXPECT_FALSE(re.Exec("abc"));
    re.SetModifier(TRegex::ModifierI, true);
    EXPECT_TRUE(re.ExecPos(1));
    EXPECT_TRUE(re.Modifier(TRegex::ModifierI));
    EXPECT_EQ(errorOf([&] { re.SetModifier(7, true); }), RegexError::UnknownModifierNumber);
    EXPECT_EQ(errorOf([&] { re.Modifier(0); }), RegexError::UnknownModifierNumber);

    // The input may be a part of the previous input.
    EXPECT_TRUE(re.Exec("xxabxx"));
    // The new input may be a view into the old one. sliced(2, 2) of "xxabxx" is "ab", and "B"
    // under i matches at its byte 2.
    EXPECT_TRUE(re.Exec(re.InputString().sliced(2, 2)));
    EXPECT_EQ(re.InputString(), "ab");
    EXPECT_EQ(re.GroupStart(0), 2);
}

TEST(TRegex, ModifierStrings)
{
    quint8 set = 0;
    EXPECT_TRUE(TRegex::ApplyModifierString("iM-gS", set));
    EXPECT_EQ(set, RegexModifier::I | RegexModifier::M);
    EXPECT_TRUE(TRegex::ApplyModifierString("-i", set));
    EXPECT_EQ(set, RegexModifier::M);
    // An unknown letter makes the call return false and leaves the set unchanged.
    EXPECT_FALSE(TRegex::ApplyModifierString("iz", set));
    EXPECT_EQ(set, RegexModifier::M);

    TRegex re;
    // A default-constructed expression has R, S and G on.
    EXPECT_EQ(re.Modifiers(), RegexModifier::R | RegexModifier::S | RegexModifier::G);
}

TEST(TRegex, LinePairedSeparator)
{
    TRegex re("(?m)^.");
    EXPECT_EQ(re.LinePairedSeparator(), "\r\n");
    // One character, three characters, or two equal characters are rejected. The empty string is
    // accepted and removes the pairing.
    for (const char* bad : {"aa", "a", "abc"})
        EXPECT_EQ(errorOf([&] { re.SetLinePairedSeparator(bad); }), RegexError::BadPairedSeparator) << bad;
    // Without the pair, CR and LF are two breaks, and ^ matches between them.
    re.SetLinePairedSeparator("");
    // Without the pair, ^ also matches after the CR. Because s is on by default, "." at byte 3
    // takes the LF itself.
    EXPECT_EQ(allMatches(re, "a\r\nb"), "1:a 3:\n 4:b");
    re.SetLinePairedSeparator("\r\n");
    EXPECT_EQ(allMatches(re, "a\r\nb"), "1:a 4:b");
    // Without s, "." stops at either character of a line break.
    TRegex dot("(?-s).+");
    EXPECT_EQ(allMatches(dot, "ab\r\ncd"), "1:ab 5:cd");
}

TEST(TRegex, Templates)
{
    // The expression has one group. "$9" and "$10" both give empty text, so "$10" is read as group
    // 10, not as "$1" followed by "0". A backslash makes the next character literal, a trailing
    // one is kept, and malformed "$x", "${1", "${}" and a lone "$" stay as text.
    TRegex re("(\\w+)=");
    ASSERT_TRUE(re.Exec("name="));
    struct {
        const char* templ;
        const char* expected;
    } cases[] = {
        {"$1-$0", "name-name="},
        {"$9", ""},
        {"\\$1", "$1"},
        {"${1}x", "namex"},
        {"$&|${&}", "name=|name="},
        {"$10", ""},
        {"$x ${1 ${} $", "$x ${1 ${} $"},
        {"a\\nb\\", "anb\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(re.ExpandTemplate(c.templ), c.expected) << c.templ;

    TRegex prefix("^");
    // The third argument chooses template expansion. With false, "$2 $1" is inserted literally.
    EXPECT_EQ(prefix.ReplaceMatches("line", "> ", true), "> line");
    TRegex word("(\\w+) (\\w+)");
    EXPECT_EQ(word.ReplaceMatches("ab cd ef gh!", "$2 $1", true), "cd ab gh ef!");
    EXPECT_EQ(word.ReplaceMatches("ab cd", "$2 $1", false), "$2 $1");
    TRegex star("x*");
    // "x*" on "axxb" replaces the empty match before "a", then "xx", then the empty matches before
    // "b" and at the end, giving "-a--b-".
    EXPECT_EQ(star.ReplaceMatches("axxb", "-", true), "-a--b-");
    TRegex none("q");
    EXPECT_EQ(none.ReplaceMatches("abc", "-", true), "abc");
}

// Nested repetitions whose backtracking would grow exponentially with the line answer at
// once: a line that lacks a character every match needs is ruled out before any
// backtracking, and otherwise failed alternatives are not entered twice at one position.
TEST(TRegex, NestedRepetitionsAnswerAtOnce)
{
    // 40 a's, then "cb": a 'b' is present but preceded by 'c', so patterns that need "ab" fail
    // everywhere, while "(a|aa)*b" matches the lone "b" at byte 42 with zero repetitions.
    const QByteArray as = QByteArray(40, 'a') + "cb";
    const struct {
        const char* pattern;
        QByteArray line;
        const char* matches;
    } bombs[] = {
        {"(a+)+b", QByteArray(24, 'a'), ""},
        {"(x+x+)+y", QByteArray(24, 'x'), ""},
        {"^(\\w+\\s?)*$", QByteArray(30, 'a') + "!", ""},
        {"(a+)+b", as, ""},
        {"(x+x+)+y", QByteArray(40, 'x') + "zy", ""},
        {"(a|aa)*b", as, "42:b"},
        {"(a|a)*b", as, "42:b"},
        {"((a|a)|a)*b", as, "42:b"},
        {"a[a-z]*[0-9]", QByteArray(1 << 20, 'a'), ""},
    };
    for (const auto& b : bombs) {
        TRegex re(b.pattern);
        // errorOf wraps the check, so a TooComplex or other ERegex shows up as a nonzero code
        // instead of an escaped exception.
        EXPECT_EQ(errorOf([&] { EXPECT_EQ(allMatches(re, b.line), b.matches) << b.pattern; }), 0) << b.pattern;
    }
    TRegex small("(a|aa)*b");
    EXPECT_EQ(allMatches(small, "aaaab"), "1:aaaab");
    TRegex words("^(\\w+\\s?)*$");
    EXPECT_EQ(allMatches(words, "one two three"), "1:one two three");
}

// Work that grows with the square of a long line ends with TooComplex, within the time
// bound whatever the line's length.
TEST(TRegex, QuadraticWorkIsBounded)
{
    const struct {
        const char* pattern;
        QByteArray line;
    } cases[] = {
        {"a[a-z]*[0-9]", "0" + QByteArray(1 << 20, 'a')},
        {"^(\\w+\\s?)*$", QByteArray(4 << 20, 'a') + "!"},
    };
    for (const auto& c : cases) {
        TRegex re(c.pattern);
        QString message;
        EXPECT_EQ(errorOf([&] { re.Exec(c.line); }, nullptr, &message), RegexError::TooComplex) << c.pattern;
        EXPECT_EQ(message, "Regular expression is too complex for this line");
    }
}

// A line of a million characters neither overflows the stack nor times out, and gets
// the right answers.
TEST(TRegex, MegabyteLine)
{
    // A start and length of -1 mean no match is expected. lastGroup null means group 1 is not
    // checked.
    const int n = 1 << 20;
    const QByteArray as(n, 'a');
    struct {
        const char* pattern;
        QByteArray subject;
        int start;
        int length;
        const char* lastGroup;
    } cases[] = {
        {"(a|b)*c", as + "c", 1, n + 1, "a"},
        {"(.)*", as, 1, n, "a"},
        {"(a+)+", as, 1, n, nullptr},
        {"(a|aa)*b", as, -1, -1, nullptr},
        {"a*b", as, -1, -1, nullptr},
        {"\\w+ing\\b", as, -1, -1, nullptr},
        {"(?-g)(a)+$", as, 1, n, "a"},
        {"(a|b)+?c", as + "c", 1, n + 1, "a"},
        {"a{3}$", as, n - 2, 3, nullptr},
        {"[^b]+?$", as, 1, n, nullptr},
    };
    for (const auto& c : cases) {
        TRegex re(c.pattern);
        try {
            const bool found = re.Exec(c.subject);
            EXPECT_EQ(found, c.start > 0) << c.pattern;
            EXPECT_EQ(re.GroupStart(0), c.start) << c.pattern;
            EXPECT_EQ(re.GroupLength(0), c.length) << c.pattern;
            if (c.lastGroup) {
                EXPECT_EQ(re.Group(1), c.lastGroup) << c.pattern;
            }
        } catch (const ERegex& e) {
            ADD_FAILURE() << c.pattern << " raised " << e.what();
        }
    }
}

TEST(TRegex, LoopNestingIsLimited)
{
    // Each level wraps the previous pattern in "(...){1,2}", so depth 10 is ten nested counted
    // groups around "a".
    auto nested = [](int depth) {
        QByteArray p = "a";
        for (int i = 0; i < depth; ++i)
            p = "(" + p + "){1,2}";
        return p;
    };
    TRegex ten(nested(10));
    EXPECT_TRUE(ten.Exec("a"));
    TRegex eleven(nested(11));
    QString message;
    // The limit shows up at Exec, as an exec-time error, not while the pattern is compiled.
    EXPECT_EQ(errorOf([&] { eleven.Exec("a"); }, nullptr, &message), RegexError::LoopStackExceeded);
    EXPECT_EQ(message, "TRegex(exec): Loop Stack Exceeded (counted or lazy groups nest at most 10 deep)");
}

} // namespace

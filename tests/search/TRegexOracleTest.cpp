// The regular expression engine against PCRE2 for the syntax both understand alike.
#include "search/TRegex.h"

// This macro must be defined before including pcre2.h, to select the 8-bit code-unit API.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Every match with every group, in the order a find loop sees them: after a match the
// next search starts at its end, or one character further when it was empty.
using Spans = std::vector<std::vector<int>>;   // per match: start, end of groups 0..n (-1: unset)

// Wraps one compiled PCRE2 pattern together with its match data. A compile failure leaves code_
// null and fills error_, so callers check error() before calling matches().
class Pcre2 {
public:
    Pcre2(const QByteArray& pattern, bool utf8)
    {
        int error;
        PCRE2_SIZE offset;
        // DOTALL makes "." match line breaks, as TRegex does with its default s modifier. In UTF-8
        // mode, UTF and UCP make \w, \d, \b and case use Unicode properties.
        const uint32_t options = PCRE2_DOTALL | (utf8 ? PCRE2_UTF | PCRE2_UCP : 0);
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()), PCRE2_SIZE(pattern.size()), options,
                              &error, &offset, nullptr);
        if (!code_) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof(message));
            error_ = reinterpret_cast<const char*>(message);
            return;
        }
        // The match data is sized from the pattern, so it holds a start and end pair for every
        // group.
        data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
        uint32_t captures = 0;
        // The capture count excludes group 0, which is why the loop in matches() runs up to and
        // including groups_.
        pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &captures);
        groups_ = int(captures);
    }
    ~Pcre2()
    {
        pcre2_match_data_free(data_);
        pcre2_code_free(code_);
    }
    const std::string& error() const { return error_; }

    // giveUp: PCRE2 reached its own match limit, so it has no answer either.
    Spans matches(const QByteArray& subject, bool utf8, bool* giveUp) const
    {
        *giveUp = false;
        Spans out;
        const auto* s = reinterpret_cast<PCRE2_SPTR>(subject.constData());
        const auto n = PCRE2_SIZE(subject.size());
        PCRE2_SIZE start = 0;
        // The loop runs while start is at most n, so an empty match at the very end of the subject
        // is still tried.
        while (start <= n) {
            const int rc = pcre2_match(code_, s, n, start, 0, data_, nullptr);
            // Hitting a limit only raises the flag. Any negative result, including plain no-match,
            // ends the loop at the next line.
            if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
                *giveUp = true;
            if (rc < 0)
                break;
            const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_);
            std::vector<int> spans;
            for (int g = 0; g <= groups_; ++g) {
                // An unset group becomes -1 for both its start and its end, the same convention
                // engineMatches uses.
                const bool set = ov[2 * g] != PCRE2_UNSET;
                spans.push_back(set ? int(ov[2 * g]) : -1);
                spans.push_back(set ? int(ov[2 * g + 1]) : -1);
            }
            out.push_back(spans);
            // After an empty match the search steps one byte. In UTF-8 it then skips continuation
            // bytes (10xxxxxx) so the next start lands on a character: an empty match before "é"
            // moves start by 2.
            if (ov[1] != ov[0]) {
                start = ov[1];
            } else {
                start = ov[1] + 1;
                while (utf8 && start < n && (s[start] & 0xC0) == 0x80)
                    ++start;
            }
        }
        return out;
    }

private:
    pcre2_code* code_ = nullptr;
    pcre2_match_data* data_ = nullptr;
    int groups_ = 0;
    std::string error_;
};

// Converts TRegex's 1-based GroupStart to the 0-based offsets PCRE2 reports. For example,
// GroupStart 3 with length 2 becomes the pair 2, 4. A negative start means the group is unset and
// gives -1, -1.
Spans engineMatches(TRegex& re, const QByteArray& subject)
{
    Spans out;
    if (re.Exec(subject)) {
        // ExecNext continues after the previous match, the way the PCRE2 loop above does, so both
        // lists come out in the same order.
        do {
            std::vector<int> spans;
            for (int g = 0; g <= re.GroupCount(); ++g) {
                const int start = re.GroupStart(g);
                spans.push_back(start < 0 ? -1 : start - 1);
                spans.push_back(start < 0 ? -1 : start - 1 + re.GroupLength(g));
            }
            out.push_back(spans);
        } while (re.ExecNext());
    }
    return out;
}

// Renders the spans as text such as "(0-3 1-2) ", so a failing assertion prints both sides
// readably.
std::string describe(const Spans& spans)
{
    std::string out;
    for (const auto& m : spans) {
        out += '(';
        for (size_t i = 0; i < m.size(); i += 2) {
            if (i)
                out += ' ';
            out += std::to_string(m[i]);
            out += '-';
            out += std::to_string(m[i + 1]);
        }
        out += ") ";
    }
    return out;
}

// Compares both engines on every subject; the ё extension is off, PCRE2 has none.
void compare(const QByteArray& pattern, const std::vector<QByteArray>& subjects, bool utf8)
{
    // Single-byte runs use windows-1252, which the corpus filter below restricts to ASCII lines.
    const CharacterSet& set = utf8 ? CharacterSet::utf8() : CharacterSet::singleByte("windows-1252");
    TRegex re(pattern, set);
    re.SetModifier(TRegex::ModifierR, false);
    const Pcre2 oracle(pattern, utf8);
    ASSERT_TRUE(oracle.error().empty()) << pattern.constData() << ": " << oracle.error();
    for (const QByteArray& subject : subjects) {
        bool giveUp;
        const Spans theirs = oracle.matches(subject, utf8, &giveUp);
        if (giveUp)
            continue;   // too much backtracking for PCRE2 as well: no answer to compare
        Spans ours;
        try {
            ours = engineMatches(re, subject);
        } catch (const ERegex& e) {
            // Returns after the first exception, so one pattern reports a single failure instead
            // of one per subject.
            ADD_FAILURE() << pattern.constData() << " on \"" << subject.constData() << "\" raised " << e.what();
            return;
        }
        // The spans are compared in their textual form, which also shows the whole match list when
        // they differ.
        ASSERT_EQ(describe(ours), describe(theirs)) << pattern.constData() << " on \"" << subject.constData() << "\"";
    }
}

const std::vector<QByteArray>& corpus()
{
    // The corpus holds empty and blank lines, code-like text, repeated letters, markup, and
    // multi-byte Cyrillic, Latin and Japanese text.
    static const std::vector<QByteArray> lines = {
        "",
        " ",
        "int main(int argc, char** argv) { return 0; }",
        "    const std::string value = \"3.14\"; // matching tokens",
        "virtual void paint() override final;",
        "aaa aab abab abba baba",
        "x = 42; y = 3.5e10; z = .5; w = 7.",
        "foo_bar FooBar FOO_BAR foo-bar foo bar",
        "the quick brown fox jumps over the lazy dog",
        "<a href=\"x\">link</a><b>bold</b>",
        "name=value; other = thing;key=",
        "tab\there\fform",
        "Привет, мир! ПРИВЕТ мирный Мир",
        "naïve café Äpfel äpfel ÄPFEL",
        "日本語のテキスト and ASCII",
        "mixed ж и Ж, é и É",
        "((nested (parens) here))",
        "a1b2c3 d4e5 666 7",
        "____ __a__ a__b",
        "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz!",
    };
    return lines;
}

TEST(TRegexOracle, PatternTableOverACorpus)
{
    const char* patterns[] = {
        "a", "ab", "const", "QString", "\\bconst\\b", "[0-9]+\\.[0-9]+", "(virtual|override|final)", "\\w+ing\\b",
        "a*", "a+", "a?", "a{2}", "a{2,}", "a{1,2}", "a*?", "a+?", "a??", "a{1,2}?", "a*b", "a+?b", ".*", ".+?",
        ".", "..", "a.b", "[abc]", "[^abc]", "[a-z]+", "[^a-z ]+", "[A-Z][a-z]*", "[\\d.]+", "[\\w-]+", "\\d+",
        "\\D+", "\\s+", "\\S+", "\\w+", "\\W+", "\\b\\w", "\\w\\b", "\\B\\w+", "^\\w+", "\\w+$", "^$", "^", "$",
        "(a)(b)?", "(a|b)+", "(a|ab)(c|bcd)?(d*)", "((a)|b)*", "(ab)*", "(ab)+?", "(a|b){2,3}", "(a|b){2,}?",
        "(\\w)\\1", "(\\w+) \\1", "(a)|b", "<([a-z]+)[^>]*>.*?</\\1>", "(\\w+)=(\\w*)", "\\(([^()]*)\\)",
        "(?i)foo", "(?i)[a-f]+", "(?i)(b)\\1", "(?i)привет", "(?i)äpfel", "(?i)é", "[а-я]+", "[А-Я][а-я]*",
        "\\w+", "[^\\x00-\\x7F]+", "[\\x{430}-\\x{44F}]+", "\\bмир\\b", ".{3}", "x*", "(x|y)*?z", "z{3,5}",
        "z{3,5}?!", "(z+)+!", "(a|aa)*b", "\\x41|\\x{62}", "\\t|\\f", "(?i)FOO(?-i)bar", "((?i)f)oo",
    };
    for (const char* p : patterns)
        compare(p, corpus(), true);
}

// Characters whose upper and lower case are not simply each other's: ignoring case, two
// characters are equal when their case foldings are, however the pattern spells them
// (a literal, a class, a range or a back-reference).
TEST(TRegexOracle, CaseFoldingOfAsymmetricCharacters)
{
    // The match field is the expected answer to whether the pattern matches anywhere in the
    // subject.
    struct Row {
        const char* pattern;
        const char* subject;
        bool match;
    };
    const Row rows[] = {
        {"(?i)µ", "μ", true},
        {"(?i)µ", "Μ", true},
        {"(?i)μ", "µ", true},
        {"(?i)[µ]", "μ", true},
        {"(?i)[µ-µ]", "μ", true},
        {"(?i)[µ-µ]", "Μ", true},
        {"(?i)(µ)\\1", "µμ", true},
        {"(?i)(µ)\\1", "µΜ", true},
        {"(?i)ς", "σ", true},
        {"(?i)ς", "Σ", true},
        {"(?i)[σ]", "ς", true},
        {"(?i)Ǆ", "ǅ", true},
        {"(?i)ǅ+", "Ǆǅǆ", true},
        {"(?i)ſ", "S", true},
        {"(?i)s+", "sSſ", true},
        {"(?i)[a-z]+", "\u212A\u017F", true},
        {"(?i)k", "\u212A", true},
        {"(?i)\\x{212A}", "k", true},
        {"(?i)(k)\\1", "k\u212A", true},
        {"(?i)[^k]", "\u212A", false},
        {"(?i)tokens", "TO\u212AENſ", true},
        {"(?i)\\w+ing", "ſING", true},
        {"(?i)Ω", "\u2126", true},
        {"(?i)Å", "\u212B", true},
        {"(?i)ẞ", "ß", true},
        {"(?i)ϴ", "ϑ", true},
        {"(?i)[θ]", "ϴ", true},
        {"(?i)ϐ", "Β", true},
        {"(?i)ϖ", "Π", true},
        {"(?i)ϰ", "κ", true},
        {"(?i)ϱ", "Ρ", true},
        {"(?i)ϵ", "Ε", true},
        {"(?i)ϕ", "Φ", true},
        {"(?i)ᾳ", "ᾼ", true},
        {"(?i)ı", "I", false},
        {"(?i)I", "ı", false},
        {"(?i)i", "İ", false},
    };
    for (const Row& r : rows) {
        const QByteArray subject = QString::fromUtf8(r.subject).toUtf8();
        const Pcre2 oracle(r.pattern, true);
        ASSERT_TRUE(oracle.error().empty()) << r.pattern << ": " << oracle.error();
        bool giveUp;
        // The row is first checked against PCRE2 itself, so a wrong row fails as "the table"
        // rather than as a difference between engines. compare then checks TRegex against PCRE2.
        EXPECT_EQ(oracle.matches(subject, true, &giveUp).size() > 0, r.match) << "the table: " << r.pattern << " on " << r.subject;
        compare(r.pattern, {subject}, true);
    }
}

TEST(TRegexOracle, SingleByteTableOverAsciiLines)
{
    // Keeps only lines whose bytes are all below 0x80, so both engines read every byte as the same
    // ASCII character in single-byte mode.
    std::vector<QByteArray> ascii;
    for (const QByteArray& line : corpus())
        if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            ascii.push_back(line);
    const char* patterns[] = {
        "\\bconst\\b", "[0-9]+\\.[0-9]+", "(virtual|override|final)", "\\w+ing\\b", "(?i)foo_bar", "[^a-z]+",
        ".*?;", "(\\w+)=(\\w*)", "(a|b)+", "\\B\\w+", "(?i)(b)\\1", "[\\w-]+",
    };
    for (const char* p : patterns)
        compare(p, ascii, false);
}

// Random patterns from the shared syntax over random lines: the strongest check of
// backtracking order, group bookkeeping and the search shortcuts.
class PatternGenerator {
public:
    // The generator draws from the caller's rng by reference, so patterns and subjects share one
    // seeded stream.
    explicit PatternGenerator(std::mt19937& rng, bool utf8) : rng_(rng), utf8_(utf8) {}

    QByteArray pattern()
    {
        // groups_ is reset for each pattern because back-references may only name groups of the
        // pattern being built.
        groups_ = 0;
        // width comes back true when the generated text always consumes at least one character.
        bool width;
        QByteArray p = alternation(0, width);
        if (pick(8) == 0)
            p = "(?i)" + p;
        return p;
    }

    QByteArray subject()
    {
        // The duplicated "a" and "b" make them more frequent. The wide list holds characters from
        // the case-folding table above.
        static const char* const ascii[] = {"a", "b", "c", "a", "b", " ", "1", "_", "ab", "A", "B", "k", "S"};
        static const char* const wide[] = {"é", "É", "ж", "Ж", "\u212A", "ſ", "µ", "Μ", "ς", "σ"};
        QByteArray s;
        // A subject has between 0 and 13 pieces. In UTF-8 mode about one piece in six is drawn
        // from the wide list.
        const int n = pick(14);
        for (int i = 0; i < n; ++i)
            s += (utf8_ && pick(6) == 0) ? wide[pick(std::size(wide))] : ascii[pick(std::size(ascii))];
        return s;
    }

private:
    // Returns a value in 0..n-1, taken from the shared generator.
    int pick(int n) { return int(rng_() % unsigned(n)); }

    QByteArray alternation(int depth, bool& width)
    {
        // Usually one branch. One time in four, one to three branches.
        const int branches = 1 + (pick(4) == 0 ? pick(3) : 0);
        QByteArray out;
        width = true;
        for (int b = 0; b < branches; ++b) {
            bool w;
            if (b)
                out += '|';
            out += sequence(depth, w);
            // An alternation always consumes only if every branch does. A single empty branch
            // makes it able to match nothing.
            width = width && w;
        }
        return out;
    }

    QByteArray sequence(int depth, bool& width)
    {
        // The top level gets at least one piece. Nested sequences may be empty, producing groups
        // such as "()" or "(a|)".
        const int pieces = pick(4) + (depth == 0 ? 1 : 0);
        QByteArray out;
        width = false;
        for (int i = 0; i < pieces; ++i) {
            bool w;
            out += piece(depth, w);
            // A sequence consumes if any of its pieces does.
            width = width || w;
        }
        return out;
    }

    QByteArray piece(int depth, bool& width)
    {
        bool atomWidth;
        const QByteArray a = atom(depth, atomWidth);
        width = atomWidth;
        // Two atoms in three come back with no quantifier.
        if (pick(3) != 0)
            return a;
        // Only operands that always consume may repeat; "?" suits any group.
        const bool group = a.startsWith('(');
        // An atom that may match nothing never gets "*" or "+": TRegex rejects forms like "(a*)*"
        // and "\\b+" with EmptyOperand. Half of such groups may still take "?".
        if (!atomWidth && !(group && pick(2) == 0))
            return a;
        static const char* const any[] = {"*", "+", "{2}", "{1,}", "{0,2}", "{1,3}"};
        QByteArray q = atomWidth ? QByteArray(any[pick(std::size(any))]) : QByteArray("?");
        if (atomWidth && pick(4) == 0)
            q = "?";
        // Only quantifiers with a minimum of at least one keep the piece consuming. "*", "{0,2}"
        // and "?" can match nothing.
        if (q != "+" && q != "{2}" && q != "{1,}" && q != "{1,3}")
            width = false;
        // One quantifier in three is made lazy by a trailing '?'.
        if (pick(3) == 0)
            q += '?';
        return a + q;
    }

    QByteArray atom(int depth, bool& width)
    {
        width = true;
        // With 12 choices, 10 and 11 open a group. At depth 3, or once 9 groups exist, only 10
        // choices remain, which keeps back-references to single digits \1 to \9.
        switch (pick(depth < 3 && groups_ < 9 ? 12 : 10)) {
        case 0: case 1: case 2: {
            // No digits: after a back-reference PCRE2 would read them as part of its number.
            static const char* const literals[] = {"a", "b", "c", "ab", " ", "_", "A", "K", "s"};
            static const char* const wide[] = {"é", "ж", "µ", "ς", "Σ", "\u212A", "ſ"};
            QByteArray lit = literals[pick(std::size(literals))];
            if (utf8_ && pick(5) == 0)
                lit = wide[pick(std::size(wide))];
            return lit;
        }
        case 3: return ".";
        case 4: {
            static const char* const classes[] = {"[ab]", "[^a]", "[a-c]", "[^ b]", "[\\d_]", "[\\w ]", "[a-cA]"};
            static const char* const wide[] = {"[é-ж]", "[^é]", "[а-я]", "[µ-σ]", "[^ſ]", "[j-l]"};
            return utf8_ && pick(4) == 0 ? wide[pick(std::size(wide))] : classes[pick(std::size(classes))];
        }
        case 5: {
            static const char* const sets[] = {"\\d", "\\w", "\\s", "\\D", "\\W", "\\S"};
            return sets[pick(std::size(sets))];
        }
        case 6: case 7: {
            width = false;
            static const char* const zero[] = {"\\b", "\\B", "^", "$"};
            // A back-reference only names a group already opened. It counts as zero-width because
            // the group may be empty or unset.
            if (groups_ > 0 && pick(2) == 0)
                return "\\" + QByteArray::number(1 + pick(groups_));
            return zero[pick(std::size(zero))];
        }
        // Extra weight for a plain "a", the most common subject character.
        case 8: case 9: return "a";
        default: {
            // The group takes its number before its body is built, so groups nested inside it
            // number after it, in order of their opening parentheses.
            ++groups_;
            bool inner;
            const QByteArray body = alternation(depth + 1, inner);
            width = inner;
            return "(" + body + ")";
        }
        }
    }

    std::mt19937& rng_;
    bool utf8_;
    int groups_ = 0;
};

void randomRounds(bool utf8, unsigned seed, int rounds)
{
    std::mt19937 rng(seed);
    PatternGenerator gen(rng, utf8);
    for (int round = 0; round < rounds; ++round) {
        const QByteArray p = gen.pattern();
        std::vector<QByteArray> subjects;
        for (int i = 0; i < 8; ++i)
            subjects.push_back(gen.subject());
        compare(p, subjects, utf8);
        // Stops at the first failing round, so a broken case reports once instead of thousands of
        // times.
        if (testing::Test::HasFatalFailure() || testing::Test::HasNonfatalFailure())
            return;
    }
}

TEST(TRegexOracle, RandomPatternsUtf8)
{
    // Fixed seeds make every run produce the same patterns and subjects.
    randomRounds(true, 20240601, 4000);
}

TEST(TRegexOracle, RandomPatternsSingleByte)
{
    randomRounds(false, 424242, 3000);
}

// A long search remembers where alternatives failed so as not to enter them again; here
// every search does from its first step, which must never change an answer.
TEST(TRegexOracle, RememberingFailedAlternativesChangesNoAnswer)
{
    // Sets memoAfterSteps to 0 for the whole test and restores the saved value on leaving scope,
    // even when an assertion returns early.
    struct MemoFromTheStart {
        qint64 saved = RegexMatcher::memoAfterSteps;
        MemoFromTheStart() { RegexMatcher::memoAfterSteps = 0; }
        ~MemoFromTheStart() { RegexMatcher::memoAfterSteps = saved; }
    } memo;
    randomRounds(true, 7031, 3000);
    randomRounds(false, 9907, 2000);
    // Fixed patterns with alternatives under repetition are run over the whole corpus as well.
    for (const char* p : {"(a|b)+", "((a)|b)*", "(a|ab)(c|bcd)?(d*)", "(x|y)*?z", "(a|aa)*b", "(virtual|override|final)"})
        compare(p, corpus(), true);
}

} // namespace

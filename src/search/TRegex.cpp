// A regular expression: its compiler, its matcher and its replacement templates.
#include "search/TRegex.h"

#include "search/RegexCompiler.h"
#include "search/SearchCharacters.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// n bytes, Width <= n <= 2 * Width, as two overlapping blocks read before either is written.
template <int Width>
inline void copyTwoBlocks(char* to, const char* from, qsizetype n)
{
    // Both halves go into locals before anything is stored, so an overlapping source is read
    // intact. With n = 12 and Width 8, head holds bytes 0..7 and tail bytes 4..11. The two stores
    // then cover 0..11, and bytes 4..7 are written twice with the same values.
    char head[Width], tail[Width];
    std::memcpy(head, from, Width);
    std::memcpy(tail, from + n - Width, Width);
    std::memcpy(to, head, Width);
    std::memcpy(to + n - Width, tail, Width);
}

// Lines are short; copying them inline avoids a library call per line. The source may
// overlap the destination (a view into the old input), hence loads before stores.
inline void copyBytes(char* to, const char* from, qsizetype n)
{
    // Lengths from 8 to 64 use two overlapping fixed-size blocks, for example 20 bytes as two
    // 16-byte blocks. Shorter and longer copies fall back to memmove, and a zero length copies
    // nothing.
    if (n <= 16 && n >= 8)
        copyTwoBlocks<8>(to, from, n);
    else if (n <= 32 && n > 16)
        copyTwoBlocks<16>(to, from, n);
    else if (n <= 64 && n > 32)
        copyTwoBlocks<32>(to, from, n);
    else if (n > 0)
        std::memmove(to, from, size_t(n));
}

} // namespace

TRegex::TRegex(const CharacterSet& characterSet)
    : chars_(&SearchCharacters::of(characterSet)),
      modifiers_(RegexModifier::R | RegexModifier::S | RegexModifier::G)
{
    // Starts with every group unset, so group queries find nothing before the first match.
    matcher_.clearGroups();
}

TRegex::TRegex(QByteArrayView expression, const CharacterSet& characterSet) : TRegex(characterSet)
{
    SetExpression(expression);
}

void TRegex::SetExpression(QByteArrayView expression)
{
    // Setting the same text again keeps an already compiled program; a missing program is dropped
    // and rebuilt either way.
    if (expression != QByteArrayView(expression_) || !program_.isCompiled()) {
        expression_ = expression.toByteArray();
        invalidate();
    }
}

bool TRegex::Modifier(int number) const
{
    if (number < 1 || number > 6)
        throw ERegex(RegexError::UnknownModifierNumber);
    // Number n is bit n-1, so ModifierG (4) is 0x08.
    return modifiers_ & (1u << (number - 1));
}

void TRegex::SetModifier(int number, bool on)
{
    if (number < 1 || number > 6)
        throw ERegex(RegexError::UnknownModifierNumber);
    const quint8 bit = quint8(1u << (number - 1));
    modifiers_ = on ? quint8(modifiers_ | bit) : quint8(modifiers_ & ~bit);
}

bool TRegex::ApplyModifierString(QByteArrayView text, quint8& modifiers)
{
    return RegexCompiler::applyModifierString(text, modifiers);
}

void TRegex::SetLinePairedSeparator(QByteArrayView separator)
{
    // Accepts "" or two distinct bytes such as "\r\n"; "\n\n" and single bytes raise the error.
    if (!(separator.isEmpty() || (separator.size() == 2 && separator[0] != separator[1])))
        throw ERegex(RegexError::BadPairedSeparator);
    if (separator != QByteArrayView(pairedSeparator_)) {
        pairedSeparator_ = separator.toByteArray();
        invalidate();
    }
}

const CharacterSet& TRegex::characterSet() const
{
    return chars_->characterSet();
}

void TRegex::SetCharacterSet(const CharacterSet& characterSet)
{
    const SearchCharacters* chars = &SearchCharacters::of(characterSet);
    // SearchCharacters tables are compared by address; an encoding that maps to the same tables
    // keeps the program.
    if (chars != chars_) {
        chars_ = chars;
        invalidate();
    }
}

void TRegex::Compile()
{
    if (expression_.isEmpty())
        throw ERegex(RegexError::NoExpression);
    // The program is reset before compiling, so a compile that throws leaves none, and
    // compileIfNeeded tries again on the next match.
    program_ = RegexProgram();
    RegexCompiler compiler(*chars_, pairedSeparator_);
    compiler.compile(expression_, modifiers_, program_);
    matcher_.setup(program_, *chars_, pairedSeparator_);
    matcher_.clearGroups();
}

bool TRegex::Exec(QByteArrayView input)
{
    // The matcher takes int sizes, so longer input is refused as too complex.
    if (input.size() > INT_MAX - 16)
        throw ERegex(RegexError::TooComplex);
    // Capacity at least doubles: with 100 bytes held, 150 bytes of input grow it to 200 and 300
    // bytes grow it to 300.
    if (input.size() > inputCapacity_) {
        // May be part of the old input: copy before releasing it.
        const qsizetype capacity = std::max<qsizetype>(input.size(), 2 * inputCapacity_);
        std::unique_ptr<char[]> grown(new char[size_t(capacity)]);
        std::memcpy(grown.get(), input.data(), size_t(input.size()));
        input_ = std::move(grown);
        inputCapacity_ = capacity;
    } else if (input.data() != input_.get()) {
        copyBytes(input_.get(), input.data(), input.size());
    }
    inputSize_ = input.size();
    hasInput_ = true;
    // Cleared before compiling, so a compile error leaves ExecNext refusing to continue.
    matched_ = false;
    compileIfNeeded();
    matched_ = matcher_.search(reinterpret_cast<const unsigned char*>(input_.get()), int(inputSize_), 0);
    return matched_;
}

bool TRegex::ExecPos(int offset)
{
    matched_ = false;
    compileIfNeeded();
    if (!hasInput_)
        throw ERegex(RegexError::NoInput);
    if (offset < 1)
        throw ERegex(RegexError::OffsetBelowOne);
    const int size = int(inputSize_);
    // An offset one past the end is still searched, where only an empty match can succeed; beyond
    // that the groups are cleared.
    if (offset - 1 > size) {
        matcher_.clearGroups();
        return false;
    }
    matched_ = matcher_.search(reinterpret_cast<const unsigned char*>(input_.get()), size, offset - 1);
    return matched_;
}

bool TRegex::ExecNext()
{
    if (!matched_)
        throw ERegex(RegexError::ExecNextWithoutExec);
    const int start = matcher_.groupStart(0), end = matcher_.groupEnd(0);
    int from = end;
    // An empty match moves one whole character on so the next search cannot stop at the same
    // place. At byte 1 before a two-byte "é", from becomes 3 and ExecPos(4). At the end of the
    // input, from becomes end + 1, which ExecPos turns into false.
    if (end == start)
        from = end < inputSize_ ? end + characterSet().charLength(input(), end) : end + 1;
    return ExecPos(from + 1);
}

qsizetype TRegex::NextCandidate(QByteArrayView text, qsizetype from)
{
    compileIfNeeded();
    const RegexProgram& p = program_;
    // Prefers the literal every match must contain, then a required prefix, then the follow
    // literal.
    const LiteralFinder& finder = !p.required.isEmpty() ? p.required : !p.prefix.isEmpty() ? p.prefix : p.follow;
    if (finder.isEmpty())
        return from <= text.size() ? from : -1;
    const qsizetype hit = finder.find(reinterpret_cast<const unsigned char*>(text.data()), text.size(), from);
    // When the finder cannot decide, the caller must try from the given position.
    return hit == LiteralFinder::Unsure ? from : hit;
}

QByteArrayView TRegex::InputString() const
{
    if (!hasInput_)
        throw ERegex(RegexError::InputWithoutInput);
    return input();
}

int TRegex::GroupStart(int group) const
{
    if (group < 0 || group > MaxGroups || !hasInput_ || matcher_.groupStart(group) < 0 || matcher_.groupEnd(group) < 0)
        return -1;
    // The matcher's 0-based offsets are returned 1-based; a group counts as set only when both its
    // ends are known.
    return matcher_.groupStart(group) + 1;
}

int TRegex::GroupLength(int group) const
{
    if (GroupStart(group) < 0)
        return -1;
    return matcher_.groupEnd(group) - matcher_.groupStart(group);
}

QByteArray TRegex::Group(int group) const
{
    const int start = GroupStart(group);
    return start < 0 ? QByteArray() : input().sliced(start - 1, GroupLength(group)).toByteArray();
}

QByteArray TRegex::ExpandTemplate(QByteArrayView templ) const
{
    int spans[2 * (MaxGroups + 1)];
    for (int g = 0; g <= MaxGroups; ++g) {
        // Set groups have a 1-based start of at least 1; spans stay 0-based as the static overload
        // expects.
        const bool set = GroupStart(g) > 0;
        spans[2 * g] = set ? matcher_.groupStart(g) : -1;
        spans[2 * g + 1] = set ? matcher_.groupEnd(g) : -1;
    }
    return ExpandTemplate(templ, input(), spans, MaxGroups + 1);
}

QByteArray TRegex::ExpandTemplate(QByteArrayView templ, QByteArrayView subject, const int* spans, int count)
{
    QByteArray out;
    out.reserve(templ.size());
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto append = [&](qint64 group) {
        // Groups at or beyond count, unset groups and inverted spans add nothing.
        if (group < count && spans[2 * group] >= 0 && spans[2 * group + 1] >= spans[2 * group])
            out += subject.sliced(spans[2 * group], spans[2 * group + 1] - spans[2 * group]);
    };
    const qsizetype n = templ.size();
    for (qsizetype i = 0; i < n;) {
        const char c = templ[i];
        if (c == '\\') {
            // A trailing backslash is kept as itself.
            out += i + 1 < n ? templ[i + 1] : '\\';
            i += 2;
            continue;
        }
        if (c != '$' || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        const char d = templ[i + 1];
        if (d == '&') {
            append(0);
            i += 2;
        } else if (isDigit(d)) {
            qint64 group = 0;
            qsizetype j = i + 1;
            // Digits are read greedily, so "$12" is group 12, not group 1 followed by "2". The
            // number is clamped at INT_MAX instead of overflowing.
            for (; j < n && isDigit(templ[j]); ++j)
                group = std::min<qint64>(group * 10 + (templ[j] - '0'), INT_MAX);
            append(group);
            i = j;
        } else if (d == '{') {
            qsizetype j = i + 2;
            qint64 group = -1;
            if (j < n && templ[j] == '&') {
                group = 0;
                ++j;
            } else {
                for (; j < n && isDigit(templ[j]); ++j)
                    group = std::min<qint64>((group < 0 ? 0 : group) * 10 + (templ[j] - '0'), INT_MAX);
            }
            // "${", "${x}" or "${1" without a closing brace give a literal "$", and the rest is
            // copied from the next character on.
            if (group >= 0 && j < n && templ[j] == '}') {
                append(group);
                i = j + 1;
            } else {
                out += '$';
                ++i;
            }
        } else {
            out += '$';
            ++i;
        }
    }
    return out;
}

QByteArray TRegex::ReplaceMatches(QByteArrayView text, QByteArrayView templ, bool useSubstitution)
{
    // Without a match the text comes back unchanged, copied from the stored input.
    if (!Exec(text))
        return input().toByteArray();
    QByteArray result;
    int previous = 0;
    do {
        const int start = matcher_.groupStart(0), end = matcher_.groupEnd(0);
        // Slices come from the stored copy, because text may point into that very buffer. The
        // character skipped past an empty match is copied here with the next slice, since previous
        // starts at that match's end.
        result += input().sliced(previous, start - previous);
        result += useSubstitution ? ExpandTemplate(templ) : templ.toByteArray();
        previous = end;
    } while (ExecNext());
    result += input().sliced(previous);
    return result;
}

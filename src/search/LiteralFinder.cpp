// Finds a literal byte string in a text, optionally with a per-byte case alternative.
#include "search/LiteralFinder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How common a byte is in ordinary text and source code, from 0 (rare) up.
int frequencyRank(unsigned char b)
{
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        t.fill(10);
        for (int c = 0; c < 0x20; ++c)
            t[c] = 5;
        for (int c = 0x80; c < 0x100; ++c)
            t[c] = 90;   // UTF-8 text is full of them
        const char* letters = "etaoinsrhldcumfpgwybvkxjqz";
        for (int i = 0; i < 26; ++i) {
            t[static_cast<unsigned char>(letters[i])] = static_cast<unsigned char>(100 + (26 - i) * 5);
            t[static_cast<unsigned char>(letters[i] - 32)] = static_cast<unsigned char>(40 + (26 - i));
        }
        for (int c = '0'; c <= '9'; ++c)
            t[c] = 75;
        for (const char c : std::string_view("()[]{};,.=\"'_-/*<>:&!+#\t\n"))
            t[static_cast<unsigned char>(c)] = 80;
        t[' '] = 255;
        return t;
    }();
    return table[b];
}

constexpr int RareRank = 70;   // below this a byte is worth a memchr of its own

} // namespace

int LiteralFinder::byteRank(unsigned char b)
{
    return frequencyRank(b);
}

void LiteralFinder::assign(QByteArrayView needle, const unsigned char* alternative, bool guarded)
{
    needle_ = needle.toByteArray();
    caseless_ = false;
    guarded_ = guarded;
    anchor_ = 0;
    second_ = int(needle_.size()) - 1;
    for (int i = 1; i < needle_.size(); ++i)
        if (frequencyRank(static_cast<unsigned char>(needle_[i])) < frequencyRank(static_cast<unsigned char>(needle_[anchor_])))
            anchor_ = i;
    if (needle_.size() > 1) {
        second_ = anchor_ == 0 ? 1 : 0;
        for (int i = 0; i < needle_.size(); ++i)
            if (i != anchor_ && frequencyRank(static_cast<unsigned char>(needle_[i])) < frequencyRank(static_cast<unsigned char>(needle_[second_])))
                second_ = i;
    }
    rareAnchor_ = !needle_.isEmpty() && frequencyRank(static_cast<unsigned char>(needle_[anchor_])) < RareRank;
    if (alternative) {
        std::memcpy(alternative_, alternative, 256);
        for (const char c : needle_)
            if (alternative_[static_cast<unsigned char>(c)] != static_cast<unsigned char>(c))
                caseless_ = true;
    }
    // The guard lives in the caseless search.
    if (guarded_ && !caseless_) {
        if (!alternative)
            for (int b = 0; b < 256; ++b)
                alternative_[b] = static_cast<unsigned char>(b);
        caseless_ = true;
    }
}

bool LiteralFinder::matchesAt(const unsigned char* text, qsizetype at) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(needle_.constData());
    const qsizetype m = needle_.size();
    if (!caseless_)
        return std::memcmp(text + at, p, size_t(m)) == 0;
    for (qsizetype k = 0; k < m; ++k) {
        const unsigned char t = text[at + k];
        if (t != p[k] && t != alternative_[p[k]])
            return false;
    }
    return true;
}

qsizetype LiteralFinder::findExact(const unsigned char* text, qsizetype size, qsizetype from) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(needle_.constData());
    const qsizetype m = needle_.size();
    const qsizetype lastStart = size - m;
#if defined(__SSE2__)
    if (!rareAnchor_ && m > 1 && lastStart - from >= 15) {
        const __m128i a = _mm_set1_epi8(char(p[anchor_]));
        const __m128i b = _mm_set1_epi8(char(p[second_]));
        for (qsizetype i = from;;) {
            // Bit k of the mask: both chosen needle bytes fit for a start at at + k. The
            // last block is moved back to end at lastStart; starts already seen are masked.
            qsizetype at = i;
            unsigned keep = 0xFFFF;
            if (at + 15 > lastStart) {
                at = lastStart - 15;
                keep = 0xFFFFu << (i - at);
            }
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + anchor_));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + second_));
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(y, b)))) & keep;
            for (; mask; mask &= mask - 1) {
                const qsizetype hit = at + __builtin_ctz(mask);
                if (std::memcmp(text + hit, p, size_t(m)) == 0)
                    return hit;
            }
            if (at + 15 >= lastStart)
                return -1;
            i = at + 16;
        }
    }
#endif
    const unsigned char c = p[anchor_];
    const unsigned char* end = text + lastStart + anchor_ + 1;
    for (const unsigned char* at = text + from + anchor_; at < end; ++at) {
        at = static_cast<const unsigned char*>(std::memchr(at, c, size_t(end - at)));
        if (!at)
            return -1;
        const qsizetype start = at - text - anchor_;
        if (std::memcmp(text + start, p, size_t(m)) == 0)
            return start;
    }
    return -1;
}

qsizetype LiteralFinder::findCaseless(const unsigned char* text, qsizetype size, qsizetype from) const
{
    return guarded_ ? findCaselessIn<true>(text, size, from) : findCaselessIn<false>(text, size, from);
}

// Guarded, the blocks read up to a candidate show every byte before its end (a block at
// `at` holds the bytes of starts at .. at + 15, and b those up to at + 15 + m - 1); one of
// 0x80 or more there makes the answer Unsure (see the class comment).
template <bool Guard>
qsizetype LiteralFinder::findCaselessIn(const unsigned char* text, qsizetype size, qsizetype from) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(needle_.constData());
    const qsizetype m = needle_.size();
    const unsigned char f1 = p[0], f2 = alternative_[p[0]];
    const unsigned char l1 = p[m - 1], l2 = alternative_[p[m - 1]];
    const qsizetype lastStart = size - m;
#if defined(__SSE2__)
    if (lastStart - from >= 15) {
        const __m128i vf1 = _mm_set1_epi8(char(f1)), vf2 = _mm_set1_epi8(char(f2));
        const __m128i vl1 = _mm_set1_epi8(char(l1)), vl2 = _mm_set1_epi8(char(l2));
        unsigned highA = 0, highB = 0;   // bytes of 0x80 or more in a and in b
        auto block = [&](qsizetype at) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + m - 1));
            if constexpr (Guard) {
                highA = unsigned(_mm_movemask_epi8(a));
                highB = unsigned(_mm_movemask_epi8(b));
            }
            const __m128i fa = _mm_or_si128(_mm_cmpeq_epi8(a, vf1), _mm_cmpeq_epi8(a, vf2));
            const __m128i lb = _mm_or_si128(_mm_cmpeq_epi8(b, vl1), _mm_cmpeq_epi8(b, vl2));
            return unsigned(_mm_movemask_epi8(_mm_and_si128(fa, lb)));
        };
        auto scan = [&](qsizetype at, unsigned mask) -> qsizetype {
            for (; mask; mask &= mask - 1) {
                const int k = __builtin_ctz(mask);
                if (!matchesAt(text, at + k))
                    continue;
                // The candidate ends at at + k + m: a's bytes before it, b's up to at + k.
                if (Guard && ((k + m < 32 ? highA & ((1u << (k + m)) - 1) : highA) || (highB & ((2u << k) - 1))))
                    return Unsure;
                return at + k;
            }
            return Guard && (highA | highB) ? Unsure : -1;
        };
        qsizetype i = from;
        for (; i + 15 <= lastStart; i += 16)
            if (const qsizetype hit = scan(i, block(i)); hit != -1)
                return hit;
        if (i <= lastStart) {
            const qsizetype j = lastStart - 15;
            return scan(j, block(j) & ~((1u << (i - j)) - 1));
        }
        return -1;
    }
#endif
    // Guarded, every byte before a candidate is looked at; the candidate's own bytes are
    // the needle's, which are ASCII.
    for (qsizetype i = from; i <= lastStart; ++i) {
        const unsigned char a = text[i], b = text[i + m - 1];
        if (Guard && a >= 0x80)
            return Unsure;
        if ((a == f1 || a == f2) && (b == l1 || b == l2) && matchesAt(text, i))
            return i;
    }
    return Guard ? unsureIfHighByte(text, size, std::max(from, lastStart + 1)) : -1;
}

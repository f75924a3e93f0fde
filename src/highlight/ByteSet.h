// A set of byte values: the identifier, word-break and dispatch sets of the highlighters.
#pragma once

#include <QtGlobal>

#include <array>
#include <bit>
#include <string_view>

// A 256-bit set, usable in constant expressions so that a language can spell its
// character classes as constexpr values.
class ByteSet {
public:
    constexpr ByteSet() = default;

    // Every byte from first to last, both included.
    static constexpr ByteSet range(uchar first, uchar last)
    {
        ByteSet s;
        for (int c = first; c <= last; ++c)
            s.insert(uchar(c));
        return s;
    }
    static constexpr ByteSet of(std::string_view chars)
    {
        ByteSet s;
        for (char c : chars)
            s.insert(uchar(c));
        return s;
    }
    // The ASCII letters, digits and the underscore.
    static constexpr ByteSet asciiIdentifier()
    {
        return range('A', 'Z') | range('a', 'z') | range('0', '9') | of("_");
    }

    constexpr bool contains(uchar c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }
    constexpr void insert(uchar c) { bits_[c >> 6] |= quint64(1) << (c & 63); }
    constexpr void remove(uchar c) { bits_[c >> 6] &= ~(quint64(1) << (c & 63)); }
    constexpr bool isEmpty() const { return (bits_[0] | bits_[1] | bits_[2] | bits_[3]) == 0; }
    constexpr int count() const
    {
        return std::popcount(bits_[0]) + std::popcount(bits_[1]) + std::popcount(bits_[2])
             + std::popcount(bits_[3]);
    }

    constexpr ByteSet operator|(const ByteSet& o) const
    {
        ByteSet s;
        for (int i = 0; i < 4; ++i) s.bits_[i] = bits_[i] | o.bits_[i];
        return s;
    }
    constexpr ByteSet operator&(const ByteSet& o) const
    {
        ByteSet s;
        for (int i = 0; i < 4; ++i) s.bits_[i] = bits_[i] & o.bits_[i];
        return s;
    }
    // The bytes of this set that are not in o.
    constexpr ByteSet operator-(const ByteSet& o) const
    {
        ByteSet s;
        for (int i = 0; i < 4; ++i) s.bits_[i] = bits_[i] & ~o.bits_[i];
        return s;
    }
    constexpr bool operator==(const ByteSet&) const = default;

private:
    std::array<quint64, 4> bits_{};
};

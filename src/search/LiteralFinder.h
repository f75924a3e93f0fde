// Finds a literal byte string in a text, optionally with a per-byte case alternative.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A text byte t matches needle byte p when t == p, or, for a caseless finder, when
// t == alternative[p]. An exact finder looks for the needle's rarest byte (by the byte
// frequencies of ordinary text and source code): with memchr when that byte is rare,
// otherwise by comparing it and the second rarest at 16 positions at once. A caseless
// finder compares the first and last bytes in both forms. Candidates are verified in
// full; nothing outside the text is read.
//
// A guarded finder is for a caseless ASCII needle whose letters have further forms that are no
// single bytes (in UTF-8, "k" is also the Kelvin sign): it answers Unsure instead of
// passing a byte of 0x80 or more that could belong to such a form. A form of a needle
// letter in an occurrence starting at p begins before p + m, so the blocks a search
// reads up to a candidate show every such byte.
class LiteralFinder {
public:
    static constexpr qsizetype Unsure = -2;

    LiteralFinder() = default;
    // alternative: 256 bytes giving each byte's other form, or nullptr for exact search.
    void assign(QByteArrayView needle, const unsigned char* alternative = nullptr, bool guarded = false);

    bool isEmpty() const { return needle_.isEmpty(); }
    qsizetype size() const { return needle_.size(); }
    const QByteArray& needle() const { return needle_; }

    // The first occurrence starting at or after from, or -1 (or, guarded, Unsure).
    qsizetype find(const unsigned char* text, qsizetype size, qsizetype from) const
    {
        if (from < 0)
            from = 0;
        if (needle_.isEmpty())
            return from <= size ? from : -1;
        if (size - from < needle_.size())
            return guarded_ ? unsureIfHighByte(text, size, from) : -1;
        return caseless_ ? findCaseless(text, size, from) : findExact(text, size, from);
    }
    bool isGuarded() const { return guarded_; }
    // How common a byte is in ordinary text and source code, from 0 (rare) up.
    static int byteRank(unsigned char b);

    // Whether the needle occurs at position at (which must leave room for it).
    bool matchesAt(const unsigned char* text, qsizetype at) const;

private:
    qsizetype findExact(const unsigned char* text, qsizetype size, qsizetype from) const;
    qsizetype findCaseless(const unsigned char* text, qsizetype size, qsizetype from) const;
    template <bool Guard>
    qsizetype findCaselessIn(const unsigned char* text, qsizetype size, qsizetype from) const;
    // A text shorter than the needle may still hold a form of it that is longer.
    static qsizetype unsureIfHighByte(const unsigned char* text, qsizetype size, qsizetype from)
    {
        for (qsizetype i = from; i < size; ++i)
            if (text[i] >= 0x80)
                return Unsure;
        return -1;
    }

    QByteArray needle_;
    bool caseless_ = false;
    bool guarded_ = false;
    bool rareAnchor_ = false;   // the anchor byte is rare enough for memchr
    int anchor_ = 0;            // offsets of the rarest and second rarest needle bytes
    int second_ = 0;
    unsigned char alternative_[256] = {};
};

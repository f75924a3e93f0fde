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
class LiteralFinder {
public:
    LiteralFinder() = default;
    // alternative: 256 bytes giving each byte's other form, or nullptr for exact search.
    void assign(QByteArrayView needle, const unsigned char* alternative = nullptr);

    bool isEmpty() const { return needle_.isEmpty(); }
    qsizetype size() const { return needle_.size(); }
    const QByteArray& needle() const { return needle_; }

    // The first occurrence starting at or after from, or -1.
    qsizetype find(const unsigned char* text, qsizetype size, qsizetype from) const
    {
        if (from < 0)
            from = 0;
        if (needle_.isEmpty())
            return from <= size ? from : -1;
        if (size - from < needle_.size())
            return -1;
        return caseless_ ? findCaseless(text, size, from) : findExact(text, size, from);
    }
    // How common a byte is in ordinary text and source code, from 0 (rare) up.
    static int byteRank(unsigned char b);

    // Whether the needle occurs at position at (which must leave room for it).
    bool matchesAt(const unsigned char* text, qsizetype at) const;

private:
    qsizetype findExact(const unsigned char* text, qsizetype size, qsizetype from) const;
    qsizetype findCaseless(const unsigned char* text, qsizetype size, qsizetype from) const;

    QByteArray needle_;
    bool caseless_ = false;
    bool rareAnchor_ = false;   // the anchor byte is rare enough for memchr
    int anchor_ = 0;            // offsets of the rarest and second rarest needle bytes
    int second_ = 0;
    unsigned char alternative_[256] = {};
};

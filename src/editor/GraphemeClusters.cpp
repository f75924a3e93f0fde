#include "editor/GraphemeClusters.h"

#include "editor/CharacterSet.h"

#include <QChar>
#include <QString>
#include <QTextBoundaryFinder>

namespace {

using Cluster = GraphemeClusters::Cluster;
using Stretch = QVarLengthArray<Cluster, 16>;

constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t EmojiPresentation = 0xFE0F;

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
bool isEmojiModifier(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
bool isLeadingJamo(char32_t c) { return (c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97F); }
// Vowel and final jamo, which always join the syllable before them.
bool isFollowingJamo(char32_t c) { return (c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF); }
bool isHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

// Characters that may belong to the cluster of the character before them.
bool mayJoinWhatPrecedes(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return isRegionalIndicator(c) || isEmojiModifier(c) || isFollowingJamo(c);
    }
}

struct Char {
    char32_t cp;
    int length;
    bool alone;   // an ASCII or invalid byte: a cluster by itself, whatever follows
    bool invalid;
};

Char charAt(const CharacterSet& cs, QByteArrayView line, qsizetype k)
{
    int n = 1;
    const char32_t cp = cs.decode(line, k, &n);
    const bool invalid = CharacterSet::isEscapedByte(cp);
    return {cp, n, cp < 0x80 || invalid, invalid};
}

// Whether a cluster is bound to begin at c, which follows p. False means only that it
// may not: the boundary finder decides.
bool boundBefore(const Char& p, const Char& c)
{
    if (c.alone || p.invalid)
        return true;
    if (p.cp == ZeroWidthJoiner || mayJoinWhatPrecedes(c.cp))
        return false;
    return !(isLeadingJamo(p.cp) && (isLeadingJamo(c.cp) || isHangulSyllable(c.cp)));
}

bool asciiAlone(QByteArrayView line, qsizetype i)
{
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    return p[i] < 0x80 && (i + 1 == line.size() || p[i + 1] < 0x80);
}

// The start of the stretch that holds the character starting at k.
qsizetype stretchStart(const CharacterSet& cs, QByteArrayView line, qsizetype k)
{
    const qsizetype limit = qMax<qsizetype>(0, k - GraphemeClusters::MaxStretchBytes);
    Char c = charAt(cs, line, k);
    while (k > limit) {
        const qsizetype before = cs.prevChar(line, k);
        const Char p = charAt(cs, line, before);
        if (boundBefore(p, c))
            break;
        k = before;
        c = p;
    }
    return k;
}

void appendUtf16(QString& text, char32_t cp)
{
    if (QChar::requiresSurrogates(cp)) {
        text.append(QChar(QChar::highSurrogate(cp)));
        text.append(QChar(QChar::lowSurrogate(cp)));
    } else {
        text.append(QChar(char16_t(cp)));
    }
}

// Fills out with the clusters of the stretch that begins at s; returns the stretch's end.
qsizetype stretchClusters(const CharacterSet& cs, QByteArrayView line, qsizetype s, Stretch& out)
{
    out.clear();
    QVarLengthArray<char32_t, 32> cps;
    QVarLengthArray<qsizetype, 33> offsets;   // where each code point starts, then the end
    Char prev = charAt(cs, line, s);
    cps.append(prev.cp);
    offsets.append(s);
    qsizetype k = s + prev.length;
    while (k < line.size() && k - s < GraphemeClusters::MaxStretchBytes) {
        const Char c = charAt(cs, line, k);
        if (boundBefore(prev, c))
            break;
        cps.append(c.cp);
        offsets.append(k);
        k += c.length;
        prev = c;
    }
    offsets.append(k);
    if (cps.size() == 1) {
        out.append({s, int(k - s), GraphemeClusters::cellsOf(cps.data(), 1)});
        return k;
    }
    QString text;
    text.reserve(cps.size() * 2);
    QVarLengthArray<int, 64> cpOfUnit;   // the code point each UTF-16 unit belongs to
    for (qsizetype n = 0; n < cps.size(); ++n) {
        appendUtf16(text, cps[n]);
        while (cpOfUnit.size() < text.size()) cpOfUnit.append(int(n));
    }
    cpOfUnit.append(int(cps.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int from = 0;
    for (qsizetype unit = finder.toNextBoundary(); unit > 0; unit = finder.toNextBoundary()) {
        const int to = cpOfUnit[unit];
        if (to <= from)
            continue;
        out.append({offsets[from], int(offsets[to] - offsets[from]), GraphemeClusters::cellsOf(cps.data() + from, to - from)});
        from = to;
        if (unit >= text.size())
            break;
    }
    if (from < cps.size())
        out.append({offsets[from], int(k - offsets[from]), GraphemeClusters::cellsOf(cps.data() + from, cps.size() - from)});
    return k;
}

} // namespace

int GraphemeClusters::cellsOf(const char32_t* cps, qsizetype count)
{
    if (count <= 0)
        return 1;
    if (CharacterSet::cellWidth(cps[0]) == 2)
        return 2;
    if (count > 1) {
        // An emoji asked for in emoji style, or a flag: drawn as one wide emoji.
        if (isRegionalIndicator(cps[0]) && isRegionalIndicator(cps[1]))
            return 2;
        for (qsizetype k = 1; k < count; ++k)
            if (cps[k] == EmojiPresentation)
                return 2;
    }
    return 1;
}

GraphemeClusters::Cluster GraphemeClusters::at(const CharacterSet& cs, QByteArrayView line, qsizetype i)
{
    if (i < 0 || i >= line.size() || !cs.isUtf8() || asciiAlone(line, i))
        return {i, 1, 1};
    qsizetype s = stretchStart(cs, line, cs.charStart(line, i));
    Stretch clusters;
    for (;;) {
        const qsizetype end = stretchClusters(cs, line, s, clusters);
        if (i < end || end >= line.size())
            break;
        s = end;   // a stretch cut at its limit
    }
    for (const Cluster& c : clusters)
        if (i < c.start + c.length)
            return c;
    return clusters.last();
}

GraphemeClusters::Cluster GraphemeClusters::startingAt(const CharacterSet& cs, QByteArrayView line, qsizetype i)
{
    if (i < 0 || i >= line.size() || !cs.isUtf8() || asciiAlone(line, i))
        return {i, 1, 1};
    const Char c = charAt(cs, line, i);
    const qsizetype after = i + c.length;
    if (after >= line.size() || boundBefore(c, charAt(cs, line, after)))
        return {i, c.length, cellsOf(&c.cp, 1)};
    // Clusters found from any cluster boundary on are the same as from the stretch's start.
    Stretch clusters;
    stretchClusters(cs, line, i, clusters);
    return clusters.first();
}

qsizetype GraphemeClusters::start(const CharacterSet& cs, QByteArrayView line, qsizetype i)
{
    return at(cs, line, i).start;
}

qsizetype GraphemeClusters::next(const CharacterSet& cs, QByteArrayView line, qsizetype i)
{
    if (i < 0 || i >= line.size())
        return i + 1;
    const Cluster c = at(cs, line, i);
    return c.start + c.length;
}

qsizetype GraphemeClusters::previous(const CharacterSet& cs, QByteArrayView line, qsizetype i)
{
    if (i <= 0 || i > line.size())
        return i - 1;
    return at(cs, line, i - 1).start;
}

// ---- walking a line --------------------------------------------------------------------------

GraphemeClusters::Walker::Walker(const CharacterSet& cs, QByteArrayView line, qsizetype from)
    : cs_(cs), line_(line), utf8_(cs.isUtf8())
{
    from = qMax<qsizetype>(from, 0);
    current_ = {from, 1, 1};
    if (!utf8_ || from >= line_.size() || asciiAlone(line_, from))
        return;
    loadStretch(stretchStart(cs_, line_, cs_.charStart(line_, from)));
    while (current_.start + current_.length <= from) advance();
}

void GraphemeClusters::Walker::advance()
{
    const qsizetype next = current_.start + current_.length;
    if (++index_ < stretch_.size()) {
        current_ = stretch_[index_];
        return;
    }
    stretch_.clear();
    index_ = 0;
    if (!utf8_ || next >= line_.size() || asciiAlone(line_, next)) {
        current_ = {next, 1, 1};
        return;
    }
    // Most characters are clusters by themselves: no stretch to lay out for them.
    const Char c = charAt(cs_, line_, next);
    const qsizetype after = next + c.length;
    if (after >= line_.size() || boundBefore(c, charAt(cs_, line_, after))) {
        current_ = {next, c.length, cellsOf(&c.cp, 1)};
        return;
    }
    loadStretch(next);
}

void GraphemeClusters::Walker::loadStretch(qsizetype at)
{
    stretchClusters(cs_, line_, at, stretch_);
    index_ = 0;
    current_ = stretch_[0];
}

// How the characters of a line lie on the screen: tabs up to the next stop, clusters in their cells.
#pragma once

#include "editor/CharacterSet.h"
#include "editor/GraphemeClusters.h"

#include <QByteArrayView>

#include <cstring>
#include <limits>

// Whether text is ASCII without tabs (one column per byte), eight bytes at a time.
inline bool IsAsciiWithoutTabs(QByteArrayView text)
{
    constexpr quint64 High = 0x8080808080808080ULL, Ones = 0x0101010101010101ULL, Tabs = Ones * '\t';
    const char* p = text.data();
    qsizetype n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        const quint64 x = w ^ Tabs;   // a zero byte where w holds a tab
        if ((w & High) || ((x - Ones) & ~x & High))
            return false;
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) >= 0x80 || *p == '\t')
            return false;
    return true;
}

// Where a walk over a line stopped: the first byte not walked and its 0-based column
// (the line's length and width when the walk went to the end).
struct DisplayColumnsStop {
    qsizetype byte = 0;
    qint64 column = 0;
};

// Walks text while the next character begins before byteLimit and ends within
// columnLimit columns, in bulk over runs of plain ASCII, from its start or from an
// earlier stop. A character that begins before byteLimit and ends after it is walked
// whole.
inline DisplayColumnsStop ColumnsUpTo(QByteArrayView text, int tabWidth, const CharacterSet* utf8,
                                      qsizetype byteLimit = -1, qint64 columnLimit = -1,
                                      DisplayColumnsStop from = {})
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    if (byteLimit < 0 || byteLimit > n) byteLimit = n;
    if (columnLimit < 0) columnLimit = std::numeric_limits<qint64>::max();
    qsizetype i = from.byte;
    qint64 column = from.column;
    while (i < byteLimit) {
        // Eight plain ASCII bytes followed by an ASCII one: eight characters of one column.
        if (i + 8 < n && i + 8 <= byteLimit && column + 8 <= columnLimit && p[i + 8] < 0x80
            && IsAsciiWithoutTabs(QByteArrayView(text.data() + i, 8))) {
            i += 8;
            column += 8;
            continue;
        }
        qsizetype length = 1;
        qint64 cells = 1;
        if (p[i] == '\t') {
            cells = tabWidth <= 1 ? 1 : tabWidth - column % tabWidth;
        } else if (utf8 && (p[i] >= 0x80 || (i + 1 < n && p[i + 1] >= 0x80))) {
            const GraphemeClusters::Cluster c = GraphemeClusters::startingAt(*utf8, text, i);
            length = c.length;
            cells = c.cells;
        }
        if (column + cells > columnLimit)
            break;
        i += length;
        column += cells;
    }
    return {i, column};
}

// Calls step(start, length, column, cells) for each character of text in order until it
// returns false. A tab reaches the next tab stop (one column for a tab width of 1 or
// less); with a UTF-8 character set a grapheme cluster takes its cells (Walker), without
// one every byte takes one column.
template <typename Step>
DisplayColumnsStop WalkDisplayColumns(QByteArrayView text, int tabWidth, const CharacterSet* utf8, Step step)
{
    qint64 column = 0;
    auto tabCells = [&] { return tabWidth <= 1 ? qint64(1) : tabWidth - column % tabWidth; };
    if (!utf8) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qint64 cells = text[i] == '\t' ? tabCells() : 1;
            if (!step(i, 1, column, cells))
                return {i, column};
            column += cells;
        }
        return {text.size(), column};
    }
    for (GraphemeClusters::Walker w(*utf8, text); !w.atEnd(); w.advance()) {
        const GraphemeClusters::Cluster& c = w.current();
        const qint64 cells = text[c.start] == '\t' ? tabCells() : c.cells;
        if (!step(c.start, c.length, column, cells))
            return {c.start, column};
        column += cells;
    }
    return {text.size(), column};
}

// Export of the highlighted text as a Rich Text Format document.
#include "html/TRtfExporter.h"

#include <QList>

#include <cmath>

// Turns the base exporter's styled runs into 7-bit RTF. The constructor marks backslash, both
// braces, bytes 0 to 31 and 127 as special, and appendSpecial writes them. writeHeader must run
// before any line, because it resets current_, builds the colour table and fills openGroups_.
// writeLine opens a group only when a run's look differs from current_, so a look that continues
// onto the next line keeps its group open across the paragraph break. writeFooter closes the group
// still open and then the document.
TRtfExporter::TRtfExporter()
{
    QByteArray specials("\\{}");
    for (char c = 0; c < 32; ++c) specials += c;
    specials += char(127);
    setSpecial(specials);
}

QString TRtfExporter::DefaultFilter() const
{
    return QStringLiteral("Rich Text Format Documents (*.rtf)|*.rtf");
}

// A tab becomes the \tab control word and NUL becomes the replacement character U+FFFD. Every
// other special byte becomes a lowercase hex escape, so 0x1B gives \'1b.
void TRtfExporter::appendSpecial(QByteArray& out, char c)
{
    static const char digits[] = "0123456789abcdef";
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '{': out += "\\{"; break;
    case '}': out += "\\}"; break;
    case '\t': out += "\\tab "; break;
    case '\0': appendCodePoint(out, 0xFFFD); break;
    default:
        out += "\\'";
        out += digits[(uchar(c) >> 4) & 0xF];
        out += digits[uchar(c) & 0xF];
    }
}

void TRtfExporter::appendCodePoint(QByteArray& out, char32_t cp)
{
    // A lone surrogate cannot stand for a character, so it is written as U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDFFF)
        cp = 0xFFFD;
    auto unit = [&](quint16 u) {
        out += "\\u";
        out += QByteArray::number(qint16(u));   // RTF takes signed 16-bit numbers
        out += '?';
    };
    if (cp >= 0x10000) {
        cp -= 0x10000;
        unit(quint16(0xD800 + (cp >> 10)));
        unit(quint16(0xDC00 + (cp & 0x3FF)));
    } else {
        unit(quint16(cp));
    }
}

void TRtfExporter::appendHeaderText(QByteArray& out, const QString& text)
{
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += char(cp);
        } else if (cp == ';') {
            out += "\\'3b";   // ends a table entry otherwise
        } else if (cp < 32 || cp == 127) {
            out += ' ';
        } else if (cp < 128) {
            out += char(cp);
        } else {
            appendCodePoint(out, char32_t(cp));
        }
    }
}

void TRtfExporter::writeHeader(QByteArray& out)
{
    current_ = 0;
    // Colour 1 is the default text colour; each look with a colour adds its own.
    QByteArray colorTable = "{\\colortbl ;";
    int colors = 0;
    auto addColor = [&](quint32 rgb) {
        colorTable += "\\red" + QByteArray::number((rgb >> 16) & 0xFF) + "\\green" +
                      QByteArray::number((rgb >> 8) & 0xFF) + "\\blue" + QByteArray::number(rgb & 0xFF) + ';';
        return ++colors;
    };
    quint32 text = 0;
    if (!rgbOf(FontColor, text)) text = 0;
    const int textColor = addColor(text);
    // Index 0 stays empty because style 0 is plain text, written with no group in the default
    // colour. Colours are not merged, so two looks with the same colour each add an entry.
    openGroups_.assign(styles().size(), QByteArray());
    for (size_t i = 1; i < styles().size(); ++i) {
        const Style& s = styles()[i];
        QByteArray& words = openGroups_[i];
        words = "{";
        words += "\\cf" + QByteArray::number(s.hasForeground ? addColor(s.foreground) : textColor);
        if (s.hasBackground) words += "\\highlight" + QByteArray::number(addColor(s.background));
        if (s.fontStyle & fsBold) words += "\\b";
        if (s.fontStyle & fsItalic) words += "\\i";
        if (s.fontStyle & fsUnderline) words += "\\ul";
        if (s.fontStyle & fsStrikeOut) words += "\\strike";
        words += ' ';
    }
    colorTable += "}\n";

    out += "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
    appendHeaderText(out, FontName);
    out += ";}}\n";
    out += colorTable;
    out += "{\\info{\\title ";
    appendHeaderText(out, Title);
    out += "}}\n";
    // Pixels at 96 per inch to half-points.
    const int halfPoints = qMax(2, int(std::lround(FontPixelHeight * 72.0 / 96.0 * 2.0)));
    // A tab stop every TabWidth characters: a character of a fixed-pitch font is about
    // 0.6 of the font's size wide (in twips, 1/20 point).
    const int tabTwips = int(std::lround(TabWidth * halfPoints * 10 * 0.6));
    // For example, a tab width of 4 at 20 half-points gives 4 × 20 × 10 × 0.6 = 480 twips. A tab
    // width of 0 writes no \deftab, so the reader's default applies.
    if (tabTwips > 0)
        out += "\\deftab" + QByteArray::number(tabTwips) + '\n';
    out += "\\f0\\fs" + QByteArray::number(halfPoints) + "\\cf" + QByteArray::number(textColor) + ' ';
    out += '\n';
}

void TRtfExporter::writeLine(QByteArray& out, QByteArrayView text, std::span<const StyledRun> runs)
{
    for (const StyledRun& run : runs) {
        const int style = styleOf(run, text, current_);
        if (style != current_) {
            // The previous look's group closes before the next one opens, so groups never nest.
            if (current_) out += '}';
            if (style) out += openGroups_[style];
            current_ = style;
        }
        appendText(out, text.sliced(run.start, run.length));
    }
    out += "\\par\n";
}

void TRtfExporter::writeFooter(QByteArray& out)
{
    if (current_) out += '}';
    current_ = 0;
    out += "}\n";
}

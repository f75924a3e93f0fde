// The shared part of the exporters: the highlighted buffer written as a stand-alone document.
#include "html/TCustomExporter.h"

#include "core/AtomicFile.h"
#include "editor/CharacterSet.h"
#include "editor/TEditorStringList.h"
#include "highlight/TCustomHighlighter.h"

#include <algorithm>
#include <iterator>

namespace {

// The classic desktop scheme for system colours 0 .. 30, as 0xRRGGBB.
constexpr quint32 SystemColors[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

// Output is gathered in pieces of about this size before it goes to the file.
constexpr qsizetype ChunkSize = 1 << 20;

} // namespace

// A reference whose top byte is 0xFF is a system colour, with its index in the low byte; an index
// past the table gets a fixed fallback value. Any other non-zero top byte is rejected. A plain
// value is 0x00BBGGRR and is byte-swapped, so 0x0000FF becomes 0xFF0000.
bool ColorRefToRgb(TColorRef color, quint32& rgb)
{
    // On false, rgb is left unchanged.
    if (color == ClNone)
        return false;
    if ((color & 0xFF000000u) == 0xFF000000u) {
        const quint32 index = color & 0xFFu;
        rgb = index < std::size(SystemColors) ? SystemColors[index] : 0xF0F0F0;
        return true;
    }
    if (color & 0xFF000000u)
        return false;   // neither RGB nor a system colour
    rgb = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    return true;
}

TCustomExporter::TCustomExporter() = default;
TCustomExporter::~TCustomExporter() = default;

void TCustomExporter::setSpecial(QByteArrayView bytes)
{
    // Bytes at 128 or above cannot be marked; appendText always decodes them through the character
    // set.
    for (char c : bytes)
        if (uchar(c) < 128)
            special_[uchar(c)] = true;
}

bool TCustomExporter::rgbOf(TColorRef color, quint32& rgb) const
{
    // A resolver, when one is set, replaces ColorRefToRgb entirely, including for ClNone.
    return ColorResolver ? ColorResolver(color, rgb) : ColorRefToRgb(color, rgb);
}

QByteArray TCustomExporter::ExportAll(const TEditorStringList& lines)
{
    QByteArray result;
    // The whole document is collected in memory; SaveToFile is the variant that streams.
    run(lines, [&](QByteArrayView piece) { result.append(piece); });
    return result;
}

void TCustomExporter::SaveToFile(const TEditorStringList& lines, const QString& fileName)
{
    AtomicFileWriter file(fileName);
    file.setErrorFormat(QStringLiteral("Cannot write \"%1\": %2"));
    run(lines, [&](QByteArrayView piece) { file.write(piece.data(), piece.size()); });
    // The commit comes after run has written its final piece, the footer.
    file.commit();
}

void TCustomExporter::run(const TEditorStringList& lines, const std::function<void(QByteArrayView)>& write)
{
    // prepareStyles must come before writeHeader, because the header writes one class for each
    // entry of styles().
    prepareStyles();
    QByteArray out;
    // The extra quarter lets a chunk that overshoots ChunkSize by one long line usually avoid
    // reallocation.
    out.reserve(ChunkSize + ChunkSize / 4);
    writeHeader(out);
    StyledRunWalker walker(lines, Highlighter);
    for (int i = 0, n = walker.lineCount(); i < n; ++i) {
        // The column restarts at each line, so tab stops are measured from the line start.
        column_ = 0;
        writeLine(out, walker.lineText(i), walker.runs(i));
        if (out.size() >= ChunkSize) {
            write(out);
            out.resize(0);
        }
    }
    writeFooter(out);
    // The final write always happens, even when out holds only the footer.
    write(out);
}

void TCustomExporter::prepareStyles()
{
    // The styles are rebuilt on every export, so attribute changes made between exports are picked
    // up. Entry 0 is always the default look.
    styles_.assign(1, Style{});
    styleOfAttribute_.clear();
    if (!Highlighter)
        return;
    for (int i = 0, n = Highlighter->AttributeCount(); i < n; ++i) {
        const THighlighterAttributes* a = Highlighter->AttributeAt(i);
        Style s;
        s.hasForeground = rgbOf(a->Foreground(), s.foreground);
        // Background colours count only with UseBackground; otherwise two attributes that differ
        // only in background share one look.
        s.hasBackground = UseBackground && rgbOf(a->Background(), s.background);
        s.fontStyle = a->Style();
        // Looks are deduplicated by linear search, so equal foreground, background and font style
        // map to one index.
        auto it = std::find(styles_.begin(), styles_.end(), s);
        if (it == styles_.end())
            it = styles_.insert(styles_.end(), s);
        styleOfAttribute_.emplace_back(a, int(it - styles_.begin()));
    }
}

int TCustomExporter::styleOf(const StyledRun& run, QByteArrayView text, int current)
{
    int style = 0;
    if (run.attribute) {
        style = -1;
        // This is a linear search over the highlighter's attributes, performed for each run.
        for (const auto& [attribute, index] : styleOfAttribute_)
            if (attribute == run.attribute) {
                style = index;
                break;
            }
        if (style < 0)
            style = 0;   // an attribute the highlighter does not list: shown plain
    }
    if (style == current)
        return style;
    const Style& now = styles_[current];
    // When the current look shows something on blanks (a background, underline or strike-out), a
    // blank run cannot hide inside it, so the look switches.
    if (now.hasBackground || (now.fontStyle & (fsUnderline | fsStrikeOut)))
        return style;
    // Any byte other than a space or tab forces the switch. For example, a run of four spaces
    // while bold look 2 is current returns 2, so no span is closed.
    for (qsizetype i = run.start, end = run.start + run.length; i < end; ++i)
        if (text[i] != ' ' && text[i] != '\t')
            return style;
    return current;
}

void TCustomExporter::appendText(QByteArray& out, QByteArrayView text)
{
    const CharacterSet& charset = Charset ? *Charset : CharacterSet::utf8();
    const char* p = text.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        // The fast path copies stretches of ASCII bytes that are not special in one append.
        while (j < n && uchar(p[j]) < 128 && !special_[uchar(p[j])])
            ++j;
        if (j > i) {
            out.append(p + i, j - i);
            column_ += int(j - i);
            i = j;
            continue;
        }
        const char c = p[i];
        if (uchar(c) < 128) {
            appendSpecial(out, c);
            // A tab moves to the next multiple of TabWidth: with width 8, column 5 goes to 8 and
            // column 8 goes to 16. A width of 0 or less counts a tab as one column.
            column_ = c == '\t' && TabWidth > 0 ? (column_ / TabWidth + 1) * TabWidth : column_ + 1;
            ++i;
            continue;
        }
        int length = 1;
        // The step is at least one byte, so a decoder that reports length 0 cannot stall the loop.
        char32_t codePoint = charset.decode(text, i, &length);
        if (CharacterSet::isEscapedByte(codePoint))
            codePoint = 0xFFFD;
        appendCodePoint(out, codePoint);
        column_ += CharacterSet::cellWidth(codePoint);
        i += qMax(length, 1);
    }
}

void TCustomExporter::appendCodePoint(QByteArray& out, char32_t codePoint)
{
    appendUtf8(out, codePoint);
}

void TCustomExporter::appendUtf8(QByteArray& out, char32_t cp)
{
    // Surrogate code points cannot be encoded in UTF-8, so they are written as U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDFFF)
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

void TCustomExporter::appendHexColor(QByteArray& out, quint32 rgb)
{
    static const char digits[] = "0123456789ABCDEF";
    out.append('#');
    // Six hex digits are written, from shift 20 down to 0; bits above 24 are ignored. For example,
    // 0x00FF80 gives "#00FF80".
    for (int shift = 20; shift >= 0; shift -= 4)
        out.append(digits[(rgb >> shift) & 0xF]);
}

// The print engine: lays out one document's pages with a page setup and paints them on any device.
#include "printing/view/TEditorPrint.h"

#include "core/DateTimePattern.h"
#include "editor/CharacterSet.h"
#include "editor/TEditorStringList.h"
#include "editor/view/EditorColors.h"
#include "highlight/TCustomHighlighter.h"
#include "html/StyledRunWalker.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

// These measurements are rebuilt by every layOut from the document's font at the current
// resolution, and they are shared by layout and painting.
struct TEditorPrint::Geometry {
    QFont font;            // the body font at the device's resolution
    double cell = 1;       // width of a character cell
    double lineHeight = 1;
    double ascent = 0;
    double numberWidth = 0;   // the line numbers' column (0 without numbers)
    bool numbersInMargin = false;
};

namespace {

// The colour is resolved against the application palette; an invalid result falls back to the
// given colour.
QColor colorOf(TColorRef color, const QColor& fallback)
{
    const QColor c = EditorColor(color, QGuiApplication::palette());
    return c.isValid() ? c : fallback;
}

// Counts decimal digits: 0 and 9 give 1, 10 gives 2, 12345 gives 5. Anything below 10, including
// negative numbers, gives 1.
int digitsOf(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

TEditorPrint::TEditorPrint(const TPageSetup& setup, const Document& document)
    : setup_(setup), document_(document), jobTime_(QDateTime::currentDateTime())
{
    // A default charset lets paintBody dereference the charset without checking for null.
    if (!document_.charset)
        document_.charset = &CharacterSet::utf8();
    // The first layout uses the default paper of 595×842 at 72 dpi until setPaper is called.
    layOut();
}

TEditorPrint::~TEditorPrint() = default;

void TEditorPrint::setPaper(QSizeF size, double dpi)
{
    paper_ = size;
    // A resolution of zero or less falls back to 72, so mm() and the preview's scale never divide
    // by zero.
    dpi_ = dpi > 0 ? dpi : 72;
    // Margins, fonts and cells are all in device pixels, so new paper or a new resolution needs a
    // fresh layout.
    layOut();
}

void TEditorPrint::setJobTime(const QDateTime& when)
{
    jobTime_ = when;
}

QFont TEditorPrint::bodyFont(TFontStyles style) const
{
    QFont f = geometry_->font;
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    f.setUnderline(style & fsUnderline);
    f.setStrikeOut(style & fsStrikeOut);
    return f;
}

QFont TEditorPrint::fontOf(const TPrintFont& font) const
{
    QFont f(font.name);
    // Heights are pixels of a 96-per-inch screen.
    f.setPixelSize(qMax(1, int(std::lround(font.pixelHeight * dpi_ / 96.0))));
    f.setBold(font.style & fsBold);
    f.setItalic(font.style & fsItalic);
    f.setUnderline(font.style & fsUnderline);
    f.setStrikeOut(font.style & fsStrikeOut);
    return f;
}

void TEditorPrint::layOut()
{
    geometry_ = std::make_unique<Geometry>();
    Geometry& g = *geometry_;
    g.font = document_.font;
    // A pixel size takes precedence. Otherwise points are converted: 10 pt at 300 dpi is 10 × 300
    // / 72 ≈ 41.67, which rounds to 42 pixels.
    const double pixels = document_.font.pixelSize() > 0 ? document_.font.pixelSize() * dpi_ / 96.0
                                                          : document_.font.pointSizeF() * dpi_ / 72.0;
    g.font.setPixelSize(qMax(1, int(std::lround(pixels))));
    g.font.setStyleHint(QFont::TypeWriter);
    const QFontMetricsF metrics(g.font);
    // The cell is the advance of 'M' and the line height is the line spacing. Both are at least 1,
    // so the divisions below never use zero.
    g.cell = qMax(1.0, metrics.horizontalAdvance(QLatin1Char('M')));
    g.lineHeight = qMax(1.0, metrics.lineSpacing());
    g.ascent = metrics.ascent();
    const int lineCount = document_.lines ? document_.lines->Count() : 0;
    if (setup_.lineNumbers) {
        // The number column holds the widest line number plus one spare cell: 1234 lines take 5
        // cells. An empty document is counted as one line and gets 2 cells.
        g.numberWidth = (digitsOf(qMax(lineCount, 1)) + 1) * g.cell;
        g.numbersInMargin = setup_.lineNumbersInMargin;
    }
    // Page 1 serves every page. Mirroring only swaps the left and right margins, so the body
    // width, and with it the column count, is the same on all pages.
    const QRectF body = bodyRect(1);
    const double textWidth = body.width() - (g.numbersInMargin ? 0 : g.numberWidth);
    // Columns and rows are rounded down: a 500-pixel text width with 7-pixel cells gives 71
    // columns.
    const int columns = int(std::floor(textWidth / g.cell));
    const int rows = int(std::floor(body.height() / g.lineHeight));
    // Without lines there is no layout and no walker. Then pageCount reports 1, only page 1
    // exists, and paintBody draws nothing.
    walker_.reset();
    layout_.reset();
    if (document_.lines) {
        layout_ = std::make_unique<TPrintLayout>(*document_.lines, *document_.charset, document_.tabWidth, columns, rows,
                                                 setup_.wrap);
        // When syntax printing is off, the walker gets no highlighter.
        walker_ = std::make_unique<StyledRunWalker>(*document_.lines, setup_.highlight ? document_.highlighter : nullptr);
    }
}

QRectF TEditorPrint::bodyRect(int page) const
{
    const TPrintMargins& m = setup_.margins;
    double left = marginPx(m.left), right = marginPx(m.right);
    const double gutter = marginPx(m.gutter);
    // On even pages with mirrored margins, left and right swap and the gutter moves to the right.
    // For example, left 20 mm, right 10 mm and gutter 5 mm give 25/10 on odd pages and 10/25 on
    // even pages.
    const bool swap = m.mirrorMargins && page % 2 == 0;
    if (swap) std::swap(left, right);
    // The gutter is on the binding side.
    if (swap) right += gutter;
    else left += gutter;
    const double top = marginPx(m.top), bottom = marginPx(m.bottom);
    // A width and height of at least 1 keep the rectangle valid even when the margins exceed the
    // paper.
    return QRectF(left, top, qMax(1.0, paper_.width() - left - right), qMax(1.0, paper_.height() - top - bottom));
}

int TEditorPrint::columnsPerRow()
{
    return layout_ ? layout_->columns() : 0;
}

int TEditorPrint::rowsPerPage()
{
    return layout_ ? layout_->rowsPerPage() : 0;
}

int TEditorPrint::pageCount()
{
    return layout_ ? layout_->pageCount() : 1;
}

bool TEditorPrint::hasPage(int page)
{
    return layout_ ? layout_->hasPage(page) : page == 1;
}

TPrintMacroValues TEditorPrint::macroValues(int page)
{
    TPrintMacroValues v;
    v.page = page;
    v.title = setup_.title;
    // Every page of a job takes its date and time from the same stored moment.
    v.date = FormatDateTimePattern(QStringLiteral("ddddd"), jobTime_);
    v.time = FormatDateTimePattern(QStringLiteral("tt"), jobTime_);
    // The page count is computed only when some header or footer item uses it, because counting
    // can lay out the whole document; otherwise it stays 0.
    bool count = false;
    for (const THeaderFooter* part : {&setup_.header, &setup_.footer})
        for (const THeaderFooterItem& item : part->items)
            count = count || UsesPageCount(item.text);
    v.pageCount = count ? pageCount() : 0;
    return v;
}

void TEditorPrint::paintPage(QPainter& painter, int page)
{
    // Saving and restoring the painter returns its pen, font and clip to the caller.
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), paper_), Qt::white);
    paintHeaderFooter(painter, setup_.header, true, page);
    paintHeaderFooter(painter, setup_.footer, false, page);
    paintBody(painter, page);
    painter.restore();
}

void TEditorPrint::paintHeaderFooter(QPainter& painter, const THeaderFooter& part, bool header, int page)
{
    const TPrintMacroValues values = macroValues(page);
    struct Line {
        double height = 0;
        double ascent = 0;
        std::vector<std::pair<const THeaderFooterItem*, QString>> items;
    };
    // Items with a line number below 1 are skipped. The others are grouped by line so that each
    // line can be measured before drawing.
    std::vector<Line> lines(part.lineCount());
    bool anything = false;
    for (const THeaderFooterItem& item : part.items) {
        if (item.lineNumber < 1) continue;
        QString text = ExpandPrintMacros(item.text, values);
        anything = anything || !text.isEmpty();
        lines[item.lineNumber - 1].items.emplace_back(&item, std::move(text));
    }
    // When every expanded text is empty, neither the band nor its frame is drawn.
    if (!anything)
        return;
    const QFontMetricsF defaultMetrics(fontOf(part.defaultFont));
    double height = 0;
    for (Line& line : lines) {
        // Each line is at least as tall as the default font and grows to the tallest font among
        // its items.
        line.height = defaultMetrics.lineSpacing();
        line.ascent = defaultMetrics.ascent();
        for (const auto& [item, text] : line.items) {
            const QFontMetricsF m(fontOf(item->font));
            line.height = qMax(line.height, m.lineSpacing());
            line.ascent = qMax(line.ascent, m.ascent());
        }
        height += line.height;
    }
    const TPrintMargins& m = setup_.margins;
    const double internal = marginPx(m.hfInternalMargin);
    // The internal margin adds space above and below the text, inside any frame.
    height += 2 * internal;
    const QRectF body = bodyRect(page);
    // The header's top sits at the header margin; the footer's bottom sits that far above the
    // paper's bottom.
    const double top = header ? marginPx(m.header) : paper_.height() - marginPx(m.footer) - height;
    // The band spans the body's width, so it follows mirrored margins and the gutter.
    const QRectF band(body.left(), top, body.width(), height);

    const QColor lineColor = colorOf(part.lineColor, Qt::black);
    if (part.frameTypes & hffShaded)
        painter.fillRect(band, colorOf(part.shadedColor, Qt::white));
    QPen pen(lineColor);
    // The frame line is 1/96 inch wide but never below 1 pixel: 300 dpi gives 3.125 pixels.
    pen.setWidthF(qMax(1.0, dpi_ / 96.0));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (part.frameTypes & hffBox)
        painter.drawRect(band);
    if (part.frameTypes & hffLine) {
        // A header's rule runs under the band and a footer's rule runs over it.
        const double y = header ? band.bottom() : band.top();
        painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    }

    // On even pages, mirrored positions swap left and right alignment, while centred items stay
    // put.
    const bool swap = part.mirrorPosition && page % 2 == 0;
    const double left = band.left() + marginPx(m.leftHFTextIndent);
    const double right = band.right() - marginPx(m.rightHFTextIndent);
    double y = band.top() + internal;
    for (const Line& line : lines) {
        for (const auto& [item, text] : line.items) {
            if (text.isEmpty()) continue;
            const QFont font = fontOf(item->font);
            painter.setFont(font);
            painter.setPen(colorOf(item->font.color, Qt::black));
            const double width = QFontMetricsF(font).horizontalAdvance(text);
            THeaderFooterAlignment alignment = item->alignment;
            if (swap && alignment != hfaCenter) alignment = alignment == hfaLeft ? hfaRight : hfaLeft;
            // Left and right alignment respect the text indents; centred text uses the band's
            // middle and ignores them.
            const double x = alignment == hfaLeft ? left
                             : alignment == hfaRight ? right - width
                                                     : band.left() + (band.width() - width) / 2;
            // All items on a line share the baseline set by the line's largest ascent, so mixed
            // fonts line up.
            painter.drawText(QPointF(x, y + line.ascent), text);
        }
        y += line.height;
    }
}

void TEditorPrint::paintBody(QPainter& painter, int page)
{
    if (!layout_)
        return;
    const Geometry& g = *geometry_;
    const QRectF body = bodyRect(page);
    // Numbers in the margin end at the body's left edge. Otherwise they take the body's first
    // columns and the text starts after them.
    const double textLeft = body.left() + (g.numbersInMargin ? 0 : g.numberWidth);
    const double numberRight = g.numbersInMargin ? body.left() : body.left() + g.numberWidth;
    const QColor defaultColor = Qt::black;
    const CharacterSet& charset = *document_.charset;
    const int tabWidth = document_.tabWidth;
    const TEditorStringList& lines = *document_.lines;

    painter.save();
    // Without wrapping, long rows are cut at the body's right edge. The number column lies outside
    // this clip, so numbers are drawn with clipping off and the clip is then set again.
    if (!setup_.wrap)
        painter.setClipRect(QRectF(textLeft, body.top(), body.right() - textLeft, body.height()));
    std::vector<StyledRun> runs;
    // Wrapped rows of one source line follow each other, so the line's runs are fetched only when
    // the line changes.
    int runsLine = -1;
    const std::vector<TPrintRow> rows = layout_->rowsOfPage(page);
    for (size_t r = 0; r < rows.size(); ++r) {
        const TPrintRow& row = rows[r];
        const double top = body.top() + double(r) * g.lineHeight;
        const double baseline = top + g.ascent;
        if (row.firstOfLine && g.numberWidth > 0) {
            painter.setClipping(false);
            painter.setFont(bodyFont(0));
            painter.setPen(defaultColor);
            const QString number = QString::number(row.line + 1);
            // The number is right-aligned with one empty cell before the text: "12" starts three
            // cells left of numberRight.
            painter.drawText(QPointF(numberRight - g.cell * (number.size() + 1), baseline), number);
            if (!setup_.wrap)
                painter.setClipRect(QRectF(textLeft, body.top(), body.right() - textLeft, body.height()));
        }
        if (runsLine != row.line) {
            const auto lineRuns = walker_->runs(row.line);
            runs.assign(lineRuns.begin(), lineRuns.end());
            runsLine = row.line;
        }
        const QByteArrayView text = lines.LineView(row.line);
        const int rowEnd = row.start + row.length;
        // The column counts from the row's start, so tab stops on a wrapped continuation row are
        // measured from that row, not from the line.
        int column = 0;   // cells from the row's start
        for (const StyledRun& run : runs) {
            const int from = qMax(run.start, row.start), to = qMin(run.start + run.length, rowEnd);
            if (from >= to) continue;
            QString piece;
            const int startColumn = column;
            for (int i = from; i < to;) {
                const char c = text[i];
                if (c == '\t') {
                    // A tab fills to the next stop: at column 3 with width 8 it adds 5 spaces. A
                    // tab width of 0 or less makes each tab a single space.
                    const int n = tabWidth > 0 ? tabWidth - column % tabWidth : 1;
                    piece += QString(n, u' ');
                    column += n;
                    ++i;
                } else if (uchar(c) < 0x80) {
                    // ASCII control characters below 0x20 are drawn as spaces in one cell.
                    piece += QChar(uchar(c) < 0x20 ? u' ' : char16_t(c));
                    ++column;
                    ++i;
                } else {
                    int length = 1;
                    // Other bytes are decoded by the charset, and escaped bytes show as U+FFFD. A
                    // character takes the cells its width gives, and the index always moves
                    // forward by at least one byte, so the loop ends.
                    char32_t cp = charset.decode(text, i, &length);
                    if (CharacterSet::isEscapedByte(cp)) cp = 0xFFFD;
                    piece += QString::fromUcs4(&cp, 1);
                    column += CharacterSet::cellWidth(cp);
                    i += qMax(length, 1);
                }
            }
            const THighlighterAttributes* a = run.attribute;
            // The area covers exactly the cells of this piece. Backgrounds are painted only when
            // colour printing is on and the background is neither none nor the window colour.
            const QRectF area(textLeft + startColumn * g.cell, top, (column - startColumn) * g.cell, g.lineHeight);
            QColor color = defaultColor;
            if (a && setup_.colors) {
                color = colorOf(a->Foreground(), defaultColor);
                if (a->Background() != ClNone && a->Background() != ClWindow)
                    painter.fillRect(area, colorOf(a->Background(), Qt::white));
            }
            painter.setFont(bodyFont(a ? a->Style() : 0));
            painter.setPen(color);
            painter.drawText(QPointF(area.left(), baseline), piece);
        }
    }
    painter.restore();
}

bool TEditorPrint::print(QPagedPaintDevice& device, int from, int to, QString& error, int copies)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        error = QStringLiteral("The printer could not start printing.");
        return false;
    }
    // The engine takes the device's size and resolution and lays out again before counting pages.
    // Afterwards, the preview also shows the device's paper.
    setPaper(QSizeF(device.width(), device.height()), device.logicalDpiX());
    setJobTime(QDateTime::currentDateTime());
    const int last = pageCount();
    // The page range is clamped to the document. With 5 pages, from = 7 becomes 5, and to = 3 is
    // then raised to 5. A zero selects the first or the last page.
    from = from <= 0 ? 1 : qMin(from, last);
    to = to <= 0 ? last : qBound(from, to, last);
    bool first = true;
    // A copy count below 1 prints once. Every copy prints the whole range, and a new page is
    // started before every page except the very first.
    for (int copy = 0; copy < qMax(copies, 1); ++copy)
        for (int page = from; page <= to; ++page) {
            // The painter is ended before returning, so the device is not left with an open
            // painter.
            if (!first && !device.newPage()) {
                painter.end();
                error = QStringLiteral("The printer refused page %1.").arg(page);
                return false;
            }
            first = false;
            paintPage(painter, page);
        }
    if (!painter.end()) {
        error = QStringLiteral("The printer could not finish the job.");
        return false;
    }
    return true;
}

/*
 * The hex view widget on QAbstractScrollArea. The font's metrics fix the cell width and row
 * height. Geometry comes from a HexLayout that layout() builds fresh from the current settings and
 * the model size. paintEvent reads only the rows in the window. topRow_ is the exact position;
 * updateScrollBars and setTopRow copy it into the vertical bar while settingScrollBar_ is set, so
 * only the user's own bar changes recompute it. Keys and clicks act through HexCursor, then
 * ensureCaretVisible scrolls, the viewport repaints and the signals go out.
 */
#include "hexview/HexView.h"

#include "editor/view/EditorColors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <vector>

namespace {

// "Courier New" 15 pixels high, or the nearest fixed-pitch font: the columns line up
// only when every cell is as wide as the next.
QFont viewFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(15);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // QFontInfo reports the font that was actually matched. If that font is not fixed-pitch, the
    // system's fixed font is used at the same pixel size.
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    system.setPixelSize(15);
    return system;
}

// Indexed by a nibble, 0 to 15.
const char HexDigits[] = "0123456789ABCDEF";

} // namespace

HexView::HexView(QWidget* parent) : QAbstractScrollArea(parent), font_(viewFont())
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setFont(font_);
    viewport()->setCursor(Qt::IBeamCursor);
    // With input methods off, typed characters arrive as key events with text, which keyPressEvent
    // handles.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    const QFontMetrics metrics(font_);
    // Both are at least 1, because pageRows, wheelEvent and mousePressEvent divide by them.
    cellWidth_ = qMax(metrics.horizontalAdvance(QLatin1Char('0')), 1);
    rowHeight_ = qMax(metrics.height(), 1);
    ascent_ = metrics.ascent();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Values the view sets itself are ignored here. Otherwise the rounding in scrollValue and
        // topRowOfScrollValue would move topRow_ off its exact row in large files.
        if (settingScrollBar_)
            return;
        topRow_ = HexLayout::topRowOfScrollValue(value, maxTopRow());
        viewport()->update();
    });
    updateScrollBars();
}

// ---- model and settings ------------------------------------------------------------------------

void HexView::openFile(const QString& path)
{
    model_.open(path);
    afterReset();
}

bool HexView::save(const QString& path, const HexByteModel::Progress& progress)
{
    // The offset is taken before the model saves and put back afterwards; setOffset keeps it
    // inside the file.
    const qint64 offset = cursor_.offset();
    if (!model_.save(path, QStringLiteral(".bak"), progress))
        return false;
    // The same file, saved: the caret stays where it was.
    cursor_.setOffset(offset);
    viewport()->update();
    return true;
}

void HexView::revert()
{
    model_.revert();
    viewport()->update();
    emit bytesChanged();
}

void HexView::afterReset()
{
    // topRow_ is zeroed before updateScrollBars, which then writes it into the bar together with
    // the new file's range.
    cursor_.setColumn(HexCursor::Column::Hex);
    cursor_.setOffset(0);
    topRow_ = 0;
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    emit caretMoved();
}

void HexView::setBytesPerRow(int value)
{
    // The caret's offset is kept, because its row changes with the row width. goToOffset then
    // scrolls to it and emits caretMoved.
    const qint64 caret = cursor_.offset();
    bytesPerRow_ = HexLayout::clampBytesPerRow(value);
    updateScrollBars();
    goToOffset(caret);
}

void HexView::setBytesPerColumn(int value)
{
    // Only the lower bound is applied here. HexLayout's constructor clamps the value to the row
    // each time layout() builds one.
    bytesPerColumn_ = qMax(value, 1);
    updateScrollBars();
    viewport()->update();
}

void HexView::setTranslation(HexTranslation translation)
{
    translation_ = translation;
    // Setting the same offset again resets the nibble to 0, so a BCD cell index does not carry
    // over to a one-cell translation.
    cursor_.setOffset(cursor_.offset());
    // The cells per byte change the row width, and with it the horizontal range.
    updateScrollBars();
    viewport()->update();
}

void HexView::setOffsetFormat(const QString& text)
{
    // A text that does not parse gives the default format.
    offsetFormat_ = HexOffsetFormat(text);
    updateScrollBars();
    viewport()->update();
}

HexLayout HexView::layout() const
{
    // The offset width depends on the file size, so the layout is rebuilt on each call rather than
    // cached.
    return HexLayout(bytesPerRow_, bytesPerColumn_, offsetFormat_.widthFor(model_.size()),
                     HexTextCellsPerByte(translation_));
}

// ---- scrolling -----------------------------------------------------------------------------------

qint64 HexView::rowCount() const
{
    return HexLayout::rowCount(model_.size(), bytesPerRow_);
}

int HexView::pageRows() const
{
    // A window 40 pixels high with 16-pixel rows gives 2 rows; a partial row does not count.
    return qMax(viewport()->height() / rowHeight_, 1);
}

qint64 HexView::maxTopRow() const
{
    // This keeps the last page full: 100 rows with 30 per page give a maximum top row of 70. When
    // everything fits, it is 0.
    return qMax<qint64>(rowCount() - pageRows(), 0);
}

void HexView::setTopRow(qint64 row)
{
    // An unchanged row returns before any bar update or repaint.
    row = qBound<qint64>(0, row, maxTopRow());
    if (row == topRow_)
        return;
    topRow_ = row;
    settingScrollBar_ = true;
    verticalScrollBar()->setValue(HexLayout::scrollValue(topRow_, maxTopRow()));
    settingScrollBar_ = false;
    viewport()->update();
}

void HexView::updateScrollBars()
{
    settingScrollBar_ = true;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, HexLayout::scrollMaximum(maxTopRow()));
    // When few rows are hidden, the page step is at most the range plus one; with nothing hidden
    // it is 1.
    vertical->setPageStep(qMin<qint64>(pageRows(), HexLayout::scrollMaximum(maxTopRow()) + 1));
    vertical->setSingleStep(1);
    // A resize or a smaller file may have lowered maxTopRow, so topRow_ is bounded again before it
    // is mirrored.
    topRow_ = qBound<qint64>(0, topRow_, maxTopRow());
    vertical->setValue(HexLayout::scrollValue(topRow_, maxTopRow()));
    settingScrollBar_ = false;
    QScrollBar* horizontal = horizontalScrollBar();
    // The range is in pixels: the whole row width minus the viewport width, and 0 when a row fits.
    horizontal->setRange(0, qMax(layout().width() * cellWidth_ - viewport()->width(), 0));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(cellWidth_);
}

void HexView::ensureCaretVisible()
{
    const qint64 row = cursor_.offset() / bytesPerRow_;
    // This scrolls by the least amount. Example: 10 page rows, top row 0 and caret row 12 make row
    // 3 the new top, which leaves the caret on the bottom row.
    if (row < topRow_)
        setTopRow(row);
    else if (row >= topRow_ + pageRows())
        setTopRow(row - pageRows() + 1);
    // The caret's cells, horizontally.
    const QRect r = cursor_.column() == HexCursor::Column::Hex ? hexRect(cursor_.offset()) : textRect(cursor_.offset());
    QScrollBar* horizontal = horizontalScrollBar();
    // The rect is already in viewport coordinates. One cell of margin is added on whichever side
    // the caret was hidden.
    if (r.left() < 0)
        horizontal->setValue(horizontal->value() + r.left() - cellWidth_);
    else if (r.right() > viewport()->width())
        horizontal->setValue(horizontal->value() + r.right() - viewport()->width() + cellWidth_);
}

void HexView::goToOffset(qint64 offset)
{
    cursor_.setOffset(offset);
    ensureCaretVisible();
    viewport()->update();
    emit caretMoved();
}

void HexView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void HexView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void HexView::wheelEvent(QWheelEvent* event)
{
    // A notch is usually 120, which gives 3 rows. A delta under 40, or Shift held, goes to the
    // base class.
    const int steps = event->angleDelta().y() / 40;   // three rows a notch
    if (steps == 0 || (event->modifiers() & Qt::ShiftModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A wheel turned away from the user gives positive steps and scrolls toward the file's start;
    // setTopRow bounds the result.
    setTopRow(topRow_ - steps);
    event->accept();
}

// ---- geometry ---------------------------------------------------------------------------------------

QRect HexView::cellRect(qint64 offset, int cell, int cells) const
{
    // The row is relative to the window, so rows above it give negative y, outside the viewport.
    const qint64 row = offset / bytesPerRow_ - topRow_;
    return QRect(cell * cellWidth_ - horizontalScrollBar()->value(), int(row) * rowHeight_, cells * cellWidth_,
                 rowHeight_);
}

QRect HexView::hexRect(qint64 offset) const
{
    return cellRect(offset, layout().hexCell(int(offset % bytesPerRow_)), 2);
}

QRect HexView::textRect(qint64 offset) const
{
    const HexLayout l = layout();
    return cellRect(offset, l.textCell(int(offset % bytesPerRow_)), l.textCellsPerByte());
}

// ---- painting ----------------------------------------------------------------------------------------

void HexView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& palette = this->palette();
    const HexLayout l = layout();
    const int left = -horizontalScrollBar()->value();
    const int height = viewport()->height();
    // The whole viewport is filled first, then the offset column's band, which moves with
    // horizontal scrolling.
    p.fillRect(viewport()->rect(), EditorColor(ClWindow, palette));
    p.fillRect(QRect(left, 0, l.offsetColumnWidth() * cellWidth_, height), EditorColor(OffsetBackColor, palette));
    p.setFont(font_);

    const QColor changedText = EditorColor(ChangedTextColor, palette);
    const QColor changedBack = EditorColor(ChangedBackColor, palette);
    const QColor columnColors[2] = {EditorColor(OddColumnColor, palette), EditorColor(EvenColumnColor, palette)};
    const QColor textColor = EditorColor(ClWindowText, palette);
    const QColor unreadable = palette.color(QPalette::Disabled, QPalette::Text);
    const int perRow = l.bytesPerRow();
    // One row's bytes and flags are read into these buffers, which every row reuses.
    std::vector<quint8> bytes(static_cast<size_t>(perRow)), flags(static_cast<size_t>(perRow));
    const qint64 caretRow = cursor_.offset() / perRow;
    auto textAt = [&](int cell, int y, const QString& text, const QColor& color) {
        p.setPen(color);
        p.drawText(left + cell * cellWidth_, y + ascent_, text);
    };

    const qint64 rows = rowCount();
    // Painting stops at the viewport's bottom or the file's last row, whichever comes first.
    for (int r = 0; r * rowHeight_ < height && topRow_ + r < rows; ++r) {
        const qint64 row = topRow_ + r;
        const int y = r * rowHeight_;
        // n is the number of bytes read, shorter on the file's last row. flags marks each byte as
        // changed or unreadable.
        const int n = int(model_.read(row * perRow, perRow, bytes.data(), flags.data()));

        const bool current = row == caretRow;
        if (current)
            p.fillRect(QRect(left, y, l.offsetColumnWidth() * cellWidth_, rowHeight_),
                       EditorColor(CurrentOffsetBackColor, palette));
        textAt(l.offsetTextCell(), y, offsetFormat_.format(row * perRow, model_.size()),
               EditorColor(current ? CurrentOffsetTextColor : OffsetTextColor, palette));

        // Hex digits: a plain column group is one run; marked bytes go one by one.
        for (int start = 0; start < n; start += l.bytesPerColumn()) {
            // The group is cut short at n on a short last row.
            const int end = qMin(start + l.bytesPerColumn(), n);
            bool plain = true;
            for (int i = start; i < end; ++i) plain = plain && flags[size_t(i)] == 0;
            // Groups alternate colours: group 0 takes OddColumnColor, group 1 EvenColumnColor.
            const QColor& color = columnColors[l.groupOf(start) % 2];
            if (plain) {
                QString run;
                for (int i = start; i < end; ++i) {
                    run += QLatin1Char(HexDigits[bytes[size_t(i)] >> 4]);
                    run += QLatin1Char(HexDigits[bytes[size_t(i)] & 15]);
                }
                // A plain group is drawn as one string from its first byte's cell. This works
                // because the cells are fixed-width and the group has no blanks inside.
                textAt(l.hexCell(start), y, run, color);
                continue;
            }
            for (int i = start; i < end; ++i) {
                const quint8 f = flags[size_t(i)];
                QString digits;
                if (f & HexByteModel::Unreadable) {
                    digits = QStringLiteral("??");
                } else {
                    digits += QLatin1Char(HexDigits[bytes[size_t(i)] >> 4]);
                    digits += QLatin1Char(HexDigits[bytes[size_t(i)] & 15]);
                }
                if (f & HexByteModel::Changed)
                    p.fillRect(QRect(left + l.hexCell(i) * cellWidth_, y, 2 * cellWidth_, rowHeight_), changedBack);
                textAt(l.hexCell(i), y, digits,
                       (f & HexByteModel::Changed) ? changedText : (f & HexByteModel::Unreadable) ? unreadable : color);
            }
        }

        // Text: plain ASCII runs in one go; anything else cell by cell, so that a glyph
        // from a fallback font cannot push the rest of the row out of its cells.
        QString run;
        int runStart = 0;
        auto flush = [&] {
            if (!run.isEmpty()) textAt(l.textCell(runStart), y, run, textColor);
            run.clear();
        };
        for (int i = 0; i < n; ++i) {
            const quint8 f = flags[size_t(i)];
            // An unreadable byte shows one "?" for each text cell.
            const QString shown = (f & HexByteModel::Unreadable) ? QString(l.textCellsPerByte(), u'?')
                                                                : HexTranslateByte(translation_, bytes[size_t(i)]);
            const bool ascii = shown.size() == 1 && shown[0].unicode() < 0x80;
            // Only a flag-free, single-cell, ASCII character joins the run. The run starts at the
            // first such byte after a break.
            if (f == 0 && ascii && l.textCellsPerByte() == 1) {
                if (run.isEmpty()) runStart = i;
                run += shown;
                continue;
            }
            flush();
            if (f & HexByteModel::Changed)
                p.fillRect(QRect(left + l.textCell(i) * cellWidth_, y, l.textCellsPerByte() * cellWidth_, rowHeight_),
                           changedBack);
            // Changed takes its own colour; any other flag shows in the disabled text colour.
            const QColor& color = (f & HexByteModel::Changed) ? changedText : f ? unreadable : textColor;
            for (int c = 0; c < shown.size(); ++c)
                textAt(l.textCell(i) + c, y, QString(shown[c]), color);
        }
        // This paints the run that is still open at the row's end.
        flush();
    }

    // The caret: a navy frame round its byte in both columns, solid in the column that
    // takes typing (dotted without the focus), dotted in the other; the digit or cell
    // typing replaces is underlined while the view has the focus.
    if (model_.size() > 0 && caretRow >= topRow_ && caretRow < topRow_ + pageRows() + 1) {
        // This block runs only for a non-empty file, and when the caret's row is in the window,
        // including the partly shown row below the last whole one.
        const QColor caret = EditorColor(CaretColor, palette);
        const bool hexActive = cursor_.column() == HexCursor::Column::Hex;
        // The 1-pixel shrink keeps the frame's right and bottom edges inside the byte's cells.
        const QRect hex = hexRect(cursor_.offset()).adjusted(0, 0, -1, -1);
        const QRect text = textRect(cursor_.offset()).adjusted(0, 0, -1, -1);
        const QPen solid(caret, 1, hasFocus() ? Qt::SolidLine : Qt::DotLine);
        const QPen dotted(caret, 1, Qt::DotLine);
        p.setBrush(Qt::NoBrush);
        p.setPen(hexActive ? solid : dotted);
        p.drawRect(hex);
        p.setPen(hexActive ? dotted : solid);
        p.drawRect(text);
        if (hasFocus()) {
            const QRect active = hexActive ? hex : text;
            const int cells = hexActive ? 2 : l.textCellsPerByte();
            // In the hex column or a BCD byte the underline moves one cell per nibble; a one-cell
            // text byte has no offset.
            const int x = active.left() + (cells > 1 ? cursor_.nibble() * cellWidth_ : 0);
            p.fillRect(QRect(x, active.bottom() - 1, cellWidth_, 2), caret);
        }
    }
}

// ---- input ----------------------------------------------------------------------------------------

bool HexView::focusNextPrevChild(bool)
{
    // Returning false keeps Tab and Shift+Tab from moving the focus, so they reach keyPressEvent.
    return false;
}

void HexView::keyPressEvent(QKeyEvent* event)
{
    using Move = HexCursor::Move;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    auto move = [&](Move m) {
        const qint64 before = cursor_.offset() / bytesPerRow_;
        // A page moves one row less than the window holds, so one row stays on screen, and it
        // moves at least 1 row.
        cursor_.move(m, bytesPerRow_, qMax(pageRows() - 1, 1));
        // A page key scrolls the window with the caret, so the caret keeps its place on screen.
        if (m == Move::PageUp || m == Move::PageDown)
            setTopRow(topRow_ + cursor_.offset() / bytesPerRow_ - before);
        ensureCaretVisible();
        viewport()->update();
        emit caretMoved();
    };
    switch (event->key()) {
    case Qt::Key_Left: move(Move::Left); return;
    // Backspace only moves the caret; nothing is erased.
    case Qt::Key_Backspace: move(Move::Left); return;
    case Qt::Key_Right: move(Move::Right); return;
    case Qt::Key_Up: move(Move::Up); return;
    case Qt::Key_Down: move(Move::Down); return;
    case Qt::Key_PageUp: move(Move::PageUp); return;
    case Qt::Key_PageDown: move(Move::PageDown); return;
    case Qt::Key_Home: move(ctrl ? Move::FileStart : Move::RowStart); return;
    case Qt::Key_End: move(ctrl ? Move::FileEnd : Move::RowEnd); return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        cursor_.toggleColumn();
        ensureCaretVisible();
        viewport()->update();
        emit caretMoved();
        return;
    default: break;
    }
    if (ctrl && event->key() == Qt::Key_G) {
        emit goToRequested();
        return;
    }
    if (ctrl && event->key() == Qt::Key_Z) {
        // A negative result counts as nothing undone: no move and no signal.
        const qint64 offset = model_.undo();
        if (offset >= 0) {
            goToOffset(offset);
            emit bytesChanged();
        }
        return;
    }
    const QString text = event->text();
    // Only a single printable character without Ctrl is typed over a byte. A character type
    // rejects changes nothing and beeps.
    if (!ctrl && text.size() == 1 && text[0].isPrint()) {
        if (cursor_.type(text[0], translation_)) {
            ensureCaretVisible();
            viewport()->update();
            emit bytesChanged();
            emit caretMoved();
        } else {
            QApplication::beep();
        }
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void HexView::mousePressEvent(QMouseEvent* event)
{
    // The view takes the focus for any button, before the checks below can return.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || model_.size() == 0)
        return;
    const QPoint at = event->position().toPoint();
    // The row under the pointer; a click below the file's last row changes nothing.
    const qint64 row = topRow_ + at.y() / rowHeight_;
    if (row >= rowCount())
        return;
    const HexLayout l = layout();
    // Adding the horizontal scroll turns the pointer's x into a cell of the whole row.
    const HexLayout::Hit hit = l.hitTest((at.x() + horizontalScrollBar()->value()) / cellWidth_);
    // A click in the offset column keeps the current column and puts the caret on the row's first
    // byte.
    if (hit.area == HexLayout::Area::Text)
        cursor_.setColumn(HexCursor::Column::Text);
    else if (hit.area == HexLayout::Area::Hex)
        cursor_.setColumn(HexCursor::Column::Hex);
    cursor_.setOffset(row * l.bytesPerRow() + (hit.area == HexLayout::Area::Offset ? 0 : hit.index), hit.nibble);
    ensureCaretVisible();
    viewport()->update();
    emit caretMoved();
}

void HexView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret's solid frame and underline depend on the focus, so both focus changes repaint.
    viewport()->update();
}

void HexView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

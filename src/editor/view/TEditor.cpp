// The editor widget: a scroll area that paints a TCustomEditor and feeds it keys, mouse and focus.
#include "editor/view/TEditor.h"

#include "editor/VirtualKeys.h"
#include "editor/view/EditorColors.h"
#include "editor/view/TEditorClipboard.h"
#include "editor/view/TEditorMouse.h"
#include "editor/view/TEditorPainter.h"
#include "editor/view/TEditorPlugin.h"
#include "editor/view/TScrollHint.h"
#include "highlight/TCustomHighlighter.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyle>

#include <climits>
#include <cmath>

namespace {

// Every live TEditor is registered here by its constructor and removed by its destructor.
// FromDragToken searches this set, so a token from a destroyed editor matches nothing.
QSet<TEditor*>& liveEditors()
{
    static QSet<TEditor*> editors;
    return editors;
}

// Whether every character advances alike. QFontInfo's flag comes from the font's own
// declaration, which some monospaced fonts lack, so the advances decide as well.
bool isFixedPitch(const QFont& font)
{
    if (QFontInfo(font).fixedPitch())
        return true;
    // Compares a sample of narrow, wide, punctuation, space and digit characters against the
    // advance of 'M'. Any difference means proportional.
    const QFontMetricsF fm(font);
    const qreal width = fm.horizontalAdvance(QLatin1Char('M'));
    for (const QChar c : QStringLiteral("il.W_ 0"))
        if (!qFuzzyCompare(fm.horizontalAdvance(c), width))
            return false;
    return true;
}

// The font asked for, or the same request as fixed pitch, or the system's fixed font in
// the same size and style: whatever comes first that is fixed pitch.
QFont fixedPitchFont(const QFont& wanted)
{
    if (isFixedPitch(wanted))
        return wanted;
    QFont fixed = wanted;
    fixed.setFixedPitch(true);
    fixed.setStyleHint(QFont::Monospace);
    if (isFixedPitch(fixed))
        return fixed;
    QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Copies the size in whichever unit the request used, point or pixel. The style flags follow
    // it.
    if (wanted.pointSizeF() > 0) system.setPointSizeF(wanted.pointSizeF());
    else if (wanted.pixelSize() > 0) system.setPixelSize(wanted.pixelSize());
    system.setBold(wanted.bold());
    system.setItalic(wanted.italic());
    system.setUnderline(wanted.underline());
    system.setStrikeOut(wanted.strikeOut());
    return system;
}

} // namespace

TEditor::TEditor(QWidget* parent)
    : QAbstractScrollArea(parent),
      clipboard_(std::make_unique<TEditorClipboard>()),
      rightEdgeColor_(ClSilver),
      scrollHintColor_(ClInfoBk)
{
    liveEditors().insert(this);
    // Created in the body because it is built from *this.
    mouse_ = std::make_unique<TEditorMouse>(*this);
    engine_.SetView(this);
    engine_.SetClipboard(clipboard_.get());
    // painter_ is set only while paintEvent runs, so transient calls made by the engine between
    // paints pass a null canvas.
    engine_.OnPaintTransient = [this](TCustomEditor*, TTransientType type) { paintTransient(painter_, type); };
    engine_.OnLinesInserted = [this](TCustomEditor*, int first, int count) {
        // Iterates a copy, so plugins_ may change while the plugins are being called.
        for (TEditorPlugin* plugin : QList<TEditorPlugin*>(plugins_)) plugin->LinesInserted(first, count);
    };
    engine_.OnLinesDeleted = [this](TCustomEditor*, int first, int count) {
        for (TEditorPlugin* plugin : QList<TEditorPlugin*>(plugins_)) plugin->LinesDeleted(first, count);
    };
    // A gutter change may change its width, which changes the visible columns, so the width is
    // updated before the repaint.
    gutter_.OnChange = [this] {
        updateGutterWidth();
        viewport()->update();
    };
    // Reads gutterWidth_ when it runs, so it always covers the current gutter.
    auto repaintGutter = [this] { viewport()->update(QRect(0, 0, gutterWidth_, viewport()->height())); };
    bookMarkOptions_.OnChange = [this, repaintGutter] {
        // Mirrors the options the engine itself needs: whether the bookmark keys work and whether
        // an image list is assigned.
        engine_.SetBookmarkKeysEnabled(bookMarkOptions_.EnableKeys());
        engine_.SetBookmarkImagesAssigned(bookMarkOptions_.BookmarkImages() != nullptr);
        repaintGutter();
    };
    wordWrapGlyph_.OnChange = repaintGutter;
    // The selection colour only shows on selected lines, so only those lines repaint.
    selectedColor_.OnChange = [this] { InvalidateSelection(); };

    viewport()->setAutoFillBackground(false);
    // With WA_OpaquePaintEvent and no auto-fill, Qt does not clear the viewport, so paintEvent
    // must cover every pixel of its region.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking makes moves without a pressed button reach mouse_.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(textCursor_);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::WheelFocus);

    // Bar actions are handed to the engine as scroll codes. The engine moves the view, and
    // scrollContentsBy does nothing.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { scrollBarAction(TCustomEditor::sbVertical, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { scrollBarAction(TCustomEditor::sbHorizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        // Ends the scroll, hides the hint shown during thumb tracking, and resyncs the bar with
        // the position the engine settled on.
        engine_.ScrollBarMessage(TCustomEditor::sbVertical, TCustomEditor::scEndScroll);
        hideScrollHint();
        updateScrollBar(TCustomEditor::sbVertical);
    });
    connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        engine_.ScrollBarMessage(TCustomEditor::sbHorizontal, TCustomEditor::scEndScroll);
        updateScrollBar(TCustomEditor::sbHorizontal);
    });
    connect(&caretTimer_, &QTimer::timeout, this, [this] { blinkCaret(); });
    // Slices short enough that input waiting between them is answered at once.
    scanTimer_.setSingleShot(true);
    // Keeps restarting while ScanAhead reports more work. The zero-interval single shot lets
    // queued input run between slices.
    connect(&scanTimer_, &QTimer::timeout, this, [this] {
        if (engine_.ScanAhead(8)) scanTimer_.start(0);
    });
    engine_.OnScanPending = [this](TCustomEditor*) {
        // Does not restart a timer that is already pending, so repeated requests do not delay the
        // next slice.
        if (!scanTimer_.isActive()) scanTimer_.start(0);
    };

    // Goes through SetFont so the fixed-pitch check and measure run after all the callbacks above
    // are installed.
    SetFont(QFont(QStringLiteral("Courier New"), 10));
}

TEditor::~TEditor()
{
    // Removed from the registry first, so FromDragToken can no longer return this editor.
    liveEditors().remove(this);
    caretTimer_.stop();
    scanTimer_.stop();
    // The timers are stopped and the engine callbacks, which capture this, are cleared before any
    // member goes away.
    engine_.OnScanPending = nullptr;
    engine_.OnPaintTransient = nullptr;
    engine_.OnLinesInserted = nullptr;
    engine_.OnLinesDeleted = nullptr;
    // plugins_ is emptied before deleting, and the loop walks a copy, so nothing done during a
    // delete touches the list being walked.
    const QList<TEditorPlugin*> plugins = plugins_;
    plugins_.clear();
    for (TEditorPlugin* plugin : plugins) {
        plugin->attached_ = false;
        delete plugin;
    }
    // Unregistered so the highlighter never calls back into this destroyed editor.
    if (listenedHighlighter_) {
        listenedHighlighter_->removeChangeListener(&TEditor::onHighlighterChange, this);
        listenedHighlighter_->removeDestroyListener(&TEditor::onHighlighterDestroyed, this);
    }
    engine_.SetView(nullptr);
}

// ---- properties --------------------------------------------------------------------------------

void TEditor::SetColor(TColorRef color)
{
    // Like the other setters, it returns early for an unchanged value to avoid a repaint.
    if (color == color_) return;
    color_ = color;
    viewport()->update();
}

void TEditor::SetFont(const QFont& font)
{
    // Always re-measures, even for an unchanged font, since fixedPitchFont may substitute another
    // face.
    font_ = fixedPitchFont(font);
    measure();
}

void TEditor::SetFontColor(TColorRef color)
{
    if (color == fontColor_) return;
    fontColor_ = color;
    viewport()->update();
}

void TEditor::SetActiveLineColor(TColorRef color)
{
    if (color == activeLineColor_) return;
    activeLineColor_ = color;
    // Only the caret's line shows this colour.
    InvalidateLine(engine_.CaretY());
}

void TEditor::SetRightEdge(int column)
{
    // Negative columns clamp to 0. The edge is drawn only for a column above 0.
    column = qMax(column, 0);
    if (column == rightEdge_) return;
    rightEdge_ = column;
    viewport()->update();
}

void TEditor::SetRightEdgeColor(TColorRef color)
{
    if (color == rightEdgeColor_) return;
    rightEdgeColor_ = color;
    if (rightEdge_ > 0) {
        // Computed in 64 bits so a huge column times the character width cannot overflow. Only
        // that one-pixel column repaints, and only when it lies inside the viewport. For example,
        // column 80 with an 8-pixel width gives 640 plus TextOffset.
        const qint64 x = qint64(rightEdge_) * charWidth_ + TextOffset();
        if (x >= 0 && x < viewport()->width())
            viewport()->update(QRect(int(x), 0, 1, viewport()->height()));
    }
}

void TEditor::SetExtraLineSpacing(int pixels)
{
    if (pixels == extraLineSpacing_) return;
    extraLineSpacing_ = pixels;
    measure();
}

void TEditor::SetHideSelection(bool hide)
{
    if (hide == hideSelection_) return;
    hideSelection_ = hide;
    // A hidden selection differs only while unfocused, so a focused editor needs no repaint.
    if (!QWidget::hasFocus()) InvalidateSelection();
}

void TEditor::SetAlwaysShowCaret(bool show)
{
    if (show == alwaysShowCaret_) return;
    alwaysShowCaret_ = show;
    // caretChanged restarts the blinking and repaints the caret, which may now be shown or hidden.
    caretChanged();
}

void TEditor::SetHighlighter(TCustomHighlighter* highlighter)
{
    // Listeners move only when the object differs. SetHighlighter and measure always run, so
    // assigning the same highlighter again re-measures.
    if (listenedHighlighter_ != highlighter) {
        if (listenedHighlighter_) {
            listenedHighlighter_->removeChangeListener(&TEditor::onHighlighterChange, this);
            listenedHighlighter_->removeDestroyListener(&TEditor::onHighlighterDestroyed, this);
        }
        listenedHighlighter_ = highlighter;
        if (highlighter) {
            highlighter->addChangeListener(&TEditor::onHighlighterChange, this);
            highlighter->addDestroyListener(&TEditor::onHighlighterDestroyed, this);
        }
    }
    engine_.SetHighlighter(highlighter);
    measure();
}

void TEditor::onHighlighterChange(void* owner, THighlighterAttributes*)
{
    // owner is the editor passed as this at registration.
    auto* editor = static_cast<TEditor*>(owner);
    editor->measure();
}

void TEditor::onHighlighterDestroyed(void* owner, TCustomHighlighter* highlighter)
{
    auto* editor = static_cast<TEditor*>(owner);
    if (editor->listenedHighlighter_ == highlighter) editor->listenedHighlighter_ = nullptr;
    if (editor->engine_.Highlighter() == highlighter) editor->engine_.SetHighlighter(nullptr);
    // Reset so paintEvent's comparison stays meaningful after the highlighter is gone.
    editor->measuredHighlighter_ = nullptr;
    editor->measure();
}

// The character cell: the widest and tallest over the bold/italic combinations in use.
void TEditor::measure()
{
    fonts_ = TEditorFonts::forFont(font_);
    baseStyle_ = (font_.bold() ? fsBold : 0) | (font_.italic() ? fsItalic : 0) | (font_.underline() ? fsUnderline : 0)
                 | (font_.strikeOut() ? fsStrikeOut : 0);
    TCustomHighlighter* hl = engine_.Highlighter();
    // Indexed by the bold and italic bits of a style, the same four values the face loop below
    // visits. With a highlighter, every face its attributes use counts, and the plain face always
    // does.
    bool used[4] = {false, false, false, false};
    if (hl) {
        for (int i = 0; i < hl->AttributeCount(); ++i)
            if (const THighlighterAttributes* a = hl->AttributeAt(i)) used[a->Style() & (fsBold | fsItalic)] = true;
        used[0] = true;
    } else {
        used[baseStyle_ & (fsBold | fsItalic)] = true;
    }
    // Starting at 1 keeps charWidth_ and the height nonzero. charWidth_ is a divisor in
    // updateVisibleArea and PixelsToRowColumn.
    int width = 1, height = 1, ascent = 0;
    for (int face : {0, int(fsItalic), int(fsBold), int(fsBold | fsItalic)}) {
        if (!used[face]) continue;
        const TEditorFonts::Metrics& m = fonts_->metrics(TFontStyles(face));
        width = qMax(width, m.width);
        height = qMax(height, m.height);
        ascent = qMax(ascent, m.ascent);
    }
    charWidth_ = width;
    // Negative extra spacing may shrink rows but never below 1 pixel. For example, height 15 with
    // spacing -20 gives 1.
    lineHeight_ = qMax(1, height + extraLineSpacing_);
    ascent_ = ascent;
    // Remembered so paintEvent can spot a highlighter set on the engine directly and re-measure.
    measuredHighlighter_ = hl;
    // A highlighter's settings may tokenize differently now.
    shortLineLayout_.clear();
    longLineLayout_.clear();
    // Runs after the new cell size is known, because both the gutter width and the visible area
    // depend on it.
    updateGutterWidth();
    updateVisibleArea();
    viewport()->update();
    caretChanged();
}

TEditorLineLayout& TEditor::lineLayout(int line)
{
    constexpr int LongLineBytes = 4096;
    // line is 1-based and LineView is 0-based. Lines of 4096 bytes or more use longLineLayout_,
    // and the rest use shortLineLayout_.
    return engine_.Lines().LineView(line - 1).size() >= LongLineBytes ? longLineLayout_ : shortLineLayout_;
}

// ---- geometry ----------------------------------------------------------------------------------

void TEditor::updateVisibleArea()
{
    const QSize size = viewport()->size();
    // The text area leaves out the gutter and a 2-pixel margin, and partial cells are dropped. For
    // example, width 500, gutter 40 and char width 8 give 458 / 8 = 57 columns.
    engine_.SetVisibleArea(qMax(size.width() - gutterWidth_ - 2, 0) / charWidth_, size.height() / lineHeight_);
}

void TEditor::updateGutterWidth()
{
    const int width = gutter_.RealGutterWidth(charWidth_, engine_.LineCount());
    if (width == gutterWidth_)
        return;
    gutterWidth_ = width;
    updateVisibleArea();
    viewport()->update();
}

DisplayCoord TEditor::PixelsToRowColumn(QPoint point, bool round) const
{
    // round picks the nearest character boundary, and floor picks the cell under the point. For
    // example, with gutter 40, char width 8 and x 57, f = 15 / 8 = 1.875, which floors to 1 and
    // rounds to 2, before LeftColumn is added.
    const double f = double(point.x() - gutterWidth_ - 2) / charWidth_;
    int column = (round ? int(std::lround(f)) : int(std::floor(f))) + engine_.LeftColumn();
    // y is clamped to the visible rows, so points above or below the text map to the first or last
    // visible row. Both results are at least 1.
    const int lastY = qMax(engine_.VisibleRows(), 1) * lineHeight_ - 1;
    const int y = qBound(0, point.y(), lastY);
    return {qMax(column, 1), qMax(y / lineHeight_ + engine_.TopRow(), 1)};
}

QPoint TEditor::RowColumnToPixels(DisplayCoord cell) const
{
    // Column 1 starts at TextOffset, and TopRow is at y 0.
    return {(cell.Column - 1) * charWidth_ + TextOffset(), (cell.Row - engine_.TopRow()) * lineHeight_};
}

QRect TEditor::TextRect() const
{
    return QRect(gutterWidth_ + 2, 0, engine_.VisibleColumns() * charWidth_, engine_.VisibleRows() * lineHeight_);
}

bool TEditor::CaretShown() const
{
    return (QWidget::hasFocus() || alwaysShowCaret_) && !engine_.HasOption(eoNoCaret);
}

QRect TEditor::CaretPixelRect() const
{
    if (!CaretShown())
        return {};
    const DisplayCoord d = engine_.DisplayXY();
    // The column may equal LeftColumn plus VisibleColumns, so a caret just after the last whole
    // column still shows.
    if (d.Row < engine_.TopRow() || d.Row >= engine_.TopRow() + qMax(engine_.VisibleRows(), 1)
        || d.Column < engine_.LeftColumn() || d.Column > engine_.LeftColumn() + engine_.VisibleColumns())
        return {};
    const QPoint cell = RowColumnToPixels(d);
    const TCustomEditor::CaretGeometry g = TCustomEditor::CaretRect(engine_.CaretShape(), charWidth_, lineHeight_);
    // The shape's geometry is relative to the cell, offset one pixel down.
    return QRect(cell.x() + g.x, cell.y() + 1 + g.y, g.width, g.height);
}

QRect TEditor::rowsRect(int firstRow, int lastRow, int left, int right) const
{
    const int top = engine_.TopRow();
    // 64-bit arithmetic lets lastRow be INT_MAX. Rows are clamped to -1 above and VisibleRows + 2
    // below, so partly visible rows are covered. For example, top 10, rows 5 to INT_MAX, 20
    // visible rows and height 16 give y 16 to 352.
    const qint64 y0 = qMax<qint64>(qint64(firstRow) - top, -1) * lineHeight_;
    const qint64 y1 = qMin<qint64>(qint64(lastRow) - top + 1, qMax(engine_.VisibleRows(), 0) + 2) * lineHeight_;
    // Empty when the range lies wholly outside the clamp or the horizontal span is empty.
    if (y1 <= y0 || right <= left)
        return {};
    return QRect(left, int(y0), right - left, int(y1 - y0));
}

// ---- invalidation ------------------------------------------------------------------------------

void TEditor::invalidateRows(int firstRow, int lastRow)
{
    // From the gutter's edge to the right border: the 2-pixel margin and the text.
    const QRect r = rowsRect(firstRow, lastRow, gutterWidth_, viewport()->width());
    if (!r.isEmpty()) viewport()->update(r);
}

void TEditor::invalidateGutterRows(int firstRow, int lastRow)
{
    const QRect r = rowsRect(firstRow, lastRow, 0, gutterWidth_);
    if (!r.isEmpty()) viewport()->update(r);
}

void TEditor::invalidateAll()
{
    viewport()->update();
}

void TEditor::InvalidateLines(int first, int last)
{
    // Either order of arguments is accepted.
    if (first > last) std::swap(first, last);
    const int firstRow = engine_.LineToRow(qMax(first, 1));
    const int lastRow = last >= engine_.LineCount() ? INT_MAX : engine_.LineToRow(last + 1) - 1;
    invalidateRows(firstRow, qMax(firstRow, lastRow));
}

void TEditor::InvalidateGutterLines(int first, int last)
{
    if (first > last) std::swap(first, last);
    const int firstRow = engine_.LineToRow(qMax(first, 1));
    const int lastRow = last >= engine_.LineCount() ? INT_MAX : engine_.LineToRow(last + 1) - 1;
    invalidateGutterRows(firstRow, qMax(firstRow, lastRow));
}

void TEditor::InvalidateSelection()
{
    if (engine_.SelAvail())
        InvalidateLines(engine_.SelectionStart().LineNumber, engine_.SelectionFinish().LineNumber);
}

void TEditor::scrolled(int rowDelta, int columnDelta)
{
    // The caret moves with the pixels; both where it went and where it belongs repaint.
    const QRect oldCaret = drawnCaret_;
    if (rowDelta != 0)
        viewport()->scroll(0, -rowDelta * lineHeight_);
    if (columnDelta != 0) {
        // Only the text area scrolls sideways, so the gutter stays in place.
        const QRect text(gutterWidth_ + 2, 0, qMax(viewport()->width() - gutterWidth_ - 2, 0), viewport()->height());
        viewport()->scroll(-columnDelta * charWidth_, 0, text);
    }
    if (!oldCaret.isEmpty()) {
        // drawnCaret_ follows the moved pixels, so the repaint erases the inverted cells wherever
        // they now are.
        drawnCaret_ = oldCaret.translated(-columnDelta * charWidth_, -rowDelta * lineHeight_);
        viewport()->update(drawnCaret_);
    }
    viewport()->update(CaretPixelRect());
}

void TEditor::scrollBarsChanged()
{
    // A nested call during the update returns at once.
    if (updatingBars_)
        return;
    updatingBars_ = true;
    updateGutterWidth();
    updateScrollBar(TCustomEditor::sbHorizontal);
    updateScrollBar(TCustomEditor::sbVertical);
    updatingBars_ = false;
}

void TEditor::updateScrollBar(TCustomEditor::TScrollBarKind kind)
{
    const TCustomEditor::ScrollBarState st = engine_.ScrollBar(kind);
    QScrollBar* bar = kind == TCustomEditor::sbVertical ? verticalScrollBar() : horizontalScrollBar();
    {
        // Signals are blocked so these programmatic changes are not reported as user scrolling.
        const QSignalBlocker block(bar);
        // The engine's maximum includes the page, while Qt's is the highest top position. For
        // example, 100 rows with a page of 20 give 81.
        bar->setRange(st.minimum, qMax(st.minimum, st.maximum - st.page + 1));
        bar->setPageStep(qMax(st.page, 1));
        bar->setSingleStep(1);
        // Not while dragging, so the thumb does not jump away from the mouse.
        if (!bar->isSliderDown())
            bar->setValue(st.position);
        bar->setEnabled(st.enabled);
    }
    const Qt::ScrollBarPolicy policy = st.visible ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (kind == TCustomEditor::sbVertical) {
        if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
    } else if (horizontalScrollBarPolicy() != policy) {
        setHorizontalScrollBarPolicy(policy);
    }
}

void TEditor::scrollBarAction(TCustomEditor::TScrollBarKind kind, int action)
{
    QScrollBar* bar = kind == TCustomEditor::sbVertical ? verticalScrollBar() : horizontalScrollBar();
    TCustomEditor::TScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = TCustomEditor::scLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = TCustomEditor::scLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = TCustomEditor::scPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = TCustomEditor::scPageUp; break;
    case QAbstractSlider::SliderToMinimum: code = TCustomEditor::scTop; break;
    case QAbstractSlider::SliderToMaximum: code = TCustomEditor::scBottom; break;
    case QAbstractSlider::SliderMove: code = TCustomEditor::scThumbTrack; break;
    default: return;
    }
    // sliderPosition matters only for thumb tracking, where it is the dragged position.
    engine_.ScrollBarMessage(kind, code, bar->sliderPosition());
    if (kind == TCustomEditor::sbVertical && code == TCustomEditor::scThumbTrack && engine_.HasOption(eoShowScrollHint))
        showScrollHint();
    if (!bar->isSliderDown()) {
        const QSignalBlocker block(bar);
        // Puts the bar at the position the engine actually chose, which may be clamped.
        bar->setSliderPosition(engine_.ScrollBar(kind).position);
    }
}

void TEditor::scrollContentsBy(int, int)
{
    // The engine scrolls; the bars only report what the user did with them.
}

// ---- scroll hint ---------------------------------------------------------------------------------

QString TEditor::ScrollHintText() const
{
    const int top = engine_.TopRow();
    const int topLine = engine_.RowToLine(top);
    if (scrollHintFormat_ == shfTopLineOnly)
        return QStringLiteral("Top Line: %1").arg(topLine);
    // Clamped to the row count near the end. For example, top 90 with 20 visible rows and 100 rows
    // gives a bottom of 100.
    const int bottomRow = top + qMin(engine_.VisibleRows(), engine_.RowCount() - top);
    return QStringLiteral("%1 - %2").arg(topLine).arg(engine_.RowToLine(bottomRow));
}

void TEditor::showScrollHint()
{
    // Created on first use and kept for the editor's lifetime as a child.
    if (!scrollHint_)
        scrollHint_ = new TScrollHint(this);
    scrollHint_->setHint(ScrollHintText(), EditorColor(scrollHintColor_, palette()));
    const QRect client = viewport()->rect();
    int y = 10;
    if (engine_.HasOption(eoScrollHintFollows)) {
        const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        const QScrollBar* bar = verticalScrollBar();
        const int maximum = qMax(engine_.ScrollBar(TCustomEditor::sbVertical).maximum, 1);
        // The hint tracks the thumb's share of the track between the two arrow areas. For example,
        // height 400, arrow 16, position 50 and maximum 100 give 16 + 184 plus half the hint's
        // height.
        y = arrow + int(std::lround(double(client.height() - 2 * arrow) * bar->sliderPosition() / maximum))
            + scrollHint_->height() / 2;
    }
    // Right-aligned 4 pixels inside the viewport, then moved in global coordinates.
    const QPoint local(client.width() - 4 - scrollHint_->width(), y);
    scrollHint_->move(viewport()->mapToGlobal(local));
    scrollHint_->show();
}

void TEditor::hideScrollHint()
{
    if (scrollHint_) scrollHint_->hide();
}

bool TEditor::ScrollHintVisible() const
{
    return scrollHint_ && scrollHint_->isVisible();
}

QRect TEditor::ScrollHintGeometry() const
{
    if (!scrollHint_) return {};
    return QRect(viewport()->mapFromGlobal(scrollHint_->pos()), scrollHint_->size());
}

// ---- caret -----------------------------------------------------------------------------------------

void TEditor::caretChanged()
{
    // The caret shows at once after any change. The timer toggles every half flash time, so 1000
    // ms blinks every 500 ms. A flash time of 0 or a hidden caret stops blinking.
    caretBlinkOn_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (CaretShown() && flash > 0) caretTimer_.start(flash / 2);
    else caretTimer_.stop();
    updateCaretArea();
    // Lets the input method place its candidate window at the new caret.
    if (QWidget::hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TEditor::blinkCaret()
{
    caretBlinkOn_ = !caretBlinkOn_;
    updateCaretArea();
}

void TEditor::updateCaretArea()
{
    // Both where the caret was drawn and where it belongs now repaint.
    if (!drawnCaret_.isEmpty()) viewport()->update(drawnCaret_);
    const QRect caret = CaretPixelRect();
    if (!caret.isEmpty()) viewport()->update(caret);
}

// ---- painting ----------------------------------------------------------------------------------------

void TEditor::paintEvent(QPaintEvent* event)
{
    if (engine_.Highlighter() != measuredHighlighter_)
        measure();
    // The highlighter scan must reach the last visible line before its tokens are painted.
    engine_.EnsureScannedTo(engine_.RowToLine(engine_.TopRow() + engine_.VisibleRows()));
    QPainter painter(viewport());
    // Lets paintTransient draw during this paint. It is reset before the painter goes out of
    // scope.
    painter_ = &painter;
    const QRect clip = event->rect();
    int firstLine = 0, lastLine = 0;
    // Reports the range of lines it painted, which the plugins receive.
    TEditorPainter(*this, painter).paint(clip, &firstLine, &lastLine);
    const QColor background = EditorColor(color_, palette());
    for (TEditorPlugin* plugin : QList<TEditorPlugin*>(plugins_)) {
        // Each plugin gets the painter saved and restored, so state it changes does not leak to
        // the next.
        painter.save();
        plugin->AfterPaint(painter, clip, firstLine, lastLine);
        painter.restore();
    }
    if (OnPaint) {
        painter.save();
        painter.setFont(font_);
        painter.setBrush(background);
        OnPaint(this, painter);
        painter.restore();
    }
    // Reaches paintTransient through the engine while painter_ is set, so the transient handlers
    // draw last, over the text.
    engine_.DoOnPaintTransient(ttAfter);

    const QRect composing = preeditRect();
    // Composition text is drawn over the caret's cell with a one-pixel underline.
    if (!composing.isEmpty() && event->region().intersects(composing)) {
        painter.fillRect(composing, background);
        painter.setFont(font_);
        painter.setPen(EditorColor(fontColor_, palette()));
        painter.drawText(composing.left(), composing.top() + TextBaseline(), preedit_);
        painter.drawLine(composing.left(), composing.bottom() - 1, composing.right(), composing.bottom() - 1);
    }

    // The painted region overwrote the old inverted caret, so it no longer shows.
    if (event->region().intersects(drawnCaret_))
        drawnCaret_ = QRect();
    const QRect caret = CaretPixelRect();
    if (caretBlinkOn_ && !caret.isEmpty() && event->region().intersects(caret)) {
        painter.setClipRect(caret);
        // Difference with white inverts the pixels, so the caret stays visible on any colour.
        // drawnCaret_ records where it is.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(caret, Qt::white);
        drawnCaret_ = caret;
    }
    painter_ = nullptr;
}

void TEditor::paintTransient(QPainter* canvas, TTransientType type)
{
    if (!OnPaintTransient)
        return;
    // A null canvas is forwarded for bookkeeping without any painter setup.
    if (!canvas) {
        OnPaintTransient(this, nullptr, type);
        return;
    }
    // The font and background brush are set only for the handler and restored afterwards.
    canvas->save();
    canvas->setFont(font_);
    canvas->setBrush(EditorColor(color_, palette()));
    OnPaintTransient(this, canvas, type);
    canvas->restore();
}

void TEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateVisibleArea();
    viewport()->update();
}

void TEditor::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Colours may come from palette roles, so a palette change repaints everything.
    if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

// ---- keyboard, input method, focus --------------------------------------------------------------

bool TEditor::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Qt would use Tab for focus moves before keyPressEvent runs. Intercepting here gives Tab
        // and Shift+Tab to the engine when it wants tabs and no Ctrl or Alt is held.
        if (tab && engine_.WantTabs() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TEditor::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool isTab = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if ((isReturn && !engine_.WantReturns()) || (isTab && !engine_.WantTabs())) {
        // Ignored so the parent can use Return or Tab, for example a dialog's default button.
        event->ignore();
        return;
    }
    quint16 key = 0;
    TShiftState shift = 0;
    bool consumed = false;
    if (qtKeyToVirtualKey(event->keyCombination(), &key, &shift))
        consumed = engine_.KeyDown(key, shift);
    // Alt without Ctrl sends the characters as system keys.
    const bool alt = (event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier);
    // Every character goes to the engine, control characters too: the one after a
    // translated key is how the engine knows to swallow it.
    for (const char32_t ch : event->text().toUcs4()) {
        if (alt) {
            consumed = engine_.SystemKeyPress(ch) || consumed;
        } else {
            const bool printable = ch >= 32 && ch != 127;
            // Control characters still reach the engine, but only printable ones mark the event as
            // consumed.
            if (engine_.KeyPress(ch) && printable) consumed = true;
        }
    }
    // Unconsumed keys propagate to the parent.
    event->setAccepted(consumed);
}

void TEditor::keyReleaseEvent(QKeyEvent* event)
{
    quint16 key = 0;
    TShiftState shift = 0;
    if (qtKeyToVirtualKey(event->keyCombination(), &key, &shift))
        engine_.KeyUp(key, shift);
    // Releases are always left for the parent too.
    event->ignore();
}

void TEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // The old composition area repaints before preedit_ changes, and the new one after, so no
    // stale text remains.
    viewport()->update(preeditRect());
    if (!event->commitString().isEmpty())
        engine_.ImeResult(event->commitString());
    preedit_ = event->preeditString();
    viewport()->update(preeditRect());
    event->accept();
}

QRect TEditor::preeditRect() const
{
    if (preedit_.isEmpty())
        return {};
    const QPoint origin = RowColumnToPixels(engine_.DisplayXY());
    return QRect(origin, QSize(QFontMetrics(font_).horizontalAdvance(preedit_) + 1, lineHeight_));
}

QVariant TEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    // Input methods are turned off while the editor is read-only.
    case Qt::ImEnabled: return !engine_.ReadOnly();
    case Qt::ImCursorRectangle: {
        const DisplayCoord d = engine_.DisplayXY();
        // Translated from viewport to widget coordinates, since the query is answered by the
        // scroll area.
        return QRect(RowColumnToPixels(d), QSize(charWidth_, lineHeight_)).translated(viewport()->pos());
    }
    case Qt::ImFont: return font_;
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    engine_.FocusChanged(true);
    caretChanged();
    // Only a hidden selection looks different without focus.
    if (hideSelection_) InvalidateSelection();
}

void TEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    engine_.FocusChanged(false);
    caretChanged();
    if (hideSelection_) InvalidateSelection();
}

void TEditor::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0) {
        // Ctrl is passed to the engine with the system's lines per notch.
        engine_.MouseWheel(delta.y(), event->modifiers() & Qt::ControlModifier, QApplication::wheelScrollLines());
    } else if (delta.x() != 0) {
        // 120 angle units make one notch. For example, -120 with 3 lines per notch moves the left
        // column 3 to the right.
        engine_.SetLeftColumn(engine_.LeftColumn() - delta.x() * QApplication::wheelScrollLines() / 120);
    }
    event->accept();
}

// ---- mouse and drag and drop --------------------------------------------------------------------

void TEditor::mousePressEvent(QMouseEvent* event) { mouse_->press(event); }
// All mouse and drag handling is delegated to mouse_.
void TEditor::mouseMoveEvent(QMouseEvent* event) { mouse_->move(event); }
void TEditor::mouseReleaseEvent(QMouseEvent* event) { mouse_->release(event); }
void TEditor::mouseDoubleClickEvent(QMouseEvent* event) { mouse_->doubleClick(event); }
void TEditor::dragEnterEvent(QDragEnterEvent* event) { mouse_->dragEnter(event); }
void TEditor::dragMoveEvent(QDragMoveEvent* event) { mouse_->dragMove(event); }
void TEditor::dragLeaveEvent(QDragLeaveEvent* event) { mouse_->dragLeave(event); }
void TEditor::dropEvent(QDropEvent* event) { mouse_->drop(event); }

QString TEditor::DragMimeType()
{
    return QStringLiteral("application/x-norvel-editor-drag");
}

QByteArray TEditor::DragToken() const
{
    // The process id and this editor's address in hex. FromDragToken compares against live
    // editors, so a token from another process or a closed editor finds nothing.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(quintptr(this), 16);
}

TEditor* TEditor::FromDragToken(const QByteArray& token)
{
    // A linear search over the registry that returns null for any unknown token.
    for (TEditor* editor : std::as_const(liveEditors()))
        if (editor->DragToken() == token)
            return editor;
    return nullptr;
}

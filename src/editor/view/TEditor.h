// The editor widget: a scroll area that paints a TCustomEditor and feeds it keys, mouse and focus.
#pragma once

#include "editor/TCustomEditor.h"
#include "editor/view/TBookMarkOpt.h"
#include "editor/view/TEditorFonts.h"
#include "editor/view/TEditorLineLayout.h"
#include "editor/view/TGlyph.h"
#include "editor/view/TGutter.h"
#include "editor/view/TSelectedColor.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QPainter;
class TEditorClipboard;
class TEditorMouse;
class TEditorPlugin;
class THighlighterAttributes;
class TScrollHint;

enum TScrollHintFormat : quint8 { shfTopLineOnly, shfTopToBottom };

// Owns its engine (engine()) and is the engine's view. Geometry, in viewport pixels: the
// gutter spans 0..GutterWidth()-1, a 2-pixel strip follows, and display column c of the
// text starts at x = (c - 1) * CharWidth() + TextOffset(); row r starts at
// y = (r - TopRow) * LineHeight(). Every character takes one cell of CharWidth() (two for
// wide characters) whatever the font's own advances are.
//
// Colours are 32-bit colour references (EditorColors.h). Changing a property repaints
// what it affects; the font, ExtraLineSpacing and the highlighter's font styles change
// the character cell, which resizes the text area in cells.
class TEditor : public QAbstractScrollArea, public IEditorView {
    Q_OBJECT
public:
    explicit TEditor(QWidget* parent = nullptr);
    ~TEditor() override;

    TCustomEditor& engine() { return engine_; }
    const TCustomEditor& engine() const { return engine_; }

    // ---- appearance ---------------------------------------------------------------------
    // The text-area background; default the system window colour.
    TColorRef Color() const { return color_; }
    void SetColor(TColorRef color);
    // The text font, always fixed pitch: a proportional font is asked for again as fixed
    // pitch, and the system fixed font replaces it when that fails. Default "Courier New"
    // 10 pt.
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font);
    // The colour of text without a highlighter colour; default the system window-text colour.
    TColorRef FontColor() const { return fontColor_; }
    void SetFontColor(TColorRef color);
    // The background of the caret line; ClNone (default) for none.
    TColorRef ActiveLineColor() const { return activeLineColor_; }
    void SetActiveLineColor(TColorRef color);
    TSelectedColor& SelectedColor() { return selectedColor_; }
    // The column after which a 1-pixel line is drawn; 0 for none. Default 80.
    int RightEdge() const { return rightEdge_; }
    void SetRightEdge(int column);
    TColorRef RightEdgeColor() const { return rightEdgeColor_; }
    void SetRightEdgeColor(TColorRef color);
    int ExtraLineSpacing() const { return extraLineSpacing_; }
    void SetExtraLineSpacing(int pixels);
    // Do not draw the selection while the widget lacks the focus.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);
    // Show the caret even without the focus.
    bool AlwaysShowCaret() const { return alwaysShowCaret_; }
    void SetAlwaysShowCaret(bool show);
    TGutter& Gutter() { return gutter_; }
    TBookMarkOpt& BookMarkOptions() { return bookMarkOptions_; }
    TGlyph& WordWrapGlyph() { return wordWrapGlyph_; }
    TColorRef ScrollHintColor() const { return scrollHintColor_; }
    void SetScrollHintColor(TColorRef color) { scrollHintColor_ = color; }
    TScrollHintFormat ScrollHintFormat() const { return scrollHintFormat_; }
    void SetScrollHintFormat(TScrollHintFormat format) { scrollHintFormat_ = format; }
    // The mouse cursor over the text; default the I-beam.
    Qt::CursorShape TextCursor() const { return textCursor_; }
    void SetTextCursor(Qt::CursorShape cursor) { textCursor_ = cursor; }
    // Attaches a highlighter (or none) to the engine and measures the font styles its
    // attributes use; attribute changes then re-measure and repaint, and a destroyed
    // highlighter is dropped. A highlighter set on the engine directly is measured at the
    // next paint but not followed.
    void SetHighlighter(TCustomHighlighter* highlighter);

    // ---- geometry -------------------------------------------------------------------------
    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    int GutterWidth() const { return gutterWidth_; }
    int TextOffset() const { return gutterWidth_ + 2 - (engine_.LeftColumn() - 1) * charWidth_; }
    const TEditorFonts& Fonts() const { return *fonts_; }
    // The baseline of text within a row, from the row's top.
    int TextBaseline() const { return ascent_ + extraLineSpacing_ / 2; }
    // The cell under a viewport point: rounded to the nearer cell boundary (placing the
    // caret) or truncated (dragging); y is clamped into the visible rows first.
    DisplayCoord PixelsToRowColumn(QPoint point, bool round = true) const;
    QPoint RowColumnToPixels(DisplayCoord cell) const;
    // The text area in pixels: VisibleColumns x VisibleRows cells right of the gutter.
    QRect TextRect() const;
    // Where the caret is drawn (empty while it is not shown).
    QRect CaretPixelRect() const;
    bool CaretShown() const;
    bool hasFocus() const override { return QWidget::hasFocus(); }

    // ---- invalidation (1-based buffer lines) ------------------------------------------------
    void InvalidateLine(int line) { InvalidateLines(line, line); }
    void InvalidateLines(int first, int last);
    void InvalidateGutterLines(int first, int last);
    void InvalidateSelection();

    // ---- events -----------------------------------------------------------------------------
    // After text and gutter, with the painter's font the editor font and its brush Color.
    std::function<void(TEditor* sender, QPainter& canvas)> OnPaint;
    // Raised by the engine before and after operations that change what lies under the
    // caret, and with ttAfter at the end of every paint. Only the call at the end of a
    // paint has a canvas; the others come with none, and a handler that draws uses them to
    // repaint the rows it drew on (drawing happens at the end of the next paint).
    std::function<void(TEditor* sender, QPainter* canvas, TTransientType type)> OnPaintTransient;
    // May mark a line special and change its colours (given as the line's colours).
    std::function<void(TEditor* sender, int line, bool& special, TColorRef& foreground, TColorRef& background)>
        OnSpecialLineColors;
    std::function<void(TEditor* sender, int line, QString& text)> OnGutterGetText;
    // After the gutter of each painted line; x is the offset its marks used.
    std::function<void(TEditor* sender, QPainter& canvas, int line, int x, int y)> OnGutterPaint;
    // A click in the gutter on an existing line; mark is the mark under the pointer, or none.
    std::function<void(TEditor* sender, Qt::MouseButton button, int x, int y, int line, TEditorMark* mark)>
        OnGutterClick;
    // May change the mouse cursor over a buffer position (before the engine's handler chain).
    std::function<void(TEditor* sender, TBufferCoord position, Qt::CursorShape& cursor)> OnMouseCursor;
    // Files dropped on the editor while eoDropFiles is on.
    std::function<void(TEditor* sender, int x, int y, const QStringList& files)> OnDropFiles;

    // ---- plug-ins ------------------------------------------------------------------------------
    const QList<TEditorPlugin*>& Plugins() const { return plugins_; }

    // ---- inspection (tests and the status bar) ----------------------------------------------
    TEditorMouse& Mouse() { return *mouse_; }
    bool ScrollHintVisible() const;
    QString ScrollHintText() const;
    QRect ScrollHintGeometry() const;
    // The editor whose drag token this is, among the live editors; none for another token.
    static TEditor* FromDragToken(const QByteArray& token);
    QByteArray DragToken() const;
    // The MIME type of a text drag between editors.
    static QString DragMimeType();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TEditorPainter;
    friend class TEditorMouse;
    friend class TEditorPlugin;

    // IEditorView
    void invalidateRows(int firstRow, int lastRow) override;
    void invalidateGutterRows(int firstRow, int lastRow) override;
    void invalidateAll() override;
    void scrolled(int rowDelta, int columnDelta) override;
    void scrollBarsChanged() override;
    void caretChanged() override;

    void measure();
    // Where the painter lays out a line: a long line's layout is kept for the next paint
    // (a blinking caret repaints it twice a second), a short one's is made afresh.
    TEditorLineLayout& lineLayout(int line);
    void updateVisibleArea();
    void updateGutterWidth();
    void updateScrollBar(TCustomEditor::TScrollBarKind kind);
    void scrollBarAction(TCustomEditor::TScrollBarKind kind, int action);
    void showScrollHint();
    void hideScrollHint();
    void blinkCaret();
    void updateCaretArea();
    QRect rowsRect(int firstRow, int lastRow, int left, int right) const;
    void paintTransient(QPainter* canvas, TTransientType type);
    void highlighterChanged();
    static void onHighlighterChange(void* owner, THighlighterAttributes* sender);
    static void onHighlighterDestroyed(void* owner, TCustomHighlighter* highlighter);

    TCustomEditor engine_;
    std::unique_ptr<TEditorClipboard> clipboard_;
    std::unique_ptr<TEditorMouse> mouse_;
    std::shared_ptr<const TEditorFonts> fonts_;
    TCustomHighlighter* measuredHighlighter_ = nullptr;
    TCustomHighlighter* listenedHighlighter_ = nullptr;

    TColorRef color_ = ClWindow;
    QFont font_;
    TColorRef fontColor_ = ClWindowText;
    TColorRef activeLineColor_ = ClNone;
    TSelectedColor selectedColor_;
    int rightEdge_ = 80;
    TColorRef rightEdgeColor_;
    int extraLineSpacing_ = 0;
    bool hideSelection_ = false;
    bool alwaysShowCaret_ = false;
    TGutter gutter_;
    TBookMarkOpt bookMarkOptions_;
    TGlyph wordWrapGlyph_;
    TColorRef scrollHintColor_;
    TScrollHintFormat scrollHintFormat_ = shfTopLineOnly;
    Qt::CursorShape textCursor_ = Qt::IBeamCursor;

    int charWidth_ = 8;
    int lineHeight_ = 16;
    int ascent_ = 12;
    TFontStyles baseStyle_ = 0;   // the style of text without an attribute: the font's own
    int gutterWidth_ = 30;

    QTimer caretTimer_;
    QTimer scanTimer_;   // highlights a large document ahead of the view while idle
    bool caretBlinkOn_ = true;
    QRect drawnCaret_;   // where the caret was drawn last, in viewport pixels
    // What the input method is composing: drawn at the caret, underlined, until it is
    // committed (and then typed) or dropped.
    QString preedit_;
    QRect preeditRect() const;
    QPainter* painter_ = nullptr;   // set while a paint runs
    bool updatingBars_ = false;
    TScrollHint* scrollHint_ = nullptr;
    QList<TEditorPlugin*> plugins_;
    TEditorLineLayout shortLineLayout_;
    TEditorLineLayout longLineLayout_;
};

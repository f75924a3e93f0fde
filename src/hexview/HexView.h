// The hex view: offset, hex and text columns of a HexByteModel, with a caret for
// overwriting bytes from the keyboard.
#pragma once

#include "highlight/ColorRef.h"
#include "hexview/HexByteModel.h"
#include "hexview/HexCursor.h"
#include "hexview/HexLayout.h"
#include "hexview/HexOffsetFormat.h"
#include "hexview/HexTranslation.h"

#include <QAbstractScrollArea>
#include <QFont>

// The view owns its model and caret. It reads only the rows it paints, so a file of any
// size scrolls and paints in the same time. The top row is kept as a 64-bit number; the
// scroll bar only mirrors it (see HexLayout::scrollValue).
//
// Keys: the arrows, Page Up/Down, Home/End (Ctrl: the file's start and end), Tab and
// Shift+Tab between the hex and the text column, Backspace one byte back, Ctrl+Z undo,
// Ctrl+G asks for an offset (goToRequested); characters overwrite (HexCursor::type).
class HexView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The colours of the view, as colour references.
    static constexpr TColorRef ChangedTextColor = 0x000080;     // maroon
    static constexpr TColorRef ChangedBackColor = 11075583;      // red 255, green 254, blue 168
    static constexpr TColorRef CaretColor = 0x800000;            // navy
    static constexpr TColorRef OddColumnColor = 0xFF0000;        // blue: the 1st, 3rd, ... column group
    static constexpr TColorRef EvenColumnColor = 0x800000;       // navy
    static constexpr TColorRef OffsetTextColor = 0x000000;       // black
    static constexpr TColorRef OffsetBackColor = SystemColor(15);         // button face
    static constexpr TColorRef CurrentOffsetTextColor = SystemColor(20);  // button highlight
    static constexpr TColorRef CurrentOffsetBackColor = SystemColor(16);  // button shadow

    explicit HexView(QWidget* parent = nullptr);

    HexByteModel& model() { return model_; }
    const HexByteModel& model() const { return model_; }
    const HexCursor& cursor() const { return cursor_; }

    // These three go through the model and then show the start of the (new) file.
    void openFile(const QString& path);
    bool save(const QString& path, const HexByteModel::Progress& progress = {});
    void revert();

    // Clamped as HexLayout says; the bytes per column asked for are kept and apply again
    // once the rows are wide enough.
    int bytesPerRow() const { return bytesPerRow_; }
    void setBytesPerRow(int value);
    int bytesPerColumn() const { return HexLayout::clampBytesPerColumn(bytesPerColumn_, bytesPerRow_); }
    void setBytesPerColumn(int value);
    HexTranslation translation() const { return translation_; }
    void setTranslation(HexTranslation translation);
    const HexOffsetFormat& offsetFormat() const { return offsetFormat_; }
    void setOffsetFormat(const QString& text);

    // Puts the caret on offset (kept inside the file) and scrolls it into view.
    void goToOffset(qint64 offset);
    qint64 topRow() const { return topRow_; }
    // Rows that fit wholly in the window (at least 1).
    int pageRows() const;
    HexLayout layout() const;
    // Where a byte's hex digits and text cells are painted, in viewport coordinates.
    QRect hexRect(qint64 offset) const;
    QRect textRect(qint64 offset) const;

signals:
    // A byte was typed over or an edit undone.
    void bytesChanged();
    void caretMoved();
    void goToRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Tab belongs to the view: it switches columns.
    bool focusNextPrevChild(bool next) override;

private:
    qint64 rowCount() const;
    qint64 maxTopRow() const;
    void setTopRow(qint64 row);
    void updateScrollBars();
    void ensureCaretVisible();
    void afterReset();
    QRect cellRect(qint64 offset, int cell, int cells) const;

    HexByteModel model_;
    HexCursor cursor_{model_};
    QFont font_;
    int cellWidth_ = 8;
    int rowHeight_ = 16;
    int ascent_ = 12;
    int bytesPerRow_ = 16;
    int bytesPerColumn_ = 2;
    HexTranslation translation_ = HexTranslation::AsIs;
    HexOffsetFormat offsetFormat_;
    qint64 topRow_ = 0;
    bool settingScrollBar_ = false;
};

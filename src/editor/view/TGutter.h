// The gutter's properties: line numbers, their digits and font, offsets, border and colour.
#pragma once

#include "editor/view/ChangeNotifier.h"
#include "highlight/ColorRef.h"

#include <QFont>
#include <QString>

enum TGutterBorderStyle : quint8 { gbsNone, gbsMiddle, gbsRight };

// Every change that alters something calls OnChange once; the editor then recomputes the
// gutter width and repaints the gutter. Offsets are never negative and DigitCount stays
// within 2..12.
class TGutter : public ChangeNotifier {
public:
    TGutter();

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value) { set(autoSize_, value); }
    TGutterBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TGutterBorderStyle value) { set(borderStyle_, value); }
    TColorRef Color() const { return color_; }
    void SetColor(TColorRef value) { set(color_, value); }
    // The mouse cursor over the gutter.
    Qt::CursorShape Cursor() const { return cursor_; }
    void SetCursor(Qt::CursorShape value) { cursor_ = value; }
    int DigitCount() const { return digitCount_; }
    void SetDigitCount(int value) { set(digitCount_, qBound(2, value, 12)); }
    // The font of the line numbers when UseFontStyle is on, with its colour.
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& value) { set(font_, value); }
    TColorRef FontColor() const { return fontColor_; }
    void SetFontColor(TColorRef value) { set(fontColor_, value); }
    bool LeadingZeros() const { return leadingZeros_; }
    void SetLeadingZeros(bool value) { set(leadingZeros_, value); }
    int LeftOffset() const { return leftOffset_; }
    void SetLeftOffset(int value) { set(leftOffset_, qMax(value, 0)); }
    int RightOffset() const { return rightOffset_; }
    void SetRightOffset(int value) { set(rightOffset_, qMax(value, 0)); }
    bool ShowLineNumbers() const { return showLineNumbers_; }
    void SetShowLineNumbers(bool value) { set(showLineNumbers_, value); }
    bool UseFontStyle() const { return useFontStyle_; }
    void SetUseFontStyle(bool value) { set(useFontStyle_, value); }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { set(visible_, value); }
    // The gutter width while line numbers are off.
    int Width() const { return width_; }
    void SetWidth(int value) { set(width_, qMax(value, 0)); }
    bool ZeroStart() const { return zeroStart_; }
    void SetZeroStart(bool value) { set(zeroStart_, value); }

    // The digits the numbers are padded to: DigitCount, or with AutoSize (on a visible
    // gutter with line numbers) at least as many as the highest number shown has.
    int EffectiveDigits(int lineCount) const;
    // 0 for an invisible gutter; with line numbers the offsets, the digits in the editor's
    // character width and 2 pixels; otherwise Width.
    int RealGutterWidth(int charWidth, int lineCount) const;
    // The number text of a 1-based line, right-aligned in a field of digits characters
    // (zeros instead of spaces with LeadingZeros, the last position excepted).
    QString FormatLineNumber(int line, int digits) const;

private:
    bool autoSize_ = false;
    TGutterBorderStyle borderStyle_ = gbsMiddle;
    TColorRef color_;
    Qt::CursorShape cursor_ = Qt::ArrowCursor;
    int digitCount_ = 4;
    QFont font_;
    TColorRef fontColor_;
    bool leadingZeros_ = false;
    int leftOffset_ = 16;
    int rightOffset_ = 2;
    bool showLineNumbers_ = false;
    bool useFontStyle_ = true;
    bool visible_ = true;
    int width_ = 30;
    bool zeroStart_ = false;
};

// The gutter's properties: line numbers, their digits and font, offsets, border and colour.
#include "editor/view/TGutter.h"

#include "editor/view/EditorColors.h"

TGutter::TGutter() : color_(ClBtnFace), font_(QStringLiteral("Courier New"), 8), fontColor_(ClWindowText)
{
}

int TGutter::EffectiveDigits(int lineCount) const
{
    if (!autoSize_ || !visible_ || !showLineNumbers_)
        return digitCount_;
    // With ZeroStart the last line shows lineCount - 1: 1000 lines give 999, three digits, so a
    // DigitCount of 4 still wins; qMax with 0 keeps an empty document at one digit.
    const int highest = zeroStart_ ? lineCount - 1 : lineCount;
    return qMax(digitCount_, int(QString::number(qMax(highest, 0)).size()));
}

int TGutter::RealGutterWidth(int charWidth, int lineCount) const
{
    if (!visible_)
        return 0;
    if (showLineNumbers_)
        return leftOffset_ + rightOffset_ + charWidth * EffectiveDigits(lineCount) + 2;
    return width_;
}

QString TGutter::FormatLineNumber(int line, int digits) const
{
    QString text = QString::number(zeroStart_ ? line - 1 : line).rightJustified(digits, u' ');
    if (leadingZeros_)
        for (qsizetype i = 0; i + 1 < text.size() && text[i] == u' '; ++i) text[i] = u'0';
    return text;
}

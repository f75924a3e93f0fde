// The small window that shows the top line while the vertical scroll-bar thumb is dragged.
#include "editor/view/TScrollHint.h"

#include <QFontMetrics>
#include <QPainter>

TScrollHint::TScrollHint(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // The hint shows without taking activation, so the editor window keeps its focus while the
    // thumb is dragged.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void TScrollHint::setHint(const QString& text, const QColor& background)
{
    text_ = text;
    background_ = background;
    const QFontMetrics fm(font());
    // The extra 8 and 4 pixels leave a margin of 4 on each side and 2 above and below the centred
    // text.
    resize(fm.horizontalAdvance(text_) + 8, fm.height() + 4);
    update();
}

void TScrollHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setPen(palette().color(QPalette::ToolTipText));
    // The rectangle is shrunk by one pixel so that the right and bottom outline edges fall inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

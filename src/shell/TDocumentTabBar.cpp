/*
 * Paints the document tabs itself: each tab gets a left-to-right gradient, a frame and a centred
 * caption, bold and red for the current tab. The colours come through setColors, and tab widths
 * are sized for the bold caption.
 */
#include "shell/TDocumentTabBar.h"

#include "editor/view/EditorColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionTab>

TDocumentTabBar::TDocumentTabBar(QWidget* parent) : QTabBar(parent)
{
    setExpanding(false);
    setDrawBase(true);
    setElideMode(Qt::ElideNone);
    setColors(16755322, 16777215, ClBtnFace, ClBtnFace);
}

// The four colours are resolved once, against the palette current at the call, and stored; each
// repaint reuses them.
void TDocumentTabBar::setColors(TColorRef selected1, TColorRef selected2, TColorRef other1, TColorRef other2)
{
    selected1_ = EditorColor(selected1, palette());
    selected2_ = EditorColor(selected2, palette());
    other1_ = EditorColor(other1, palette());
    other2_ = EditorColor(other2, palette());
    update();
}

// Returns the first tab whose caption matches exactly, or -1 when none does; with duplicate
// captions this is the lowest index.
int TDocumentTabBar::indexOfCaption(const QString& caption) const
{
    for (int i = 0; i < count(); ++i)
        if (tabText(i) == caption)
            return i;
    return -1;
}

QSize TDocumentTabBar::tabSizeHint(int index) const
{
    // Room for the bold caption of a selected tab.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QSize base = QTabBar::tabSizeHint(index);
    // The width fits the bold caption plus 24 pixels, so a tab doesn't widen when it becomes
    // current; a 90-pixel bold caption gives at least 114.
    return {qMax(base.width(), metrics.horizontalAdvance(tabText(index)) + 24), base.height()};
}

void TDocumentTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
        // The rectangle loses a pixel at the top, right and bottom. The right and bottom pixels
        // make room for the outline, which drawRect paints one pixel beyond the rectangle's right
        // and bottom edges.
        const QRect r = tabRect(i).adjusted(0, 1, -1, -1);
        const bool selected = i == currentIndex();
        QLinearGradient gradient(r.topLeft(), r.topRight());
        gradient.setColorAt(0, selected ? selected1_ : other1_);
        gradient.setColorAt(1, selected ? selected2_ : other2_);
        painter.fillRect(r, gradient);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(r);
        QFont f = font();
        f.setBold(selected);
        painter.setFont(f);
        painter.setPen(selected ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
        painter.drawText(r, Qt::AlignCenter, tabText(i));
    }
}

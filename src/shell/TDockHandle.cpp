#include "shell/TDockHandle.h"

#include <QDockWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// Whether the grip runs along the dock's left edge (a vertical title bar).
bool alongLeftEdge(const QWidget* handle)
{
    const auto* dock = qobject_cast<const QDockWidget*>(handle->parentWidget());
    return dock && dock->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar);
}

} // namespace

TDockHandle::TDockHandle(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SizeAllCursor);
}

QSize TDockHandle::sizeHint() const
{
    // The dock takes the width of a vertical title bar and the height of a horizontal one.
    const int extent = style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, this);
    return QSize(extent, extent);
}

void TDockHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // A grip across a horizontal bar (the dock lies along the top or bottom edge).
    if (alongLeftEdge(this))
        option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
}

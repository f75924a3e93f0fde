// A slim grip standing in for a dock window's title bar, as toolbars have one.
#pragma once

#include <QWidget>

// Set as a QDockWidget's title bar widget (with DockWidgetVerticalTitleBar for a dock
// along the top or bottom edge, so the grip stands at its left end). It draws the style's
// toolbar handle and leaves every mouse event to the dock, which drags, floats and docks
// the window from it as from a title bar.
class TDockHandle : public QWidget {
public:
    explicit TDockHandle(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

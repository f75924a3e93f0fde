// The row of document tabs: one plain-text tab per document window, drawn with gradients.
#pragma once

#include "highlight/ColorRef.h"

#include <QTabBar>

// A tab is linked to its document window by its text alone (the window's caption, which
// is unique among open documents). Every tab is drawn with a horizontal gradient; the
// selected tab's caption is red and bold.
class TDocumentTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TDocumentTabBar(QWidget* parent = nullptr);

    // The gradient colours as colour references (system colours allowed).
    void setColors(TColorRef selected1, TColorRef selected2, TColorRef other1, TColorRef other2);
    // The first tab whose text is exactly caption, or -1.
    int indexOfCaption(const QString& caption) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;

private:
    QColor selected1_, selected2_, other1_, other2_;
};

// The page of the print preview: one page of the print engine drawn at a zoom.
#pragma once

#include <QWidget>

class TEditorPrint;

// Zoom is either a fit (the whole page, or the page's width, in the viewport it is
// given) or a percentage, where 100% shows the paper at its real size on the screen.
class TPreviewPage : public QWidget {
    Q_OBJECT
public:
    enum Fit { WholePage, PageWidth, Percent };

    TPreviewPage(TEditorPrint& engine, QWidget* parent = nullptr);

    int page() const { return page_; }
    void setPage(int page);
    Fit fit() const { return fit_; }
    int percent() const { return percent_; }
    void setZoom(Fit fit, int percent = 100);
    // The percentage the page is drawn at now (a fit's as well).
    double shownPercent() const;
    // The room the fits fill.
    void setViewport(QSize size);

signals:
    // A click: left or another button.
    void clicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double scale() const;   // widget pixels per engine pixel
    void updateSize();

    TEditorPrint& engine_;
    int page_ = 1;
    Fit fit_ = WholePage;
    int percent_ = 100;
    QSize viewport_{400, 400};
};

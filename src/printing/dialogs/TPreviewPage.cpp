// The page of the print preview: one page of the print engine drawn at a zoom.
#include "printing/dialogs/TPreviewPage.h"

#include "printing/view/TEditorPrint.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int Border = 10;   // grey room around the page
}

TPreviewPage::TPreviewPage(TEditorPrint& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("PreviewPage"));
    updateSize();
}

void TPreviewPage::setPage(int page)
{
    page_ = page;
    update();
}

void TPreviewPage::setZoom(Fit fit, int percent)
{
    fit_ = fit;
    // Requests outside 25 to 400 are clamped, so setZoom(Percent, 800) draws at 400%. The
    // percentage is kept even while a fit is chosen.
    percent_ = qBound(25, percent, 400);
    updateSize();
}

void TPreviewPage::setViewport(QSize size)
{
    viewport_ = size;
    updateSize();
}

double TPreviewPage::scale() const
{
    const QSizeF paper = engine_.paperSize();
    if (paper.isEmpty())
        return 1;
    const double room = 2.0 * Border;
    switch (fit_) {
    case WholePage:
        // The smaller ratio wins so that the whole paper plus its border fits. A 400×400 viewport
        // and a 595×842 paper give min(380/595, 380/842) ≈ 0.451. The 0.01 floor keeps the scale
        // positive when the viewport is smaller than the border.
        return qMax(0.01, qMin((viewport_.width() - room) / paper.width(), (viewport_.height() - room) / paper.height()));
    case PageWidth:
        return qMax(0.01, (viewport_.width() - room) / paper.width());
    case Percent:
        break;
    }
    // 100%: the paper at its size on this screen.
    return percent_ / 100.0 * logicalDpiX() / engine_.dpi();
}

double TPreviewPage::shownPercent() const
{
    // Inverts the Percent formula so that a fit reports its effective percentage: scale 0.451 on a
    // 96-dpi screen with a 72-dpi engine shows as 33.8%.
    return scale() * engine_.dpi() / logicalDpiX() * 100.0;
}

void TPreviewPage::updateSize()
{
    const QSizeF paper = engine_.paperSize() * scale();
    setFixedSize(int(paper.width()) + 2 * Border, int(paper.height()) + 2 * Border);
    update();
}

void TPreviewPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Translating before scaling keeps the grey border unscaled while the engine paints in its own
    // device pixels, and the clip keeps its drawing inside the paper.
    painter.translate(Border, Border);
    const double s = scale();
    painter.scale(s, s);
    painter.setClipRect(QRectF(QPointF(0, 0), engine_.paperSize()));
    engine_.paintPage(painter, page_);
}

void TPreviewPage::mousePressEvent(QMouseEvent* event)
{
    emit clicked(event->button());
}

// The print preview window: pages of the print engine with navigation, zoom and printing.
#include "printing/dialogs/TTestPrintPreviewDlg.h"

#include "printing/dialogs/TPreviewPage.h"
#include "printing/view/TEditorPrint.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TTestPrintPreviewDlg::TTestPrintPreviewDlg(TEditorPrint& engine, std::function<void()> print, QWidget* parent)
    : QDialog(parent), engine_(engine), print_(std::move(print)), scroll_(new QScrollArea(this)),
      page_(new TPreviewPage(engine, scroll_)), hintPanel_(new QLabel(this)), pagePanel_(new QLabel(this))
{
    setObjectName(QStringLiteral("PrintPreviewDlg"));
    setWindowTitle(QStringLiteral("Print Preview"));
    auto* bar = new QToolBar(this);
    // Each action's tooltip equals its hint, and button() later finds buttons by that tooltip, so
    // hints must differ. The event filter on each button lets Enter show the hint in the status
    // bar.
    auto add = [&](const QString& hint, const QString& icon, const QKeySequence& keys, std::function<void()> run) {
        auto* action = new QAction(QIcon::fromTheme(icon), hint, this);
        action->setShortcut(keys);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        connect(action, &QAction::triggered, this, std::move(run));
        addAction(action);
        bar->addAction(action);
        // The tool bar creates the button for the action; it is kept in buttons_ so that
        // updateState can enable and disable it.
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        button->installEventFilter(this);
        buttons_ << button;
        return button;
    };
    add(QStringLiteral("First page"), QStringLiteral("go-first"), QKeySequence(Qt::ALT | Qt::Key_F), [this] { firstPage(); });
    add(QStringLiteral("Previous"), QStringLiteral("go-previous"), QKeySequence(Qt::ALT | Qt::Key_P), [this] { previousPage(); });
    add(QStringLiteral("Next"), QStringLiteral("go-next"), QKeySequence(Qt::ALT | Qt::Key_N), [this] { nextPage(); });
    add(QStringLiteral("Last page"), QStringLiteral("go-last"), QKeySequence(Qt::ALT | Qt::Key_L), [this] { lastPage(); });
    bar->addSeparator();
    // A plain click on this button returns to the whole page. With MenuButtonPopup, the arrow part
    // opens the menu of choices.
    QToolButton* zoom = add(QStringLiteral("Zoom"), QStringLiteral("zoom-fit-best"), QKeySequence(Qt::ALT | Qt::Key_Z),
                            [this] { zoomTo(QStringLiteral("Whole page")); });
    auto* zoomMenu = new QMenu(zoom);
    // The captured pointer is a string literal, so it stays valid for as long as the menu lives.
    for (const char* choice : {"Whole page", "Page width", "25%", "50%", "100%", "200%", "400%"})
        zoomMenu->addAction(QLatin1String(choice), this, [this, choice] { zoomTo(QLatin1String(choice)); });
    zoom->setMenu(zoomMenu);
    zoom->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addSeparator();
    add(QStringLiteral("Print"), QStringLiteral("document-print"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        if (print_) print_();
    });
    add(QStringLiteral("Close"), QStringLiteral("window-close"), QKeySequence(Qt::ALT | Qt::Key_C), [this] { reject(); });

    scroll_->setWidget(page_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The page's filter shows the click hint. The viewport's filter catches resizes so that the
    // fits follow the visible room.
    page_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);
    connect(page_, &TPreviewPage::clicked, this, &TTestPrintPreviewDlg::pageClicked);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(hintPanel_, 1);
    status->addWidget(pagePanel_);
    pagePanel_->setMinimumWidth(100);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status);
    // Maximized; the screen's room as well, for desktops without a window manager.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Maximizing is requested in addition to the geometry set just above. The zoom is set before
    // the first page is shown, and showPage(1) also fills the page panel.
    setWindowState(windowState() | Qt::WindowMaximized);
    page_->setZoom(TPreviewPage::WholePage);
    showPage(1);
}

QToolButton* TTestPrintPreviewDlg::button(const QString& hint) const
{
    for (QToolButton* b : buttons_)
        if (b->toolTip() == hint) return b;
    return nullptr;
}

QString TTestPrintPreviewDlg::statusHint() const
{
    return hintPanel_->text();
}

QString TTestPrintPreviewDlg::statusPage() const
{
    return pagePanel_->text();
}

void TTestPrintPreviewDlg::showPage(int page)
{
    // Out-of-range requests are ignored, so Previous on page 1 (asking for 0) and Next on the last
    // page change nothing.
    if (page < 1 || !engine_.hasPage(page))
        return;
    page_->setPage(page);
    updateState();
}

void TTestPrintPreviewDlg::firstPage() { showPage(1); }
void TTestPrintPreviewDlg::previousPage() { showPage(page_->page() - 1); }
void TTestPrintPreviewDlg::nextPage() { showPage(page_->page() + 1); }
// Asking for the page count can make the layout measure every page of the document.
void TTestPrintPreviewDlg::lastPage() { showPage(engine_.pageCount()); }

void TTestPrintPreviewDlg::zoomTo(const QString& choice)
{
    // A percentage choice loses its '%' and is parsed, so "200%" becomes 200. The copy is needed
    // because remove() changes the string it is called on.
    if (choice == QLatin1String("Whole page")) page_->setZoom(TPreviewPage::WholePage);
    else if (choice == QLatin1String("Page width")) page_->setZoom(TPreviewPage::PageWidth);
    else page_->setZoom(TPreviewPage::Percent, QString(choice).remove(u'%').toInt());
    updateState();
}

void TTestPrintPreviewDlg::pageClicked(Qt::MouseButton button)
{
    // The shown percentage is rounded to the nearest whole number: 33.8 becomes 34.
    const int shown = int(page_->shownPercent() + 0.5);
    // A left click from the whole-page fit goes to 100%. Otherwise it doubles: a page-width fit
    // shown at 87% goes to 174%, and 300% is capped at 400%. Any other button halves the zoom, and
    // 34% stops at 25% instead of 17%.
    if (button == Qt::LeftButton)
        page_->setZoom(TPreviewPage::Percent, page_->fit() == TPreviewPage::WholePage ? 100 : qMin(shown * 2, 400));
    else
        page_->setZoom(TPreviewPage::Percent, qMax(shown / 2, 25));
    updateState();
}

void TTestPrintPreviewDlg::updateState()
{
    pagePanel_->setText(QStringLiteral(" Page: %1").arg(page_->page()));
    // First and Previous depend only on the current page. Next and Last both ask whether the
    // following page exists, so no full page count is needed.
    button(QStringLiteral("First page"))->setEnabled(page_->page() > 1);
    button(QStringLiteral("Previous"))->setEnabled(page_->page() > 1);
    const bool more = engine_.hasPage(page_->page() + 1);
    button(QStringLiteral("Next"))->setEnabled(more);
    button(QStringLiteral("Last page"))->setEnabled(more);
}

bool TTestPrintPreviewDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        // Any watched tool button shows its tooltip, and the page shows the click hint. A Leave
        // from either clears the panel.
        if (auto* b = qobject_cast<QToolButton*>(watched)) hintPanel_->setText(QStringLiteral("  ") + b->toolTip());
        else if (watched == page_) hintPanel_->setText(QStringLiteral("  Click to zoom in, another button to zoom out"));
    } else if (event->type() == QEvent::Leave) {
        hintPanel_->clear();
    } else if (event->type() == QEvent::Resize && watched == scroll_->viewport()) {
        // Passing the viewport size to the page makes it recompute its size for the current fit.
        page_->setViewport(scroll_->viewport()->size());
    }
    // Events are passed on and never consumed, so the watched widgets still handle them.
    return QDialog::eventFilter(watched, event);
}


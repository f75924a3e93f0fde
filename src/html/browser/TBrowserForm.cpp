// The HTML preview window: one browser view filling it.
#include "html/browser/TBrowserForm.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <unistd.h>

// Fills a dialog, with no margins, with one web view, and showFile loads a local file into it. The
// show and resize handlers both rewrite the caption from the view's size, so the caption follows
// every layout change. Escape is a shortcut on the dialog that rejects it.
TBrowserForm::TBrowserForm(QWidget* parent) : QDialog(parent), view_(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("BrowserForm"));
    setWindowTitle(QStringLiteral("HTML preview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // The page takes the keys it is given; Escape still closes the preview.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QDialog::reject);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        // For example, a 1920×1080 screen gives 1820×880; the size never goes below 200×150.
        resize(qMax(size.width() - 100, 200), qMax(size.height() - 200, 150));
    }
}

void TBrowserForm::showFile(const QString& fileName)
{
    view_->load(QUrl::fromLocalFile(fileName));
}

void TBrowserForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    updateCaption();
}

void TBrowserForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    updateCaption();
}

void TBrowserForm::updateCaption()
{
    setWindowTitle(QStringLiteral("HTML preview (%1x%2)").arg(view_->width()).arg(view_->height()));
}

void PrepareBrowserEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A value the user has set for this variable is left untouched.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

#include "shell/NorvelApplication.h"

#include "NorvelVersion.h"
#include "core/NorvelError.h"
#include "core/SettingsStore.h"

#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

NorvelApplication::NorvelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Norvel"));
    setApplicationVersion(QStringLiteral(NORVEL_VERSION_STRING));
    setDesktopFileName(QStringLiteral("norvel"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("norvel"), QIcon(ProgramFolder() + QStringLiteral("norvel.svg"))));
    installEventFilter(this);
}

namespace {
// Menus, completion lists, tips and tool windows: they never hold the focus of their own.
bool isPopupLike(const QWidget* window) { return (window->windowType() & Qt::Popup & ~Qt::Window) != 0; }
} // namespace

bool NorvelApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // The window held the focus when it hid (Qt has already stopped calling it active).
        if (widget->isWindow() && !isPopupLike(widget) && widget->windowHandle()
            && focusWindow() == widget->windowHandle())
            returnFocusFrom(widget);
    }
    return QApplication::eventFilter(watched, event);
}

void NorvelApplication::returnFocusFrom(QWidget* closed)
{
    QPointer<QWidget> owner = closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
    // After the hiding has run its course, so that a dialog that only hides to show
    // again, or a window the platform activated meanwhile, wins.
    QTimer::singleShot(0, this, [this, owner] {
        if (focusWindow() && focusWindow()->isVisible())
            return;
        QWidget* target = activeModalWidget();
        if (!target)
            target = owner;
        if (!target || !target->isVisible()) {
            target = nullptr;
            for (QWidget* window : topLevelWidgets())
                if (window->isVisible() && !isPopupLike(window)) {
                    target = window;
                    break;
                }
        }
        if (target)
            target->activateWindow();
    });
}

bool NorvelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ENorvelError& e) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Norvel"), e.message());
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Norvel"), QString::fromLocal8Bit(e.what()));
    }
    return false;
}

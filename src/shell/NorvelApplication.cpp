#include "shell/NorvelApplication.h"

#include "NorvelVersion.h"
#include "shell/NorvelError.h"
#include "shell/SettingsStore.h"

#include <QIcon>
#include <QMessageBox>

NorvelApplication::NorvelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Norvel"));
    setApplicationVersion(QStringLiteral(NORVEL_VERSION_STRING));
    setDesktopFileName(QStringLiteral("norvel"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("norvel"), QIcon(ProgramFolder() + QStringLiteral("norvel.svg"))));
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

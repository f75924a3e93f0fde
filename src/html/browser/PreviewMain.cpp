// norvel-preview: the HTML preview window as a program of its own, started by Norvel.
//
// The browser engine is large and readies a shared graphics context when the
// application starts; kept out of the editor, it costs nothing until a preview is asked
// for. Usage: norvel-preview [--maximized] [--parent WINDOW-ID] FILE
#include "html/browser/TBrowserForm.h"

#include <QApplication>
#include <QTextStream>
#include <QWindow>

int main(int argc, char* argv[])
{
    QString file;
    bool maximized = false, understood = true;
    WId parent = 0;
    for (int i = 1; i < argc && understood; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--maximized")) maximized = true;
        else if (arg == QLatin1String("--parent") && i + 1 < argc) parent = WId(QByteArray(argv[++i]).toULongLong());
        else if (file.isEmpty() && !arg.startsWith(QLatin1String("--"))) file = arg;
        else understood = false;
    }
    if (file.isEmpty() || !understood) {
        QTextStream(stderr) << "Usage: norvel-preview [--maximized] [--parent WINDOW-ID] FILE\n";
        return 2;
    }
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    TBrowserForm form;
    if (parent) {
        // Stays above the editor that asked for it.
        form.winId();
        if (QWindow* owner = QWindow::fromWinId(parent)) form.windowHandle()->setTransientParent(owner);
    }
    form.showFile(file);
    if (maximized) form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
    return 0;
}

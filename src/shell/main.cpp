// Program entry: parses the command line and shows the loaded files.
#include "NorvelVersion.h"
#include "editor/TEditorStringList.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextStream>

namespace {

void printUsage()
{
    QTextStream(stdout) << "Usage: norvel [--help] [--version] [--] [FILE...]\n"
                           "Opens each FILE in its own document tab.\n";
}

// Until the frame window exists, each file is shown read-only in a tab of its own.
QWidget* viewOf(const QString& fileName)
{
    auto* view = new QPlainTextEdit;
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    TEditorStringList lines;
    lines.LoadFromFile(fileName);
    QString text;
    for (int i = 0; i < lines.Count(); ++i) {
        text += QString::fromUtf8(lines.LineView(i));
        text += u'\n';
    }
    view->setPlainText(text);
    return view;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList files;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!onlyFiles && arg == QLatin1String("--")) { onlyFiles = true; continue; }
        if (!onlyFiles && arg == QLatin1String("--help")) { printUsage(); return 0; }
        if (!onlyFiles && arg == QLatin1String("--version")) {
            QTextStream(stdout) << "Norvel " << NORVEL_VERSION_STRING << '\n';
            return 0;
        }
        files << arg;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvel"));
    QApplication::setApplicationVersion(QStringLiteral(NORVEL_VERSION_STRING));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Norvel"));
    auto* tabs = new QTabWidget;
    window.setCentralWidget(tabs);
    for (const QString& file : files) {
        try {
            tabs->addTab(viewOf(file), QFileInfo(file).fileName());
        } catch (const ENorvelError& e) {
            QMessageBox::critical(&window, QStringLiteral("Norvel"), e.message());
        }
    }
    if (tabs->count() == 0)
        tabs->addTab(new QPlainTextEdit, QStringLiteral("Untitled0"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

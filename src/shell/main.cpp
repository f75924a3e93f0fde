// Program entry: parses the command line and shows the loaded files.
#include "NorvelVersion.h"
#include "editor/view/TEditor.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/HighlighterRegistry.h"
#include "highlight/TCustomHighlighter.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QTextStream>

namespace {

void printUsage()
{
    QTextStream(stdout) << "Usage: norvel [--help] [--version] [--] [FILE...]\n"
                           "Opens each FILE in its own document tab.\n";
}

// Until the frame window exists, each file gets an editor in a tab of its own, highlighted
// by the highlighter its extension chooses.
TEditor* editorFor(const QString& fileName, const HighlighterCatalogue& catalogue)
{
    auto* editor = new TEditor;
    editor->Gutter().SetShowLineNumbers(true);
    editor->Gutter().SetAutoSize(true);
    if (fileName.isEmpty())
        return editor;
    try {
        editor->engine().Lines().LoadFromFile(fileName);
    } catch (...) {
        delete editor;
        throw;
    }
    editor->SetHighlighter(HighlighterForExtension(&catalogue, fileExtension(fileName)));
    return editor;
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

    const std::vector<std::unique_ptr<TCustomHighlighter>> highlighters = HighlighterRegistry::createAll();
    std::vector<TCustomHighlighter*> components;
    for (const auto& h : highlighters) components.push_back(h.get());
    const HighlighterCatalogue catalogue(components);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Norvel"));
    auto* tabs = new QTabWidget;
    window.setCentralWidget(tabs);
    for (const QString& file : files) {
        try {
            tabs->addTab(editorFor(file, catalogue), QFileInfo(file).fileName());
        } catch (const ENorvelError& e) {
            QMessageBox::critical(&window, QStringLiteral("Norvel"), e.message());
        }
    }
    if (tabs->count() == 0)
        tabs->addTab(editorFor(QString(), catalogue), QStringLiteral("Untitled0"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

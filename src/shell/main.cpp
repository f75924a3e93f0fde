// Program entry: the command line, the application object and the frame window.
#include "NorvelVersion.h"
#include "html/dialogs/CommandLineExport.h"
#include "shell/NorvelApplication.h"
#include "shell/TFrameForm.h"

#include <QTextStream>
#include <QTimer>

namespace {

void printUsage()
{
    QTextStream(stdout) << "Usage: norvel [--help] [--version] [--] [FILE...]\n"
                           "Opens each FILE in its own document window, in order.\n"
                           "       norvel --export html|rtf|tex|pdf FILE [-o OUT]\n"
                           "Writes FILE highlighted (pdf: as printed) without opening a window.\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (IsCommandLineExport(argc, argv))
        return RunCommandLineExport(argc, argv);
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

    NorvelApplication app(argc, argv);
    TFrameForm frame;
    frame.show();
    // At the first idle moment: the command-line files, then the window handle.
    QTimer::singleShot(0, &frame, [&frame, files] { frame.firstIdle(files); });
    return app.exec();
}

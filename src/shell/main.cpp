// Program entry: the command line, the application object and the frame window.
#include "NorvelVersion.h"
#include "extensions/ScriptCommandLine.h"
#include "html/dialogs/CommandLineExport.h"
#include "shell/NorvelApplication.h"
#include "shell/TFrameForm.h"

#include <QTextStream>
#include <QTimer>

namespace {

// Writes the usage text to standard output; the --help branch below calls it and then leaves with
// exit code 0.
void printUsage()
{
    QTextStream(stdout) << "Usage: norvel [--help] [--version] [--script FILE.js [--quit]] [--] [FILE...]\n"
                           "Opens each FILE in its own document window, in order.\n"
                           "--script runs the script's Main() once the files are open; with --quit the\n"
                           "program then leaves without showing a window (errors go to standard error,\n"
                           "exit code 1) and saves nothing the script did not save.\n"
                           "       norvel --export html|rtf|tex|pdf FILE [-o OUT]\n"
                           "Writes FILE highlighted (pdf: as printed) without opening a window.\n";
}

} // namespace

int main(int argc, char* argv[])
{
    // The export form is recognized before any other argument is examined, so none of its
    // arguments reach the loop below, and it returns before a NorvelApplication or frame window is
    // made here.
    if (IsCommandLineExport(argc, argv))
        return RunCommandLineExport(argc, argv);
    QStringList files;
    QString script;
    bool quit = false;
    bool onlyFiles = false;
    // Options are recognized only until "--"; after it every argument, even "--help", is a file.
    // Before it, any argument that is not one of the options listed here is also taken as a file,
    // so "norvel -- --help" opens a file named "--help".
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!onlyFiles && arg == QLatin1String("--")) { onlyFiles = true; continue; }
        if (!onlyFiles && arg == QLatin1String("--help")) { printUsage(); return 0; }
        if (!onlyFiles && arg == QLatin1String("--version")) {
            QTextStream(stdout) << "Norvel " << NORVEL_VERSION_STRING << '\n';
            return 0;
        }
        if (!onlyFiles && arg == QLatin1String("--script")) {
            // "--script" consumes the next argument as its file; with nothing after it the program
            // leaves with exit code 2. A repeated "--script" keeps the last file given.
            if (i + 1 == argc) {
                QTextStream(stderr) << "norvel: --script needs FILE.js\n";
                return 2;
            }
            script = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (!onlyFiles && arg == QLatin1String("--quit")) { quit = true; continue; }
        files << arg;
    }
    // Checked after the loop, so "--quit" may come before or after "--script".
    if (quit && script.isEmpty()) {
        QTextStream(stderr) << "norvel: --quit needs --script FILE.js\n";
        return 2;
    }
    // In this path PrepareScriptAndQuit runs before the application object exists, no frame window
    // is created, and the exit code is the one RunScriptAndQuit returns.
    if (quit) {
        PrepareScriptAndQuit();
        NorvelApplication app(argc, argv);
        return RunScriptAndQuit(script, files);
    }

    NorvelApplication app(argc, argv);
    TFrameForm frame;
    frame.show();
    // Without a window manager nobody else gives the new window the keyboard.
    frame.activateWindow();
    // At the first idle moment: the command-line files, then the window handle.
    QTimer::singleShot(0, &frame, [&frame, files, script] {
        // The files and script text are captured by value; the frame is captured by reference and
        // stays alive until app.exec() returns. The script runs only after firstIdle has been
        // given the files.
        frame.firstIdle(files);
        if (!script.isEmpty()) RunStartupScript(frame, script);
    });
    // The event loop's exit code becomes the program's.
    return app.exec();
}

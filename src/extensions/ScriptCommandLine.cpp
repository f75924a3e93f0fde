/*
 * Runs a script named on the command line, either in a headless batch run or inside an interactive
 * session. ConsoleDialogs replaces every dialog with standard-stream output and Cancel-like
 * answers, and records whether any error was reported. RunScriptAndQuit builds a frame around
 * those dialogs, opens the files, runs the script in batch mode and then folds the script's own
 * error and the recorded errors into one exit code. PrepareScriptAndQuit must run before the
 * application object exists, because the platform variable only matters then.
 */
#include "extensions/ScriptCommandLine.h"

#include "extensions/ExtensionCommands.h"
#include "extensions/script/ScriptHost.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// The program's questions in a run without a user: messages go to the standard streams
// and every question is answered Cancel, which never loses or overwrites anything.
class ConsoleDialogs : public UserDialogs {
public:
    // Set by error() and read only after the frame is destroyed, so an error reported at any point
    // of the run, teardown included, still yields exit code 1.
    bool failed = false;

    void error(QWidget*, const QString& message) override
    {
        failed = true;
        QTextStream(stderr) << "norvel: " << message << Qt::endl;
    }
    void information(QWidget*, const QString& message) override { QTextStream(stdout) << message << Qt::endl; }
    Answer askYesNoCancel(QWidget*, const QString&) override { return Cancel; }
    Answer askOkCancel(QWidget*, const QString&) override { return Cancel; }
    QStringList openFileNames(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    bool askText(QWidget*, const QString&, const QString&, QString&) override { return false; }
    bool editSearch(QWidget*, bool, SearchDialogValues&) override { return false; }
    ReplaceAction confirmReplace(QWidget*, const QRect&, int, int, int, const QString&) override
    {
        return ReplaceAction::Cancel;
    }
    int messageBox(QWidget*, const QString& caption, const QString& text, int flags) override
    {
        QTextStream(stdout) << caption << ": " << text << Qt::endl;
        // Only the low four bits of the flags are read: flags 0x00 give 1, and flags 0x21 have low
        // bits 1 and give 2.
        return (flags & 0x0F) == 0 ? 1 : 2;
    }
    bool askCommandLine(QWidget*, const QStringList&, QString&) override { return false; }
};

} // namespace

void PrepareScriptAndQuit()
{
    // A platform the user chose, or any display variable that is set, leaves the choice to Qt.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunScriptAndQuit(const QString& script, const QStringList& files)
{
    ConsoleDialogs dialogs;
    int code = 0;
    {
        TFrameForm frame(&dialogs);
        frame.OpenCommandLineFiles(files);
        ScriptHost& host = frame.extensionCommands().scripts();
        host.setBatch(true);
        // The absolute path keeps the script's location independent of whatever the working
        // directory is at run time.
        const QString error = host.run(QFileInfo(script).absoluteFilePath());
        if (!error.isEmpty()) {
            QTextStream(stderr) << error << Qt::endl;
            code = 1;
        }
    }   // the documents go without a save prompt: nothing is saved that the script did not save
    return code != 0 || dialogs.failed ? 1 : 0;
}

void RunStartupScript(TFrameForm& frame, const QString& script)
{
    frame.extensionCommands().runScript(QFileInfo(script).absoluteFilePath());
}

/*
 * Exposes the program to scripts as the AppNorvel object and its main window as Self. The
 * AppNorvel members look up the frame through the bridge, and the active document, at the moment
 * of each call, so nothing is cached between calls. Calls that wait on the user (dialogs,
 * printing, closing, FTP) hold a ScriptWatchdog::Pause while they run. In batch mode the input and
 * message calls answer without showing anything. Failures a script can see are raised as
 * EScriptError.
 */
#include "extensions/script/TNorvelAppScript.h"

#include "core/SharedHelpers.h"
#include "documents/DocumentCommands.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "extensions/DocumentEdits.h"
#include "extensions/ToolCommand.h"
#include "extensions/script/ScriptBridge.h"
#include "extensions/script/ScriptHost.h"
#include "extensions/script/ScriptWatchdog.h"
#include "highlight/HighlighterCatalogue.h"
#include "shell/ShellOpen.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QMdiArea>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

TNorvelAppScript::TNorvelAppScript(ScriptBridge& bridge) : ScriptFacade(bridge, &bridge.frame()) {}

TFrameForm& TNorvelAppScript::frame() const
{
    return bridge().frame();
}

TEditForm* TNorvelAppScript::document() const
{
    return frame().ActiveDocument();
}

QString TNorvelAppScript::GetNorvelVerison() const
{
    return VersionInfoString({}, QStringLiteral("FileVersion"));
}

QString TNorvelAppScript::GetFileName() const
{
    TEditForm* d = document();
    return d ? d->DocumentFileName() : QString();
}

QString TNorvelAppScript::GetFileExt() const
{
    TEditForm* d = document();
    // Empty without an active document; otherwise it is whatever fileExtension makes of the full
    // file name.
    return d ? fileExtension(d->DocumentFileName()) : QString();
}

QString TNorvelAppScript::GetFileDir() const
{
    TEditForm* d = document();
    if (!d)
        return {};
    const QString name = d->DocumentFileName();
    // Only '/' is treated as a separator. "/home/a/x.txt" gives "/home/a", and "/x.txt" gives "/"
    // rather than an empty string. A name with no slash gives an empty string.
    const qsizetype slash = name.lastIndexOf(u'/');
    return slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : name.left(slash);
}

int TNorvelAppScript::EditorsCount() const
{
    return int(frame().documents().size());
}

int TNorvelAppScript::EditorForm() const
{
    const QList<TEditForm*> documents = frame().documents();
    TEditForm* active = document();
    int position = -1;
    // The loop runs only while a document is active, so the result is -1 otherwise. It does not
    // stop at a match, so when two windows share a caption the later position is the one returned.
    for (int i = 0; active && i < documents.size(); ++i)
        if (documents[i]->caption() == active->caption())
            position = i;
    return position;
}

void TNorvelAppScript::SetEditorForm(int position)
{
    const QList<TEditForm*> documents = frame().documents();
    // Positions run from 0 to size-1. With 3 documents, 3 is rejected with the Range category.
    if (position < 0 || position >= documents.size())
        throw EScriptError(QStringLiteral("There is no document window %1 (there are %2).").arg(position).arg(documents.size()),
                           EScriptError::Range);
    // A document without a sub-window is left as it is, without an error.
    if (QMdiSubWindow* window = documents[position]->subWindow())
        frame().mdiArea()->setActiveSubWindow(window);
}

void TNorvelAppScript::NewFile(const QString& text)
{
    TEditForm* d = frame().OpenDocument(QString());
    // The text is encoded through the new document's charset before it replaces the content. Empty
    // text leaves the new document blank and unmodified.
    if (d && !text.isEmpty())
        DocumentEdits(d->engine()).replaceAll(d->engine().Charset().fromUnicode(text));
}

void TNorvelAppScript::OpenFile(const QString& path)
{
    // A relative path is resolved against the process's current directory, not the active
    // document's folder.
    frame().OpenDocument(QFileInfo(path).absoluteFilePath());
}

void TNorvelAppScript::SaveFile()
{
    if (TEditForm* d = document())
        frame().documentCommands().SaveDocument(*d);
}

void TNorvelAppScript::SaveFileAs(const QString& path)
{
    // This writes the line store directly instead of going through documentCommands. That is why
    // no dialog appears and the watchdog is not paused.
    if (TEditForm* d = document())
        d->engine().Lines().SaveToFile(QFileInfo(path).absoluteFilePath());
}

void TNorvelAppScript::SaveFileDialog()
{
    if (TEditForm* d = document()) {
        // The pause lasts as long as waiting is in scope, so the time spent in the save dialog is
        // not charged to the script.
        ScriptWatchdog::Pause waiting(bridge().watchdog());
        frame().documentCommands().SaveDocumentAs(*d);
    }
}

void TNorvelAppScript::Print()
{
    // The actions are refreshed first so that the enabled state checked below matches the current
    // document.
    frame().updateActions();
    QAction* print = frame().actions()["actPrint"];
    // A print action with no handler is an error. A handled but disabled action is skipped
    // silently.
    if (!frame().actions().isHandled(print))
        throw EScriptError(QStringLiteral("Printing is not available."));
    if (print->isEnabled()) {
        ScriptWatchdog::Pause waiting(bridge().watchdog());
        print->trigger();
    }
}

void TNorvelAppScript::CloseFile()
{
    if (TEditForm* d = document()) {
        ScriptWatchdog::Pause waiting(bridge().watchdog());
        frame().documentCommands().closeDocument(d);
    }
}

QString TNorvelAppScript::InputTextWindow(const QString& caption, const QString& prompt, const QString& defaultText)
{
    if (bridge().batch())
        return defaultText;
    // A copy is made so that askText can fill it. On Cancel the original default is returned, even
    // if the copy was changed.
    QString value = defaultText;
    ScriptWatchdog::Pause waiting(bridge().watchdog());
    return frame().dialogs().askText(&frame(), caption, prompt, value) ? value : defaultText;
}

int TNorvelAppScript::AppMessage(const QString& caption, const QString& text, int flags)
{
    if (bridge().batch()) {
        // In batch mode the message goes to standard output. The return is 1 when the low four
        // bits of flags are zero and 2 otherwise, for example flags 0 gives 1 and flags 1 gives 2.
        QTextStream(stdout) << caption << ": " << text << Qt::endl;
        return (flags & 0x0F) == 0 ? 1 : 2;
    }
    ScriptWatchdog::Pause waiting(bridge().watchdog());
    return frame().dialogs().messageBox(&frame(), caption, text, flags);
}

namespace {
ScriptFtpLogin ftpLogin(const QString& server, const QString& user, const QString& password, const QString& remotePath,
                        int port, bool ascii, bool passive)
{
    // The fields are filled in the order of ScriptFtpLogin's members.
    return {server, user, password, remotePath, port, ascii, passive};
}
} // namespace

void TNorvelAppScript::OpenFileFTP(const QString& server, const QString& user, const QString& password,
                                   const QString& remotePath, int port, bool ascii, bool passive)
{
    const ScriptFtp& ftp = ScriptHost::ftp();
    // The host may offer no FTP hooks. This is checked before the watchdog is paused, so the error
    // comes at once.
    if (!ftp.open)
        throw EScriptError(QStringLiteral("Opening files from FTP is not available to scripts in this version."));
    ScriptWatchdog::Pause waiting(bridge().watchdog());
    ftp.open(frame(), ftpLogin(server, user, password, remotePath, port, ascii, passive));
}

void TNorvelAppScript::SaveFileFTP(const QString& server, const QString& user, const QString& password,
                                   const QString& remotePath, int port, bool ascii, bool passive)
{
    const ScriptFtp& ftp = ScriptHost::ftp();
    if (!ftp.save)
        throw EScriptError(QStringLiteral("Saving files to FTP is not available to scripts in this version."));
    // The availability check comes first, so a missing hook still throws even when no document is
    // open.
    if (!document())
        return;
    ScriptWatchdog::Pause waiting(bridge().watchdog());
    ftp.save(frame(), ftpLogin(server, user, password, remotePath, port, ascii, passive));
}

void TNorvelAppScript::ExecuteCmd(const QString& file, const QString& parameters, const QString& folder, int)
{
    const QFileInfo info(file);
    // A path to an executable file, or a bare name without '/' that is found on the search path,
    // counts as a program. For example, "report.pdf" is not executable, so it goes to ShellOpen.
    const bool program = (info.isFile() && info.isExecutable()) ||
                         (!file.contains(u'/') && !QStandardPaths::findExecutable(file).isEmpty());
    if (!program) {
        if (!ShellOpen(file))
            throw EScriptError(QStringLiteral("Unable to open %1").arg(file));
        return;
    }
    // Quotes in parameters group words the way a command line does, and no shell is involved. The
    // show argument is not used.
    ProcessCommand command{file, QProcess::splitCommand(parameters)};
    // An empty folder means the process's current directory.
    StartDetached(command, folder.isEmpty() ? QDir::currentPath() : folder);
}

// ---- Self ----------------------------------------------------------------------------------------------

TFrameScript::TFrameScript(ScriptBridge& bridge) : ScriptFacade(bridge, &bridge.frame()) {}

QString TFrameScript::Caption() const
{
    return bridge().frame().windowTitle();
}

QJSValue TFrameScript::AppNorvel() const
{
    // This is read from the engine's globals on every access, so it returns whatever is bound to
    // AppNorvel at that moment, or undefined when nothing is.
    return bridge().engine().globalObject().property(QStringLiteral("AppNorvel"));
}

QJSValue TFrameScript::CurrentEditor() const
{
    return bridge().engine().globalObject().property(QStringLiteral("CurrentEditor"));
}

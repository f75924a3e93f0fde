// The life of document windows: open, new, save, save as, close, reload, back-ups, settings, switches.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QTimer;
class RemoteDocumentHandler;
class SettingsFile;
class TEditForm;
class TFrameForm;

// Works for the frame on its document windows; every command acts on ActiveDocument.
// Failures the user can mend are shown as messages; file errors are shown by the
// frame's error handler and leave the document as it was before the failing step.
class DocumentCommands : public QObject {
    Q_OBJECT
public:
    explicit DocumentCommands(TFrameForm& frame);
    ~DocumentCommands() override;

    // A new document for an empty name; otherwise the file's document, or none when the
    // file does not exist or is already open (each reported).
    TEditForm* OpenDocument(const QString& fileName);
    // Both return false when nothing was saved (cancelled or failed).
    bool SaveDocument(TEditForm& form);
    bool SaveDocumentAs(TEditForm& form);
    void SaveAll();
    // Asks to save a modified document; returns true when the window closed.
    bool closeDocument(TEditForm* form);
    void CloseAll();
    void Reload(TEditForm& form);
    // Writes "<file>.<yyyy-mm-dd_hh.nn.ss>.bak" beside the file; returns its name.
    QString MakeBackup(TEditForm& form);
    void autoBackup();

    void ApplyEditorSettings(TEditForm& form);
    void applyBackupSettings(const SettingsFile& settings);
    // A document window became active.
    void activate(TEditForm& form);

    // The save prompt of a document window; true when it may close.
    bool mayClose(TEditForm& form);

    // ---- remote documents --------------------------------------------------------------
    // Saves and reloads of remote documents go to handler (the FTP commands).
    void setRemoteHandler(RemoteDocumentHandler* handler) { remoteHandler_ = handler; }
    // Writes the document's text to fileName as a save of the document writes it.
    void writeCopy(TEditForm& form, const QString& fileName) { writeLines(form, fileName); }
    // Replaces the document's text with fileName's, unmodified (what Reload does).
    void reloadFrom(TEditForm& form, const QString& fileName);

    // Files larger than this many bytes are read in slices under a progress window that
    // can cancel the open (or reload); smaller ones are read at once.
    qint64 progressThreshold = 50 * 1024 * 1024;
    // Files larger than this many bytes are opened in slices: the window shows the first
    // lines at once and reads on under a loading bar while it answers input.
    qint64 slicedThreshold = 50 * 1024 * 1024;
    // Reads the rest of a document still loading, for a command that needs all of it;
    // false when the read failed (the document then closes).
    bool settleLoad(TEditForm* form);

    // ---- documents brought back after a crash ----------------------------------------------
    // A new document window named fileName (caption, tab, highlighter) whose text is to be
    // filled in by the caller: the file is not read, and not added to the recent files.
    TEditForm* newDocumentFor(const QString& fileName);

signals:
    // ---- the life of a document, for subsystems that follow it (crash recovery, changes
    // on disk) ----
    // A document window was made, before any text is read into it.
    void formCreated(TEditForm* form);
    // The document's text was read from its file (opened or reloaded).
    void fileLoaded(TEditForm* form);
    // The document was written to its own file (or server) and is unmodified.
    void fileSaved(TEditForm* form);
    // The document is about to be written to its own local file; a handler may refuse.
    void savingFile(TEditForm* form, bool* allowed);

private:
    TEditForm* createForm();
    void chooseHighlighter(TEditForm& form);
    // False when the user declined a save that would lose characters.
    bool writeLines(TEditForm& form, const QString& fileName);
    void formClosed(TEditForm* form);
    // Reads the rest of a document opened in slices under its loading bar.
    void readOn(TEditForm& form);
    // A file over progressThreshold read under a progress window: nullopt when the user
    // cancelled or reading failed (the error shown), else the bytes.
    std::optional<QByteArray> readWithProgress(const QString& fileName);
    // Runs a command, showing any error it raises.
    template <typename F>
    void guarded(F command);

    TFrameForm& frame_;
    QTimer* backupTimer_;
    RemoteDocumentHandler* remoteHandler_ = nullptr;
    QStringList reading_;   // the files being read under a progress window
};

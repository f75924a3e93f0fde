// The life of document windows: open, new, save, save as, close, reload, back-ups, settings, switches.
#pragma once

#include <QObject>
#include <QString>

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

private:
    TEditForm* createForm();
    void chooseHighlighter(TEditForm& form);
    // False when the user declined a save that would lose characters.
    bool writeLines(TEditForm& form, const QString& fileName);
    void formClosed(TEditForm* form);
    // Runs a command, showing any error it raises.
    template <typename F>
    void guarded(F command);

    TFrameForm& frame_;
    QTimer* backupTimer_;
    RemoteDocumentHandler* remoteHandler_ = nullptr;
};

// AppNorvel and Self: what scripts reach of the program (documents, dialogs, FTP, programs) and of its window.
#pragma once

#include "extensions/script/ScriptFacade.h"

#include <QJSValue>

class TEditForm;
class TFrameForm;

// Holds nothing: every member works on the frame and its active document at the moment
// of the call.
class TNorvelAppScript : public ScriptFacade {
    Q_OBJECT
    Q_PROPERTY(QString GetNorvelVerison READ GetNorvelVerison)
    Q_PROPERTY(QString GetFileName READ GetFileName)
    Q_PROPERTY(QString GetFileExt READ GetFileExt)
    Q_PROPERTY(QString GetFileDir READ GetFileDir)
    Q_PROPERTY(int EditorsCount READ EditorsCount)
    Q_PROPERTY(int EditorForm READ EditorForm WRITE SetEditorForm)
public:
    explicit TNorvelAppScript(ScriptBridge& bridge);

    QString GetNorvelVerison() const;
    QString GetFileName() const;
    QString GetFileExt() const;
    QString GetFileDir() const;
    int EditorsCount() const;
    // The position, counting the document windows from the active one (0) down, of the
    // last window captioned like the active one; -1 without documents.
    int EditorForm() const;
    void SetEditorForm(int position);

    // A new document holding the text (one undo step, so it is modified).
    Q_INVOKABLE void NewFile(const QString& text);
    Q_INVOKABLE void OpenFile(const QString& path);
    Q_INVOKABLE void SaveFile();
    // Writes the active document's text to a file as saving does; the document keeps its
    // name and modified state.
    Q_INVOKABLE void SaveFileAs(const QString& path);
    Q_INVOKABLE void SaveFileDialog();
    Q_INVOKABLE void Print();
    Q_INVOKABLE void CloseFile();
    // The typed text on OK, the default on Cancel.
    Q_INVOKABLE QString InputTextWindow(const QString& caption, const QString& prompt, const QString& defaultText);
    // A message box with the system's message-box flags; gives the button pressed (IDOK ...).
    Q_INVOKABLE int AppMessage(const QString& caption, const QString& text, int flags);
    Q_INVOKABLE void OpenFileFTP(const QString& server, const QString& user, const QString& password,
                                 const QString& remotePath, int port, bool ascii, bool passive);
    Q_INVOKABLE void SaveFileFTP(const QString& server, const QString& user, const QString& password,
                                 const QString& remotePath, int port, bool ascii, bool passive);
    // Opens a file as the desktop does, or starts a program with its parameters (split as
    // a command line, no shell) in the folder; show is accepted for compatibility.
    Q_INVOKABLE void ExecuteCmd(const QString& file, const QString& parameters, const QString& folder, int show);

    QString text() const override { return QStringLiteral("AppNorvel"); }

private:
    TFrameForm& frame() const;
    TEditForm* document() const;
};

// Self: the program's window. Its members were globals of the scripts, which is how they
// reach AppNorvel and CurrentEditor.
class TFrameScript : public ScriptFacade {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QJSValue AppNorvel READ AppNorvel)
    Q_PROPERTY(QJSValue CurrentEditor READ CurrentEditor)
public:
    explicit TFrameScript(ScriptBridge& bridge);

    QString Caption() const;
    QJSValue AppNorvel() const;
    QJSValue CurrentEditor() const;
    QString text() const override { return Caption(); }
};

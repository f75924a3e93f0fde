// The questions, messages and file choosers the frame shows, behind one replaceable object.
#pragma once

#include "core/NorvelError.h"
#include "search/SearchOptions.h"

#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class QRect;
class QWidget;
struct SearchDialogValues;

// A window showing a long task's progress (a large file being read), with a Cancel
// button; it closes when destroyed. It is window-modal: between two reports the frame
// repaints and the window answers input, but no command of the frame can start.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Shows percent (0 to 100) and lets pending events run; false once the user cancelled.
    virtual bool report(int percent) = 0;
};

// Message boxes carry the application's title "Norvel". Tests replace the object with
// one that answers from a script, so that every prompt can be exercised headless.
class UserDialogs {
public:
    enum Answer { Yes, No, Cancel, Ok };

    virtual ~UserDialogs() = default;
    // An error message with an error icon and an OK button.
    virtual void error(QWidget* parent, const QString& message);
    virtual void information(QWidget* parent, const QString& message);
    // "Save changes to %s?": Yes, No or Cancel.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& question);
    // OK or Cancel.
    virtual Answer askOkCancel(QWidget* parent, const QString& question);
    // A question answered by buttons of its own (captions, the first the default): the
    // index of the one pressed, or cancelIndex when the box is closed without one.
    virtual int askChoice(QWidget* parent, const QString& question, const QStringList& buttons, int cancelIndex);
    // Empty when cancelled. filter uses the "Description|*.a;*.b|..." form.
    virtual QStringList openFileNames(QWidget* parent, const QString& folder, const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& suggestion, const QString& filter);
    // One file (the open dialog with multiple selection off); empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& folder, const QString& filter);
    // A folder from the platform's folder picker; empty when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder);
    // Runs one of the program's own modal dialogs and returns its result (QDialog::Accepted
    // or Rejected): tests answer it from a script instead.
    virtual int exec(QDialog& dialog);
    // A one-line text prompt preset to value; true, with value as entered, on OK.
    virtual bool askText(QWidget* parent, const QString& caption, const QString& label, QString& value);
    // The find dialog (or the replace dialog) showing values; true, with values as the
    // user left them, when it was closed with OK.
    virtual bool editSearch(QWidget* parent, bool replace, SearchDialogValues& values);
    // "Replace this occurence of ...?" placed next to the occurrence (see
    // TConfirmReplaceDialog::PlaceNear).
    virtual ReplaceAction confirmReplace(QWidget* parent, const QRect& area, int x, int lowerY, int upperY,
                                         const QString& searchText);
    // The Encoding dialog: which code table to convert from and to (indexes of
    // EncodingNames()); true on OK.
    virtual bool chooseEncodingConversion(QWidget* parent, int& from, int& to);

    // A message box with its own caption, the text, and the buttons and icon the system's
    // message-box flags name (buttons in the low four bits: 0 OK, 1 OK Cancel, 2 Abort
    // Retry Ignore, 3 Yes No Cancel, 4 Yes No, 5 Retry Cancel; icon 0x10 error, 0x20
    // question, 0x30 warning, 0x40 information). Returns the button as the system numbers
    // them: 1 OK, 2 Cancel (also closing the box), 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
    virtual int messageBox(QWidget* parent, const QString& caption, const QString& text, int flags);
    // The "Command line" box offering history; true, with command as typed, on OK.
    virtual bool askCommandLine(QWidget* parent, const QStringList& history, QString& command);
    // A progress window showing label (Qt's progress dialog), shown at once: callers ask
    // for one only for a task known to be long.
    virtual std::unique_ptr<ProgressWindow> progress(QWidget* parent, const QString& label);

    // "Description|*.a;*.b|Other|*.c" as Qt's ";;"-separated filter list.
    static QString qtFilter(const QString& filter);
};

// Runs a command and shows any error it raises in an error box (an ENorvelError's message,
// else the exception's text); false when it raised one.
template <typename F>
bool RunShowingErrors(UserDialogs& dialogs, QWidget* parent, F&& command)
{
    try {
        command();
        return true;
    } catch (const ENorvelError& e) {
        dialogs.error(parent, e.message());
    } catch (const std::exception& e) {
        dialogs.error(parent, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

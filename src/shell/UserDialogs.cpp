/*
 * Implements the dialog object with Qt's standard boxes and the program's own dialogs, each shown
 * modally and turned into a plain answer. Message boxes carry the shared application title, and
 * the file choosers take the pipe-separated filter form, converted by qtFilter. The methods that
 * edit in-out arguments leave them untouched unless the user confirms. messageBox maps the
 * system's numeric flags onto Qt buttons and back, and progress hands back a window that stays up
 * until its owner destroys it.
 */
#include "shell/UserDialogs.h"

#include "encoding/TEncodingDialog.h"
#include "extensions/TExecForm.h"
#include "search/dialogs/SearchDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace {
const QString Title = QStringLiteral("Norvel");
}

void UserDialogs::error(QWidget* parent, const QString& message)
{
    QMessageBox::critical(parent, Title, message);
}

void UserDialogs::information(QWidget* parent, const QString& message)
{
    QMessageBox::information(parent, Title, message);
}

UserDialogs::Answer UserDialogs::askYesNoCancel(QWidget* parent, const QString& question)
{
    // Any answer other than Yes or No, including closing the box, counts as Cancel.
    switch (QMessageBox::question(parent, Title, question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    default: return Cancel;
    }
}

UserDialogs::Answer UserDialogs::askOkCancel(QWidget* parent, const QString& question)
{
    // Only OK itself gives Ok; closing the box gives Cancel.
    return QMessageBox::question(parent, Title, question, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok
               ? Ok : Cancel;
}

int UserDialogs::askChoice(QWidget* parent, const QString& question, const QStringList& buttons, int cancelIndex)
{
    // The box has no standard buttons; every caption becomes an accept-role button, so exec's
    // result tells nothing and the answer comes from clickedButton.
    QMessageBox box(QMessageBox::Question, Title, question, QMessageBox::NoButton, parent);
    QList<QPushButton*> pushButtons;
    for (const QString& caption : buttons)
        pushButtons << box.addButton(caption, QMessageBox::AcceptRole);
    if (!pushButtons.isEmpty())
        box.setDefaultButton(pushButtons.first());
    // An out-of-range cancelIndex, such as -1, leaves Esc without a button of its own; a closed
    // box then still yields cancelIndex unchanged.
    if (cancelIndex >= 0 && cancelIndex < pushButtons.size())
        box.setEscapeButton(pushButtons[cancelIndex]);
    box.exec();
    // clickedButton is null when no button was pressed, so indexOf gives -1 and the caller
    // receives cancelIndex.
    const int index = int(pushButtons.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    return index >= 0 ? index : cancelIndex;
}

QStringList UserDialogs::openFileNames(QWidget* parent, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, QString(), folder, qtFilter(filter));
}

QString UserDialogs::saveFileName(QWidget* parent, const QString& suggestion, const QString& filter)
{
    // The dialog does not ask before replacing a file: the save itself is atomic.
    return QFileDialog::getSaveFileName(parent, QString(), suggestion, qtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString UserDialogs::openFileName(QWidget* parent, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder, qtFilter(filter));
}

QString UserDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

int UserDialogs::exec(QDialog& dialog)
{
    return dialog.exec();
}

QString UserDialogs::qtFilter(const QString& filter)
{
    // Parts pair up as description then masks; a trailing unpaired part, such as the empty one
    // after a final "|", is dropped by the i + 1 bound. Example: "All Files
    // (*.*)|*.*|Text|*.txt;*.log|" becomes "All Files (*);;Text (*.txt *.log)".
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QStringList masks = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" means every name here, dots or not (Qt would hide Makefile and README).
        for (QString& mask : masks)
            if (mask.trimmed() == QLatin1String("*.*")) mask = QStringLiteral("*");
        // Qt takes the masks from the parentheses of the description.
        if (description.contains(u'('))
            description = description.left(description.indexOf(u'(')).trimmed();
        out << QStringLiteral("%1 (%2)").arg(description, masks.join(u' '));
    }
    return out.join(QStringLiteral(";;"));
}

bool UserDialogs::askText(QWidget* parent, const QString& caption, const QString& label, QString& value)
{
    bool ok = false;
    // value is the preset text and is overwritten only when the prompt is accepted.
    const QString answer = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, value, &ok);
    if (ok) value = answer;
    return ok;
}

bool UserDialogs::editSearch(QWidget* parent, bool replace, SearchDialogValues& values)
{
    TTextSearchDialog dialog(parent, replace);
    dialog.setValues(values);
    // On cancel, values keep what the caller passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.values();
    return true;
}

ReplaceAction UserDialogs::confirmReplace(QWidget* parent, const QRect& area, int x, int lowerY, int upperY,
                                          const QString& searchText)
{
    TConfirmReplaceDialog dialog(parent);
    dialog.PlaceNear(area, x, lowerY, upperY, searchText);
    // Closing the window answers Cancel.
    switch (dialog.exec()) {
    case TConfirmReplaceDialog::Replace: return ReplaceAction::Replace;
    case TConfirmReplaceDialog::Skip: return ReplaceAction::Skip;
    case TConfirmReplaceDialog::ReplaceAll: return ReplaceAction::ReplaceAll;
    default: return ReplaceAction::Cancel;
    }
}

bool UserDialogs::chooseEncodingConversion(QWidget* parent, int& from, int& to)
{
    TEncodingDialog dialog(parent);
    // from and to are written only on OK.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    from = dialog.fromIndex();
    to = dialog.toIndex();
    return true;
}

int UserDialogs::messageBox(QWidget* parent, const QString& caption, const QString& text, int flags)
{
    static const QMessageBox::StandardButtons Buttons[] = {
        QMessageBox::Ok,
        QMessageBox::Ok | QMessageBox::Cancel,
        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes | QMessageBox::No,
        QMessageBox::Retry | QMessageBox::Cancel,
    };
    // Example: flags 0x24 selects Yes No (4) with the question icon (0x20); a low nibble of 6 to
    // 15 falls back to a lone OK.
    const int buttons = flags & 0x0F;
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setStandardButtons(buttons < 6 ? Buttons[buttons] : QMessageBox::Ok);
    switch (flags & 0xF0) {
    case 0x10: box.setIcon(QMessageBox::Critical); break;
    case 0x20: box.setIcon(QMessageBox::Question); break;
    case 0x30: box.setIcon(QMessageBox::Warning); break;
    case 0x40: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return 1;
    case QMessageBox::Abort: return 3;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Ignore: return 5;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    // Cancel and a closed box give 2, except on an OK-only box (buttons 0), which reports 1
    // whatever ends it.
    default: return buttons == 0 ? 1 : 2;
    }
}

bool UserDialogs::askCommandLine(QWidget* parent, const QStringList& history, QString& command)
{
    TExecForm dialog(parent);
    dialog.setHistory(history);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    command = dialog.command();
    return true;
}

namespace {
// Wraps one QProgressDialog for the object's lifetime: range 0 to 100, shown at once, gone when
// the wrapper is destroyed.
class ProgressDialogWindow final : public ProgressWindow {
public:
    ProgressDialogWindow(QWidget* parent, const QString& label)
        : dialog_(label, QStringLiteral("Cancel"), 0, 100, parent)
    {
        dialog_.setWindowTitle(Title);
        dialog_.setWindowModality(Qt::WindowModal);
        // Minimum duration 0 and the explicit show make it appear before the task starts instead
        // of after Qt's usual delay; processEvents lets it paint first.
        dialog_.setMinimumDuration(0);
        // Without these, reaching 100 would hide or reset the dialog; only destroying the wrapper
        // closes it.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
        dialog_.show();
        QCoreApplication::processEvents();
    }
    bool report(int percent) override
    {
        if (percent != dialog_.value())
            dialog_.setValue(percent);
        // setValue lets events run only when the value changes; a click on Cancel between
        // two equal values must still be seen.
        QCoreApplication::processEvents();
        // Once cancelled, wasCanceled stays true, since nothing resets the dialog, so every later
        // report also returns false.
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
};
} // namespace

std::unique_ptr<ProgressWindow> UserDialogs::progress(QWidget* parent, const QString& label)
{
    return std::make_unique<ProgressDialogWindow>(parent, label);
}

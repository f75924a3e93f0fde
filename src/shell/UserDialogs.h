// The questions, messages and file choosers the frame shows, behind one replaceable object.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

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
    // Empty when cancelled. filter uses the "Description|*.a;*.b|..." form.
    virtual QStringList openFileNames(QWidget* parent, const QString& folder, const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& suggestion, const QString& filter);

    // "Description|*.a;*.b|Other|*.c" as Qt's ";;"-separated filter list.
    static QString qtFilter(const QString& filter);
};

// The options dialog's "Complete" page: the completion switch and the word list.
#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class UserDialogs;

// Edits a copy of the list; it is written to "lcomplete.dat" on "OK" only.
class TCompletePage : public QWidget {
    Q_OBJECT
public:
    TCompletePage(const QStringList& words, bool active, UserDialogs& dialogs, QWidget* parent = nullptr);

    QStringList words() const;
    bool active() const;

    QListWidget* list() const { return list_; }
    QLineEdit* newWord() const { return newWord_; }

    void add();
    void remove();
    // "Import Complete list": the chosen file's lines replace the list; a file that
    // cannot be read is reported and the list keeps its entries.
    void import();

private:
    UserDialogs& dialogs_;
    QCheckBox* active_;
    QListWidget* list_;
    QLineEdit* newWord_;
};

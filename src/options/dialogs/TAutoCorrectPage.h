// The options dialog's "Auto correct" page: the switches and the list of words replaced while typing.
#pragma once

#include "spelling/AutoCorrectList.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class UserDialogs;

// Edits the frame's auto-correction list itself, at once; the dialog's Cancel reloads
// the stored list. An empty "Replace" word is refused: it could never be typed.
class TAutoCorrectPage : public QWidget {
    Q_OBJECT
public:
    TAutoCorrectPage(AutoCorrectList& list, UserDialogs& dialogs, QWidget* parent = nullptr);

    void load(const AutoCorrectSwitches& switches);
    AutoCorrectSwitches switches() const;

    QTreeWidget* rows() const { return rows_; }
    QLineEdit* replaceEdit() const { return replace_; }
    QLineEdit* withEdit() const { return with_; }
    QCheckBox* ignoreCase() const { return ignoreCase_; }

    void add();
    void replace();
    void remove();
    // The rows again from the list (after the list was reloaded).
    void refill();

private:
    int selectedRow() const;
    void rowChosen();

    AutoCorrectList& list_;
    UserDialogs& dialogs_;
    QCheckBox* enabled_;
    QCheckBox* onMouseDown_;
    QCheckBox* beep_;
    QCheckBox* ignoreCase_;
    QCheckBox* maintainCase_;
    QTreeWidget* rows_;
    QLineEdit* replace_;
    QLineEdit* with_;
};

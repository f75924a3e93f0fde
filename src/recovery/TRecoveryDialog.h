// The question at start-up: which documents of a crashed run to bring back.
#pragma once

#include "recovery/JournalFolder.h"

#include <QDialog>

class QTreeWidget;

// Lists the documents whose journals a crashed run left, each with a check box (all
// checked at first) and the time of its last change. "Restore" (the default) brings the
// checked ones back, "Discard" deletes their journals, "Later" keeps everything for the
// next start; documents left unchecked are offered again then.
class TRecoveryDialog : public QDialog {
    Q_OBJECT
public:
    enum Choice { Restore, Discard, Later };

    TRecoveryDialog(QWidget* parent, const QList<JournalFolder::Offer>& offers);

    Choice choice() const { return choice_; }
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    // Presses one of the buttons (what a click does).
    void choose(Choice choice);

    // What the list shows for a document: its name, or for an untitled one the start of
    // its text.
    static QString describe(const JournalState& state);

private:
    QTreeWidget* list_;
    Choice choice_ = Later;
};

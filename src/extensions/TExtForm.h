// The extension manager: the files of one kind, their toolbar buttons, hot keys and pictures; add, edit and delete.
#pragma once

#include "extensions/ExtensionCatalog.h"

#include <QDialog>

class ExtensionCommands;
class HotKeyEdit;
class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class TFrameForm;

// Lists the kind's files, each checked when the kind's toolbar list names it. "OK"
// writes the checked names as the new toolbar list (buttons change at the next start);
// "Cancel" keeps the old list. Hot keys, added, edited and deleted files take effect at
// once either way. Add, edit and delete act in the user's extensions folder: an
// installed file is edited into a copy there, and cannot be deleted.
class TExtForm : public QDialog {
    Q_OBJECT
public:
    TExtForm(TFrameForm& frame, ExtensionCommands& commands, ExtensionKind kind, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    HotKeyEdit* hotKey() const { return hotKey_; }
    QLabel* picture() const { return picture_; }
    QPushButton* button(const QString& name) const;
    // The command of the entry clicked last; none before a click. Files that arrived in
    // the folders while the program runs get their commands when the manager lists them.
    QAction* selectedCommand() const { return selected_; }

    // What clicking an entry and the buttons do.
    void select(int row);
    void assign();
    void add();
    void edit();
    void remove();
    void accept() override;

private:
    void refresh(const QString& current);
    const ExtensionFile* selectedFile() const;

    TFrameForm& frame_;
    ExtensionCommands& commands_;
    ExtensionKind kind_;
    QList<ExtensionFile> files_;
    QListWidget* list_;
    HotKeyEdit* hotKey_;
    QLabel* picture_;
    QAction* selected_ = nullptr;
};

// The "Favourite files" dialog: the user's list of files to open quickly.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QTreeWidget;
class UserDialogs;

// Edits a copy of the list; the owner stores paths() only when the dialog closes with
// "Done" (Accepted). Opening entries happens at once and leaves the dialog open.
class TFavForm : public QDialog {
    Q_OBJECT
public:
    TFavForm(QWidget* parent, UserDialogs& dialogs, std::function<void(const QString&)> open,
             const QString& currentDocument, const QStringList& paths);

    QStringList paths() const { return paths_; }
    QTreeWidget* list() const { return list_; }

    void addFile();
    // Appends the active document's file; an untitled document (or none) adds nothing.
    void addCurrent();
    void removeSelected();
    void openSelected();
    void openAll();

private:
    void append(const QString& path);
    int selectedRow() const;

    UserDialogs& dialogs_;
    std::function<void(const QString&)> open_;
    QString current_;
    QStringList paths_;
    QTreeWidget* list_;
};

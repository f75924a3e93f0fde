// The options dialog's "Associations" page: making Norvel the desktop's program for chosen file types.
#pragma once

#include "options/FileAssociations.h"

#include <QWidget>

class QLabel;
class QListWidget;
class UserDialogs;

// "Add" and "Remove" act at once on the user's association files (FileAssociations);
// the dialog's Cancel does not undo them.
class TAssociationsPage : public QWidget {
    Q_OBJECT
public:
    TAssociationsPage(const QStringList& highlighterFilters, UserDialogs& dialogs,
                      AssociationPlaces places = AssociationPlaces::forUser(), QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QLabel* status() const { return status_; }
    // Checks the entry with exactly this text; false when there is none.
    bool check(const QString& entry);

    void selectAll();
    void associate();
    void remove();

private:
    QStringList checkedExtensions() const;
    // done has "%1" for the extensions that were handled.
    void report(const FileAssociations::Outcome& outcome, QStringList extensions, const QString& done);

    UserDialogs& dialogs_;
    AssociationPlaces places_;
    QListWidget* list_;
    QLabel* status_;
};

// The "Templates..." dialog: picks the template a new document starts from.
#pragma once

#include "documents/Templates.h"

#include <QDialog>

class QTreeWidget;

class TTemplateForm : public QDialog {
    Q_OBJECT
public:
    TTemplateForm(QWidget* parent, const std::vector<TemplateEntry>& templates);

    QTreeWidget* list() const { return list_; }
    // The chosen entry's index, or -1 when none is selected.
    int selectedIndex() const;

private:
    QTreeWidget* list_;
};

/*
 * Shows the template names in a one-column list with each file's icon and the first entry
 * preselected, above OK and Cancel; the caller reads selectedIndex after the dialog returns.
 */
#include "documents/TTemplateForm.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QTreeWidget>
#include <QVBoxLayout>

TTemplateForm::TTemplateForm(QWidget* parent, const std::vector<TemplateEntry>& templates)
    : QDialog(parent), list_(new QTreeWidget)
{
    setWindowTitle(QStringLiteral("Templates..."));
    list_->setHeaderLabels({QStringLiteral("Template")});
    list_->setRootIsDecorated(false);
    QFileIconProvider icons;
    // Rows follow the order of templates, so a row index is also an index into that vector.
    for (const TemplateEntry& t : templates)
        (new QTreeWidgetItem(list_, {t.name}))->setIcon(0, icons.icon(QFileInfo(t.path)));
    // Preselecting the first row lets OK pick a template straight away.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    // A double click accepts only on an entry.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* group = new QGroupBox(QStringLiteral("List"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(320, 360);
}

int TTemplateForm::selectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    // indexOfTopLevelItem gives the row of the selected item, which matches its position in the
    // templates vector.
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.first());
}

/*
 * A dialog showing a flat two-column list that is kept in step with paths_: row n always shows
 * paths_[n], so append and removeSelected change both together. Its buttons come from one helper
 * lambda and call the member slots. Opening goes through the open_ callback that the owner
 * supplies and does not change the list or close the dialog.
 */
#include "documents/TFavForm.h"

#include "documents/FavouriteList.h"
#include "shell/UserDialogs.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFavForm::TFavForm(QWidget* parent, UserDialogs& dialogs, std::function<void(const QString&)> open,
                   const QString& currentDocument, const QStringList& paths)
    : QDialog(parent), dialogs_(dialogs), open_(std::move(open)), current_(currentDocument), list_(new QTreeWidget)
{
    setWindowTitle(QStringLiteral("Favourite files"));
    list_->setHeaderLabels({QStringLiteral("File name"), QStringLiteral("Path")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });

    auto* buttons = new QVBoxLayout;
    auto button = [&](const char* caption, void (TFavForm::*slot)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        // With autoDefault off, Enter reaches only the Done button, which is the dialog's default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("Add file", &TFavForm::addFile);
    // The button starts out disabled when the current document cannot be a favourite, and
    // addCurrent repeats the check itself.
    button("Add current", &TFavForm::addCurrent)->setEnabled(IsFavouriteCandidate(current_));
    button("Remove", &TFavForm::removeSelected);
    buttons->addSpacing(8);
    button("Open selected", &TFavForm::openSelected);
    button("Open All", &TFavForm::openAll);
    buttons->addStretch();
    QPushButton* done = button("Done", &QDialog::accept);
    done->setDefault(true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(560, 300);
    for (const QString& p : paths) append(p);
}

void TFavForm::append(const QString& path)
{
    // A single icon provider, created on first use, serves every dialog.
    static QFileIconProvider icons;
    paths_ << path;
    // The first column shows the file name and the second the full path, for example "notes.txt"
    // and "/home/u/notes.txt".
    auto* item = new QTreeWidgetItem(list_, {QFileInfo(path).fileName(), path});
    item->setIcon(0, icons.icon(QFileInfo(path)));
}

int TFavForm::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    // Items exist only at the top level, so the item's index is also its index in paths_; with
    // nothing selected the result is -1.
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.first());
}

void TFavForm::addFile()
{
    const QString name = dialogs_.openFileName(this, QString(), QStringLiteral("All Files (*.*)|*.*"));
    if (!name.isEmpty())
        append(name);
}

void TFavForm::addCurrent()
{
    if (IsFavouriteCandidate(current_))
        append(current_);
}

void TFavForm::removeSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Removing the entry from both paths_ and the list keeps their indexes aligned.
    paths_.removeAt(row);
    delete list_->takeTopLevelItem(row);
}

void TFavForm::openSelected()
{
    const int row = selectedRow();
    // A row of -1 (no selection) opens nothing.
    if (row >= 0)
        open_(paths_[row]);
}

void TFavForm::openAll()
{
    // A copy: opening cannot change the list, but the loop must not depend on it.
    const QStringList all = paths_;
    for (const QString& p : all) open_(p);
}

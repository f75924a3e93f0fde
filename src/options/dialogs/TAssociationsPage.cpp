/*
 * Lists file types from the highlighter filters as checkable items. For the checked ones it makes
 * the program the default opener, or takes that back, through FileAssociations. The result is
 * shown below the list. Both buttons share checkedExtensions() and report(); the work runs inside
 * RunShowingErrors, and a warning carried by the outcome goes to an error dialog.
 */
#include "options/dialogs/TAssociationsPage.h"

#include "shell/UserDialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TAssociationsPage::TAssociationsPage(const QStringList& highlighterFilters, UserDialogs& dialogs, AssociationPlaces places,
                                     QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), places_(std::move(places)), list_(new QListWidget), status_(new QLabel)
{
    for (const QString& entry : AssociationEntries(highlighterFilters)) {
        auto* item = new QListWidgetItem(entry, list_);
        // Every item starts unchecked; the user or check() ticks them.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    status_->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* caption, void (TAssociationsPage::*slot)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        // Auto-default is off so that, once one of these buttons has had focus, the Enter key
        // never presses it.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("Select all", &TAssociationsPage::selectAll);
    buttons->addStretch();
    button("Add", &TAssociationsPage::associate);
    button("Remove", &TAssociationsPage::remove);

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("&Files to associate:"));
    // The "&" in the caption makes Alt+F move focus to the list.
    caption->setBuddy(list_);
    layout->addWidget(caption);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);
}

bool TAssociationsPage::check(const QString& entry)
{
    const QList<QListWidgetItem*> found = list_->findItems(entry, Qt::MatchExactly);
    // Every item with exactly this text is ticked, and the result says whether any was.
    for (QListWidgetItem* item : found) item->setCheckState(Qt::Checked);
    return !found.isEmpty();
}

void TAssociationsPage::selectAll()
{
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(Qt::Checked);
}

QStringList TAssociationsPage::checkedExtensions() const
{
    QStringList extensions;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            for (const QString& ext : FilterExtensions(list_->item(i)->text()))
                if (!extensions.contains(ext, Qt::CaseInsensitive)) extensions << ext;
    return extensions;
}

void TAssociationsPage::associate()
{
    const QStringList extensions = checkedExtensions();
    // With nothing checked, nothing runs and the status line stays as it was.
    if (extensions.isEmpty())
        return;
    RunShowingErrors(dialogs_, this, [&] {
        // A new FileAssociations is made from places_ for each press.
        report(FileAssociations(places_).associate(extensions), extensions, QStringLiteral("Norvel now opens %1 files."));
    });
}

void TAssociationsPage::remove()
{
    const QStringList extensions = checkedExtensions();
    if (extensions.isEmpty())
        return;
    RunShowingErrors(dialogs_, this, [&] {
        report(FileAssociations(places_).remove(extensions), extensions,
               QStringLiteral("Norvel no longer opens %1 files by default."));
    });
}

void TAssociationsPage::report(const FileAssociations::Outcome& outcome, QStringList extensions, const QString& done)
{
    // Extensions the outcome calls not associable are dropped from the success line by exact text
    // and listed on a line of their own. When all of them were, the text holds only that line.
    for (const QString& e : outcome.notAssociable) extensions.removeAll(e);
    QString text = extensions.isEmpty() ? QString() : done.arg(extensions.join(QStringLiteral(" ")));
    if (!outcome.notAssociable.isEmpty())
        text += QStringLiteral("\nNot file types, left alone: %1").arg(outcome.notAssociable.join(QStringLiteral(" ")));
    status_->setText(text);
    // The status text is set before the warning dialog is shown.
    if (!outcome.warning.isEmpty())
        dialogs_.error(this, outcome.warning);
}

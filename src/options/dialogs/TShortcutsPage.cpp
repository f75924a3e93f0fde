/*
 * Page that shows the built-in actions of one category with their shortcuts and lets the user put
 * a new key on the selected one. Choosing a category rebuilds the tree, selecting a row copies its
 * key into the hot-key field, and Assign checks that key against every built-in and extension
 * command through a ShortcutTable before storing it on the action. Rows carry the action's object
 * name, which selected, selectAction and refreshRow use to find the action again.
 */
#include "options/dialogs/TShortcutsPage.h"

#include "core/SharedHelpers.h"
#include "editor/VirtualKeys.h"
#include "options/ShortcutTable.h"
#include "extensions/HotKeyEdit.h"
#include "shell/FrameActions.h"
#include "shell/UserDialogs.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The last entry stands for every categorized action; this page and the toolbar dialog both test
// for it with Categories().last(), so it must stay last.
const QStringList& TShortcutsPage::Categories()
{
    static const QStringList categories = {
        QStringLiteral("File"),   QStringLiteral("Edit"),    QStringLiteral("Search"),
        QStringLiteral("View"),   QStringLiteral("Format"),  QStringLiteral("HTML"),
        QStringLiteral("Service"), QStringLiteral("Window"), QStringLiteral("[All Actions]")};
    return categories;
}

TShortcutsPage::TShortcutsPage(QList<QAction*> builtIn, std::function<QList<QAction*>()> extensions,
                               UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), builtIn_(std::move(builtIn)), extensions_(std::move(extensions)), dialogs_(dialogs),
      categories_(new QListWidget), actions_(new QTreeWidget), hotKey_(new HotKeyEdit)
{
    hotKey_->setLeavesDialogKeys(true);
    categories_->addItems(Categories());
    actions_->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Shortcut")});
    actions_->setRootIsDecorated(false);
    actions_->header()->setStretchLastSection(false);
    actions_->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    auto* actionsBox = new QGroupBox(QStringLiteral("Actions"));
    auto* actionsLayout = new QHBoxLayout(actionsBox);
    categories_->setMaximumWidth(130);
    actionsLayout->addWidget(categories_);
    actionsLayout->addWidget(actions_, 1);

    auto* current = new QGroupBox(QStringLiteral("Current action"));
    auto* currentLayout = new QHBoxLayout(current);
    auto* clear = new QPushButton(QStringLiteral("Clear key"));
    auto* assignButton = new QPushButton(QStringLiteral("Assign"));
    // Without auto-default these buttons cannot become the dialog's default when focused and take
    // Enter.
    clear->setAutoDefault(false);
    assignButton->setAutoDefault(false);
    currentLayout->addWidget(new QLabel(QStringLiteral("Hot key:")));
    currentLayout->addWidget(hotKey_, 1);
    currentLayout->addWidget(clear);
    currentLayout->addWidget(assignButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(actionsBox, 1);
    layout->addWidget(current);

    connect(categories_, &QListWidget::currentTextChanged, this, &TShortcutsPage::chooseCategory);
    connect(actions_, &QTreeWidget::currentItemChanged, this, &TShortcutsPage::showSelected);
    connect(clear, &QPushButton::clicked, this, &TShortcutsPage::clearKey);
    connect(assignButton, &QPushButton::clicked, this, &TShortcutsPage::assign);
}

TShortCut TShortcutsPage::shortCutOf(const QAction* action)
{
    // Actions carrying that property use the key TActionList keeps; others take the first key of
    // their Qt shortcut, or 0 when they have none.
    if (action->property("norvelShortCut").isValid())
        return TActionList::shortCutOf(action);
    return action->shortcut().isEmpty() ? TShortCut(0) : qtKeyToShortCut(action->shortcut()[0]);
}

void TShortcutsPage::setShortCut(QAction* action, TShortCut shortCut)
{
    TActionList::setShortCut(action, shortCut);
}

void TShortcutsPage::chooseCategory(const QString& category)
{
    {
        // As in the toolbar dialog, blocked so that syncing the row for an outside call does not
        // re-enter this method.
        const QSignalBlocker block(categories_);
        const QList<QListWidgetItem*> found = categories_->findItems(category, Qt::MatchExactly);
        if (!found.isEmpty()) categories_->setCurrentItem(found.first());
    }
    const bool all = category == Categories().last();
    // The tree stays blocked until this method returns, so setting the current item below raises
    // no currentItemChanged and showSelected is called by hand; with no rows the field shows no
    // key.
    const QSignalBlocker block(actions_);
    actions_->clear();
    for (QAction* a : builtIn_) {
        const QString c = TActionList::categoryOf(a);
        if (all ? c.isEmpty() : c != category)
            continue;
        auto* item = new QTreeWidgetItem(actions_, {TActionList::hintOf(a), shortCutToText(shortCutOf(a))});
        item->setIcon(0, a->icon());
        item->setData(0, Qt::UserRole, a->objectName());
    }
    actions_->setCurrentItem(actions_->topLevelItem(0));
    showSelected();
}

bool TShortcutsPage::selectAction(const QString& name)
{
    for (int i = 0; i < actions_->topLevelItemCount(); ++i)
        if (actions_->topLevelItem(i)->data(0, Qt::UserRole).toString() == name) {
            actions_->setCurrentItem(actions_->topLevelItem(i));
            return true;
        }
    return false;
}

QAction* TShortcutsPage::selected() const
{
    const QTreeWidgetItem* item = actions_->currentItem();
    if (!item)
        return nullptr;
    const QString name = item->data(0, Qt::UserRole).toString();
    // Only built-in actions are searched, so an extension command is never the selected action.
    for (QAction* a : builtIn_)
        if (a->objectName() == name) return a;
    return nullptr;
}

void TShortcutsPage::showSelected()
{
    const QAction* a = selected();
    hotKey_->setShortCut(a ? shortCutOf(a) : TShortCut(0));
}

void TShortcutsPage::clearKey()
{
    hotKey_->setShortCut(0);
}

void TShortcutsPage::assign()
{
    QAction* action = selected();
    if (!action)
        return;
    // The table holds every command that answers keys: the built-in ones and the
    // extension commands.
    ShortcutTable table;
    // Built-in entries come first and in builtIn_ order, so builtIn_.indexOf(action) below is also
    // the action's row in the table; extension entries follow, marked true.
    for (QAction* a : builtIn_) table.append({a->objectName(), TActionList::hintOf(a), shortCutOf(a), false});
    if (extensions_)
        for (QAction* a : extensions_()) table.append({a->objectName(), StripAmpersands(a->text()), shortCutOf(a), true});
    int holder = -1;
    switch (table.assign(int(builtIn_.indexOf(action)), hotKey_->shortCut(), &holder)) {
    case ShortcutTable::Outcome::Assigned:
        setShortCut(action, hotKey_->shortCut());
        refreshRow(action);
        break;
    case ShortcutTable::Outcome::Unchanged:
        break;
    case ShortcutTable::Outcome::Taken:
        // The field goes back to the action's own key, and the message names the caption of the
        // entry that holds the key.
        hotKey_->setShortCut(shortCutOf(action));
        dialogs_.error(this, ShortcutTable::takenMessage(table.entries()[holder].caption));
        break;
    }
}

void TShortcutsPage::refreshRow(QAction* action)
{
    // Only rows of the current category exist, so an action outside it has no row to update.
    for (int i = 0; i < actions_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = actions_->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == action->objectName())
            item->setText(1, shortCutToText(shortCutOf(action)));
    }
}

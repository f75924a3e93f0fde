/*
 * Dialog that edits the chosen toolbar in place. The category list filters the frame's actions
 * into the command list, and the buttons between the lists add the selected command or a separator
 * to the toolbar, delete the selected row or move it up or down. items_ mirrors the chosen toolbar
 * row for row, so row i stands for bar->actions()[i]; each edit changes the toolbar and the list
 * in the same way to keep that true. Command rows store their action's object name, which is how
 * they are matched back to actions.
 */
#include "options/dialogs/TOptionsBarForm.h"

#include "options/dialogs/TShortcutsPage.h"
#include "shell/FrameActions.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const QString TOptionsBarForm::SeparatorText = QStringLiteral("----------------");

TOptionsBarForm::TOptionsBarForm(QList<QToolBar*> toolbars, QList<QAction*> actions, QWidget* parent)
    : QDialog(parent), toolbars_(std::move(toolbars)), actions_(std::move(actions)), toolbarChoice_(new QComboBox),
      categories_(new QListWidget), commands_(new QListWidget), items_(new QListWidget)
{
    setWindowTitle(QStringLiteral("Customizing toolbars..."));
    categories_->addItems(TShortcutsPage::Categories());
    categories_->setMaximumHeight(170);
    for (QToolBar* bar : toolbars_) toolbarChoice_->addItem(bar->windowTitle());

    // Makes a themed tool button whose text and tooltip are the hint and whose click runs the
    // given member slot.
    auto glyph = [&](const char* icon, const char* hint, void (TOptionsBarForm::*slot)()) {
        auto* b = new QToolButton;
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        b->setText(QString::fromLatin1(hint));
        b->setToolTip(QString::fromLatin1(hint));
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(glyph("list-add", "Add action", &TOptionsBarForm::addAction));
    middle->addWidget(glyph("insert-horizontal-rule", "Add separator", &TOptionsBarForm::addSeparator));
    middle->addWidget(glyph("list-remove", "Delete button", &TOptionsBarForm::deleteButton));
    middle->addStretch();
    auto* side = new QVBoxLayout;
    side->addStretch();
    side->addWidget(glyph("go-up", "Button Up", &TOptionsBarForm::buttonUp));
    side->addWidget(glyph("go-down", "Button Down", &TOptionsBarForm::buttonDown));
    side->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(categories_);
    left->addWidget(commands_, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addWidget(items_, 1);
    lists->addLayout(side);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Toolbar:")));
    bottom->addWidget(toolbarChoice_);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    connect(toolbarChoice_, &QComboBox::currentIndexChanged, this, &TOptionsBarForm::chooseToolbar);
    connect(categories_, &QListWidget::currentTextChanged, this, &TOptionsBarForm::chooseCategory);
    // After the addItem loop the combo already shows index 0, so this fills items_ directly; with
    // no toolbars toolbar() is null and the list stays empty.
    chooseToolbar(0);
    // The category list would take the focus first and select its first entry with it;
    // it starts with nothing chosen.
    toolbarChoice_->setFocus();
    resize(600, 460);
}

QToolBar* TOptionsBarForm::toolbar() const
{
    // QList::value gives null for -1 or any index past the end.
    return toolbars_.value(toolbarChoice_->currentIndex());
}

void TOptionsBarForm::chooseToolbar(int index)
{
    if (toolbarChoice_->currentIndex() != index) {
        toolbarChoice_->setCurrentIndex(index);   // comes back here through the signal
        return;
    }
    fillItems();
}

void TOptionsBarForm::fillItems()
{
    items_->clear();
    if (QToolBar* bar = toolbar())
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) items_->addItem(SeparatorText);
            else items_->addItem(new QListWidgetItem(a->icon(), TActionList::hintOf(a)));
        }
}

void TOptionsBarForm::chooseCategory(const QString& category)
{
    {
        // Blocked so that selecting the matching row, when the call comes from outside, does not
        // emit currentTextChanged and re-enter this method.
        const QSignalBlocker block(categories_);
        const QList<QListWidgetItem*> found = categories_->findItems(category, Qt::MatchExactly);
        if (!found.isEmpty()) categories_->setCurrentItem(found.first());
    }
    // The last entry, "[All Actions]", lists every action with a nonempty category; actions whose
    // category is empty are skipped in that mode.
    const bool all = category == TShortcutsPage::Categories().last();
    commands_->clear();
    for (QAction* a : actions_) {
        const QString c = TActionList::categoryOf(a);
        if (all ? c.isEmpty() : c != category)
            continue;
        auto* item = new QListWidgetItem(a->icon(), TActionList::hintOf(a), commands_);
        // selectCommand and selectedCommand match on this object name; with duplicate names the
        // first action in actions_ is the one found.
        item->setData(Qt::UserRole, a->objectName());
    }
    commands_->setCurrentRow(commands_->count() > 0 ? 0 : -1);
}

bool TOptionsBarForm::selectCommand(const QString& name)
{
    for (int i = 0; i < commands_->count(); ++i)
        if (commands_->item(i)->data(Qt::UserRole).toString() == name) {
            commands_->setCurrentRow(i);
            return true;
        }
    return false;
}

QAction* TOptionsBarForm::selectedCommand() const
{
    const QListWidgetItem* item = commands_->currentItem();
    if (!item)
        return nullptr;
    for (QAction* a : actions_)
        if (a->objectName() == item->data(Qt::UserRole).toString()) return a;
    return nullptr;
}

void TOptionsBarForm::addAction()
{
    QAction* action = selectedCommand();
    QToolBar* bar = toolbar();
    if (!action || !bar)
        return;
    // Relies on the row-for-row mirror: the action's index on the toolbar is its row in items_.
    const qsizetype existing = bar->actions().indexOf(action);
    if (existing >= 0) {
        items_->setCurrentRow(int(existing));
        return;
    }
    bar->addAction(action);
    items_->addItem(new QListWidgetItem(action->icon(), TActionList::hintOf(action)));
    items_->setCurrentRow(items_->count() - 1);
}

void TOptionsBarForm::addSeparator()
{
    QToolBar* bar = toolbar();
    if (!bar)
        return;
    bar->addSeparator();
    items_->addItem(SeparatorText);
    items_->setCurrentRow(items_->count() - 1);
}

void TOptionsBarForm::deleteButton()
{
    QToolBar* bar = toolbar();
    const int row = items_->currentRow();
    // The row must also exist on the toolbar, since it is used as the action index there.
    if (!bar || row < 0 || row >= bar->actions().size())
        return;
    QAction* a = bar->actions()[row];
    bar->removeAction(a);
    // A separator belongs to the toolbar; a command's action lives on elsewhere.
    if (a->isSeparator() && a->parent() == bar)
        delete a;
    delete items_->takeItem(row);
}

// Moves the action and its row together. With actions A, B, C, move(1, 2) removes B leaving A, C;
// rest.value(2) is past the end and gives null, so insertAction appends and the bar reads A, C, B,
// matching the list after takeItem and insertItem. move(0, 1) removes A and inserts it before C,
// giving B, A, C.
void TOptionsBarForm::move(int from, int to)
{
    QToolBar* bar = toolbar();
    if (!bar || from < 0 || to < 0 || from >= bar->actions().size() || to >= bar->actions().size())
        return;
    const QList<QAction*> before = bar->actions();
    QAction* a = before[from];
    bar->removeAction(a);
    const QList<QAction*> rest = bar->actions();
    bar->insertAction(rest.value(to, nullptr), a);
    QListWidgetItem* row = items_->takeItem(from);
    items_->insertItem(to, row);
    items_->setCurrentRow(to);
}

void TOptionsBarForm::buttonUp()
{
    const int row = items_->currentRow();
    // Row 0 cannot go up, and -1 (no selection) fails the test too.
    if (row >= 1)
        move(row, row - 1);
}

void TOptionsBarForm::buttonDown()
{
    const int row = items_->currentRow();
    // Needs a selected row that is not the last.
    if (row >= 0 && row + 1 < items_->count())
        move(row, row + 1);
}

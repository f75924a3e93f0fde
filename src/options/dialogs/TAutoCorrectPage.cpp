/*
 * Builds the auto-correct page and keeps its table in step with the AutoCorrectList it was given.
 * Row i of rows_ shows pair i of the list, because refill fills the rows in list order and add,
 * replace and remove change the list and the table at the same index. Choosing a row copies its
 * two texts into the Replace and With edits through rowChosen, and the three buttons act on those
 * edits. The five switch boxes hold no list state: load sets them and switches reads them back.
 */
#include "options/dialogs/TAutoCorrectPage.h"

#include "shell/UserDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TAutoCorrectPage::TAutoCorrectPage(AutoCorrectList& list, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), list_(list), dialogs_(dialogs), enabled_(new QCheckBox(QStringLiteral("Enabled"))),
      onMouseDown_(new QCheckBox(QStringLiteral("Correct on Mousedown"))),
      beep_(new QCheckBox(QStringLiteral("&Beep on correct"))), ignoreCase_(new QCheckBox(QStringLiteral("Ignore Case"))),
      maintainCase_(new QCheckBox(QStringLiteral("Maintain &Case"))), rows_(new QTreeWidget), replace_(new QLineEdit),
      with_(new QLineEdit)
{
    // The switches sit in two columns. The right column gets a stretch so that its two boxes stay
    // at the top, level with the left column's three.
    auto* switches = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->addWidget(enabled_);
    left->addWidget(onMouseDown_);
    left->addWidget(beep_);
    right->addWidget(ignoreCase_);
    right->addWidget(maintainCase_);
    right->addStretch();
    switches->addLayout(left);
    switches->addLayout(right);

    rows_->setHeaderLabels({QStringLiteral("Replace"), QStringLiteral("With")});
    rows_->setRootIsDecorated(false);
    rows_->header()->setSectionResizeMode(QHeaderView::Stretch);
    // Every selection change, including the one made by add's setCurrentItem, refills the two
    // edits from the chosen row.
    connect(rows_, &QTreeWidget::itemSelectionChanged, this, &TAutoCorrectPage::rowChosen);

    auto* edits = new QFormLayout;
    edits->addRow(QStringLiteral("&Replace:"), replace_);
    edits->addRow(QStringLiteral("&With:"), with_);
    auto* buttons = new QHBoxLayout;
    // Each button has auto-default turned off, so it does not become the default when it takes
    // focus, and Enter in an edit does not press Add, Replace or Remove.
    auto button = [&](const char* caption, void (TAutoCorrectPage::*slot)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    buttons->addStretch();
    button("Add", &TAutoCorrectPage::add);
    button("Replace", &TAutoCorrectPage::replace);
    button("Remove", &TAutoCorrectPage::remove);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(switches);
    // Stretch factor 1 gives the table all of the page's spare height.
    layout->addWidget(rows_, 1);
    layout->addLayout(edits);
    layout->addLayout(buttons);
    refill();
}

void TAutoCorrectPage::load(const AutoCorrectSwitches& s)
{
    enabled_->setChecked(s.enabled);
    onMouseDown_->setChecked(s.onMouseDown);
    beep_->setChecked(s.beep);
    ignoreCase_->setChecked(s.ignoreCase);
    maintainCase_->setChecked(s.maintainCase);
}

AutoCorrectSwitches TAutoCorrectPage::switches() const
{
    AutoCorrectSwitches s;
    s.enabled = enabled_->isChecked();
    s.onMouseDown = onMouseDown_->isChecked();
    s.beep = beep_->isChecked();
    s.ignoreCase = ignoreCase_->isChecked();
    s.maintainCase = maintainCase_->isChecked();
    return s;
}

void TAutoCorrectPage::refill()
{
    // Blocking rows_ keeps clear() from raising itemSelectionChanged, so rowChosen does not empty
    // the edits while the rows are rebuilt.
    const QSignalBlocker block(rows_);
    rows_->clear();
    for (const AutoCorrectList::Pair& p : list_.pairs())
        new QTreeWidgetItem(rows_, {p.original, p.correction});
}

int TAutoCorrectPage::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = rows_->selectedItems();
    // Gives the top-level index of the first selected item, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : rows_->indexOfTopLevelItem(selected.first());
}

void TAutoCorrectPage::rowChosen()
{
    const int row = selectedRow();
    // With no selection, both edits are emptied.
    replace_->setText(row >= 0 ? rows_->topLevelItem(row)->text(0) : QString());
    with_->setText(row >= 0 ? rows_->topLevelItem(row)->text(1) : QString());
}

void TAutoCorrectPage::add()
{
    const QString original = replace_->text();
    // A word of only spaces is refused as well, but when a word is accepted its untrimmed text is
    // what gets stored.
    if (original.trimmed().isEmpty()) {
        dialogs_.error(this, QStringLiteral("Type the word to replace first."));
        return;
    }
    // Duplicates are sought among the table's rows, which mirror the list. With Ignore Case
    // checked, "teh" and "Teh" clash; otherwise both may be added.
    const Qt::CaseSensitivity cs = ignoreCase_->isChecked() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int i = 0; i < rows_->topLevelItemCount(); ++i)
        if (rows_->topLevelItem(i)->text(0).compare(original, cs) == 0) {
            // The clashing row is selected before the error appears, so the user sees which entry
            // already exists.
            rows_->setCurrentItem(rows_->topLevelItem(i));
            dialogs_.error(this, QStringLiteral("This Item already exists."));
            return;
        }
    const QString correction = with_->text();
    list_.add(original, correction);
    // The pair goes to the end of the list and the row to the end of the table, so their indexes
    // stay equal.
    auto* item = new QTreeWidgetItem(rows_, {original, correction});
    // Selecting the new row raises rowChosen, which writes the same two texts back into the edits.
    rows_->setCurrentItem(item);
    replace_->setFocus();
}

void TAutoCorrectPage::replace()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (replace_->text().trimmed().isEmpty()) {
        dialogs_.error(this, QStringLiteral("Type the word to replace first."));
        return;
    }
    // The row and the list entry at the same index take the two texts.
    QList<AutoCorrectList::Pair> pairs = list_.pairs();
    if (row < pairs.size()) {
        // The list is rebuilt by clearing it and adding every pair back in order, so the changed
        // pair stays at index row. For example, pairs a, b, c with row 1 become a, b', c.
        list_.clear();
        pairs[row] = {replace_->text(), with_->text()};
        for (const AutoCorrectList::Pair& p : pairs) list_.add(p.original, p.correction);
    }
    rows_->topLevelItem(row)->setText(0, replace_->text());
    rows_->topLevelItem(row)->setText(1, with_->text());
}

void TAutoCorrectPage::remove()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The list entry and the table row are removed at the same index, so the entries after it move
    // down by one in both.
    list_.removeAt(row);
    delete rows_->takeTopLevelItem(row);
}

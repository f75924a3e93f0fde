/*
 * Builds the start-up dialog: one checkable row per offer, added in the order of offers, so that
 * row i stands for offers[i] when the caller reads isChecked(i) after exec. Each button goes
 * through choose, which stores the choice and then accepts for Restore and Discard or rejects for
 * Later. A dialog closed without a button (Escape, the window's close) is rejected and keeps
 * choice_ at its initial Later, the same outcome as pressing Later.
 */
#include "recovery/TRecoveryDialog.h"

#include "documents/TEditForm.h"
#include "encoding/UnicodeConversion.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TRecoveryDialog::TRecoveryDialog(QWidget* parent, const QList<JournalFolder::Offer>& offers)
    : QDialog(parent), list_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("RecoveryDialog"));
    setWindowTitle(QStringLiteral("Recover documents"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Norvel did not close normally. These documents had changes that were "
                                            "not saved:"), this);
    label->setWordWrap(true);
    layout->addWidget(label);

    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("Document"), QStringLiteral("Last changed")});
    list_->setRootIsDecorated(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (const JournalFolder::Offer& offer : offers) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, describe(offer.state));
        item->setToolTip(0, offer.state.fileName);
        // The time of the offer's last change, in the user's locale's short date and time format.
        item->setText(1, QLocale().toString(offer.changed, QLocale::ShortFormat));
        // Every row starts checked, so Restore with no other action brings back every offered
        // document.
        item->setCheckState(0, Qt::Checked);
    }
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    layout->addWidget(list_);
    auto* hint = new QLabel(QStringLiteral("Documents left unchecked are offered again at the next start."), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* restore = buttons->addButton(QStringLiteral("Restore"), QDialogButtonBox::AcceptRole);
    QPushButton* discard = buttons->addButton(QStringLiteral("Discard"), QDialogButtonBox::DestructiveRole);
    QPushButton* later = buttons->addButton(QStringLiteral("Later"), QDialogButtonBox::RejectRole);
    restore->setDefault(true);
    connect(restore, &QPushButton::clicked, this, [this] { choose(Restore); });
    connect(discard, &QPushButton::clicked, this, [this] { choose(Discard); });
    connect(later, &QPushButton::clicked, this, [this] { choose(Later); });
    layout->addWidget(buttons);
    resize(560, 300);
}

bool TRecoveryDialog::isChecked(int index) const
{
    // topLevelItem gives null for an index out of range, so such an index reads as unchecked;
    // setChecked likewise does nothing for it.
    const QTreeWidgetItem* item = list_->topLevelItem(index);
    return item && item->checkState(0) == Qt::Checked;
}

void TRecoveryDialog::setChecked(int index, bool checked)
{
    if (QTreeWidgetItem* item = list_->topLevelItem(index))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TRecoveryDialog::choose(Choice choice)
{
    choice_ = choice;
    // Later rejects, so exec returns Rejected, which the caller also treats as Later.
    if (choice == Later) reject();
    else accept();
}

QString TRecoveryDialog::describe(const JournalState& state)
{
    // Only untitled documents are described by their preview bytes; any other name is shown whole.
    if (state.fileName != TEditForm::Untitled)
        return state.fileName;
    // The preview is raw bytes of the first line in the document's own encoding, so it is
    // converted from its charset to UTF-8 unless the encoding already holds UTF-8.
    const QByteArray utf8 = state.encoding.holdsUtf8() ? state.preview
                                                        : CodePageToUtf8(state.preview, state.encoding.charset());
    // simplified() trims and collapses whitespace: a preview "  int   x;" shows as Untitled: “int
    // x;…”, and one of only spaces counts as empty.
    const QString start = QString::fromUtf8(utf8).simplified();
    return start.isEmpty() ? QStringLiteral("Untitled (empty first line)")
                           : QStringLiteral("Untitled: \u201C%1\u2026\u201D").arg(start);
}

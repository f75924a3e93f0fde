/*
 * Builds the Encoding dialog: two combo boxes filled from EncodingNames(), each under a label
 * whose mnemonic moves focus to it, and OK and Cancel buttons that accept or reject the dialog.
 */
#include "encoding/TEncodingDialog.h"

#include "encoding/CodeTables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TEncodingDialog::TEncodingDialog(QWidget* parent) : QDialog(parent), from_(new QComboBox(this)), to_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Encoding"));
    auto* layout = new QVBoxLayout(this);
    auto* fromLabel = new QLabel(QStringLiteral("Convert &from:"), this);
    auto* toLabel = new QLabel(QStringLiteral("Convert &to:"), this);
    fromLabel->setBuddy(from_);
    toLabel->setBuddy(to_);
    // Both lists get the same names in the same order, so one index means the same entry in either
    // list.
    for (QComboBox* list : {from_, to_}) {
        list->addItems(EncodingNames());
        list->setCurrentIndex(0);
    }
    layout->addWidget(fromLabel);
    layout->addWidget(from_);
    layout->addWidget(toLabel);
    layout->addWidget(to_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int TEncodingDialog::fromIndex() const
{
    // This is -1 only if the list has no items; otherwise it is the position in EncodingNames().
    return from_->currentIndex();
}

int TEncodingDialog::toIndex() const
{
    return to_->currentIndex();
}

/*
 * A modal dialog around one editable combo box. setHistory replaces the box's items, and command()
 * returns whatever text is shown, whether picked from the history or typed in.
 */
#include "extensions/TExecForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

TExecForm::TExecForm(QWidget* parent) : QDialog(parent), box_(new QComboBox(this))
{
    setObjectName(QStringLiteral("ExecForm"));
    setWindowTitle(QStringLiteral("Command line"));
    box_->setEditable(true);
    box_->setInsertPolicy(QComboBox::NoInsert);   // the history is the caller's
    box_->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Without this connection, Enter in the line edit would reach no button, because the box
    // inserts nothing.
    connect(box_->lineEdit(), &QLineEdit::returnPressed, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_);
    layout->addWidget(buttons);
}

void TExecForm::setHistory(const QStringList& history)
{
    box_->clear();
    box_->addItems(history);
    // An empty history leaves the box blank, so command() returns an empty string unless the user
    // types.
    if (!history.isEmpty())
        box_->setCurrentIndex(0);
}

QString TExecForm::command() const
{
    return box_->currentText();
}

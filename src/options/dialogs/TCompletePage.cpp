/*
 * Builds the completion page over its own copy of the words. The list widget itself is the store:
 * words reads it back in order, and active reports the checkbox. Selecting an entry copies it into
 * the "Add new" edit. Add appends the edit's text, Remove deletes the first selected entry, and
 * Import replaces every entry with the lines of a chosen file.
 */
#include "options/dialogs/TCompletePage.h"

#include "core/FileAccess.h"
#include "shell/UserDialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TCompletePage::TCompletePage(const QStringList& words, bool active, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), active_(new QCheckBox(QStringLiteral("Active"))), list_(new QListWidget),
      newWord_(new QLineEdit)
{
    active_->setChecked(active);
    list_->addItems(words);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        // With nothing selected, the edit is emptied.
        newWord_->setText(selected.isEmpty() ? QString() : selected.first()->text());
    });
    auto button = [&](const char* caption, void (TCompletePage::*slot)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(new QLabel(QStringLiteral("Add new")));
    addRow->addWidget(newWord_, 1);
    addRow->addWidget(button("Add", &TCompletePage::add));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("Remove", &TCompletePage::remove));
    buttons->addStretch();
    buttons->addWidget(button("Import Complete list", &TCompletePage::import));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(active_);
    layout->addWidget(new QLabel(QStringLiteral("Complete list:")));
    layout->addWidget(list_, 1);
    layout->addLayout(addRow);
    layout->addLayout(buttons);
}

QStringList TCompletePage::words() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
    return out;
}

bool TCompletePage::active() const
{
    return active_->isChecked();
}

void TCompletePage::add()
{
    // Only completely empty text is ignored; a word made of spaces is added as it is.
    if (newWord_->text().isEmpty())
        return;
    list_->addItem(newWord_->text());   // the same word twice is allowed
    const QSignalBlocker block(list_);
    newWord_->clear();
}

void TCompletePage::remove()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (!selected.isEmpty())
        delete selected.first();
}

void TCompletePage::import()
{
    const QString name = dialogs_.openFileName(this, QString(), QStringLiteral("All Files (*.*)|*.*|"));
    if (name.isEmpty())
        return;
    RunShowingErrors(dialogs_, this, [&] {
        const QByteArray data = ReadRegularFile(name);
        QStringList lines;
        // Lines are split on '\n' and a trailing '\r' is dropped, so LF and CRLF files give the
        // same words. Blank and whitespace-only lines are skipped; kept lines are read as UTF-8
        // and are not trimmed.
        for (QByteArray line : data.split('\n')) {
            if (line.endsWith('\r')) line.chop(1);
            if (!line.trimmed().isEmpty()) lines << QString::fromUtf8(line);
        }
        // The list is cleared only after the file has been read and split.
        list_->clear();
        list_->addItems(lines);
    });
}

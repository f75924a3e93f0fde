/*
 * Lays out the properties dialog: a heading with an icon and the name, a form of read-only line
 * edits, and a Done button. Each edit's object name is its caption, which is how field finds the
 * value again.
 */
#include "documents/TPropertiesForm.h"


#include <QApplication>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TPropertiesForm::TPropertiesForm(QWidget* parent, const FileProperties& file, int lines, qint64 chars,
                                 const QString& highlight)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Properties..."));
    auto* picture = new QLabel;
    // A real file shows its own file-type icon; otherwise the application's window icon is used.
    const QIcon icon = file.found ? QFileIconProvider().icon(QFileInfo(file.fullPath)) : QApplication::windowIcon();
    picture->setPixmap(icon.pixmap(32, 32));
    auto* name = new QLabel(file.name);
    name->setObjectName(QStringLiteral("name"));
    if (file.found) {
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
    }
    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(name, 1);

    auto* form = new QFormLayout;
    auto add = [&](const char* caption, const QString& value) {
        // An empty value shows "(none)"; dosName is always empty, so its row always reads
        // "(none)", and field returns that text.
        auto* edit = new QLineEdit(value.isEmpty() ? QStringLiteral("(none)") : value);
        edit->setReadOnly(true);
        edit->setObjectName(QString::fromLatin1(caption));
        form->addRow(QString::fromLatin1(caption), edit);
    };
    add("Full path:", file.fullPath);
    add("DOS name:", file.dosName);
    add("Directory:", file.directory);
    add("Size:", file.size);
    add("Created:", file.created);
    add("Last Modified:", file.modified);
    add("Last Access:", file.accessed);
    add("Lines count:", QString::number(lines));
    add("Chars:", QString::number(chars));
    add("Highlight:", highlight);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // A height of 0 lets the layout's minimum height decide the dialog's height.
    resize(420, 0);
}

QString TPropertiesForm::field(const QString& caption) const
{
    // For example, field("Size:") finds the edit named "Size:"; an unknown caption gives an empty
    // string.
    const auto* edit = findChild<QLineEdit*>(caption);
    return edit ? edit->text() : QString();
}

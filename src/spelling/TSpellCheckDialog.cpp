/*
 * A modal dialog that shows one unknown word with its suggestions and records which button closed
 * it. Each call to setWord() resets the answer. Every button goes through finish(), which stores
 * the action and the text in the replacement box, then accepts or rejects. Buttons are named after
 * their captions, so press() can find them.
 */
#include "spelling/TSpellCheckDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSpellCheckDialog::TSpellCheckDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), txtNotFound_(new QLineEdit), txtChangeTo_(new QLineEdit),
      lstSuggestions_(new QListWidget)
{
    setWindowTitle(QStringLiteral("Spell Check"));
    txtNotFound_->setReadOnly(true);
    QFont bold = txtNotFound_->font();
    bold.setBold(true);
    txtNotFound_->setFont(bold);
    QPalette red = txtNotFound_->palette();
    red.setColor(QPalette::Text, Qt::red);
    txtNotFound_->setPalette(red);
    // Only an enabled list feeds the replacement box. This keeps the "No variants..." entry, and
    // the empty text a clearing list sends, out of it.
    connect(lstSuggestions_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (lstSuggestions_->isEnabled() && !text.isEmpty()) txtChangeTo_->setText(text);
    });
    // A double-click acts like the Change button, using the text the selection has just put in the
    // replacement box.
    connect(lstSuggestions_, &QListWidget::itemDoubleClicked, this, [this] { finish(SpellAnswer::Change); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Error:")), 0, 0);
    grid->addWidget(txtNotFound_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Replace:")), 1, 0);
    grid->addWidget(txtChangeTo_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Variants:")), 2, 0, Qt::AlignTop);
    grid->addWidget(lstSuggestions_, 2, 1);

    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, SpellAnswer::Action> actions[] = {
        {"Change", SpellAnswer::Change}, {"Ignore", SpellAnswer::Ignore}, {"Ignore All", SpellAnswer::IgnoreAll},
        {"Add", SpellAnswer::Add}, {"Close", SpellAnswer::Close}};
    for (const auto& [caption, action] : actions) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        // The object name matches the caption, which is what press() looks up.
        b->setObjectName(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, [this, action = action] { finish(action); });
        buttons->addWidget(b);
        // Change is the default button, so Enter replaces the word.
        if (action == SpellAnswer::Change) b->setDefault(true);
        // The stretch after Add pushes Close to the bottom of the button column.
        if (action == SpellAnswer::Add) buttons->addStretch();
    }
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(420, 240);
}

void TSpellCheckDialog::setWord(const QString& word, const QStringList& suggestions)
{
    // Reset so an answer from the previous word is never reported for this one.
    answer_ = {};
    txtNotFound_->setText(word);
    lstSuggestions_->clear();
    if (suggestions.isEmpty()) {
        lstSuggestions_->addItem(QStringLiteral("No variants..."));
        lstSuggestions_->setEnabled(false);
        txtChangeTo_->setText(word);
    } else {
        // Enabling comes before selecting row 0, so the selection signal is not ignored.
        lstSuggestions_->setEnabled(true);
        lstSuggestions_->addItems(suggestions);
        lstSuggestions_->setCurrentRow(0);
        txtChangeTo_->setText(suggestions.first());
    }
    txtChangeTo_->setFocus();
}

void TSpellCheckDialog::finish(SpellAnswer::Action action)
{
    answer_.action = action;
    // The replacement is read for every action, not only for Change.
    answer_.replacement = txtChangeTo_->text();
    // Close rejects the dialog, and every other action accepts it.
    if (action == SpellAnswer::Close) reject();
    else accept();
}

void TSpellCheckDialog::press(const QString& caption)
{
    // An unknown caption does nothing.
    if (auto* b = findChild<QPushButton*>(caption)) b->click();
}

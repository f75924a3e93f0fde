/*
 * Builds the spell check page and moves SpellSettings between the settings file and its controls.
 * The static read gets the stored values, load copies a SpellSettings into the controls, and
 * values builds a new one from them, so the order is read, then load, then values when the dialog
 * is accepted. Besides the controls, the page keeps only the dialogs service, which the browse
 * button uses to fill the dictionary combo.
 */
#include "options/dialogs/TSpellPage.h"

#include "core/FileAccess.h"
#include "core/SettingsFile.h"
#include "options/dialogs/TColorPicker.h"
#include "shell/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TSpellPage::TSpellPage(UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), dictionary_(new QComboBox),
      autoCheck_(new QCheckBox(QStringLiteral("Auto check (slower)"))),
      fromCursor_(new QCheckBox(QStringLiteral("Start from cursor"))),
      ignoreSingleChars_(new QCheckBox(QStringLiteral("Ignore single chars"))),
      ignoreWordsNum_(new QCheckBox(QStringLiteral("Ignore words with numbers"))), hashLength_(new QSpinBox),
      penColor_(new TColorPicker)
{
    // Editable, so a dictionary path that is not among the listed ones can be typed, or filled in
    // by chooseDictionary.
    dictionary_->setEditable(true);
    dictionary_->addItems(AvailableDictionaries());
    dictionary_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* browse = new QPushButton(QStringLiteral("..."));
    // Kept from becoming the dialog's default button, so Enter in a field does not open the file
    // dialog.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &TSpellPage::chooseDictionary);
    auto* dictionaryRow = new QHBoxLayout;
    dictionaryRow->addWidget(dictionary_, 1);
    dictionaryRow->addWidget(browse);
    // QSpinBox clamps to this range, so a stored soundExLength of 0 or 12 is shown, and saved
    // back, as 1 or 8.
    hashLength_->setRange(1, 8);
    hashLength_->setMaximumWidth(120);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Dictonary:"), dictionaryRow);
    form->addRow(autoCheck_);
    form->addRow(fromCursor_);
    form->addRow(ignoreSingleChars_);
    form->addRow(ignoreWordsNum_);
    form->addRow(QStringLiteral("Hash length:"), hashLength_);
    form->addRow(QStringLiteral("Pen color:"), penColor_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
}

SpellSettings TSpellPage::read(const SettingsFile& s)
{
    SpellSettings v = SpellSettings::read(s);
    // Only absent keys are forced off; a stored value, true or false, passes through as
    // SpellSettings::read gave it.
    if (!s.hasKey(QStringLiteral("Spell"), QStringLiteral("IgnoreSingleChars"))) v.ignoreSingleChars = false;
    if (!s.hasKey(QStringLiteral("Spell"), QStringLiteral("IgnoreWordsNum"))) v.ignoreWordsWithNumbers = false;
    return v;
}

void TSpellPage::load(const SpellSettings& v)
{
    dictionary_->setCurrentText(v.dictionary);
    autoCheck_->setChecked(v.autoCheck);
    fromCursor_->setChecked(v.fromCursor);
    ignoreSingleChars_->setChecked(v.ignoreSingleChars);
    ignoreWordsNum_->setChecked(v.ignoreWordsWithNumbers);
    hashLength_->setValue(v.soundExLength);
    penColor_->setColor(v.penColor);
}

SpellSettings TSpellPage::values() const
{
    SpellSettings v;
    // Trimmed, so blanks typed around a path are not stored with it.
    v.dictionary = dictionary_->currentText().trimmed();
    v.autoCheck = autoCheck_->isChecked();
    v.fromCursor = fromCursor_->isChecked();
    v.ignoreSingleChars = ignoreSingleChars_->isChecked();
    v.ignoreWordsWithNumbers = ignoreWordsNum_->isChecked();
    v.soundExLength = hashLength_->value();
    v.penColor = penColor_->color();
    return v;
}

void TSpellPage::chooseDictionary()
{
    const QString current = dictionary_->currentText();
    // The current text seeds the open dialog only when it names an existing regular file;
    // otherwise the dialog gets an empty start.
    const QString folder = IsRegularFile(current) ? current : QString();
    const QString name = dialogs_.openFileName(this, folder, QStringLiteral("Dictionaries (*.dic)|*dic|All Files (*.*)|*.*|"));
    if (!name.isEmpty())
        dictionary_->setCurrentText(name);
}

/*
 * Edits the shared highlighters in place. Choosing a scheme in the combo box makes current_ the
 * highlighter with that display name, loads its sample text into a read-only editor and lists its
 * attributes. Choosing an attribute copies its colours and style bits into the controls, and each
 * control writes straight back to that attribute through attribute(). The loading_ flag is set
 * while attributeChosen fills the controls, so attribute() returns null then and any signal raised
 * by that filling writes nothing back.
 */
#include "options/dialogs/THighlightOptionsPage.h"

#include "editor/view/TEditor.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/TCustomHighlighter.h"
#include "highlight/THighlighterAttributes.h"
#include "options/dialogs/TColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

THighlightOptionsPage::THighlightOptionsPage(std::span<TCustomHighlighter* const> highlighters, const QStringList& names,
                                             QWidget* parent)
    : QWidget(parent), highlighters_(highlighters), schemes_(new QComboBox), filter_(new QLineEdit),
      attributes_(new QListWidget), foreground_(new TColorPicker), background_(new TColorPicker),
      bold_(new QCheckBox(QStringLiteral("Bold"))), italic_(new QCheckBox(QStringLiteral("Italic"))),
      underline_(new QCheckBox(QStringLiteral("Underline"))), sample_(new TEditor)
{
    schemes_->addItems(names);
    sample_->engine().SetReadOnly(true);
    sample_->setMinimumHeight(140);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Highlight scheme:"), schemes_);
    top->addRow(QStringLiteral("Default filter:"), filter_);

    auto* look = new QGroupBox(QStringLiteral("Attribute"));
    auto* lookLayout = new QGridLayout(look);
    lookLayout->addWidget(new QLabel(QStringLiteral("Foreground:")), 0, 0);
    lookLayout->addWidget(foreground_, 0, 1);
    lookLayout->addWidget(new QLabel(QStringLiteral("Background:")), 1, 0);
    lookLayout->addWidget(background_, 1, 1);
    lookLayout->addWidget(bold_, 2, 0, 1, 2);
    lookLayout->addWidget(italic_, 3, 0, 1, 2);
    lookLayout->addWidget(underline_, 4, 0, 1, 2);
    lookLayout->setRowStretch(5, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(attributes_, 1);
    middle->addWidget(look);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(sample_, 1);

    connect(schemes_, &QComboBox::currentIndexChanged, this, &THighlightOptionsPage::schemeChosen);
    connect(attributes_, &QListWidget::currentRowChanged, this, &THighlightOptionsPage::attributeChosen);
    // Every change of the text is the highlighter's filter at once.
    connect(filter_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only typing raises textEdited; the setText in schemeChosen does not, so switching
        // schemes never copies one highlighter's filter into another.
        if (current_) current_->SetDefaultFilter(text);
    });
    connect(foreground_, &TColorPicker::colorChosen, this, [this](TColorRef c) {
        if (THighlighterAttributes* a = attribute()) a->SetForeground(c);
    });
    connect(background_, &TColorPicker::colorChosen, this, [this](TColorRef c) {
        if (THighlighterAttributes* a = attribute()) a->SetBackground(c);
    });
    connect(bold_, &QCheckBox::toggled, this, [this](bool on) { setStyleBit(fsBold, on); });
    connect(italic_, &QCheckBox::toggled, this, [this](bool on) { setStyleBit(fsItalic, on); });
    connect(underline_, &QCheckBox::toggled, this, [this](bool on) { setStyleBit(fsUnderline, on); });

    // addItems already set index 0 before this connection existed, so the first scheme is loaded
    // by hand; with no names the index is -1 and the page starts with no highlighter and a
    // disabled filter field.
    schemeChosen(schemes_->currentIndex());
}

void THighlightOptionsPage::selectScheme(const QString& displayName)
{
    // findText gives -1 for an unknown name, which clears the combo box; its signal then reaches
    // schemeChosen(-1) and leaves no highlighter chosen.
    schemes_->setCurrentIndex(schemes_->findText(displayName));
}

void THighlightOptionsPage::selectAttribute(const QString& name)
{
    const QList<QListWidgetItem*> found = attributes_->findItems(name, Qt::MatchExactly);
    // An unknown name clears the selection instead of keeping the previous attribute.
    attributes_->setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

void THighlightOptionsPage::schemeChosen(int index)
{
    current_ = index >= 0 ? HighlighterByName(highlighters_, schemes_->itemText(index)) : nullptr;
    sample_->SetHighlighter(current_);
    sample_->engine().SetText(current_ ? current_->SampleText() : QByteArray());
    filter_->setText(current_ ? current_->DefaultFilter() : QString());
    filter_->setEnabled(current_);
    // The list's signals stay blocked while it is cleared and refilled, so attributeChosen does
    // not run for each row added; it runs once below, after the row is reset to none.
    const QSignalBlocker block(attributes_);
    attributes_->clear();
    if (current_)
        for (int i = 0; i < current_->AttributeCount(); ++i)
            attributes_->addItem(current_->AttributeAt(i)->name());
    attributes_->setCurrentRow(-1);
    attributeChosen();
}

THighlighterAttributes* THighlightOptionsPage::attribute() const
{
    if (loading_ || !current_)
        return nullptr;
    return current_->AttributeAt(attributes_->currentRow());
}

void THighlightOptionsPage::attributeChosen()
{
    const THighlighterAttributes* a = current_ ? current_->AttributeAt(attributes_->currentRow()) : nullptr;
    loading_ = true;
    foreground_->setColor(a ? a->Foreground() : ClNone);
    background_->setColor(a ? a->Background() : ClNone);
    bold_->setChecked(a && (a->Style() & fsBold));
    italic_->setChecked(a && (a->Style() & fsItalic));
    underline_->setChecked(a && (a->Style() & fsUnderline));
    loading_ = false;
    // The controls are enabled only when an attribute was found, so nothing can be edited without
    // one.
    for (QWidget* w : std::initializer_list<QWidget*>{foreground_, background_, bold_, italic_, underline_})
        w->setEnabled(a);
}

// Sets or clears one bit and keeps the others: with Style bold|italic, setStyleBit(fsItalic,
// false) stores bold alone, while turning bold on again leaves the style as it was.
void THighlightOptionsPage::setStyleBit(int bit, bool on)
{
    THighlighterAttributes* a = attribute();
    if (!a)
        return;
    // Strike-out cannot be set here; a stored one is kept.
    a->SetStyle(on ? TFontStyles(a->Style() | bit) : TFontStyles(a->Style() & ~bit));
}

/*
 * Builds the General page and moves a GeneralOptionValues in and out of its widgets. The four tab
 * colours have no picker widget: they live in tabColors_, and each is shown by a plain button in
 * swatches_ that opens the platform colour dialog. Indexes 0 to 3 map to tabsSel1, tabsSel2,
 * tabsOr1 and tabsOr2. The date/time pattern drives a preview label that formats the current time
 * whenever the pattern changes. load fills every field, and values builds a fresh struct from the
 * widgets and tabColors_.
 */
#include "options/dialogs/TGeneralOptionsPage.h"

#include "core/DateTimePattern.h"
#include "options/dialogs/TColorPicker.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editor/view/EditorColors.h"

TGeneralOptionsPage::TGeneralOptionsPage(QWidget* parent)
    : QWidget(parent), format_(new QLineEdit), preview_(new QLabel), backUpActive_(new QCheckBox(QStringLiteral("Active"))),
      every_(new QSpinBox), maxHTML_(new QCheckBox(QStringLiteral("Maximize HTML-preview form"))),
      selTagText_(new QCheckBox(QStringLiteral("Do not deselect a text after HTML-tag pasting"))),
      newOnStart_(new QCheckBox(QStringLiteral("Create new file on start"))),
      editMaximized_(new QCheckBox(QStringLiteral("Maximize Edit Window")))
{
    auto* tabs = new QGroupBox(QStringLiteral("Tabs Colors"));
    auto* tabsLayout = new QGridLayout(tabs);
    // Row 0 holds the two Selected colours (indexes 0 and 1), and row 1 the two Original ones
    // (indexes 2 and 3).
    tabsLayout->addWidget(new QLabel(QStringLiteral("Selected:")), 0, 0);
    tabsLayout->addWidget(tabSwatch(0), 0, 1);
    tabsLayout->addWidget(tabSwatch(1), 0, 2);
    tabsLayout->addWidget(new QLabel(QStringLiteral("Original:")), 1, 0);
    tabsLayout->addWidget(tabSwatch(2), 1, 1);
    tabsLayout->addWidget(tabSwatch(3), 1, 2);
    // The empty fourth column takes the spare width, which keeps the swatches next to their
    // labels.
    tabsLayout->setColumnStretch(3, 1);

    auto* dateTime = new QGroupBox(QStringLiteral("Date/Time"));
    auto* dateLayout = new QGridLayout(dateTime);
    dateLayout->addWidget(new QLabel(QStringLiteral("Format:")), 0, 0);
    dateLayout->addWidget(format_, 0, 1);
    preview_->setFrameShape(QFrame::StyledPanel);
    dateLayout->addWidget(preview_, 1, 1);
    // The preview follows every change of the pattern.
    connect(format_, &QLineEdit::textChanged, this, [this](const QString& pattern) {
        // The preview shows the time at the moment of the edit and does not update on its own.
        preview_->setText(FormatDateTimePattern(pattern, QDateTime::currentDateTime()));
    });

    auto* backUp = new QGroupBox(QStringLiteral("Make Back Up"));
    auto* backUpLayout = new QHBoxLayout(backUp);
    // The seconds box is held to the back-up limits, so a loaded value outside them is clamped.
    every_->setRange(GeneralOptionValues::MinBackUpSeconds, GeneralOptionValues::MaxBackUpSeconds);
    backUpLayout->addWidget(backUpActive_);
    backUpLayout->addSpacing(12);
    backUpLayout->addWidget(new QLabel(QStringLiteral("Every:")));
    backUpLayout->addWidget(every_);
    backUpLayout->addWidget(new QLabel(QStringLiteral("seconds.")));
    backUpLayout->addStretch();

    auto* other = new QGroupBox(QStringLiteral("Other"));
    auto* otherLayout = new QVBoxLayout(other);
    for (QCheckBox* box : {maxHTML_, selTagText_, newOnStart_, editMaximized_}) otherLayout->addWidget(box);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(dateTime);
    layout->addWidget(backUp);
    layout->addWidget(other);
    layout->addStretch();
}

QPushButton* TGeneralOptionsPage::tabSwatch(int index)
{
    auto* button = new QPushButton;
    button->setAutoDefault(false);
    // The button is registered here so that showSwatch, which load calls, can find it by index.
    swatches_[index] = button;
    connect(button, &QPushButton::clicked, this, [this, index] {
        const QColor initial = EditorColor(tabColors_[index], palette());
        // A cancelled dialog returns an invalid colour, and the swatch stays as it was.
        const QColor chosen = QColorDialog::getColor(initial, this);
        if (chosen.isValid()) {
            // The colour is stored as a plain RGB reference. Even accepting the dialog without a
            // change turns a system-colour reference into the RGB it resolved to.
            tabColors_[index] = TColorPicker::fromQColor(chosen);
            showSwatch(index);
        }
    });
    return button;
}

void TGeneralOptionsPage::showSwatch(int index)
{
    // Uses the same icon and text as a TColorPicker would show, for example "#FF8000" or "No
    // color".
    swatches_[index]->setIcon(TColorPicker::swatch(tabColors_[index], palette()));
    swatches_[index]->setText(TColorPicker::colorText(tabColors_[index]));
}

void TGeneralOptionsPage::load(const GeneralOptionValues& v)
{
    // This order fixes the index mapping that the swatch buttons and values rely on.
    const TColorRef colors[4] = {v.tabsSel1, v.tabsSel2, v.tabsOr1, v.tabsOr2};
    for (int i = 0; i < 4; ++i) {
        tabColors_[i] = colors[i];
        showSwatch(i);
    }
    format_->setText(v.dateTimeFormat);
    // The preview is set directly as well, so it does not depend on setText raising textChanged.
    preview_->setText(FormatDateTimePattern(v.dateTimeFormat, QDateTime::currentDateTime()));
    backUpActive_->setChecked(v.backUpActive);
    every_->setValue(v.backUpSeconds);
    maxHTML_->setChecked(v.maxHTML);
    selTagText_->setChecked(v.selTagText);
    newOnStart_->setChecked(v.newOnStart);
    editMaximized_->setChecked(v.editMaximized);
}

GeneralOptionValues TGeneralOptionsPage::values() const
{
    // Starts from a default struct; only the fields set below come from the page.
    GeneralOptionValues v;
    v.tabsSel1 = tabColors_[0];
    v.tabsSel2 = tabColors_[1];
    v.tabsOr1 = tabColors_[2];
    v.tabsOr2 = tabColors_[3];
    v.dateTimeFormat = format_->text();
    v.backUpActive = backUpActive_->isChecked();
    v.backUpSeconds = every_->value();
    v.maxHTML = maxHTML_->isChecked();
    v.selTagText = selTagText_->isChecked();
    v.newOnStart = newOnStart_->isChecked();
    v.editMaximized = editMaximized_->isChecked();
    return v;
}

/*
 * Builds the Editor page as three tabs of fields and moves an EditorOptionValues in and out of
 * them. load copies each value into its widget and keeps the whole struct in shown_. values starts
 * from shown_ and overwrites each field that a widget holds. The font has no widget of its own:
 * its name, size and styles live only in shown_, are changed through setPreviewFont, and showFont
 * draws them in the preview label with the font and background colours of the two pickers. The tab
 * builders create every widget, so the constructor has to run them before load or values is used.
 */
#include "options/dialogs/TEditorOptionsPage.h"

#include "editor/view/EditorColors.h"
#include "options/dialogs/TColorPicker.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each spin box takes its limits from the option's Range, so QSpinBox clamps any out-of-range
// value given to setValue.
QSpinBox* spin(EditorOptionValues::Range range)
{
    auto* box = new QSpinBox;
    box->setRange(range.min, range.max);
    box->setMaximumWidth(120);
    return box;
}

} // namespace

TEditorOptionsPage::TEditorOptionsPage(QWidget* parent) : QWidget(parent), pages_(new QTabWidget)
{
    pages_->addTab(generalPage(), QStringLiteral("General"));
    pages_->addTab(gutterPage(), QStringLiteral("Gutter"));
    pages_->addTab(optionsPage(), QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);
    // With zero margins, the tab widget fills the whole page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
}

QWidget* TEditorOptionsPage::generalPage()
{
    auto* page = new QWidget;
    auto* font = new QGroupBox(QStringLiteral("Font"));
    auto* fontLayout = new QHBoxLayout(font);
    fontPreview_ = new QLabel;
    fontPreview_->setFrameShape(QFrame::StyledPanel);
    fontPreview_->setMinimumSize(200, 40);
    fontPreview_->setAlignment(Qt::AlignCenter);
    // Auto-fill makes the label paint its palette's Window colour, which showFont sets to the
    // chosen background.
    fontPreview_->setAutoFillBackground(true);
    auto* change = new QPushButton(QStringLiteral("Change..."));
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, &TEditorOptionsPage::changeFont);
    fontColor_ = new TColorPicker;
    // Choosing a font colour or a background redraws the preview at once. setColor in load raises
    // no signal, so load calls showFont itself.
    connect(fontColor_, &TColorPicker::colorChosen, this, &TEditorOptionsPage::showFont);
    auto* fontButtons = new QVBoxLayout;
    fontButtons->addWidget(change);
    fontButtons->addWidget(fontColor_);
    fontLayout->addWidget(fontPreview_, 1);
    fontLayout->addLayout(fontButtons);

    wantTabs_ = new QCheckBox(QStringLiteral("&Want Tabs"));
    tabWidth_ = spin(EditorOptionValues::TabWidthRange);
    maxUndo_ = spin(EditorOptionValues::MaxUndoRange);
    rightEdge_ = spin(EditorOptionValues::RightEdgeRange);
    // The special text replaces the range's minimum value, so the lowest right-edge setting reads
    // "None".
    rightEdge_->setSpecialValueText(QStringLiteral("None"));
    extraLineSpace_ = spin(EditorOptionValues::ExtraLineSpaceRange);
    backColor_ = new TColorPicker;
    selFore_ = new TColorPicker;
    selBack_ = new TColorPicker;
    connect(backColor_, &TColorPicker::colorChosen, this, &TEditorOptionsPage::showFont);
    auto* form = new QFormLayout;
    form->addRow(wantTabs_);
    form->addRow(QStringLiteral("&Tabwidth:"), tabWidth_);
    form->addRow(QStringLiteral("&Max Undo:"), maxUndo_);
    form->addRow(QStringLiteral("Right &Edge at:"), rightEdge_);
    form->addRow(QStringLiteral("Extra Line&spacing:"), extraLineSpace_);
    form->addRow(QStringLiteral("Background:"), backColor_);
    form->addRow(QStringLiteral("Selected Foreground:"), selFore_);
    form->addRow(QStringLiteral("Selected Background:"), selBack_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(font);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* TEditorOptionsPage::gutterPage()
{
    auto* page = new QWidget;
    gutterVisible_ = new QCheckBox(QStringLiteral("Visible"));
    gutterWidth_ = spin(EditorOptionValues::GutterWidthRange);
    gutterColor_ = new TColorPicker;
    gutterLineNumbers_ = new QCheckBox(QStringLiteral("Show line numbers"));
    gutterAutoSize_ = new QCheckBox(QStringLiteral("Autosize"));
    gutterDigits_ = spin(EditorOptionValues::GutterDigitsRange);
    gutterLeadingZero_ = new QCheckBox(QStringLiteral("Leading zero"));
    auto* form = new QFormLayout(page);
    form->addRow(gutterVisible_);
    form->addRow(QStringLiteral("Width (Pixels):"), gutterWidth_);
    form->addRow(QStringLiteral("Gutter Color:"), gutterColor_);
    form->addRow(gutterLineNumbers_);
    form->addRow(gutterAutoSize_);
    form->addRow(QStringLiteral("Digit count:"), gutterDigits_);
    form->addRow(gutterLeadingZero_);
    return page;
}

QWidget* TEditorOptionsPage::optionsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Creates the checkbox into the given member and adds it below the previous one.
    auto box = [&](QCheckBox*& field, const char* caption) {
        field = new QCheckBox(QString::fromLatin1(caption));
        layout->addWidget(field);
    };
    box(autoIndent_, "A&utoindent");
    box(groupUndo_, "&Group Undo");
    box(halfPageScroll_, "&Half Pagescroll");
    box(pastEOF_, "Sc&roll past End Of File");
    box(pastEOL_, "Scro&ll past End Of Line");
    box(showScrollHint_, "Sh&ow Scrollhint");
    box(tabIndent_, "Ta&b Indent");
    box(tabsToSpace_, "&Tabs to Space");
    box(trimTrailingSpaces_, "Trim trailing S&paces");
    auto* currentLine = new QHBoxLayout;
    highlightCurLine_ = new QCheckBox(QStringLiteral("Highlight current line"));
    curLineColor_ = new TColorPicker;
    currentLine->addWidget(highlightCurLine_);
    currentLine->addWidget(curLineColor_);
    currentLine->addStretch();
    layout->addLayout(currentLine);
    auto* brackets = new QHBoxLayout;
    bracketsColor_ = new TColorPicker;
    brackets->addWidget(new QLabel(QStringLiteral("Highlight Brackets:")));
    brackets->addWidget(bracketsColor_);
    brackets->addStretch();
    layout->addLayout(brackets);
    layout->addStretch();
    return page;
}

void TEditorOptionsPage::setPreviewFont(const QFont& font)
{
    shown_.fontName = font.family();
    // pointSize() is -1 for a font sized in pixels, and then the size shown before is kept. Either
    // size is then passed through FontSizeRange.clamp.
    shown_.fontSize = EditorOptionValues::FontSizeRange.clamp(font.pointSize() > 0 ? font.pointSize() : shown_.fontSize);
    shown_.fontBold = font.bold();
    shown_.fontItalic = font.italic();
    shown_.fontUnderline = font.underline();
    // Only the family, size, bold, italic and underline are kept from the font.
    showFont();
}

QFont TEditorOptionsPage::previewFont() const
{
    // Built from shown_ alone, so a family the system lacks is still kept by name.
    QFont font(shown_.fontName);
    font.setPointSize(shown_.fontSize);
    font.setBold(shown_.fontBold);
    font.setItalic(shown_.fontItalic);
    font.setUnderline(shown_.fontUnderline);
    return font;
}

void TEditorOptionsPage::changeFont()
{
    // Preset with the font the system really draws: a family it lacks would otherwise
    // leave the dialog on its first family and first style (an oblique one, say).
    QFont preset = previewFont();
    const QFontInfo drawn(preset);
    preset.setFamily(drawn.family());
    preset.setStyleName(drawn.styleName());
    bool ok = false;
    // MonospacedFonts limits the dialog to fixed-pitch fonts. On cancel, ok stays false and
    // nothing changes.
    const QFont chosen = QFontDialog::getFont(&ok, preset, this, QString(), QFontDialog::MonospacedFonts);
    if (ok)
        setPreviewFont(chosen);
}

void TEditorOptionsPage::showFont()
{
    fontPreview_->setFont(previewFont());
    // For example, "Courier New, 10 pt".
    fontPreview_->setText(QStringLiteral("%1, %2 pt").arg(shown_.fontName).arg(shown_.fontSize));
    QPalette p = fontPreview_->palette();
    // An invalid colour (no colour) leaves that palette entry of the label as it was.
    const QColor text = EditorColor(fontColor_->color(), palette());
    if (text.isValid()) p.setColor(QPalette::WindowText, text);
    // backColor_ is created after fontColor_ in generalPage, so while it is still null the
    // background falls back to ClWindow.
    const QColor back = EditorColor(backColor_ ? backColor_->color() : ClWindow, palette());
    if (back.isValid()) p.setColor(QPalette::Window, back);
    fontPreview_->setPalette(p);
}

void TEditorOptionsPage::load(const EditorOptionValues& v)
{
    // Keeping the whole struct lets values return the fields that no widget holds, the font ones
    // included, unchanged.
    shown_ = v;
    fontColor_->setColor(v.fontColor);
    wantTabs_->setChecked(v.wantTabs);
    tabWidth_->setValue(v.tabWidth);
    maxUndo_->setValue(v.maxUndo);
    rightEdge_->setValue(v.rightEdge);
    extraLineSpace_->setValue(v.extraLineSpace);
    backColor_->setColor(v.backColor);
    selFore_->setColor(v.selFore);
    selBack_->setColor(v.selBack);
    gutterVisible_->setChecked(v.gutterVisible);
    gutterWidth_->setValue(v.gutterWidth);
    gutterColor_->setColor(v.gutterColor);
    gutterLineNumbers_->setChecked(v.gutterLineNumbers);
    gutterAutoSize_->setChecked(v.gutterAutoSize);
    gutterDigits_->setValue(v.gutterDigits);
    gutterLeadingZero_->setChecked(v.gutterLeadingZero);
    autoIndent_->setChecked(v.autoIndent);
    groupUndo_->setChecked(v.groupUndo);
    halfPageScroll_->setChecked(v.halfPageScroll);
    pastEOF_->setChecked(v.pastEOF);
    pastEOL_->setChecked(v.pastEOL);
    showScrollHint_->setChecked(v.showScrollHint);
    tabIndent_->setChecked(v.tabIndent);
    tabsToSpace_->setChecked(v.tabsToSpace);
    trimTrailingSpaces_->setChecked(v.trimTrailingSpaces);
    highlightCurLine_->setChecked(v.highlightCurLine);
    curLineColor_->setColor(v.curLineColor);
    bracketsColor_->setColor(v.bracketsColor);
    // The preview is drawn last, after both colour pickers hold their new values.
    showFont();
}

EditorOptionValues TEditorOptionsPage::values() const
{
    // Starting from shown_ carries the font fields, which only setPreviewFont changes, into the
    // result.
    EditorOptionValues v = shown_;
    v.fontColor = fontColor_->color();
    v.wantTabs = wantTabs_->isChecked();
    v.tabWidth = tabWidth_->value();
    v.maxUndo = maxUndo_->value();
    v.rightEdge = rightEdge_->value();
    v.extraLineSpace = extraLineSpace_->value();
    v.backColor = backColor_->color();
    v.selFore = selFore_->color();
    v.selBack = selBack_->color();
    v.gutterVisible = gutterVisible_->isChecked();
    v.gutterWidth = gutterWidth_->value();
    v.gutterColor = gutterColor_->color();
    v.gutterLineNumbers = gutterLineNumbers_->isChecked();
    v.gutterAutoSize = gutterAutoSize_->isChecked();
    v.gutterDigits = gutterDigits_->value();
    v.gutterLeadingZero = gutterLeadingZero_->isChecked();
    v.autoIndent = autoIndent_->isChecked();
    v.groupUndo = groupUndo_->isChecked();
    v.halfPageScroll = halfPageScroll_->isChecked();
    v.pastEOF = pastEOF_->isChecked();
    v.pastEOL = pastEOL_->isChecked();
    v.showScrollHint = showScrollHint_->isChecked();
    v.tabIndent = tabIndent_->isChecked();
    v.tabsToSpace = tabsToSpace_->isChecked();
    v.trimTrailingSpaces = trimTrailingSpaces_->isChecked();
    v.highlightCurLine = highlightCurLine_->isChecked();
    v.curLineColor = curLineColor_->color();
    v.bracketsColor = bracketsColor_->color();
    return v;
}

// The page setup dialog: margins and options on one page, header and footer on the other.
#include "printing/dialogs/TPageSetupDlg.h"

#include "core/SettingsFile.h"
#include "editor/view/EditorColors.h"
#include "shell/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One label per margin field, in the same order as margins_ and TPageSetupForm::marginKey.
const char* const MarginLabels[MarginFieldCount] = {
    "Left:", "Right:", "Top:", "Bottom:", "Gutter", "Header:", "Footer:",
    "LeftHFTextIndent:", "RightHFTextIndent:", "HFInternalMargin:"};

QColor qColor(TColorRef color)
{
    // An invalid colour from EditorColor is shown as black.
    const QColor c = EditorColor(color, QApplication::palette());
    return c.isValid() ? c : QColor(Qt::black);
}

TColorRef colorRef(const QColor& c)
{
    // Packs red into the low byte, green into the next and blue into the third: QColor(0x12, 0x34,
    // 0x56) gives 0x563412.
    return TColorRef(c.red()) | TColorRef(c.green()) << 8 | TColorRef(c.blue()) << 16;
}

QTextCharFormat formatOf(const TPrintFont& font)
{
    QFont f(font.name);
    // The height is rounded and kept at least 1, because a QFont pixel size must be positive.
    f.setPixelSize(qMax(1, int(std::lround(font.pixelHeight))));
    f.setBold(font.style & fsBold);
    f.setItalic(font.style & fsItalic);
    f.setUnderline(font.style & fsUnderline);
    f.setStrikeOut(font.style & fsStrikeOut);
    QTextCharFormat format;
    format.setFont(f);
    format.setForeground(qColor(font.color));
    return format;
}

TPrintFont fontOf(const QTextCharFormat& format)
{
    const QFont f = format.font();
    TPrintFont font;
    font.name = f.family();
    // A font sized in points, as the font dialog gives it, is turned into pixels at 96 per inch:
    // 12 pt becomes 16 px.
    font.pixelHeight = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0;
    font.style = (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) | (f.underline() ? fsUnderline : 0) |
                 (f.strikeOut() ? fsStrikeOut : 0);
    // A foreground with no brush is stored as 0, which the packing above reads as black.
    font.color = format.foreground().style() == Qt::NoBrush ? 0 : colorRef(format.foreground().color());
    return font;
}

// The format of a line: that of its first character.
QTextCharFormat lineFormat(const QTextBlock& block)
{
    const QTextBlock::iterator first = block.begin();
    if (!first.atEnd() && first.fragment().isValid())
        return first.fragment().charFormat();
    return block.charFormat();
}

} // namespace

TPageSetupDlg::TPageSetupDlg(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), pages_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("PageSetupDlg"));
    setWindowTitle(QStringLiteral("Page Setup"));
    // Both default fonts stay at TPrintFont's defaults until loadFromEngine sets them.
    headerFont_ = footerFont_ = TPrintFont();
    pages_->addTab(buildMarginsPage(), QStringLiteral("Margins && Options"));
    pages_->addTab(buildHeaderFooterPage(), QStringLiteral("Header && Footer"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPageSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPageSetupDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    // The connection is kept so the destructor can cut it. QApplication reports every focus change
    // in the application, not just those inside this dialog.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    // Filling the form from a default TPageSetup gives every field a value before the caller loads
    // real settings.
    setForm(TPageSetupForm::fromEngine(TPageSetup(), QLocale()));
    pages_->setCurrentIndex(0);
}

TPageSetupDlg::~TPageSetupDlg()
{
    // The focus moves while the child widgets go; the tools must not be touched then.
    disconnect(focusWatch_);
}

QWidget* TPageSetupDlg::buildMarginsPage()
{
    auto* page = new QWidget;
    auto* margins = new QGroupBox(QStringLiteral("Margins"), page);
    auto* grid = new QGridLayout(margins);
    units_ = new QComboBox(margins);
    units_->addItems({QStringLiteral("millimetres"), QStringLiteral("centimetres"), QStringLiteral("inches"),
                      QStringLiteral("thousandths of inches")});
    grid->addWidget(new QLabel(QStringLiteral("Units:"), margins), 0, 0);
    grid->addWidget(units_, 0, 1, 1, 3);
    for (int i = 0; i < MarginFieldCount; ++i) {
        margins_[i] = new QLineEdit(margins);
        margins_[i]->setObjectName(QLatin1String(TPageSetupForm::marginKey(i)));
        auto* label = new QLabel(QLatin1String(MarginLabels[i]), margins);
        label->setBuddy(margins_[i]);
        // After the units row there are two fields per grid row, each taking a label and an edit
        // column. Field 5 goes to row 3, columns 2 and 3.
        const int row = 1 + i / 2, column = (i % 2) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(margins_[i], row, column + 1);
    }
    // Connected only after the fields exist, because unitsChanged reads them all.
    connect(units_, &QComboBox::currentIndexChanged, this, &TPageSetupDlg::unitsChanged);

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    auto* box = new QVBoxLayout(options);
    mirrorMargins_ = new QCheckBox(QStringLiteral("Mirror margins"), options);
    lineNumbers_ = new QCheckBox(QStringLiteral("Line numbers"), options);
    lineNumbersInMargin_ = new QCheckBox(QStringLiteral("Print line numbers in margin"), options);
    highlight_ = new QCheckBox(QStringLiteral("Syntax print"), options);
    colors_ = new QCheckBox(QStringLiteral("Use colors"), options);
    wrap_ = new QCheckBox(QStringLiteral("Wrap lines"), options);
    for (QCheckBox* c : {mirrorMargins_, lineNumbers_, lineNumbersInMargin_, highlight_, colors_, wrap_})
        box->addWidget(c);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(margins, 2);
    layout->addWidget(options, 1);
    return page;
}

QWidget* TPageSetupDlg::buildHeaderFooterPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QToolBar(page);
    // Each button's hint is also its object name and the key toolButton searches for. Every button
    // is added to tools_ so focusChanged can enable and disable them together.
    auto tool = [&](const QString& hint, const QString& text, std::function<void()> action) {
        auto* button = new QToolButton(bar);
        button->setText(text);
        button->setToolTip(hint);
        button->setStatusTip(hint);
        button->setObjectName(hint);
        button->setFocusPolicy(Qt::NoFocus);   // the part editor keeps the focus
        connect(button, &QToolButton::clicked, this, std::move(action));
        bar->addWidget(button);
        tools_ << button;
    };
    tool(QStringLiteral("Page number"), QStringLiteral("#"), [this] { insertMacro(QStringLiteral("$PAGENUM$")); });
    tool(QStringLiteral("Num. pages"), QStringLiteral("##"), [this] { insertMacro(QStringLiteral("$PAGECOUNT$")); });
    tool(QStringLiteral("Time"), QStringLiteral("T"), [this] { insertMacro(QStringLiteral("$TIME$")); });
    tool(QStringLiteral("Date"), QStringLiteral("D"), [this] { insertMacro(QStringLiteral("$DATE$")); });
    tool(QStringLiteral("Title"), QStringLiteral("Ti"), [this] { insertMacro(QStringLiteral("$TITLE$")); });
    bar->addSeparator();
    tool(QStringLiteral("Font"), QStringLiteral("F"), [this] { chooseFont(); });
    tool(QStringLiteral("Bold"), QStringLiteral("B"), [this] { toggleLineStyle(fsBold); });
    tool(QStringLiteral("Italic"), QStringLiteral("I"), [this] { toggleLineStyle(fsItalic); });
    tool(QStringLiteral("Underline"), QStringLiteral("U"), [this] { toggleLineStyle(fsUnderline); });
    layout->addWidget(bar);

    for (bool header : {true, false}) {
        auto* group = new QGroupBox(header ? QStringLiteral("Header") : QStringLiteral("Footer"), page);
        auto* grid = new QGridLayout(group);
        const char* const captions[] = {"Left", "Center", "Right"};
        for (int i = 0; i < 3; ++i) {
            // Left, centre and right are taken to be consecutive part indices, starting at
            // ppHeaderLeft or ppFooterLeft.
            const int part = (header ? ppHeaderLeft : ppFooterLeft) + i;
            auto* editor = new QTextEdit(group);
            editor->setObjectName(QLatin1String(TPageSetupForm::partKey(part)));
            editor->setAcceptRichText(false);
            editor->setLineWrapMode(QTextEdit::NoWrap);
            editor->setMinimumHeight(60);
            parts_[part] = editor;
            grid->addWidget(new QLabel(QLatin1String(captions[i]), group), 0, i);
            grid->addWidget(editor, 1, i);
        }
        // The frame panel fills column 3 across the caption and editor rows.
        grid->addWidget(buildFramePanel(header), 0, 3, 2, 1);
        layout->addWidget(group);
    }
    // The buttons start disabled unless the focus is already in a part editor.
    updateToolBar();
    return page;
}

QWidget* TPageSetupDlg::buildFramePanel(bool header)
{
    // Fills `header_` or `footer_`. Its colours are set later by setForm.
    FrameControls& c = header ? header_ : footer_;
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    c.line = new QCheckBox(header ? QStringLiteral("Line under") : QStringLiteral("Line above"), panel);
    c.box = new QCheckBox(QStringLiteral("Box"), panel);
    c.shadow = new QCheckBox(QStringLiteral("Shadow"), panel);
    c.mirror = new QCheckBox(QStringLiteral("Mirror position"), panel);
    auto* lineButton = new QPushButton(QStringLiteral("Line color"), panel);
    auto* shadeButton = new QPushButton(QStringLiteral("Shadow color"), panel);
    c.lineSwatch = new QLabel(panel);
    c.shadeSwatch = new QLabel(panel);
    connect(lineButton, &QPushButton::clicked, this, [this, header] { chooseColor(header, false); });
    connect(shadeButton, &QPushButton::clicked, this, [this, header] { chooseColor(header, true); });
    grid->addWidget(c.line, 0, 0, 1, 2);
    grid->addWidget(c.box, 1, 0, 1, 2);
    grid->addWidget(c.shadow, 2, 0, 1, 2);
    grid->addWidget(lineButton, 3, 0);
    grid->addWidget(c.lineSwatch, 3, 1);
    grid->addWidget(shadeButton, 4, 0);
    grid->addWidget(c.shadeSwatch, 4, 1);
    grid->addWidget(c.mirror, 5, 0, 1, 2);
    return panel;
}

QToolButton* TPageSetupDlg::toolButton(const QString& hint) const
{
    for (QToolButton* b : tools_)
        if (b->toolTip() == hint) return b;
    return nullptr;
}

void TPageSetupDlg::showColor(QLabel* swatch, TColorRef color)
{
    // The colour in a small square with a dotted frame.
    QPixmap pixmap(16, 16);
    // The square is filled first, then a dotted frame is drawn on its outermost pixels, from (0,
    // 0) to (15, 15).
    pixmap.fill(qColor(color));
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(0, 0, 15, 15);
    p.end();
    swatch->setPixmap(pixmap);
}

// ---- the form ------------------------------------------------------------------------------------

void TPageSetupDlg::setForm(const TPageSetupForm& form)
{
    {
        // Signals are blocked so setting the index does not run unitsChanged and convert texts
        // that are about to be replaced. shownUnits_ then records the unit the new texts are in.
        // qBound limits the index to the four units.
        const QSignalBlocker block(units_);
        units_->setCurrentIndex(qBound(0, form.units, 3));
    }
    shownUnits_ = units_->currentIndex();
    for (int i = 0; i < MarginFieldCount; ++i) margins_[i]->setText(form.margins[i]);
    mirrorMargins_->setChecked(form.mirrorMargins);
    lineNumbers_->setChecked(form.lineNumbers);
    lineNumbersInMargin_->setChecked(form.lineNumbersInMargin);
    highlight_->setChecked(form.highlight);
    colors_->setChecked(form.colors);
    wrap_->setChecked(form.wrap);
    for (bool header : {true, false}) {
        FrameControls& c = header ? header_ : footer_;
        const TPageSetupForm::Frame& f = header ? form.header : form.footer;
        c.line->setChecked(f.line);
        c.box->setChecked(f.box);
        c.shadow->setChecked(f.shadow);
        c.mirror->setChecked(f.mirrorPosition);
        c.lineColor = f.lineColor;
        c.shadeColor = f.shadedColor;
        showColor(c.lineSwatch, c.lineColor);
        showColor(c.shadeSwatch, c.shadeColor);
    }
    // The parts come last; setPartLines reads headerFont_ or footerFont_ for an empty editor.
    for (int p = 0; p < PagePartCount; ++p) setPartLines(parts_[p], form.parts[p]);
}

TPageSetupForm TPageSetupDlg::form() const
{
    TPageSetupForm f;
    f.units = units_->currentIndex();
    // Margins are returned as typed, without checking. Validation happens in applyTo.
    for (int i = 0; i < MarginFieldCount; ++i) f.margins[i] = margins_[i]->text();
    f.mirrorMargins = mirrorMargins_->isChecked();
    f.lineNumbers = lineNumbers_->isChecked();
    f.lineNumbersInMargin = lineNumbersInMargin_->isChecked();
    f.highlight = highlight_->isChecked();
    f.colors = colors_->isChecked();
    f.wrap = wrap_->isChecked();
    for (bool header : {true, false}) {
        const FrameControls& c = header ? header_ : footer_;
        TPageSetupForm::Frame& frame = header ? f.header : f.footer;
        frame.line = c.line->isChecked();
        frame.box = c.box->isChecked();
        frame.shadow = c.shadow->isChecked();
        frame.mirrorPosition = c.mirror->isChecked();
        frame.lineColor = c.lineColor;
        frame.shadedColor = c.shadeColor;
    }
    for (int p = 0; p < PagePartCount; ++p) f.parts[p] = partLines(parts_[p]);
    return f;
}

void TPageSetupDlg::setPartLines(QTextEdit* editor, const QList<TPageSetupForm::PartLine>& lines)
{
    editor->clear();
    // Header editors fall back to the header's default font, and footer editors to the footer's.
    const TPrintFont& fallback = editor == parts_[ppHeaderLeft] || editor == parts_[ppHeaderCenter] ||
                                         editor == parts_[ppHeaderRight] ? headerFont_ : footerFont_;
    editor->setCurrentCharFormat(formatOf(fallback));
    QTextCursor cursor(editor->document());
    for (int i = 0; i < lines.size(); ++i) {
        const QTextCharFormat format = formatOf(lines[i].font);
        // The first line goes into the editor's existing first block, and each later line opens a
        // new block. The block char format keeps the font even for an empty line, which lineFormat
        // reads back.
        if (i > 0) cursor.insertBlock(QTextBlockFormat(), format);
        cursor.setBlockCharFormat(format);
        cursor.insertText(lines[i].text, format);
    }
    editor->moveCursor(QTextCursor::Start);
}

QList<TPageSetupForm::PartLine> TPageSetupDlg::partLines(const QTextEdit* editor) const
{
    QList<TPageSetupForm::PartLine> lines;
    const QTextDocument* document = editor->document();
    // An empty editor gives no lines rather than one empty line.
    if (document->isEmpty())
        return lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines.append({block.text(), fontOf(lineFormat(block))});
    return lines;
}

void TPageSetupDlg::loadFromSettings(const QString& settingsFile)
{
    setForm(TPageSetupForm::fromSettings(SettingsFile(settingsFile)));
}

void TPageSetupDlg::saveToSettings(const QString& settingsFile) const
{
    SettingsFile settings(settingsFile);
    form().saveTo(settings);
    settings.save();
}

void TPageSetupDlg::loadFromEngine(const TPageSetup& setup)
{
    // The default fonts are set before setForm, because setPartLines reads them.
    headerFont_ = setup.header.defaultFont;
    footerFont_ = setup.footer.defaultFont;
    setForm(TPageSetupForm::fromEngine(setup, QLocale()));
}

bool TPageSetupDlg::applyToEngine(TPageSetup& setup)
{
    // applyTo returns the index of the first invalid field, or a negative number when all are
    // valid.
    const int invalid = form().applyTo(setup);
    if (invalid < 0)
        return true;
    dialogs_.error(this, QStringLiteral("Invalid number!"));
    return false;
}

int TPageSetupDlg::invalidMargin() const
{
    TPageSetup scratch;
    // The form is applied to a throwaway setup only to find an invalid field.
    return form().applyTo(scratch);
}

void TPageSetupDlg::accept()
{
    const int invalid = invalidMargin();
    // OK is refused: the margins tab is shown and the bad field is focused with its text selected,
    // ready to retype.
    if (invalid >= 0) {
        dialogs_.error(this, QStringLiteral("Invalid number!"));
        pages_->setCurrentIndex(0);
        margins_[invalid]->setFocus();
        margins_[invalid]->selectAll();
        return;
    }
    QDialog::accept();
}

void TPageSetupDlg::unitsChanged(int index)
{
    // The fields are read in the old unit and shown in the new one.
    TPageSetupForm f;
    // The texts are taken in the unit they are shown in. Switching from millimetres to centimetres
    // converts, for example, "10" into the centimetre value before it replaces the field.
    f.units = shownUnits_;
    for (int i = 0; i < MarginFieldCount; ++i) f.margins[i] = margins_[i]->text();
    f.convertUnits(index, QLocale());
    for (int i = 0; i < MarginFieldCount; ++i) margins_[i]->setText(f.margins[i]);
    // Recording the new unit makes the next switch convert from this one.
    shownUnits_ = index;
}

// ---- header and footer tools ---------------------------------------------------------------------------

void TPageSetupDlg::focusChanged(QWidget* now)
{
    QTextEdit* focused = nullptr;
    for (QTextEdit* editor : parts_)
        if (now && (now == editor || editor->isAncestorOf(now))) focused = editor;
    // Focus outside the part editors keeps the last target but disables the buttons.
    if (focused) target_ = focused;
    for (QToolButton* b : tools_) b->setEnabled(focused != nullptr);
}

void TPageSetupDlg::updateToolBar()
{
    // Brings the buttons in line with the focus as it is now.
    QWidget* focus = QApplication::focusWidget();
    focusChanged(focus);
}

void TPageSetupDlg::insertMacro(const QString& macro)
{
    if (!target_) return;
    // The text goes in at the editor's cursor, replacing any selection, and the focus then returns
    // to the editor.
    target_->textCursor().insertText(macro);
    target_->setFocus();
}

void TPageSetupDlg::setLineFont(const TPrintFont& font)
{
    if (!target_) return;
    QTextCursor cursor = target_->textCursor();
    // The position is saved because the cursor is moved to select the whole line.
    const int position = cursor.position();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const QTextCharFormat format = formatOf(font);
    // The char format restyles the line's existing text. The block format keeps the style for an
    // empty line, and setting the current format below makes new typing use it too.
    cursor.setCharFormat(format);
    cursor.setBlockCharFormat(format);
    // The cursor goes back where it was, without a selection.
    cursor.setPosition(position);
    target_->setTextCursor(cursor);
    target_->setCurrentCharFormat(format);
    target_->setFocus();
}

void TPageSetupDlg::toggleLineStyle(int style)
{
    if (!target_) return;
    TPrintFont font = fontOf(lineFormat(target_->textCursor().block()));
    // XOR flips only the asked style bit, so bold stays when italic is toggled.
    font.style ^= TFontStyles(style);
    setLineFont(font);
}

void TPageSetupDlg::chooseFont()
{
    if (!target_) return;
    // The editor is noted before the modal font dialog, and set back as the target afterwards, so
    // the font goes to the editor the dialog was opened for.
    QTextEdit* editor = target_;
    const TPrintFont current = fontOf(lineFormat(editor->textCursor().block()));
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, formatOf(current).font(), this);
    if (!ok) return;
    target_ = editor;
    QTextCharFormat format;
    format.setFont(chosen);
    // The font dialog gives no colour, so the line keeps its current one.
    format.setForeground(qColor(current.color));
    setLineFont(fontOf(format));
}

void TPageSetupDlg::chooseColor(bool header, bool shade)
{
    FrameControls& c = header ? header_ : footer_;
    TColorRef& color = shade ? c.shadeColor : c.lineColor;
    const QColor chosen = QColorDialog::getColor(qColor(color), this);
    // An invalid colour means the colour dialog was cancelled, and nothing changes.
    if (!chosen.isValid()) return;
    color = colorRef(chosen);
    showColor(shade ? c.shadeSwatch : c.lineSwatch, color);
}

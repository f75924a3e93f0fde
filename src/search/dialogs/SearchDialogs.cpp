/*
 * Builds the find and replace dialog and the question asked before each replacement, all from Qt
 * widgets. The search dialog is filled by setValues before it is shown and read back by values()
 * after it closes. Each text field is an editable combo box: its items are the history and its
 * edit text is the current text. The ">" menus insert regular-expression pieces or escape
 * sequences into those fields and tick the matching option. The confirmation dialog closes through
 * done() with its Answer value as the result code, and PlaceNear positions it with the static
 * placement calculation.
 */
#include "search/dialogs/SearchDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// NoInsert stops Enter from adding the typed text to the list, so the items stay exactly what
// setHistory put there. The minimum contents length keeps the field about 24 characters wide,
// however short or long the history entries are.
QComboBox* historyField(QWidget* parent)
{
    auto* field = new QComboBox(parent);
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->setMinimumContentsLength(24);
    field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return field;
}

// InstantPopup opens the menu on any click on the button, so the button needs no separate arrow
// part.
QToolButton* menuButton(QWidget* parent, QMenu* menu)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral(">"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    // Tab goes from field to field; the menus are a click away.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The edit text is set last because filling an empty editable combo makes its first item current
// and shows that item's text; setEditText then puts the caller's text back.
void setHistory(QComboBox* field, const QStringList& history, const QString& text)
{
    field->clear();
    field->addItems(history);
    field->setEditText(text);
}

// Because the combo box never inserts typed text, this returns the history as it was given, in the
// same order (newest first).
QStringList history(const QComboBox* field)
{
    QStringList items;
    for (int i = 0; i < field->count(); ++i) items << field->itemText(i);
    return items;
}

} // namespace

// In the search-only dialog replace_ and escapeSequences_ stay null, and setValues, values and the
// escape-sequence handling test for that.
TTextSearchDialog::TTextSearchDialog(QWidget* parent, bool replace) : QDialog(parent), replacing_(replace)
{
    setWindowTitle(replace ? QStringLiteral("Replace text") : QStringLiteral("Search Text"));
    auto* fields = new QGridLayout;

    search_ = historyField(this);
    auto* searchLabel = new QLabel(QStringLiteral("&Search for:"), this);
    searchLabel->setBuddy(search_);
    // The pieces of a regular expression: name, two blanks, the text; where the caret
    // goes after inserting, counted back from the inserted text's end.
    auto* regexMenu = new QMenu(this);
    // caretFromEnd moves the caret back from the end of the inserted text. For "[]" with 1, the
    // caret ends between the brackets. For "{,}" with 2, it ends right after "{", ready for n.
    const struct {
        const char* name;
        const char* text;
        int caretFromEnd;
        bool separatorAfter;
    } pieces[] = {
        {"Any Character", ".", 0, false},
        {"Character inside Range", "[]", 1, false},
        {"Character outside Range", "[^]", 1, true},
        {"Start of Line", "^", 0, false},
        {"End of Line", "$", 0, true},
        {"Match zero or more", "*", 0, false},
        {"Match one or more", "+", 0, false},
        {"Match n times", "{}", 1, false},
        {"Match n to m times", "{,}", 2, true},
        {"Alphanumeric", "\\w", 0, false},
        {"Non Alphanumeric", "\\W", 0, false},
        {"Number", "\\d", 0, false},
        {"Non Numeric", "\\D", 0, true},
        {"Any Space", "\\s", 0, false},
        {"Non Space", "\\S", 0, false},
    };
    for (const auto& p : pieces) {
        const QString text = QString::fromLatin1(p.text);
        const int back = p.caretFromEnd;
        QAction* item = regexMenu->addAction(QString::fromLatin1(p.name) + QStringLiteral("  ") + text);
        // text and back are captured by value because p exists only during this loop, while the
        // action can fire any time later.
        connect(item, &QAction::triggered, this, [this, text, back] { insertIntoSearch(text, back); });
        if (p.separatorAfter) regexMenu->addSeparator();
    }
    fields->addWidget(searchLabel, 0, 0);
    fields->addWidget(search_, 0, 1);
    fields->addWidget(menuButton(this, regexMenu), 0, 2);

    // The second row is built only for Replace. Its menu inserts escape sequences as typed text;
    // they stay unresolved, as the dialog's values keep them.
    if (replace) {
        replace_ = historyField(this);
        auto* replaceLabel = new QLabel(QStringLiteral("&Replace with:"), this);
        replaceLabel->setBuddy(replace_);
        auto* controlMenu = new QMenu(this);
        const struct {
            const char* name;
            const char* text;
        } controls[] = {
            {"Backslash", "\\\\"}, {"New Line", "\\n"}, {"Tabulator", "\\t"},
            {"Line feed", "\\f"}, {"Carriage return", "\\r"},
        };
        // Each C literal here is a backslash followed by one letter, or two backslashes for the
        // backslash itself. These are exactly the characters inserted into the field and shown in
        // the menu.
        for (const auto& c : controls) {
            const QString text = QString::fromLatin1(c.text);
            QAction* item = controlMenu->addAction(QString::fromLatin1(c.name) + QStringLiteral("  ") + text);
            connect(item, &QAction::triggered, this, [this, text] { insertIntoReplacement(text); });
        }
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(replace_, 1, 1);
        fields->addWidget(menuButton(this, controlMenu), 1, 2);
    }

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionBoxes = new QVBoxLayout(options);
    matchCase_ = new QCheckBox(QStringLiteral("C&ase sensitivity"), options);
    wholeWords_ = new QCheckBox(QStringLiteral("&Whole words only"), options);
    fromCaret_ = new QCheckBox(QStringLiteral("Search from &caret"), options);
    selectedOnly_ = new QCheckBox(QStringLiteral("&Selected text only"), options);
    regularExpression_ = new QCheckBox(QStringLiteral("&Regular expression"), options);
    for (QCheckBox* box : {matchCase_, wholeWords_, fromCaret_, selectedOnly_, regularExpression_})
        optionBoxes->addWidget(box);
    if (replace) {
        escapeSequences_ = new QCheckBox(QStringLiteral("Escape se&quences"), options);
        optionBoxes->addWidget(escapeSequences_);
    }

    auto* directionBox = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directionLayout = new QVBoxLayout(directionBox);
    // The button ids carry the direction: 0 is forward and 1 is backward. setValues selects by
    // these ids and values() compares checkedId() with 1.
    direction_ = new QButtonGroup(this);
    auto* forward = new QRadioButton(QStringLiteral("&Forward"), directionBox);
    auto* backward = new QRadioButton(QStringLiteral("&Backward"), directionBox);
    direction_->addButton(forward, 0);
    direction_->addButton(backward, 1);
    forward->setChecked(true);
    directionLayout->addWidget(forward);
    directionLayout->addWidget(backward);
    directionLayout->addStretch();

    auto* groups = new QHBoxLayout;
    groups->addWidget(options);
    groups->addWidget(directionBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog take its layout's size hint and stay at that size. It must
    // come before adjustSize so that rect() is final when the dialog is centred.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    search_->setFocus();

    // Centred on the screen.
    adjustSize();
    // The dialog is centred only when a primary screen exists; otherwise it keeps its default
    // position.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// selectAll lets the first keystroke replace the prefilled search text rather than append to it.
void TTextSearchDialog::setValues(const SearchDialogValues& v)
{
    setHistory(search_, v.searchHistory, v.searchText);
    search_->lineEdit()->selectAll();
    if (replace_) setHistory(replace_, v.replaceHistory, v.replaceText);
    direction_->button(v.backwards ? 1 : 0)->setChecked(true);
    matchCase_->setChecked(v.matchCase);
    fromCaret_->setChecked(v.fromCaret);
    selectedOnly_->setChecked(v.selectedOnly);
    wholeWords_->setChecked(v.wholeWords);
    regularExpression_->setChecked(v.regularExpression);
    if (escapeSequences_) escapeSequences_->setChecked(v.escapeSequences);
}

// In the search-only dialog the replacement text and history stay empty, and escapeSequences is
// false because there is no box to read.
SearchDialogValues TTextSearchDialog::values() const
{
    SearchDialogValues v;
    v.searchText = search_->currentText();
    v.searchHistory = history(search_);
    if (replace_) {
        v.replaceText = replace_->currentText();
        v.replaceHistory = history(replace_);
    }
    v.backwards = direction_->checkedId() == 1;
    v.matchCase = matchCase_->isChecked();
    v.fromCaret = fromCaret_->isChecked();
    v.selectedOnly = selectedOnly_->isChecked();
    v.wholeWords = wholeWords_->isChecked();
    v.regularExpression = regularExpression_->isChecked();
    v.escapeSequences = escapeSequences_ && escapeSequences_->isChecked();
    return v;
}

// QLineEdit::insert replaces any selected text. cursorBackward with false moves the caret without
// selecting. The regular-expression option is ticked because these pieces only have meaning as a
// regular expression. Focus goes back to the field because clicking the menu took it away.
void TTextSearchDialog::insertIntoSearch(const QString& text, int caretFromEnd)
{
    QLineEdit* edit = search_->lineEdit();
    edit->insert(text);
    edit->cursorBackward(false, caretFromEnd);
    regularExpression_->setChecked(true);
    search_->setFocus();
}

// This is reachable only from the replacement menu, which exists only in the replace dialog, so
// replace_ and escapeSequences_ are set here. Escape sequences are switched on so the inserted
// text is read as a control character.
void TTextSearchDialog::insertIntoReplacement(const QString& text)
{
    replace_->lineEdit()->insert(text);
    escapeSequences_->setChecked(true);
    replace_->setFocus();
}

// ---- the question before a replacement ----------------------------------------------------

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Confirm replace"));
    auto* icon = new QLabel(this);
    // The icon is drawn at the style's message-box icon size, so it matches the platform's
    // standard question boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setMinimumWidth(240);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* caption;
        Answer answer;
    } choices[] = {{"&Yes", Replace}, {"&No", Skip}, {"Cancel", Cancel}, {"Yes to &all", ReplaceAll}};
    for (const auto& c : choices) {
        auto* button = new QPushButton(QString::fromLatin1(c.caption), this);
        const Answer answer = c.answer;
        connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
        // Replace is the default button, so Enter answers Yes.
        if (answer == Replace) button->setDefault(true);
        buttons->addWidget(button);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(message_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The text is set and adjustSize called before measuring, because a long search text makes the
// label wrap and the dialog taller. frameGeometry includes the window frame, so placement works
// with the size as it appears on screen.
void TConfirmReplaceDialog::PlaceNear(const QRect& area, int x, int lowerY, int upperY, const QString& searchText)
{
    message_->setText(QStringLiteral("Replace this occurence of \"%1\"?").arg(searchText));
    adjustSize();
    move(placement(frameGeometry().size(), area, x, lowerY, upperY));
}

// Horizontally, a dialog at least as wide as the area is centred over it; otherwise it starts at x
// and is pulled left to end at the area's right edge. Example: an area with left 0 and width 800
// and a 300-wide dialog at x 600 gives 900, past the area, so left becomes 500. A 1000-wide dialog
// over the same area gets left -100.
QPoint TConfirmReplaceDialog::placement(QSize dialog, const QRect& area, int x, int lowerY, int upperY)
{
    const int right = area.left() + area.width();   // the first pixel past the area
    int left;
    if (dialog.width() >= area.width()) {
        left = area.left() - (dialog.width() - area.width()) / 2;
    } else {
        left = x;
        if (left + dialog.width() > right)
            left = right - dialog.width();
    }
    // Worked example: for an area 600 high at top 0, twoThirds is 400. With lowerY 450, the top is
    // upperY minus the dialog height minus 4, just above the line. With lowerY 300, the top is
    // 304, just below the line.
    const int twoThirds = int(std::lround(area.height() * 2 / 3.0));
    const int top = lowerY > area.top() + twoThirds ? upperY - dialog.height() - 4 : lowerY + 4;
    return {left, top};
}

/*
 * A tool button whose menu offers sixteen standard colours, six system colours, "No color" and a
 * colour dialog. Each entry ends in choose, which stores the value in color_, redraws the button
 * through showColor and raises colorChosen; "More..." reaches choose only when the dialog returns
 * a colour. setColor stores and redraws without the signal. Colour references keep red in the low
 * byte, green in the next and blue in the third, as fromQColor builds them. colorText and swatch
 * turn a reference into a label and an icon, and other pages call them directly.
 */
#include "options/dialogs/TColorPicker.h"

#include "editor/view/EditorColors.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>

namespace {

// One menu entry: its Latin-1 caption and the colour reference it picks.
struct Named {
    const char* name;
    TColorRef color;
};

// These values use fromQColor's byte order, with red in the low byte, so "Red" is 0x0000FF and
// "Blue" is 0xFF0000.
const Named StandardColors[] = {
    {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},  {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},   {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
};

const Named SystemColors[] = {
    {"Window", ClWindow}, {"Window text", ClWindowText}, {"Button face", ClBtnFace},
    {"Selection", ClHighlight}, {"Selected text", ClHighlightText}, {"Tooltip", ClInfoBk},
};

} // namespace

QIcon TColorPicker::swatch(TColorRef color, const QPalette& palette)
{
    // The rectangle from (0,0) to (15,15), drawn with a one-pixel pen, covers all 16 by 16 pixels
    // of the transparent pixmap.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // EditorColor resolves the reference against the palette. An invalid result is drawn as the
    // crossed box.
    const QColor c = EditorColor(color, palette);
    if (c.isValid()) {
        p.setBrush(c);
        p.drawRect(0, 0, 15, 15);
    } else {
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, 15, 15);
        p.drawLine(0, 15, 15, 0);   // no colour: a crossed box
    }
    return QIcon(pixmap);
}

TColorRef TColorPicker::fromQColor(const QColor& c)
{
    // For example, QColor(255, 128, 0) becomes 0x0080FF.
    return TColorRef(c.red()) | TColorRef(c.green()) << 8 | TColorRef(c.blue()) << 16;
}

TColorPicker::TColorPicker(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    for (const Named& n : StandardColors)
        connect(menu->addAction(swatch(n.color, palette()), QString::fromLatin1(n.name)), &QAction::triggered, this,
                [this, c = n.color] { choose(c); });
    menu->addSeparator();
    for (const Named& n : SystemColors)
        connect(menu->addAction(swatch(n.color, palette()), QString::fromLatin1(n.name)), &QAction::triggered, this,
                [this, c = n.color] { choose(c); });
    menu->addSeparator();
    connect(menu->addAction(swatch(ClNone, palette()), QStringLiteral("No color")), &QAction::triggered, this,
            [this] { choose(ClNone); });
    connect(menu->addAction(QStringLiteral("More...")), &QAction::triggered, this, &TColorPicker::chooseMore);
    setMenu(menu);
    // As wide as its widest text, so that choosing a colour never moves the controls
    // beside it.
    setIcon(swatch(ClNone, palette()));
    setText(QStringLiteral("Selected text"));
    setMinimumWidth(sizeHint().width());
    // Replaces the measuring text and icon with those of the current colour, which is ClNone at
    // first.
    showColor();
}

void TColorPicker::setColor(TColorRef color)
{
    color_ = color;
    showColor();
}

void TColorPicker::choose(TColorRef color)
{
    setColor(color);
    emit colorChosen(color);
}

void TColorPicker::chooseMore()
{
    // The dialog opens on the current colour, or on white when the current colour resolves to
    // nothing.
    const QColor initial = EditorColor(color_, palette());
    const QColor c = QColorDialog::getColor(initial.isValid() ? initial : Qt::white, this);
    // A cancelled dialog returns an invalid colour, and then nothing changes.
    if (c.isValid())
        choose(fromQColor(c));
}

QString TColorPicker::colorText(TColorRef color)
{
    if (color == ClNone)
        return QStringLiteral("No color");
    // Named system colours are matched before the numeric forms.
    for (const Named& n : SystemColors)
        if (n.color == color) return QString::fromLatin1(n.name);
    // Any other reference whose top byte is 0xFF is shown by its low byte, for example "System 5".
    if (color >= 0xFF000000u)
        return QStringLiteral("System %1").arg(color & 0xFF);
    // Otherwise the bytes are written red first, in upper case: 0x0080FF gives "#FF8000".
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void TColorPicker::showColor()
{
    setIcon(swatch(color_, palette()));
    setText(colorText(color_));
}

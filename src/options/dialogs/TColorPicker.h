// A colour picker button: a few colours, "No color" and "More..." in its menu.
#pragma once

#include "highlight/ColorRef.h"

#include <QToolButton>

// Holds a colour reference (system colours and ClNone included) and shows it as a
// swatch with its text. Only a choice the user makes raises colorChosen; setColor
// (the dialog loading a value) raises nothing.
class TColorPicker : public QToolButton {
    Q_OBJECT
public:
    explicit TColorPicker(QWidget* parent = nullptr);

    TColorRef color() const { return color_; }
    void setColor(TColorRef color);
    // As a choice from the menu: sets the colour and raises colorChosen.
    void choose(TColorRef color);

    // "No color", "#RRGGBB", or the name of a system colour.
    static QString colorText(TColorRef color);
    // A 16-pixel swatch of the colour; a crossed box for no colour.
    static QIcon swatch(TColorRef color, const QPalette& palette);
    // A colour the platform's colour dialog gave, as a colour reference.
    static TColorRef fromQColor(const QColor& color);

signals:
    void colorChosen(TColorRef color);

private:
    void chooseMore();
    void showColor();

    TColorRef color_ = ClNone;
};

// Turns the editor's 32-bit colour references into Qt colours.
#pragma once

#include "highlight/ColorRef.h"

#include <QColor>
#include <QPalette>

// Red in the low byte, then green, then blue. 0xFF000000 + index is a system colour and
// takes the palette role of that index; ClNone gives an invalid QColor.
QColor EditorColor(TColorRef color, const QPalette& palette);

inline constexpr TColorRef ClSilver = 0xC0C0C0;
inline constexpr TColorRef ClLime = 0x00FF00;

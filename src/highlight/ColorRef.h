// Colour references and font styles as the highlighters store and persist them.
#pragma once

#include <QtGlobal>

// A 32-bit colour reference: 0x00BBGGRR for an RGB colour (red in the low byte),
// 0xFF000000 + index for a system colour, ClNone for "no colour" (the editor's own
// colour is used). Settings files hold it as a signed decimal, so the window colour
// 0xFF000005 is written -16777211. The view maps system indexes to palette roles.
using TColorRef = quint32;

inline constexpr TColorRef ClNone = 0x1FFFFFFF;

constexpr TColorRef SystemColor(int index) { return 0xFF000000u + quint32(index); }
inline constexpr TColorRef ClWindow = SystemColor(5);
inline constexpr TColorRef ClWindowText = SystemColor(8);
inline constexpr TColorRef ClHighlight = SystemColor(13);       // the selection colour
inline constexpr TColorRef ClHighlightText = SystemColor(14);
inline constexpr TColorRef ClBtnFace = SystemColor(15);
inline constexpr TColorRef ClInfoBk = SystemColor(24);          // tooltip background
inline constexpr TColorRef ClMenuHighlight = SystemColor(29);

// The colour written as #RRGGBB in HTML, as a colour reference.
constexpr TColorRef HtmlColor(quint32 rrggbb)
{
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// A set of font styles; only the four low bits exist.
using TFontStyles = quint8;
enum TFontStyle : TFontStyles { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
inline constexpr TFontStyles AllFontStyles = fsBold | fsItalic | fsUnderline | fsStrikeOut;

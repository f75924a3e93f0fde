// Virtual-key codes, the 16-bit shortcut encoding and the one table that maps them to Qt keys.
#pragma once

#include "editor/EditorTypes.h"

#include <QString>
#include <QStringView>
#include <QtCore/qnamespace.h>

// Key codes as stored in shortcuts and keystroke tables: the same numbers on every
// platform, so stored shortcuts stay valid. Letters and digits are their upper-case ASCII
// codes.
inline constexpr quint16 VkBack = 0x08;
inline constexpr quint16 VkTab = 0x09;
inline constexpr quint16 VkClear = 0x0C;
inline constexpr quint16 VkReturn = 0x0D;
inline constexpr quint16 VkShift = 0x10;
inline constexpr quint16 VkControl = 0x11;
inline constexpr quint16 VkMenu = 0x12; // the Alt key
inline constexpr quint16 VkPause = 0x13;
inline constexpr quint16 VkCapital = 0x14;
inline constexpr quint16 VkEscape = 0x1B;
inline constexpr quint16 VkSpace = 0x20;
inline constexpr quint16 VkPrior = 0x21; // Page Up
inline constexpr quint16 VkNext = 0x22; // Page Down
inline constexpr quint16 VkEnd = 0x23;
inline constexpr quint16 VkHome = 0x24;
inline constexpr quint16 VkLeft = 0x25;
inline constexpr quint16 VkUp = 0x26;
inline constexpr quint16 VkRight = 0x27;
inline constexpr quint16 VkDown = 0x28;
inline constexpr quint16 VkSnapshot = 0x2C; // Print Screen
inline constexpr quint16 VkInsert = 0x2D;
inline constexpr quint16 VkDelete = 0x2E;
inline constexpr quint16 VkHelp = 0x2F;
inline constexpr quint16 Vk0 = 0x30; // Vk0 + n for the digit n
inline constexpr quint16 Vk1 = 0x31;
inline constexpr quint16 Vk2 = 0x32;
inline constexpr quint16 Vk3 = 0x33;
inline constexpr quint16 Vk4 = 0x34;
inline constexpr quint16 Vk5 = 0x35;
inline constexpr quint16 Vk6 = 0x36;
inline constexpr quint16 Vk7 = 0x37;
inline constexpr quint16 Vk8 = 0x38;
inline constexpr quint16 Vk9 = 0x39;
inline constexpr quint16 VkA = 0x41; // VkA + n for the n-th letter after A
inline constexpr quint16 VkB = 0x42;
inline constexpr quint16 VkC = 0x43;
inline constexpr quint16 VkD = 0x44;
inline constexpr quint16 VkE = 0x45;
inline constexpr quint16 VkF = 0x46;
inline constexpr quint16 VkG = 0x47;
inline constexpr quint16 VkH = 0x48;
inline constexpr quint16 VkI = 0x49;
inline constexpr quint16 VkJ = 0x4A;
inline constexpr quint16 VkK = 0x4B;
inline constexpr quint16 VkL = 0x4C;
inline constexpr quint16 VkM = 0x4D;
inline constexpr quint16 VkN = 0x4E;
inline constexpr quint16 VkO = 0x4F;
inline constexpr quint16 VkP = 0x50;
inline constexpr quint16 VkQ = 0x51;
inline constexpr quint16 VkR = 0x52;
inline constexpr quint16 VkS = 0x53;
inline constexpr quint16 VkT = 0x54;
inline constexpr quint16 VkU = 0x55;
inline constexpr quint16 VkV = 0x56;
inline constexpr quint16 VkW = 0x57;
inline constexpr quint16 VkX = 0x58;
inline constexpr quint16 VkY = 0x59;
inline constexpr quint16 VkZ = 0x5A;
inline constexpr quint16 VkLWin = 0x5B;
inline constexpr quint16 VkRWin = 0x5C;
inline constexpr quint16 VkApps = 0x5D; // the context-menu key
inline constexpr quint16 VkNumpad0 = 0x60; // VkNumpad0 + n for keypad digit n
inline constexpr quint16 VkNumpad9 = 0x69;
inline constexpr quint16 VkMultiply = 0x6A;
inline constexpr quint16 VkAdd = 0x6B;
inline constexpr quint16 VkSeparator = 0x6C;
inline constexpr quint16 VkSubtract = 0x6D;
inline constexpr quint16 VkDecimal = 0x6E;
inline constexpr quint16 VkDivide = 0x6F;
inline constexpr quint16 VkF1 = 0x70; // VkF1 + n - 1 for Fn, up to F24
inline constexpr quint16 VkF2 = 0x71;
inline constexpr quint16 VkF3 = 0x72;
inline constexpr quint16 VkF4 = 0x73;
inline constexpr quint16 VkF5 = 0x74;
inline constexpr quint16 VkF6 = 0x75;
inline constexpr quint16 VkF7 = 0x76;
inline constexpr quint16 VkF8 = 0x77;
inline constexpr quint16 VkF9 = 0x78;
inline constexpr quint16 VkF10 = 0x79;
inline constexpr quint16 VkF11 = 0x7A;
inline constexpr quint16 VkF12 = 0x7B;
inline constexpr quint16 VkF24 = 0x87;
inline constexpr quint16 VkNumLock = 0x90;
inline constexpr quint16 VkScroll = 0x91;
// Punctuation keys, named by what they give on a US layout without and with Shift.
inline constexpr quint16 VkOem1 = 0xBA; // ; :
inline constexpr quint16 VkOemPlus = 0xBB; // = +
inline constexpr quint16 VkOemComma = 0xBC; // , <
inline constexpr quint16 VkOemMinus = 0xBD; // - _
inline constexpr quint16 VkOemPeriod = 0xBE; // . >
inline constexpr quint16 VkOem2 = 0xBF; // / ?
inline constexpr quint16 VkOem3 = 0xC0; // ` ~
inline constexpr quint16 VkOem4 = 0xDB; // [ {
inline constexpr quint16 VkOem5 = 0xDC; // \ |
inline constexpr quint16 VkOem6 = 0xDD; // ] }
inline constexpr quint16 VkOem7 = 0xDE; // ' "
inline constexpr quint16 VkOem102 = 0xE2; // the extra key beside left Shift on 102-key boards

// The shortcut of a key with modifiers: the key code in the low byte plus scShift, scCtrl
// and scAlt; other shift-state bits (mouse buttons, double click) are not part of it.
// A key code above 255 has no shortcut form and gives 0.
TShortCut ShortCut(quint16 key, TShiftState shift);
// The reverse of ShortCut; 0 gives key 0 and no modifiers.
void ShortCutToKey(TShortCut shortCut, quint16* key, TShiftState* shift);

// The English text of a shortcut as menus show it: modifiers in the order Ctrl, Alt,
// Shift, then the key ("Ctrl+Shift+A", "Alt+F4", "Ctrl+Del", "Shift+Ins"). 0 and a
// shortcut without a key give an empty text. A key without a name shows as "#" and its
// decimal code.
QString shortCutToText(TShortCut shortCut);
// Reads what shortCutToText writes, modifiers in any order and without regard to case,
// and a few usual synonyms ("Control", "Delete", "Insert", "Escape", "Return",
// "PageUp"...). Any text it does not understand gives 0.
TShortCut textToShortCut(QStringView text);

// The key code and shift state of a Qt key with its modifiers; false (and key 0) for a
// Qt key that has no code. Keypad keys use the keypad codes while KeypadModifier is set.
// Qt reports the shifted symbol of a punctuation or digit key (Shift+1 as Key_Exclam);
// those map back to the key that gives them on a US layout, with Shift kept as given.
// Key_Backtab is Shift+Tab.
bool qtKeyToVirtualKey(QKeyCombination combination, quint16* key, TShiftState* shift);
// The Qt key and modifiers for a key code and shift state (keypad keys carry
// KeypadModifier); Qt::Key_unknown for a code without a Qt key.
QKeyCombination virtualKeyToQtKey(quint16 key, TShiftState shift);

// The two conversions above joined to the shortcut form, for actions and their key
// sequences; 0 and Qt::Key_unknown where there is no equivalent.
TShortCut qtKeyToShortCut(QKeyCombination combination);
QKeyCombination shortCutToQtKey(TShortCut shortCut);

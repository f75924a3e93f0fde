// How the text column of the hex view shows each byte.
#pragma once

#include <QChar>
#include <QString>

// In the order of the translation list, whose item index selects one.
//   AsIs   windows-1252, the default single-byte code page
//   Dos8   IBM437
//   Ascii  7-bit: bytes from 0x80 up are the placeholder
//   Mac    Mac Roman
//   Bcd    two cells per byte: the decimal digit of each nibble, the placeholder for
//          a nibble above 9
// Control codes, unassigned bytes, invisible format characters and private-use
// characters show the placeholder in every translation.
enum class HexTranslation { AsIs, Dos8, Ascii, Mac, Bcd };

inline constexpr QChar HexPlaceholder = u'.';

// The list's index of an item; anything out of range is AsIs.
HexTranslation HexTranslationFromIndex(int index);
// 1, or 2 for Bcd.
int HexTextCellsPerByte(HexTranslation translation);
// What the text column shows for byte: HexTextCellsPerByte characters.
QString HexTranslateByte(HexTranslation translation, quint8 byte);
// The byte a typed character stands for in the text column; -1 when no byte shows it
// (and always for Bcd, whose digits are typed nibble by nibble).
int HexByteOfCharacter(HexTranslation translation, QChar character);

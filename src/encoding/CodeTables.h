// The nine 8-bit code tables of the Encoding command and byte-by-byte recoding through them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <array>

inline constexpr int EncodingCount = 9;

// One encoding's half of a conversion. Entry k of the map is the value for the byte
// 0x80 + k and always lies in 0x80..0xFF; bytes below 0x80 have no entry because no
// conversion ever changes them. The name is carried for reference and shown nowhere.
struct TCodeTable {
    const char* name;
    std::array<quint8, 128> map;
};

// Indexed by encoding number (the position in EncodingNames()). Row n maps a byte of
// encoding n to the Windows code page of its script (1251 for Cyrillic, 1250 for
// Central European, 1253 for Greek), the pivot; row 0 is the identity and stands for
// that pivot, whichever script the other side belongs to.
extern const std::array<TCodeTable, EncodingCount> ToPivotTables;
// Row n maps a pivot byte back to encoding n. It is not always the inverse of
// ToPivotTables[n] (KOI8-R to KOI8-R turns 0x98 into 0xA8): the tables are kept as
// they are because converted files out there were made with them.
extern const std::array<TCodeTable, EncodingCount> FromPivotTables;

// "Windows 1251", "KOI8-R", ... in index order, as the Encoding dialog lists them.
const QStringList& EncodingNames();

// The byte of encoding `to` for a byte of encoding `from`. Indexes outside 0..8 are taken
// as 0 (the pivot).
quint8 RecodeChar(quint8 byte, int from, int to);
// The text converted byte by byte; its length never changes.
QByteArray RecodeString(QByteArrayView text, int from, int to);

// The code page a text is in after converting it from `from` to `to`: the code page of
// `to`, and for index 0 the pivot of from's script ("ISO-8859-7" to "Windows 1251" gives
// windows-1253 text). Names as the codec layer knows them ("KOI8-R", "IBM866", ...).
QByteArray RecodedCodePage(int from, int to);
// The code page of one index (index 0: windows-1251).
QByteArray EncodingCodePage(int index);

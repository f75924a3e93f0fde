// The caret of the hex view and what the keyboard does with it: moving, switching between
// the hex and the text column, and typing over bytes.
#pragma once

#include "hexview/HexTranslation.h"

#include <QChar>

class HexByteModel;

// The caret always sits on a byte of the file (offset 0 of an empty file, where nothing
// can be typed). In the hex column the nibble says which digit typing replaces; in the
// text column it is the cell within a BCD byte and 0 otherwise. Typing overwrites and
// moves on; it never inserts.
class HexCursor {
public:
    enum class Column { Hex, Text };
    enum class Move { Left, Right, Up, Down, PageUp, PageDown, RowStart, RowEnd, FileStart, FileEnd };

    explicit HexCursor(HexByteModel& model) : model_(model) {}

    qint64 offset() const { return offset_; }
    int nibble() const { return nibble_; }
    Column column() const { return column_; }

    // Puts the caret on offset (kept inside the file).
    void setOffset(qint64 offset, int nibble = 0);
    void setColumn(Column column);
    void toggleColumn();
    // Up and down keep the caret's place in the row; a row that ends before it takes the
    // caret to its last byte. pageRows is the rows a page moves.
    void move(Move move, int bytesPerRow, int pageRows);
    // One typed character; false, with nothing changed, when it means nothing here: a
    // hex digit in the hex column, a character of the translation in the text column (a
    // decimal digit for BCD).
    bool type(QChar character, HexTranslation translation);

private:
    void advance(int nibbles);
    qint64 lastOffset() const;

    HexByteModel& model_;
    qint64 offset_ = 0;
    int nibble_ = 0;
    Column column_ = Column::Hex;
};

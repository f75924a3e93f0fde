/*
 * Keeps the caret over the model's bytes: an offset clamped to the file, the column it edits and,
 * when editing digit by digit, which digit comes next; move() turns navigation keys into offsets
 * and type() writes typed characters through setByte().
 */
#include "hexview/HexCursor.h"

#include "hexview/HexByteModel.h"
#include "hexview/HexLayout.h"

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.toLower().unicode();
    // Other characters map to 99 so the base test rejects them, just as it rejects a to f in base
    // 10.
    const int value = u >= u'0' && u <= u'9' ? u - u'0' : u >= u'a' && u <= u'f' ? u - u'a' + 10 : 99;
    return value < base ? value : -1;
}

} // namespace

qint64 HexCursor::lastOffset() const
{
    return qMax<qint64>(model_.size() - 1, 0);
}

void HexCursor::setOffset(qint64 offset, int nibble)
{
    offset_ = qBound<qint64>(0, offset, lastOffset());
    nibble_ = nibble == 1 ? 1 : 0;
}

void HexCursor::setColumn(Column column)
{
    column_ = column;
    nibble_ = 0;
}

void HexCursor::toggleColumn()
{
    setColumn(column_ == Column::Hex ? Column::Text : Column::Hex);
}

void HexCursor::move(Move move, int bytesPerRow, int pageRows)
{
    const qint64 perRow = HexLayout::clampBytesPerRow(bytesPerRow);
    const qint64 row = offset_ / perRow, place = offset_ % perRow;
    const qint64 lastRow = lastOffset() / perRow;
    // A row move keeps the place within the row, and setOffset() clamps the result: with 40 bytes
    // and 16 per row, Down from offset 30 aims at 46 and stops at 39.
    auto toRow = [&](qint64 target) { return qBound<qint64>(0, target, lastRow) * perRow + place; };
    qint64 target = offset_;
    switch (move) {
    case Move::Left: target = offset_ - 1; break;
    case Move::Right: target = offset_ + 1; break;
    case Move::Up: target = toRow(row - 1); break;
    case Move::Down: target = toRow(row + 1); break;
    case Move::PageUp: target = toRow(row - qMax(pageRows, 1)); break;
    case Move::PageDown: target = toRow(row + qMax(pageRows, 1)); break;
    case Move::RowStart: target = row * perRow; break;
    case Move::RowEnd: target = row * perRow + perRow - 1; break;
    case Move::FileStart: target = 0; break;
    case Move::FileEnd: target = lastOffset(); break;
    }
    setOffset(target);
}

void HexCursor::advance(int nibbles)
{
    if (nibble_ + 1 < nibbles) {
        ++nibble_;
        return;
    }
    // The last byte keeps the caret, back at its first digit.
    nibble_ = 0;
    if (offset_ < lastOffset())
        ++offset_;
}

bool HexCursor::type(QChar character, HexTranslation translation)
{
    if (model_.size() == 0)
        return false;
    const quint8 old = model_.byteAt(offset_);
    const bool byNibble = column_ == Column::Hex || translation == HexTranslation::Bcd;
    if (byNibble) {
        const int digit = digitValue(character, column_ == Column::Hex ? 16 : 10);
        if (digit < 0)
            return false;
        // Nibble 0 replaces the high digit and nibble 1 the low one: over 0x3C, typing 7 then a
        // gives 0x7C and then 0x7A, after which the caret moves to the next byte.
        model_.setByte(offset_, nibble_ == 0 ? quint8((digit << 4) | (old & 0x0F)) : quint8((old & 0xF0) | digit));
        advance(2);
        return true;
    }
    const int byte = HexByteOfCharacter(translation, character);
    if (byte < 0)
        return false;
    model_.setByte(offset_, quint8(byte));
    advance(1);
    return true;
}

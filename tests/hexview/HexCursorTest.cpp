/*
 * Checks the caret that walks a HexByteModel: moves clamped to the file, typing hex digits nibble
 * by nibble, typing characters into the text column through a translation, and behaviour on an
 * empty file. The fixture's cursor wraps the fixture's model, so each test calls load() to write
 * and open a file before it moves or types.
 */
#include "hexview/HexByteModel.h"
#include "hexview/HexCursor.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Move = HexCursor::Move;

class HexCursorTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    HexByteModel model;
    // Declared after model because members are built in declaration order, so the model exists
    // when the cursor takes it.
    HexCursor cursor{model};

    void load(const QByteArray& content)
    {
        WriteFileBytes(dir.filePath("f.bin"), content);
        model.open(dir.filePath("f.bin"));
    }
    QByteArray bytes() const
    {
        QByteArray out(model.size(), 0);
        model.read(0, model.size(), reinterpret_cast<quint8*>(out.data()));
        return out;
    }
};

// 40 bytes, 16 to a row: rows start at 0, 16 and 32; the last row ends at 39.
TEST_F(HexCursorTest, MovesStayInsideTheFileAndKeepTheirPlaceInTheRow)
{
    load(QByteArray(40, 'x'));
    const struct {
        qint64 from;
        Move move;
        qint64 to;
    } cases[] = {
        {5, Move::Left, 4},       {0, Move::Left, 0},        {39, Move::Right, 39},   {5, Move::Right, 6},
        {5, Move::Up, 5},         {21, Move::Up, 5},         {5, Move::Down, 21},     {21, Move::Down, 37},
        {30, Move::Down, 39},     {37, Move::Down, 37},      {5, Move::PageDown, 37}, {37, Move::PageUp, 5},
        {30, Move::PageDown, 39}, {21, Move::RowStart, 16},  {21, Move::RowEnd, 31},  {35, Move::RowEnd, 39},
        {21, Move::FileStart, 0}, {21, Move::FileEnd, 39},
    };
    for (const auto& c : cases) {
        cursor.setOffset(c.from);
        // Each move uses 16 bytes per row and 2 rows per page. PageDown from 5 goes two rows down
        // to 37, while from 30 it would pass the end and stops at 39. RowEnd on the short last row
        // stops at 39, not at 47.
        cursor.move(c.move, 16, 2);
        EXPECT_EQ(cursor.offset(), c.to) << "from " << c.from << " move " << int(c.move);
    }
    // setOffset clamps as well: 1000 becomes the last byte, 39, and -3 becomes 0.
    cursor.setOffset(1000);
    EXPECT_EQ(cursor.offset(), 39);
    cursor.setOffset(-3);
    EXPECT_EQ(cursor.offset(), 0);
}

TEST_F(HexCursorTest, HexDigitsOverwriteNibbleByNibbleAndOtherKeysChangeNothing)
{
    load(QByteArray("\x00\x00\x00", 3));
    cursor.setOffset(1);
    // Keys that are not hex digits return false and leave the model unmodified.
    EXPECT_FALSE(cursor.type(u'g', HexTranslation::AsIs));
    EXPECT_FALSE(cursor.type(u' ', HexTranslation::AsIs));
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(cursor.type(u'a', HexTranslation::AsIs));
    EXPECT_EQ(cursor.nibble(), 1);
    // 'a' fills the high nibble of byte 1 and 'F' the low one, making 0xAF, and the caret moves to
    // byte 2, nibble 0.
    EXPECT_TRUE(cursor.type(u'F', HexTranslation::AsIs));
    EXPECT_EQ(cursor.offset(), 2);
    EXPECT_EQ(cursor.nibble(), 0);
    // The last byte keeps the caret.
    for (QChar c : QStringLiteral("1234")) cursor.type(c, HexTranslation::AsIs);
    EXPECT_EQ(cursor.offset(), 2);
    EXPECT_EQ(bytes(), QByteArray("\x00\xAF\x34", 3));
}

TEST_F(HexCursorTest, TheTextColumnTakesCharactersOfTheTranslationAndBcdDigits)
{
    load("....");
    cursor.setColumn(HexCursor::Column::Text);
    EXPECT_TRUE(cursor.type(u'A', HexTranslation::Ascii));
    // é has no ASCII byte and is refused, but Dos8 accepts it and stores 0x82.
    EXPECT_FALSE(cursor.type(u'\u00E9', HexTranslation::Ascii));
    EXPECT_TRUE(cursor.type(u'\u00E9', HexTranslation::Dos8));
    EXPECT_TRUE(cursor.type(u'4', HexTranslation::Bcd));
    EXPECT_FALSE(cursor.type(u'A', HexTranslation::Bcd));
    // BCD takes decimal digits only, two to a byte, so '4' and '2' make 0x42 at offset 2 and the
    // 'A' in between is refused.
    EXPECT_TRUE(cursor.type(u'2', HexTranslation::Bcd));
    EXPECT_EQ(bytes(), QByteArray("A\x82\x42.", 4));
    cursor.toggleColumn();
    EXPECT_EQ(cursor.column(), HexCursor::Column::Hex);
}

TEST_F(HexCursorTest, AnEmptyFileTakesNoTypingAndTheCaretStaysAtZero)
{
    load({});
    // On an empty file, neither FileEnd nor Down moves the caret off 0, and typing is refused.
    cursor.move(Move::FileEnd, 16, 10);
    cursor.move(Move::Down, 16, 10);
    EXPECT_EQ(cursor.offset(), 0);
    EXPECT_FALSE(cursor.type(u'1', HexTranslation::AsIs));
    EXPECT_FALSE(model.isModified());
}

} // namespace

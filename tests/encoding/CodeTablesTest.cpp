/*
 * Tests the single-byte recoding tables. RecodeString and RecodeChar convert bytes between
 * encodings chosen by table index. EncodingNames and EncodingCodePage name each index, and
 * RecodedCodePage names the code page a conversion's output is in. Fixed cases pin exact bytes, a
 * sweep over every pair of tables checks the split between ASCII and the upper half, and the
 * Cyrillic tables are compared with Qt's own decoders.
 */
#include "encoding/CodeTables.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// char(v) keeps the low eight bits, so values 0x80..0xFF land as chars with the same bit pattern
// even where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) out += char(v);
    return out;
}

TEST(CodeTables, ConversionsPinnedByTheirTables)
{
    // The enumerators give the table indices 0 through 8 in this order, so W1251 is index 0, the
    // pivot the cases refer to.
    enum { W1251, KOI8R, ISO2, ISO5, ISO7, DOS866, MacCE, MacCyr, MacGreek };
    const struct {
        const char* what;
        int from, to;
        QByteArray in, out;
    } cases[] = {
        {"the pivot to itself keeps every byte", W1251, W1251, bytes({0x80, 0x98, 0xC0, 0xFF}), bytes({0x80, 0x98, 0xC0, 0xFF})},
        {"KOI8-R to itself is not the identity at 0x98", KOI8R, KOI8R, bytes({0x98, 0xC1}), bytes({0xA8, 0xC1})},
        {"DOS 866 to KOI8-R through pivot 0xC0", DOS866, KOI8R, bytes({0x80}), bytes({0xE1})},
        {"ISO-8859-7 to Windows gives Windows-1253", ISO7, W1251, bytes({0xB5, 0xB6, 0xB7, 0xC1}), bytes({0xA1, 0xA2, 0xB7, 0xC1})},
        {"KOI8-R letters to Windows-1251", KOI8R, W1251, QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4"), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2")},
        {"Windows-1251 letters to KOI8-R", W1251, KOI8R, QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"), QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4")},
        {"ISO-8859-5 capital A to Windows", ISO5, W1251, bytes({0xB0, 0xD0}), bytes({0xC0, 0xE0})},
        {"ISO-8859-2 to Windows-1250 moves the carons", ISO2, W1251, bytes({0xA9, 0xB9}), bytes({0x8A, 0x9A})},
        {"Mac Cyrillic capital A stays, lower a moves", MacCyr, W1251, bytes({0x80, 0xE0, 0xDF}), bytes({0xC0, 0xE0, 0xFF})},
        {"Mac Central European A with ogonek", MacCE, W1251, bytes({0x84}), bytes({0xA5})},
        {"Mac Greek alpha", MacGreek, W1251, bytes({0xE1}), bytes({0xE1})},
        {"an index outside the table is the pivot", 42, -1, bytes({0xC1}), bytes({0xC1})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecodeString(c.in, c.from, c.to), c.out) << c.what;
}

TEST(CodeTables, NoConversionTouchesAsciiAndEveryValueStaysInTheUpperHalf)
{
    // There are EncodingCount squared pairs and 256 bytes each; ASSERT stops at the first bad byte
    // rather than reporting thousands.
    for (int from = 0; from < EncodingCount; ++from)
        for (int to = 0; to < EncodingCount; ++to)
            for (int b = 0; b < 256; ++b) {
                const quint8 r = RecodeChar(quint8(b), from, to);
                if (b < 0x80) ASSERT_EQ(r, b) << from << " " << to;
                else ASSERT_GE(r, 0x80) << from << " " << to << " " << b;
            }
    // An empty input gives an empty result.
    EXPECT_EQ(RecodeString("", 1, 0), QByteArray());
}

TEST(CodeTables, EachTableTakesItsCodePagesLettersToThePivotsLetters)
{
    // The Cyrillic capital letters А..Я and small а..я of every Cyrillic table land on the
    // same letters of Windows-1251: checked against the system's own codecs.
    for (int index : {1, 3, 5, 7}) {
        // Indices 1, 3, 5 and 7 are KOI8R, ISO5, DOS866 and MacCyr in the enum above. Each byte is
        // decoded by the codec EncodingCodePage names, then recoded to index 0 and decoded as
        // windows-1251; the two characters must match.
        QStringDecoder from(EncodingCodePage(index).constData());
        QStringDecoder pivot("windows-1251");
        ASSERT_TRUE(from.isValid() && pivot.isValid()) << index;
        int letters = 0;
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = char(b);
            const QString c = from.decode(QByteArrayView(&byte, 1));
            // Only bytes that decode to one character in U+0410..U+044F count: 32 capitals and 32
            // small letters, hence the expected 64.
            if (c.size() != 1 || c[0].unicode() < 0x410 || c[0].unicode() > 0x44F)
                continue;
            const char mapped = char(RecodeChar(quint8(b), index, 0));
            EXPECT_EQ(pivot.decode(QByteArrayView(&mapped, 1)), c) << EncodingNames()[index].toStdString() << " " << b;
            ++letters;
        }
        EXPECT_EQ(letters, 64) << index;
    }
}

TEST(CodeTables, NamesAndTheCodePageAConversionLeaves)
{
    EXPECT_EQ(EncodingNames().size(), EncodingCount);
    EXPECT_EQ(EncodingNames()[5], "DOS 866");
    // The result depends on the source too. Indices 4 and 6 recoded to 0 leave windows-1253 and
    // windows-1250, not windows-1251.
    EXPECT_EQ(RecodedCodePage(1, 0), "windows-1251");
    EXPECT_EQ(RecodedCodePage(4, 0), "windows-1253");
    EXPECT_EQ(RecodedCodePage(6, 0), "windows-1250");
    EXPECT_EQ(RecodedCodePage(0, 1), "KOI8-R");
    EXPECT_EQ(RecodedCodePage(2, 5), "IBM866");
    // Every index must name a codec that Qt can open.
    for (int i = 0; i < EncodingCount; ++i)
        EXPECT_TRUE(QStringDecoder(EncodingCodePage(i).constData()).isValid()) << i;
}

} // namespace

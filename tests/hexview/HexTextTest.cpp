// What the text and offset columns show, and reading a typed offset.
#include "hexview/HexOffsetFormat.h"
#include "hexview/HexTranslation.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// What a code page shows for a byte, from the system's own converter: its character, or
// the placeholder for one that cannot be shown (control, format, private use, unassigned).
QChar oracle(const char* codePage, quint8 byte)
{
    // Decodes the single byte on its own with the named code page. The test fails if the system
    // does not know that name.
    QStringDecoder decoder(codePage);
    EXPECT_TRUE(decoder.isValid()) << codePage;
    const QString s = decoder(QByteArray(1, char(byte)));
    // Output of any length other than one character counts as unshowable.
    if (s.size() != 1)
        return HexPlaceholder;
    // Control, format, private-use and unassigned characters are shown as the placeholder. Every
    // other category is shown as decoded.
    switch (s[0].category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned: return HexPlaceholder;
    default: return s[0];
    }
}

// Compares each one-cell translation against a system code page for all 256 bytes. Ascii borrows
// windows-1252 for bytes 0x00 to 0x7F and must show the placeholder for every byte from 0x80 up.
TEST(HexTranslationTest, CodePageTranslationsMatchTheSystemsConverterOnAllBytes)
{
    const struct {
        HexTranslation translation;
        const char* codePage;
        bool sevenBit;
    } cases[] = {
        {HexTranslation::AsIs, "windows-1252", false},
        {HexTranslation::Dos8, "IBM437", false},
        {HexTranslation::Mac, "macintosh", false},
        {HexTranslation::Ascii, "windows-1252", true},
    };
    for (const auto& c : cases)
        for (int byte = 0; byte < 256; ++byte) {
            // The sevenBit check comes first, so high bytes in Ascii are never sent to the
            // decoder.
            QChar expected = c.sevenBit && byte >= 0x80 ? HexPlaceholder : oracle(c.codePage, quint8(byte));
            // The code page's published table has the micro sign where the converter
            // gives the Greek letter mu.
            if (c.translation == HexTranslation::Dos8 && byte == 0xE6)
                expected = QChar(0x00B5);
            // The result is compared as a QString because a translation can yield more than one
            // character (Bcd gives two).
            EXPECT_EQ(HexTranslateByte(c.translation, quint8(byte)), QString(expected))
                << c.codePage << " byte " << byte;
            // Typing a shown character gives its byte back.
            if (expected != HexPlaceholder) {
                EXPECT_EQ(HexByteOfCharacter(c.translation, expected), byte) << c.codePage << " byte " << byte;
            }
        }
}

TEST(HexTranslationTest, BcdShowsEachNibbleAsADigitAndAPlaceholderAboveNine)
{
    // Each nibble becomes a digit, or the placeholder above 9. For example 0x29 shows "29" and
    // 0x4A shows "4" followed by the placeholder.
    for (int byte = 0; byte < 256; ++byte) {
        const int high = byte >> 4, low = byte & 15;
        QString expected;
        expected += high <= 9 ? QChar(u'0' + high) : HexPlaceholder;
        expected += low <= 9 ? QChar(u'0' + low) : HexPlaceholder;
        EXPECT_EQ(HexTranslateByte(HexTranslation::Bcd, quint8(byte)), expected) << byte;
    }
    // Bcd needs two text cells per byte, and the one-character translations need one.
    EXPECT_EQ(HexTextCellsPerByte(HexTranslation::Bcd), 2);
    EXPECT_EQ(HexTextCellsPerByte(HexTranslation::Mac), 1);
    // Bcd has no reverse mapping, so even a digit gives -1.
    EXPECT_EQ(HexByteOfCharacter(HexTranslation::Bcd, u'4'), -1);
}

TEST(HexTranslationTest, UnshownCharactersHaveNoByteAndTheListIndexSelectsTheTranslation)
{
    // The same character maps differently per translation. "é" is outside Ascii (-1), is 0xE9 in
    // AsIs and is 0x82 in Dos8.
    EXPECT_EQ(HexByteOfCharacter(HexTranslation::Ascii, u'\u00E9'), -1);
    EXPECT_EQ(HexByteOfCharacter(HexTranslation::AsIs, u'\u00E9'), 0xE9);
    EXPECT_EQ(HexByteOfCharacter(HexTranslation::Dos8, u'\u00E9'), 0x82);
    // A control character is refused even though it lies in the byte range. A character that no
    // byte shows (0x4E00) is refused too.
    EXPECT_EQ(HexByteOfCharacter(HexTranslation::AsIs, QChar(0x0001)), -1);
    EXPECT_EQ(HexByteOfCharacter(HexTranslation::AsIs, QChar(0x4E00)), -1);
    // A list index picks the translation. Indices past the end and negative indices both fall back
    // to AsIs.
    EXPECT_EQ(HexTranslationFromIndex(1), HexTranslation::Dos8);
    EXPECT_EQ(HexTranslationFromIndex(4), HexTranslation::Bcd);
    EXPECT_EQ(HexTranslationFromIndex(5), HexTranslation::AsIs);
    EXPECT_EQ(HexTranslationFromIndex(-1), HexTranslation::AsIs);
}

// The default format is "0x" and upper-case hex, with as many digits as the file's last offset
// needs and never fewer than two. A 256-byte file ends at 0xFF, so it needs 2 digits. A 257-byte
// file reaches 0x100 and needs 3, giving "0x0AB". A 1 << 32 byte file needs 8 digits.
TEST(HexOffsetFormatTest, TheDefaultIsHexWithPrefixAndAsManyDigitsAsTheFileNeeds)
{
    const HexOffsetFormat format;
    const struct {
        qint64 offset, fileSize;
        const char* text;
    } cases[] = {
        {0, 0, "0x00"},
        {0, 1, "0x00"},
        {0xFF, 256, "0xFF"},
        {0xAB, 257, "0x0AB"},
        {0xFFFFFFFFLL, 1LL << 32, "0xFFFFFFFF"},
        {0x12, (1LL << 32) + 1, "0x000000012"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format.format(c.offset, c.fileSize), QString::fromLatin1(c.text));
    // The width counts the "0x" prefix: 2 + 8 = 10.
    EXPECT_EQ(format.widthFor(1LL << 32), 10);
}

// The cases follow the pattern "!", radix in hex digits, ":", prefix, "|", suffix. "!A" is
// decimal, "!10" is hex, "!2" is binary and "!25" is radix 37. Without a leading "-", the digits
// are padded to 8. With "-", the width follows the file size.
TEST(HexOffsetFormatTest, OtherFormatsAndBrokenOnesFallingBackToTheDefault)
{
    const struct {
        const char* format;
        qint64 offset;
        const char* text;
    } cases[] = {
        {"!A:|", 42, "00000042"},                // decimal, at least 8 digits
        {"-!A:|", 42, "042"},                    // as wide as 999 needs
        {"-!2:|b", 5, "0000000101b"},            // binary with a suffix
        {"!10:$|h", 0x1F, "$0000001Fh"},
        {"", 0x1F, "0x01F"},
        {"!1:|", 0x1F, "0x01F"},                 // radix below 2
        {"!25:|", 0x1F, "0x01F"},                // radix 37
        {"!10:0x", 0x1F, "0x01F"},               // no "|"
        {"-10:0x|", 0x1F, "0x01F"},              // no "!"
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexOffsetFormat(QString::fromLatin1(c.format)).format(c.offset, 999), QString::fromLatin1(c.text))
            << c.format;
}

// A typed offset is hex by default, with an optional "0x" prefix or "h" suffix, and surrounding
// blanks are ignored. A leading "#" marks decimal, so "#1F" is refused. Signs are refused.
// 0x7FFFFFFFFFFFFFFF is the largest accepted value, and one more overflows qint64 and is refused.
TEST(HexOffsetFormatTest, TypedOffsetsAreHexUnlessMarkedDecimal)
{
    const struct {
        const char* text;
        qint64 offset;   // -1: refused
    } cases[] = {
        {"1F", 0x1F},         {"0x1f", 0x1F},      {"1Fh", 0x1F},       {" 10 ", 0x10},
        {"#100", 100},        {"100000000", 1LL << 32},                 {"7FFFFFFFFFFFFFFF", 0x7FFFFFFFFFFFFFFFLL},
        {"", -1},             {"0x", -1},          {"#1F", -1},         {"-1", -1},
        {"0x0x1", -1},        {"g", -1},           {"8000000000000000", -1}, {"+5", -1},
    };
    for (const auto& c : cases) {
        // The output value is checked only when parsing succeeds. Whatever is written on failure
        // is not asserted.
        qint64 offset = -7;
        const bool ok = ParseHexOffset(QString::fromLatin1(c.text), &offset);
        EXPECT_EQ(ok, c.offset >= 0) << c.text;
        if (ok) {
            EXPECT_EQ(offset, c.offset) << c.text;
        }
    }
}

} // namespace

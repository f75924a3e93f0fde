/*
 * Checks ConvertLineBreaks and the XorHex pair. The Windows style turns every break into CR LF,
 * while the Unix and Mac styles rewrite only CR LF pairs and leave lone breaks alone.
 */
#include "encoding/LineBreaks.h"
#include "encoding/XorHex.h"

#include <gtest/gtest.h>

namespace {

TEST(ConvertLineBreaks, EachStyleOnMixedBreaks)
{
    // Holds each kind of break: CR LF, a lone CR after b and a lone LF after c. Styles 0 and 4 are
    // not known styles and give the input back unchanged.
    const QByteArray mixed("a\r\nb\rc\nd\r\n\r\n");
    const struct {
        int style;
        QByteArray expected;
    } cases[] = {
        {lbcWindows, "a\r\nb\r\nc\r\nd\r\n\r\n"},
        {lbcUnix, "a\nb\rc\nd\n\n"},    // lone breaks stay as they are
        {lbcMac, "a\rb\rc\nd\r\r"},
        {0, mixed},
        {4, mixed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertLineBreaks(mixed, c.style), c.expected) << c.style;
    // A CR at the very end is a lone break, not half of a pair.
    EXPECT_EQ(ConvertLineBreaks("a\r\nb\r", lbcUnix), QByteArray("a\nb\r"));
    EXPECT_EQ(ConvertLineBreaks("\r", lbcWindows), QByteArray("\r\n"));
    EXPECT_EQ(ConvertLineBreaks("", lbcWindows), QByteArray());
}

TEST(XorHex, EncodesLowerCaseAndDecodesBack)
{
    const QByteArray key = "[[Quarto shuffle code 8642zz]]";
    const QByteArray text("line one\r\nline \0two\xff", 20);
    const QByteArray hex = XorHexEncode(key, text);
    EXPECT_EQ(hex.size(), 2 * text.size());
    EXPECT_EQ(hex, hex.toLower());
    EXPECT_EQ(XorHexDecode(key, hex), text);
    // An empty key leaves the bytes as they are, so 'A' gives 41 and LF gives 0a; decoding also
    // takes upper-case digits.
    EXPECT_EQ(XorHexEncode({}, "A\n"), QByteArray("410a"));
    EXPECT_EQ(XorHexDecode({}, "410A"), QByteArray("A\n"));
}

TEST(XorHex, DecodeTakesNonHexPairsAsBlankAndIgnoresAnOddLastCharacter)
{
    // A pair that is not hex decodes to a blank (32) before the XOR, and an unpaired last digit is
    // dropped, so "4g41" gives a blank and then 'A'.
    EXPECT_EQ(XorHexDecode("K", "zz"), QByteArray(1, char(32 ^ 'K')));
    EXPECT_EQ(XorHexDecode({}, "41f"), QByteArray("A"));
    EXPECT_EQ(XorHexDecode({}, "4g41"), QByteArray(" A"));
    EXPECT_EQ(XorHexDecode({}, ""), QByteArray());
}

} // namespace

/*
 * Tests for CharacterSet: UTF-8 character bounds and decoding, including invalid bytes, a
 * byte-exact round trip through decode and encode, case mapping and letter classes for UTF-8 and
 * for single-byte code pages, and the screen cells characters take.
 */
#include "editor/CharacterSet.h"

#include <gtest/gtest.h>

namespace {

const CharacterSet& u8 = CharacterSet::utf8();

TEST(CharacterSet, Utf8SequencesAreOneCharacterAndInvalidBytesStandAlone)
{
    // "a", "é" (2 bytes), "€" (3), "😀" (4), a stray continuation byte, a truncated
    // sequence, an overlong "/" and a surrogate code point.
    const QByteArray line = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80\xE2\x82" "\xC0\xAF\xED\xA0\x80";
    // Each case names a byte offset in the line, the character length expected there, whether that
    // byte continues the previous character, and the code point it decodes to. Decoding is checked
    // only at offsets that start a character.
    struct { qsizetype at; int length; char32_t cp; bool continuation; } cases[] = {
        {0, 1, U'a', false}, {1, 2, U'é', false}, {2, 1, 0, true}, {3, 3, U'€', false},
        {5, 1, 0, true}, {6, 4, U'😀', false}, {9, 1, 0, true},
        {10, 1, 0xDC80, false},     // stray continuation byte
        {11, 1, 0xDCE2, false},     // "\xE2\x82" cut short by the overlong form after it
        {12, 1, 0xDC82, false},
        {13, 1, 0xDCC0, false},     // overlong encoding of "/"
        {15, 1, 0xDCED, false},     // an encoded surrogate is not valid text
    };
    for (const auto& c : cases) {
        int n = 0;
        EXPECT_EQ(u8.charLength(line, c.at), c.length) << c.at;
        EXPECT_EQ(u8.isContinuation(line, c.at), c.continuation) << c.at;
        if (!c.continuation) {
            EXPECT_EQ(u8.decode(line, c.at, &n), c.cp) << c.at;
            EXPECT_EQ(n, c.length) << c.at;
        }
    }
    // Offset 8 lies inside the 4-byte character that starts at 6. Stepping back from 10 also lands
    // on 6, and stepping forward from 1 skips é's two bytes to reach 3.
    EXPECT_EQ(u8.charStart(line, 8), 6);
    EXPECT_EQ(u8.prevChar(line, 10), 6);
    EXPECT_EQ(u8.nextChar(line, 1), 3);
}

TEST(CharacterSet, DecodingAndEncodingRoundTripAnyBytes)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    all += "\xC3\xA9\xF0\x9F\x98\x80";
    for (const CharacterSet* set : {&u8, &CharacterSet::singleByte("windows-1252"), &CharacterSet::singleByte("KOI8-R")}) {
        QByteArray back;
        for (qsizetype i = 0; i < all.size();) {
            int n;
            // The next test requires that every byte, invalid ones included, decodes to a value
            // that appendEncoded writes back as the same bytes. Otherwise the rebuilt text would
            // differ from the input.
            set->appendEncoded(back, set->decode(all, i, &n));
            i += n;
        }
        EXPECT_EQ(back, all) << set->name().constData();
    }
}

TEST(CharacterSet, CaseAndClassesFollowTheEncoding)
{
    EXPECT_EQ(u8.upper("äbc\xFF"), "ÄBC\xFF");
    EXPECT_EQ(u8.lower("ÀÉ"), "àé");
    EXPECT_EQ(u8.toggledCase("aB"), "Ab");
    EXPECT_TRUE(u8.isLetter(U'я'));
    EXPECT_FALSE(u8.isLetterOrDigit(0xDCC3));

    const CharacterSet& cp1252 = CharacterSet::singleByte("windows-1252");
    EXPECT_FALSE(cp1252.isUtf8());
    EXPECT_EQ(cp1252.upper("\xE4" "b"), "\xC4" "B");   // ä -> Ä in the code page's bytes
    EXPECT_EQ(cp1252.decode("\x80", 0), U'€');
    EXPECT_EQ(cp1252.charLength("\xC3\xA9", 0), 1);
    // An unknown code-page name gives back the very same windows-1252 object.
    EXPECT_EQ(&CharacterSet::singleByte("no-such-code-page"), &cp1252);
}

TEST(CharacterSet, WideCharactersTakeTwoCells)
{
    EXPECT_EQ(CharacterSet::cellWidth(U'a'), 1);
    EXPECT_EQ(CharacterSet::cellWidth(U'漢'), 2);
    EXPECT_EQ(CharacterSet::cellWidth(U'😀'), 2);
    EXPECT_EQ(CharacterSet::cellWidth(U'é'), 1);
    // a is 1 cell, 漢 is 2, é is 1 and the invalid byte is 1, which makes 5.
    EXPECT_EQ(u8.cellCount("a漢é\xFF"), 5);
}

} // namespace

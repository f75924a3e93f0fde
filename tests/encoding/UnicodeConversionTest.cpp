/*
 * Checks conversion between UTF-16 QStrings, UTF-8 bytes and single-byte code pages. WideToUtf8
 * writes each surrogate pair as one four-byte sequence and each lone surrogate as the UTF-8 form
 * of U+FFFD. Utf8ToWide decodes only well-formed sequences and turns each other byte into the code
 * point of the same value. Conversions to a code page report the position of the first lost
 * character through an optional qsizetype pointer, with -1 meaning nothing was lost.
 */
#include "editor/CharacterSet.h"
#include "encoding/UnicodeConversion.h"

#include <gtest/gtest.h>

namespace {

TEST(WideToUtf8, WritesCharactersBeyondTheBasicPlaneAsOneFourByteSequence)
{
    const struct {
        const char* what;
        QString in;
        QByteArray out;
    } cases[] = {
        {"empty", QString(), QByteArray()},
        {"ASCII, two and three bytes", QStringLiteral("a\u00E9\u20AC"), QByteArray("a\xC3\xA9\xE2\x82\xAC")},
        {"a surrogate pair", QString::fromUcs4(U"\U0001F600"), QByteArray("\xF0\x9F\x98\x80")},
        {"a high surrogate alone", QString(QChar(0xD83D)) + u'x', QByteArray("\xEF\xBF\xBDx")},
        {"a low surrogate alone", QString(QChar(0xDE00)), QByteArray("\xEF\xBF\xBD")},
    };
    for (const auto& c : cases) EXPECT_EQ(WideToUtf8(c.in), c.out) << c.what;
}

TEST(Utf8ToWide, ChecksContinuationBytesAndReplacesOnlyABadLeadByte)
{
    const struct {
        const char* what;
        QByteArray in;
        std::u32string out;
    } cases[] = {
        {"empty", QByteArray(), U""},
        {"well formed", QByteArray("a\xC3\xA9\xF0\x9F\x98\x80"), U"a\u00E9\U0001F600"},
        {"a lead byte without its continuation", QByteArray("\xC3("), U"\u00C3("},
        {"a sequence cut short by the end", QByteArray("x\xE2\x82"), U"x\u00E2\u0082"},
        {"lone continuation bytes stand for themselves", QByteArray("\x80\xBF"), U"\u0080\u00BF"},
        {"an overlong form is no character", QByteArray("\xC0\xAF"), U"\u00C0\u00AF"},
        {"an encoded surrogate is no character", QByteArray("\xED\xA0\x80"), U"\u00ED\u00A0\u0080"},
        {"beyond U+10FFFF", QByteArray("\xF4\x90\x80\x80"), U"\u00F4\u0090\u0080\u0080"},
        {"five-byte lead", QByteArray("\xF8\x88\x80\x80\x80"), U"\u00F8\u0088\u0080\u0080\u0080"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWide(c.in).toStdU32String(), c.out) << c.what;
    const QString all = QString::fromUcs4(U"\u00E9\u4E2D\U0001F600");
    // Characters from the one-, three- and four-byte ranges survive a round trip through UTF-8.
    EXPECT_EQ(Utf8ToWide(WideToUtf8(all)), all);
}

TEST(CodePageConversion, ToUtf8AndBackKeepsEveryCharacterTheCodePageHolds)
{
    const CharacterSet& koi8 = CharacterSet::singleByte("KOI8-R");
    const QByteArray russian("\xF0\xD2\xC9\xD7\xC5\xD4, \xED\xC9\xD2!");   // Привет, Мир!
    const QByteArray utf8 = CodePageToUtf8(russian, koi8);
    EXPECT_EQ(QString::fromUtf8(utf8), QStringLiteral("Привет, Мир!"));
    qsizetype loss = 0;
    EXPECT_EQ(Utf8ToCodePage(utf8, koi8, &loss), russian);
    // -1 means every character had a place in the target code page.
    EXPECT_EQ(loss, -1);

    // Every byte of every code page comes back, the undefined ones included (they stay
    // as invalid bytes of the UTF-8 text).
    for (const char* name : {"windows-1252", "windows-1251", "IBM866", "x-mac-greek", "ISO-8859-7"}) {
        const CharacterSet& set = CharacterSet::singleByte(name);
        QByteArray all;
        for (int b = 0; b < 256; ++b) all += char(b);
        // The round trip goes through UTF-8 and back for all 256 byte values of each listed code
        // page.
        EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(all, set), set), all) << name;
    }
}

TEST(CodePageConversion, CharactersTheTargetLacksBecomeQuestionMarksAndTheFirstIsReported)
{
    const CharacterSet& cp1252 = CharacterSet::singleByte("windows-1252");
    qsizetype loss = 0;
    // The character with no place in the target becomes '?', and the euro sign maps to its byte in
    // the target.
    EXPECT_EQ(Utf8ToCodePage("caf\xC3\xA9 \xD0\x96\xE2\x82\xAC", cp1252, &loss), QByteArray("caf\xE9 ?\x80"));
    // The reported position is a byte offset into the UTF-8 input: "caf" (3 bytes), a two-byte
    // letter and a blank put the lost character at offset 6.
    EXPECT_EQ(loss, 6);
    // A byte that is not UTF-8 stays as it is rather than becoming a character.
    EXPECT_EQ(Utf8ToCodePage("a\xE9z", cp1252, &loss), QByteArray("a\xE9z"));
    EXPECT_EQ(loss, -1);

    const CharacterSet& cp1251 = CharacterSet::singleByte("windows-1251");
    EXPECT_EQ(CodePageToCodePage("\xF0\xD2\xC9 \xA3", CharacterSet::singleByte("KOI8-R"), cp1251, &loss),
              QByteArray("\xCF\xF0\xE8 \xB8"));
    EXPECT_EQ(loss, -1);
    // Here the offset is into the source code page's bytes, so the lost second byte reports 1.
    EXPECT_EQ(CodePageToCodePage("a\xE9", cp1252, cp1251, &loss), QByteArray("a?"));
    EXPECT_EQ(loss, 1);
}

} // namespace

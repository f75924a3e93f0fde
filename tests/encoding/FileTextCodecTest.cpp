/*
 * Checks the encoding layer on its own, with no editor. DecodeFile picks a form from a byte order
 * mark, NUL bytes and UTF-8 validity, falls back to the code page it is given, and returns UTF-8
 * text with a FileNotice; DecodeFileAs reads with a chosen encoding. The Unicode-form tests build
 * UTF-16 and UTF-32 bytes by hand, decode them and write them back with AppendUnicodeForm, and
 * require the same bytes. Smaller tests pin down FirstUnwritable, LineBreaksSurviveSaving and how
 * DocumentEncoding::named maps names.
 */
#include "encoding/FileTextCodec.h"

#include <gtest/gtest.h>

namespace {

// No mark is written. Each QString code unit, a surrogate half included, goes out as two bytes in
// the chosen order: U+00E9 gives E9 00 little-endian and 00 E9 big-endian.
QByteArray utf16(const QString& text, bool little)
{
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (little) { out += char(u & 0xFF); out += char(u >> 8); }
        else { out += char(u >> 8); out += char(u & 0xFF); }
    }
    return out;
}

TEST(DecodeFile, DetectsTheEncodingAndWhatToTellTheUser)
{
    // Every case gets this fallback; the last check shows that another fallback is used as given.
    const DocumentEncoding cp1252 = DocumentEncoding::named("windows-1252");
    const struct {
        const char* what;
        QByteArray bytes;
        QString encoding;
        FileNotice notice;
        QByteArray text;
    } cases[] = {
        {"empty file", "", "UTF-8", FileNotice::None, ""},
        {"ASCII", "abc\r\n", "UTF-8", FileNotice::None, "abc\r\n"},
        {"valid UTF-8", "caf\xC3\xA9\n", "UTF-8", FileNotice::None, "caf\xC3\xA9\n"},
        {"Latin-1 is not UTF-8", "caf\xE9\n", "windows-1252", FileNotice::NotUtf8, "caf\xE9\n"},
        {"a UTF-8 sequence cut by the end", "ab\xE2\x82", "windows-1252", FileNotice::NotUtf8, "ab\xE2\x82"},
        {"NUL bytes in UTF-8", QByteArray("a\0b\n", 4), "UTF-8", FileNotice::Binary, QByteArray("a\0b\n", 4)},
        {"NUL bytes and invalid bytes", QByteArray("\xFF\0\xFE\x01", 4), "windows-1252", FileNotice::Binary,
         QByteArray("\xFF\0\xFE\x01", 4)},
        {"UTF-8 mark", "\xEF\xBB\xBFhi\n", "UTF-8 BOM", FileNotice::None, "hi\n"},
        {"UTF-16 LE mark", QByteArray("\xFF\xFE") + utf16(u"h\u00E9\n"_qs, true), "UTF-16 LE", FileNotice::None,
         "h\xC3\xA9\n"},
        {"UTF-16 BE mark", QByteArray("\xFE\xFF") + utf16(u"h\u00E9"_qs, false), "UTF-16 BE", FileNotice::None,
         "h\xC3\xA9"},
        {"UTF-32 LE mark", QByteArray("\xFF\xFE\0\0h\0\0\0\x00\xF6\x01\0", 12), "UTF-32 LE", FileNotice::None,
         "h\xF0\x9F\x98\x80"},
        {"UTF-32 BE mark", QByteArray("\0\0\xFE\xFF\0\0\0h", 8), "UTF-32 BE", FileNotice::None, "h"},
        {"a UTF-16 LE text starting with U+0000 is not UTF-32", QByteArray("\xFF\xFE\0\0h\0", 6), "UTF-16 LE",
         FileNotice::Binary, QByteArray("\0h", 2)},
        {"UTF-16 with an odd last byte", QByteArray("\xFF\xFEh\0i", 5), "UTF-16 LE", FileNotice::Undecodable,
         "h\xEF\xBF\xBD"},
    };
    // Each case must give its encoding name, notice and text. A mark is stripped from the text,
    // NUL bytes are kept, and text read through the code page keeps its bytes as they are.
    for (const auto& c : cases) {
        const DecodedFile file = DecodeFile(c.bytes, cp1252);
        EXPECT_EQ(file.encoding.name(), c.encoding) << c.what;
        EXPECT_EQ(file.notice, c.notice) << c.what;
        EXPECT_EQ(file.text, c.text) << c.what;
    }
    // A lone E9 byte falls back to the code page passed, here KOI8-R.
    EXPECT_EQ(DecodeFile("\xE9", DocumentEncoding::named("KOI8-R")).encoding.name(), "KOI8-R");
}

TEST(DecodeFile, ReadsAFileInAChosenEncoding)
{
    const QByteArray bytes("\xFF\xFEh\0", 4);
    // A matching mark is stripped from the text and recorded, so a save writes it again.
    DecodedFile file = DecodeFileAs(bytes, DocumentEncoding::utf16(true));
    EXPECT_EQ(file.text, "h");
    EXPECT_TRUE(file.encoding.byteOrderMark);
    file = DecodeFileAs(QByteArray("h\0", 2), DocumentEncoding::utf16(true));
    EXPECT_EQ(file.text, "h");
    EXPECT_FALSE(file.encoding.byteOrderMark) << "a file without a mark is saved without one";
    // A code page reads the mark bytes as text too, and the NUL byte in them makes the file
    // Binary.
    file = DecodeFileAs(bytes, DocumentEncoding::named("windows-1252"));
    EXPECT_EQ(file.text, bytes) << "a code page keeps every byte";
    EXPECT_EQ(file.notice, FileNotice::Binary);
    // Forced UTF-8 keeps the invalid byte in the text and reports InvalidUtf8 instead of falling
    // back.
    file = DecodeFileAs("caf\xE9", DocumentEncoding::utf8());
    EXPECT_EQ(file.text, "caf\xE9");
    EXPECT_EQ(file.notice, FileNotice::InvalidUtf8);
}

TEST(UnicodeForms, EveryTextAUnicodeFileGivesIsWrittenBackToTheSameBytes)
{
    // A lone surrogate, a pair, NUL and line breaks in each form.
    const QString text = QString::fromUtf16(u"a\u00E9\u4E2D\r\n") + QChar(0xD800) + QString::fromUcs4(U"\U0001F600") +
                         QChar(0) + QChar(0xDC01) + u'z';
    for (const DocumentEncoding& e : {DocumentEncoding::utf16(true), DocumentEncoding::utf16(false),
                                      DocumentEncoding::utf32(true), DocumentEncoding::utf32(false)}) {
        // The bytes start with the form's own mark, so DecodeFile can tell the form from it.
        QByteArray bytes = e.byteOrderMarkBytes();
        const bool little = e.form == DocumentEncoding::Utf16LE || e.form == DocumentEncoding::Utf32LE;
        if (e.form == DocumentEncoding::Utf16LE || e.form == DocumentEncoding::Utf16BE) {
            bytes += utf16(text, little);
        } else {
            // Each UTF-32 unit is written as four bytes: k from 0 to 3 takes the low byte first
            // for little-endian and the high byte first for big-endian.
            for (char32_t c : text.toUcs4()) {
                for (int k = 0; k < 4; ++k) bytes += char(c >> (8 * (little ? k : 3 - k)));
            }
        }
        // The form must come from the mark alone, and firstReplaced of -1 says no unit was
        // replaced, the lone surrogates and NUL included.
        const DecodedFile file = DecodeFile(bytes, DocumentEncoding::named("windows-1252"));
        ASSERT_EQ(file.encoding, e) << e.name().toStdString();
        EXPECT_EQ(file.firstReplaced, -1);
        QByteArray written = e.byteOrderMarkBytes();
        // -1 means every byte could be written, and the written bytes must equal the input
        // exactly.
        EXPECT_EQ(AppendUnicodeForm(written, file.text, e.form), -1) << e.name().toStdString();
        EXPECT_EQ(written, bytes) << e.name().toStdString();
        EXPECT_EQ(FirstUnwritable(file.text, e.form), -1);
    }
}

TEST(UnicodeForms, BytesThatAreNoCharactersCannotBeWritten)
{
    QByteArray out;
    // The return value is the offset of the first byte that could not be written, 2 for the FF.
    // U+FFFD (FD FF little-endian) goes in its place, and c is still written.
    EXPECT_EQ(AppendUnicodeForm(out, "ab\xFF" "c", DocumentEncoding::Utf16LE), 2);
    EXPECT_EQ(out, QByteArray("a\0b\0\xFD\xFF" "c\0", 8));
    // 3 is the offset of the C3 lead byte, which has nothing after it.
    EXPECT_EQ(FirstUnwritable("ok \xC3", DocumentEncoding::Utf32BE), 3);
    EXPECT_EQ(FirstUnwritable("\xFF", DocumentEncoding::Utf8), -1) << "UTF-8 writes any byte";
    // A single-byte code page writes any byte as well.
    EXPECT_EQ(FirstUnwritable("\xFF", DocumentEncoding::SingleByte), -1);
}

TEST(LineBreaksSurviveSaving, OnlyOneKindOfBreakEndingTheText)
{
    // Only an empty text, or one ending in a break with all its breaks of one kind, survives.
    // "a\n\r" fails because LF and CR are two kinds of break, not one CR LF.
    const struct {
        QByteArray text;
        bool survives;
    } cases[] = {
        {"", true}, {"a\n", true}, {"a\r\nb\r\n", true}, {"a\rb\r", true},
        {"a", false}, {"a\nb", false}, {"a\r\nb\n", false}, {"a\n\r", false}, {"a\rb\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LineBreaksSurviveSaving(c.text), c.survives) << c.text.toStdString();
}

TEST(DocumentEncoding, NamesAndTheCodePagesItAccepts)
{
    // Names match regardless of case, and aliases such as latin1 and cp866 map to the name or
    // label shown.
    EXPECT_EQ(DocumentEncoding::named("koi8-r").name(), "KOI8-R");
    EXPECT_EQ(DocumentEncoding::named("cp866").label(), "DOS 866");
    EXPECT_EQ(DocumentEncoding::named("latin1").name(), "ISO-8859-1");
    EXPECT_EQ(DocumentEncoding::named("utf-8"), DocumentEncoding::utf8());
    EXPECT_EQ(DocumentEncoding::named("UTF-16BE"), DocumentEncoding::utf16(false));
    // An unknown name falls back to windows-1252, and so does Shift_JIS.
    EXPECT_EQ(DocumentEncoding::named("no such thing").name(), "windows-1252");
    EXPECT_EQ(DocumentEncoding::named("Shift_JIS").name(), "windows-1252") << "a document holds single bytes";
    EXPECT_EQ(OfferedEncodings().size(), 15);
}

} // namespace

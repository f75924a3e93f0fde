/*
 * Checks how EncodedDocument turns a file's bytes into the UTF-8 text of a TCustomEditor and back:
 * which encoding and FileNotice a load picks, that an unedited save gives the loaded bytes back,
 * and how conversions, line-break changes and lossy saves behave with undo and the ConfirmLoss
 * callback. Each TEST_F gets a fresh fixture whose document is bound to the fixture's editor, so a
 * load fills that editor. One plain test feeds ScanFileBytes in pieces of every size. The last
 * tests compare a load in slices, driven by ContinueLoad, with a load at once.
 */
#include "core/NorvelError.h"
#include "core/SettingsStore.h"
#include "editor/TCustomEditor.h"
#include "encoding/CodeTables.h"
#include "encoding/EncodedDocument.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class EncodedDocumentTest : public ::testing::Test {
protected:
    // Declared first, so it is built before every member below and destroyed after all of them.
    ScopedConfigHome home;
    // Every path the helpers make lies in this directory, which QTemporaryDir removes when the
    // fixture ends.
    QTemporaryDir dir;
    TCustomEditor editor;
    // Members are built in declaration order, so editor exists before document takes it, and
    // document is destroyed first.
    EncodedDocument document{editor};

    // Writes bytes under name in dir and returns the full path. The slice test reuses one name for
    // each of its samples.
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        WriteFileBytes(path, bytes);
        return path;
    }
    // An EXPECT failure does not stop the test, so after a failed save this returns whatever the
    // file then holds, and the byte comparison that follows fails too.
    QByteArray saved(const QString& path)
    {
        EXPECT_TRUE(document.save(path, true));
        return ReadFileBytes(path);
    }
    void type(const QByteArray& text)
    {
        editor.SetCaretXY({1, 1});
        editor.SetSelectedText(text);
    }
};

// No mark is written; the tests put one in front themselves. Each code unit goes low byte first,
// so U+00E9 gives E9 00.
QByteArray utf16le(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

TEST_F(EncodedDocumentTest, AUtf16FileIsEditedAsUtf8AndSavedBackInItsFormAndMark)
{
    // No break after the last line and mixed breaks: the text alone could not give the
    // file back.
    const QByteArray bytes = "\xFF\xFE" + utf16le(u"h\u00E9llo\r\nw\u00F6rld\nend"_qs);
    const QString path = file("u16.txt", bytes);
    document.load(path);
    // The little-endian form matches the FF FE mark.
    EXPECT_EQ(document.encoding(), DocumentEncoding::utf16(true));
    // The text is UTF-8 and the lone LF after the second line reads as CR LF, so the text no
    // longer tells which break was which.
    EXPECT_EQ(editor.Text(), "h\xC3\xA9llo\r\nw\xC3\xB6rld\r\nend");
    EXPECT_TRUE(editor.Charset().isUtf8());
    EXPECT_EQ(saved(path), bytes) << "unedited: byte for byte";

    // Once edited, the text is encoded afresh: the mark stays, every break is written as CR LF and
    // a final break is added.
    type("\xE2\x82\xAC");
    EXPECT_EQ(saved(path), "\xFF\xFE" + utf16le(u"\u20ACh\u00E9llo\r\nw\u00F6rld\r\nend\r\n"_qs));
    // UTF-16 can write every typed character, so no loss is reported.
    EXPECT_FALSE(document.saveLoss());
}

TEST_F(EncodedDocumentTest, ABinaryFileIsNeverChangedByBeingOpenedAndSaved)
{
    // A NUL byte, lone CR and LF, CR LF and bytes that are not UTF-8 in 14 bytes.
    const QByteArray bytes("\x7F" "ELF\0\x01\r\x02\n\r\n\xFF\xFE\r", 14);
    const QString path = file("bin", bytes);
    document.load(path);
    EXPECT_EQ(document.notice(), FileNotice::Binary);
    EXPECT_FALSE(document.noticeText().isEmpty());
    EXPECT_EQ(saved(path), bytes);

    // An edit taken back by undo stands at the loaded state again.
    type("x");
    editor.Undo();
    EXPECT_EQ(saved(path), bytes);

    // Edited and saved, the file is what the text writes; saving again keeps that.
    type("x");
    // An edit that is kept makes the save encode the text, so the typed x comes before the file's
    // first byte.
    const QByteArray edited = saved(path);
    EXPECT_NE(edited, bytes);
    EXPECT_TRUE(edited.startsWith("x\x7F" "ELF"));
    // With the flag cleared, a second save must repeat the edited bytes rather than the bytes
    // first loaded.
    editor.SetModified(false);
    EXPECT_EQ(saved(path), edited);
}

TEST_F(EncodedDocumentTest, AFileThatIsNotUtf8OpensInTheAnsiCodePage)
{
    // E9 followed by LF is not a valid UTF-8 sequence, so the load falls back to the ANSI code
    // page.
    const QString path = file("latin.txt", "caf\xE9\n");
    document.load(path);
    EXPECT_EQ(document.encoding().name(), "windows-1252");
    EXPECT_EQ(document.notice(), FileNotice::NotUtf8);
    EXPECT_EQ(document.noticeText(), "This file is not valid UTF-8 and was opened as windows-1252.");
    // Offset 3 of this line is the E9 byte, which the editor's charset reads as U+00E9.
    EXPECT_EQ(editor.Charset().decode(editor.LineText(1), 3), U'\u00E9');
    EXPECT_EQ(saved(path), "caf\xE9\n");

    // The setting changes the fallback for the next load: the same byte now reads as U+0418.
    WriteSettingString(SettingsFilePath(), QStringLiteral("General"), QStringLiteral("AnsiCodePage"),
                       QStringLiteral("KOI8-R"));
    document.load(path);
    EXPECT_EQ(document.encoding().name(), "KOI8-R");
    EXPECT_EQ(editor.Charset().decode(editor.LineText(1), 3), U'\u0418');

    // An ASCII file is UTF-8 with no notice, whatever the code-page setting says.
    document.load(file("plain.txt", "plain\n"));
    EXPECT_EQ(document.encoding(), DocumentEncoding::utf8());
    EXPECT_EQ(document.notice(), FileNotice::None);
}

TEST_F(EncodedDocumentTest, AConversionIsOneUndoStepThatRestoresTheEncodingAndTheBytes)
{
    const QByteArray koi8("\xF0\xD2\xC9\xD7\xC5\xD4\n\xED\xC9\xD2\n");   // Привет / Мир
    const QString path = file("koi8.txt", koi8);
    // An explicit encoding replaces detection.
    document.load(path, DocumentEncoding::named("KOI8-R"));
    editor.SetCaretXY({1, 2});
    editor.SetSelectedText("!");   // an earlier edit stays where it was
    const QByteArray before = editor.Text();

    // Taken before the conversion, so that after the two redos at the end the text can be compared
    // with what RecodeString gives from this exact text.
    const QByteArray converted = RecodeString(before, 1, 0);
    // The conversion also switches the document to windows-1251, and both changes form a single
    // undo step.
    document.recodeLines(1, 0);
    EXPECT_EQ(document.encoding().name(), "windows-1251");
    EXPECT_EQ(editor.Charset().name(), "windows-1251");
    EXPECT_EQ(saved(path), "\xCF\xF0\xE8\xE2\xE5\xF2\n!\xCC\xE8\xF0\n");

    // The first Undo restores the encoding and the text together, the earlier edit included.
    editor.Undo();
    EXPECT_EQ(document.encoding().name(), "KOI8-R");
    EXPECT_EQ(editor.Text(), before);
    EXPECT_EQ(saved(path), "\xF0\xD2\xC9\xD7\xC5\xD4\n!\xED\xC9\xD2\n");
    // The second Undo removes the earlier edit. The editor holds each LF as CR LF and drops the
    // final break, hence the replace and the two chopped bytes.
    editor.Undo();
    EXPECT_EQ(editor.Text(), RecodeString(koi8, 0, 0).replace("\n", "\r\n").chopped(2));
    // The redos replay the edit first and then the conversion.
    editor.Redo();
    editor.Redo();
    EXPECT_EQ(document.encoding().name(), "windows-1251");
    EXPECT_EQ(editor.Text(), converted);
}

TEST_F(EncodedDocumentTest, ALineBreakStyleChangeIsSavedAndUndone)
{
    // CR LF, a lone CR, a lone LF and no final break in one file.
    const QString path = file("mixed.txt", "a\r\nb\rc\nd");
    document.load(path);
    EXPECT_EQ(document.lineBreak(), LineBreakStyle::CrLf);
    // Passing the current encoding changes only the break style; the editor becomes modified and
    // the description names the new style.
    document.convert(nullptr, document.encoding(), LineBreakStyle::Lf);
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(document.description(), "UTF-8  LF");
    // Every break, the lone CR included, is written as LF, and a final LF is added.
    EXPECT_EQ(saved(path), "a\nb\nc\nd\n");
    document.convert(nullptr, document.encoding(), LineBreakStyle::Cr);
    EXPECT_EQ(saved(path), "a\rb\rc\rd\r");
    // Each convert is its own undo step: one Undo gives LF back, the next the loaded CrLf, and
    // Redo reapplies LF.
    editor.Undo();
    EXPECT_EQ(document.lineBreak(), LineBreakStyle::Lf);
    editor.Undo();
    EXPECT_EQ(document.lineBreak(), LineBreakStyle::CrLf);
    editor.Redo();
    EXPECT_EQ(document.lineBreak(), LineBreakStyle::Lf);
}

TEST_F(EncodedDocumentTest, ALossySaveIsAskedFirstAndOnlyTheDocumentsOwnFileIsAskedFor)
{
    // Big-endian UTF-16: the FE FF mark, then each code unit high byte first.
    const QByteArray bytes = "\xFE\xFF" + QByteArray("\0a\0\n\0b\0\n", 8);
    const QString path = file("be.txt", bytes);
    document.load(path);
    editor.SetCaretXY({1, 2});
    editor.SetSelectedText("\xFF");   // a byte that is no character, as Xor Decode may give
    const std::optional<EncodedDocument::Loss> loss = document.saveLoss();
    ASSERT_TRUE(loss);
    EXPECT_EQ(loss->line, 2);

    // With no ConfirmLoss set, the save throws, and the file keeps its bytes.
    EXPECT_THROW(document.save(path, true), EFileError) << "nobody to ask: an error, not a silent loss";
    EXPECT_EQ(ReadFileBytes(path), bytes);

    int asked = 0;
    // Answering no makes save return false and write nothing. This callback is called once, from
    // the save of the document's own path.
    document.ConfirmLoss = [&](const EncodedDocument::Loss& l) {
        ++asked;
        EXPECT_EQ(l.line, 2);
        return false;
    };
    EXPECT_FALSE(document.save(path, true));
    EXPECT_EQ(ReadFileBytes(path), bytes) << "nothing written without a yes";
    // The other path throws without asking: asked ends at 2, one call from each callback, so this
    // save called neither.
    EXPECT_THROW(document.save(dir.filePath("copy.bak"), false), EFileError);
    EXPECT_FALSE(QFile::exists(dir.filePath("copy.bak")));
    // ++asked is at least 1, so this callback always says yes.
    document.ConfirmLoss = [&](const EncodedDocument::Loss&) { return ++asked > 0; };
    EXPECT_TRUE(document.save(path, true));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ReadFileBytes(path), "\xFE\xFF" + QByteArray("\0a\0\n\xFF\xFD\0b\0\n", 10));
}

TEST_F(EncodedDocumentTest, BytesThatCouldNotBeReadAreKeptUntilAnEditedSaveIsConfirmed)
{
    const QByteArray bytes("\xFF\xFEh\0i", 5);   // an odd last byte
    const QString path = file("odd.txt", bytes);
    document.load(path);
    // The odd trailing byte cannot form a UTF-16 unit, so the notice is Undecodable.
    EXPECT_EQ(document.notice(), FileNotice::Undecodable);
    EXPECT_EQ(saved(path), bytes);
    type("x");
    bool asked = false;
    // The assignment yields true, so the save goes on and records that it asked.
    document.ConfirmLoss = [&](const EncodedDocument::Loss&) { return asked = true; };
    EXPECT_TRUE(document.save(path, true));
    EXPECT_TRUE(asked);
    // The odd i byte is written as U+FFFD (FD FF little-endian), x comes first, and a CR LF break
    // ends the text.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\xFF\xFEx\0h\0\xFD\xFF\r\0\n\0", 12));
    // After the confirmed save, the notice is cleared.
    EXPECT_EQ(document.notice(), FileNotice::None);
}

TEST_F(EncodedDocumentTest, ReopeningInAChosenEncodingIsKeptByReload)
{
    // UTF-16 LE with no mark: the NUL bytes make detection call it Binary.
    const QString path = file("nomark.txt", QByteArray("h\0i\0\n\0", 6));
    document.load(path);
    EXPECT_EQ(document.notice(), FileNotice::Binary);
    // Read again as UTF-16 LE, the bytes give text. The encoding records that the file had no
    // mark.
    document.load(path, DocumentEncoding::utf16(true));
    EXPECT_EQ(editor.Text(), "hi");
    EXPECT_FALSE(document.encoding().byteOrderMark);
    EXPECT_EQ(document.notice(), FileNotice::None);
    type("o");
    EXPECT_EQ(saved(path), QByteArray("o\0h\0i\0\n\0", 8)) << "no mark added";
    // reload must land on utf16(true, false), the same unmarked form, and leave the editor clean
    // with no undo history.
    document.reload(path);
    EXPECT_EQ(document.encoding(), DocumentEncoding::utf16(true, false));
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(EncodedDocumentTest, TextInAnotherEncodingReportsTheFirstLostLine)
{
    document.load(file("u8.txt", "caf\xC3\xA9\n\xD0\x96\n"));
    int lossLine = -1;
    EXPECT_EQ(document.textIn(DocumentEncoding::named("windows-1252"), &lossLine), "caf\xE9\r\n?");
    EXPECT_EQ(lossLine, 2);
    // Nothing is lost, so lossLine is 0. For a Unicode form the returned text is the UTF-8 text,
    // not UTF-16 bytes.
    EXPECT_EQ(document.textIn(DocumentEncoding::utf16(true), &lossLine), "caf\xC3\xA9\r\n\xD0\x96");
    EXPECT_EQ(lossLine, 0);
    EXPECT_EQ(document.textIn(DocumentEncoding::named("windows-1251"), &lossLine), "caf?\r\n\xC6");
    EXPECT_EQ(lossLine, 1);
}

TEST_F(EncodedDocumentTest, AFileThatCannotBeReadLeavesTheDocumentAsItWas)
{
    document.load(file("first.txt", "first\n"));
    // A missing path throws, and the editor keeps the text it had.
    EXPECT_THROW(document.load(dir.filePath("missing.txt")), EFileError);
    EXPECT_EQ(editor.Text(), "first");
    // A directory throws too.
    EXPECT_THROW(document.load(dir.path()), EFileError);
}

// --- loading in slices --------------------------------------------------------------------

TEST(FileBytesScanTest, PiecesCutAnywhereDecideAsOneScan)
{
    // Valid UTF-8, cut and broken sequences, NUL, an overlong form, a surrogate, a value above
    // U+10FFFF and a lone FF byte.
    const QByteArray samples[] = {
        "plain ascii text\n", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 end", "bad \xC3( here", "\xE2\x82",
        QByteArray("nul \0 inside", 12), "overlong \xC0\xAF", "surrogate \xED\xA0\x80", "late \xF0\x9F\x98\x80\xF0\x9F",
        "too high \xF4\x90\x80\x80", "\xFF",
    };
    for (const QByteArray& bytes : samples) {
        const bool valid = IsValidUtf8(bytes);
        const bool nul = bytes.contains('\0');
        // Every piece size from 1 to the whole length is tried, so each sample is cut at every
        // point.
        for (qsizetype piece = 1; piece <= bytes.size(); ++piece) {
            FileBytesScan scan;
            qsizetype checked = 0;
            for (qsizetype read = 0; read < bytes.size();) {
                read = qMin(read + piece, bytes.size());
                // ScanFileBytes returns how many bytes it has settled. A sequence cut by the piece
                // end is not counted, so the next slice starts at checked and feeds those bytes
                // again with the new ones.
                checked += ScanFileBytes(scan, QByteArrayView(bytes).sliced(checked, read - checked));
            }
            // Bytes still unsettled at the end leave checked short of the size, and that counts as
            // invalid, as IsValidUtf8 says of a lone E2 82.
            const bool scannedValid = scan.validUtf8 && checked == bytes.size();
            EXPECT_EQ(scannedValid, valid) << bytes.toPercentEncoding().constData() << " in pieces of " << piece;
            EXPECT_EQ(scan.nul, nul) << bytes.toPercentEncoding().constData() << " in pieces of " << piece;
        }
    }
}

// A file loaded in slices ends with the encoding, notice and kept bytes a load at once gives.
TEST_F(EncodedDocumentTest, ALoadInSlicesEndsAsALoadAtOnce)
{
    // 200 short lines put each sample's own bytes well past the start of the file.
    QByteArray filler;
    for (int i = 0; i < 200; ++i) filler += "line " + QByteArray::number(i) + "\n";
    const QByteArray files[] = {
        filler + "caf\xC3\xA9\n",             // UTF-8 throughout
        filler + "caf\xE9 late\n",            // a code-page byte after the first slice
        filler + QByteArray("bin\0ary\n", 8),            // NUL bytes
        filler + "mixed\r\nbreaks\rend\xE9",  // not UTF-8, and the text alone cannot give it back
        filler + "cut \xE2\x82",              // a sequence cut off by the end of the file
    };
    for (const QByteArray& bytes : files) {
        const QString path = file("f.txt", bytes);
        // A load at once gives the reference encoding, notice and text.
        document.load(path);
        const DocumentEncoding encoding = document.encoding();
        const FileNotice notice = document.notice();
        const QByteArray text = editor.Text();

        // Until the load ends, the editor is loading and the document reports UTF-8.
        ASSERT_TRUE(document.loadInSlices(path, 64));
        EXPECT_TRUE(editor.Lines().Loading());
        EXPECT_EQ(document.encoding(), DocumentEncoding::utf8()) << "shown as UTF-8 until it is all read";
        // ContinueLoad(100) is called until it returns true, which ends the load.
        while (!editor.Lines().ContinueLoad(100)) {
        }
        // The last 12 bytes, percent-encoded, tell which sample failed.
        const QByteArray tail = bytes.right(12).toPercentEncoding();
        EXPECT_EQ(document.encoding(), encoding) << tail.constData();
        EXPECT_EQ(document.notice(), notice) << tail.constData();
        // The editor's charset is UTF-8 exactly when the detected form is UTF-8.
        EXPECT_EQ(editor.Charset().isUtf8(), encoding.form == DocumentEncoding::Utf8) << tail.constData();
        EXPECT_EQ(editor.Text(), text) << tail.constData();
        EXPECT_EQ(saved(path), bytes) << "unedited: byte for byte: " << tail.constData();
        EXPECT_FALSE(editor.Modified());
    }
}

TEST_F(EncodedDocumentTest, AFileWithAByteOrderMarkIsNotLoadedInSlices)
{
    const QString path = file("bom.txt", "\xEF\xBB\xBFtext\n");
    // Text already in the editor must survive a refused load.
    editor.Lines().LoadFromBytes("kept", QStringLiteral("t"));
    // A file starting with the UTF-8 mark makes loadInSlices return false without starting a load.
    EXPECT_FALSE(document.loadInSlices(path, 2));
    EXPECT_FALSE(editor.Lines().Loading());
    EXPECT_EQ(editor.Text(), "kept");
}

} // namespace

namespace {

// Text typed while a file that is not UTF-8 loads is UTF-8: the document stays UTF-8,
// says some bytes are not, and saves the typed text and the file's other bytes as they are.
TEST_F(EncodedDocumentTest, TypingWhileAFileLoadsKeepsTheTypedTextWhateverTheRestHolds)
{
    QByteArray filler;
    for (int i = 0; i < 200; ++i) filler += "line " + QByteArray::number(i) + "\n";
    const QByteArray bytes = filler + "caf\xE9 late\n";
    const QString path = file("late.txt", bytes);
    ASSERT_TRUE(document.loadInSlices(path, 64));
    // UTF-8 text typed at the start while the slices are still being read.
    editor.SetCaretXY({1, 1});
    editor.SetSelectedText("\xE2\x82\xAC");
    ASSERT_TRUE(editor.Lines().Loading());

    while (!editor.Lines().ContinueLoad(100)) {
    }

    // The typed text keeps the document UTF-8 when the later E9 byte arrives, so the notice is
    // InvalidUtf8, not NotUtf8.
    EXPECT_EQ(document.encoding(), DocumentEncoding::utf8());
    EXPECT_EQ(document.notice(), FileNotice::InvalidUtf8);
    // The typed bytes come first, then the file exactly as read.
    EXPECT_EQ(saved(path), "\xE2\x82\xAC" + bytes);
}

} // namespace

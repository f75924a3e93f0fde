// A file of hundreds of megabytes (a gigabyte in the long run) with word wrap and
// highlighting on: it opens in slices as a document window opens it, scrolls to its end,
// edits at both ends, finds a line near the end and saves exactly the text it holds.
// NORVEL_BIGFILE_MB gives the file's size.
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "encoding/EncodedDocument.h"
#include "highlight/languages/TCppHighlighter.h"
#include "search/TEditorSearch.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Line i of the generated file: short source-like lines, every 1000th one long enough to
// wrap, about 36 bytes a line on average.
QByteArray generatedLine(qint64 i)
{
    QByteArray line = "int value" + QByteArray::number(i) + " = " + QByteArray::number(i % 977) + "; // comment";
    if (i % 1000 == 999) line += QByteArray(300, 'w');
    return line;
}

struct GeneratedFile {
    QString path;
    qint64 lines = 0;
    qint64 bytes = 0;
};

GeneratedFile generate(const QString& path, qint64 targetBytes)
{
    GeneratedFile f{path};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return f;
    QByteArray chunk;
    while (f.bytes < targetBytes) {
        chunk.clear();
        for (int k = 0; k < 100000; ++k) chunk += generatedLine(f.lines++) + '\n';
        file.write(chunk);
        f.bytes += chunk.size();
    }
    return f;
}

// Compares the file at path with expected's first `count` bytes, read in pieces.
bool sameLeadingBytes(QFile& a, QFile& b, qint64 count)
{
    constexpr qint64 Piece = 16 << 20;
    for (qint64 at = 0; at < count; at += Piece) {
        const qint64 n = qMin(Piece, count - at);
        if (a.read(n) != b.read(n))
            return false;
    }
    return true;
}

} // namespace

TEST(BigFile, OpensScrollsEditsFindsAndSaves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const GeneratedFile file = generate(dir.filePath(QStringLiteral("big.c")), qint64(NORVEL_BIGFILE_MB) << 20);
    ASSERT_GT(file.bytes, qint64(NORVEL_BIGFILE_MB) << 20);

    TCppHighlighter cpp;
    TEditorSearch search;
    TCustomEditor editor;
    editor.SetVisibleArea(100, 40);
    editor.SetWordWrap(true);
    editor.SetHighlighter(&cpp);
    editor.SetSearchEngine(&search);
    EncodedDocument document(editor);
    ASSERT_TRUE(document.loadInSlices(file.path, 1 << 20));
    EXPECT_TRUE(editor.Lines().Loading());
    EXPECT_LT(editor.LineCount(), file.lines);
    EXPECT_EQ(editor.LineText(1), generatedLine(0));
    // The rest in slices, as the window's loading bar takes them: the lines arriving are
    // neither highlighted nor wrapped at once.
    while (!editor.Lines().ContinueLoad(1 << 20)) {
    }
    ASSERT_EQ(editor.LineCount(), file.lines);
    EXPECT_EQ(document.encoding(), DocumentEncoding::utf8());
    EXPECT_EQ(document.notice(), FileNotice::None);
    const int last = editor.LineCount();
    EXPECT_EQ(editor.LineText(1), generatedLine(0));
    EXPECT_EQ(editor.LineText(last), generatedLine(last - 1));
    EXPECT_LE(editor.ScannedLines(), TCustomEditor::ScanSliceLines) << "the rest is highlighted later";

    // Every 1000th line wraps into four rows at 100 columns: the load wraps what is shown,
    // going to the end wraps up to there.
    EXPECT_LT(editor.RowCount(), last + 3 * (last / 1000));
    editor.RunCommand(ecEditorBottom);
    EXPECT_EQ(editor.RowCount(), last + 3 * (last / 1000));
    EXPECT_EQ(editor.RowToLine(editor.TopRow() + editor.VisibleRows() - 1), last);

    // Edits at the end and at the start; a find near the end.
    editor.SetCaretXY({int(editor.LineText(last).size()) + 1, last});
    editor.RunCommand(ecChar, U'x');
    editor.SetCaretXY({1, 1});
    editor.RunCommand(ecChar, U'/');
    editor.RunCommand(ecChar, U'*');   // opens a comment over the whole file
    EXPECT_LE(editor.ScannedLines(), TCustomEditor::ScanSliceLines + 1);
    editor.SetCaretXY({1, 1});
    editor.RunCommand(ecDeleteChar);
    editor.RunCommand(ecDeleteChar);
    EXPECT_EQ(editor.LineText(1), generatedLine(0));
    editor.SetCaretXY({1, last - 5});
    const QByteArray wanted = "int value" + QByteArray::number(last - 2) + " ";
    EXPECT_EQ(editor.FindAndReplace(wanted, {}, {}), 1);
    EXPECT_EQ(editor.SelectionStart(), (TBufferCoord{1, last - 1}));

    // The save holds the file's bytes with the one character added at its end.
    const QString saved = dir.filePath(QStringLiteral("saved.c"));
    editor.Lines().SaveToFile(saved);
    QFile original(file.path), copy(saved);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.size(), file.bytes + 1);
    EXPECT_TRUE(sameLeadingBytes(original, copy, file.bytes - 1));
    EXPECT_EQ(copy.readAll(), "x\n");
}

// The file side of one document: the encoding its bytes are read and written in, and encoding changes as undo steps.
#pragma once

#include "editor/TEditorStringList.h"
#include "encoding/DocumentEncoding.h"
#include "encoding/FileTextCodec.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class TCustomEditor;

// Belongs to one document and its editor, and lives no longer than the editor.
//
// What the document is, besides its text: the encoding (which also decides the editor's
// character set) and the line-break style of its buffer. A conversion changes them
// together with the text as one undo step; undoing or redoing that step puts back the
// encoding and the style the text had, so undo always restores the exact bytes a save
// writes.
//
// A file is never changed by being opened and saved: when the text cannot reproduce the
// file's bytes (a binary file, mixed line breaks, bytes a Unicode form could not read),
// the bytes are kept, and a save while the document stands at its loaded state writes
// them back unchanged.
class EncodedDocument {
public:
    explicit EncodedDocument(TCustomEditor& editor);
    ~EncodedDocument();
    EncodedDocument(const EncodedDocument&) = delete;
    EncodedDocument& operator=(const EncodedDocument&) = delete;

    const DocumentEncoding& encoding() const { return encoding_; }
    LineBreakStyle lineBreak() const;
    // "UTF-8  LF", "windows-1252  CR LF": what the status bar shows.
    QString description() const;

    // What the user is told about how the file was read; None once dismissed.
    FileNotice notice() const { return notice_; }
    // The notice as a sentence ("This file is not valid UTF-8 and was opened as
    // windows-1252."), empty for none.
    QString noticeText() const;
    void dismissNotice();

    // Reads the file into the editor: undo history emptied, caret at the start, not
    // modified. Without an encoding it is detected (a byte-order mark, valid UTF-8, else
    // AnsiCodePage()); with one the file is read in it, and reload() keeps it. Throws
    // EFileError for a file that cannot be read or held, leaving the document as it was.
    void load(const QString& fileName);
    void load(const QString& fileName, const DocumentEncoding& encoding);
    void reload(const QString& fileName);

    // Told after each slice of a file read: the bytes read so far and the file's size;
    // false stops the read.
    using ReadProgress = std::function<bool(qint64 done, qint64 total)>;
    // The file's bytes as load() reads them, in slices with progress told after each:
    // nullopt when progress stopped the read. Throws EFileError as load() does. Reading
    // apart from loading lets a caller keep the window alive between slices and still
    // hand the text to the buffer as one load.
    static std::optional<QByteArray> readFile(const QString& fileName, const ReadProgress& progress);
    // load(fileName) and reload(fileName) with the bytes already read by readFile.
    void loadRead(const QString& fileName, QByteArray raw);
    void reloadRead(const QString& fileName, QByteArray raw);
    // load(fileName) in slices (see TEditorStringList::BeginLoad): the complete lines of the
    // first `first` bytes are in when it returns, shown as UTF-8; the caller reads on with
    // Lines().ContinueLoad. When the load ends the encoding and the notice are what
    // load(fileName) gives, found from the bytes as they arrived; the text is the file's
    // bytes either way. False, with nothing done, for a file that starts with a byte-order
    // mark, whose text is not its bytes. Throws EFileError as load() does.
    bool loadInSlices(const QString& fileName, qint64 first);
    // Why the last load in slices stopped before the end; empty when it did not.
    const QString& sliceError() const { return sliceError_; }
    // A new document: UTF-8, nothing kept, no notice.
    void reset();
    // A document brought back after a crash: text is what its buffer held (lines
    // separated by LF), in encoding, with style; undo history emptied, caret at the
    // start, modified. Reloading it later reads its file in that encoding.
    void restore(QByteArray text, const DocumentEncoding& encoding, LineBreakStyle style);

    // What saving the text would lose: the first line (1-based) where a character or
    // byte cannot be written as it is, and a sentence saying what happens to it.
    struct Loss {
        int line = 0;
        QString message;
    };
    std::optional<Loss> saveLoss() const;
    // Asked before the document's own file is written lossily; false cancels the save.
    std::function<bool(const Loss& loss)> ConfirmLoss;
    // Writes the document atomically. documentFile says the name is the document's own
    // file: only that write is preceded by the ConfirmLoss question (without an answer
    // of yes nothing is written and the result is false); any other write that would
    // lose something, or any write without a question to ask, throws EFileError instead.
    // Throws EFileError when writing fails, leaving the file as it was.
    bool save(const QString& fileName, bool documentFile);

    // The text as it would read in target: the same bytes when the buffer holds what
    // target needs (UTF-8 for every Unicode form, or the same code page), else converted
    // through Unicode. *lossLine gets the first line where a character became "?", or 0.
    QByteArray textIn(const DocumentEncoding& target, int* lossLine) const;
    // The single-byte code page "From unicode" converts into: the document's own, else
    // the last one it had (so "To unicode" and back gives the text back), else
    // AnsiCodePage().
    DocumentEncoding unicodeCodePage() const;
    // "Encoding...": every line recoded through the code tables from index from to index
    // to, and the document's encoding set to the code page that gives (one undo step).
    void recodeLines(int from, int to);
    // One undo step that makes the text equal to text (when given), the encoding
    // encoding and the line-break style style. The step is recorded even when nothing
    // but the encoding or the style changes, and marks the document modified.
    void convert(const QByteArray* text, const DocumentEncoding& encoding, LineBreakStyle style);

    // The encoding, the style or the notice changed.
    std::function<void()> OnChanged;

    // The line (1-based) of a byte offset into the editor's Text().
    static int lineOfOffset(QByteArrayView text, qsizetype offset);

private:
    struct State {
        DocumentEncoding encoding;
        LineBreakStyle lineBreak;
    };
    void loadDecoded(DecodedFile file, const QString& fileName, QByteArray raw);
    void slicesEnded(const QString& error);
    // UTF-8, no chosen encoding, nothing to tell or keep, no encoding steps.
    void clearState();
    void apply(const State& state);
    void undoneOrRedone(bool redone);
    void changed();

    TCustomEditor& editor_;
    DocumentEncoding encoding_;
    std::optional<DocumentEncoding> chosen_;   // the encoding the user chose to read the file in
    std::optional<DocumentEncoding> lastCodePage_;   // the last single-byte encoding the text was in
    FileNotice notice_ = FileNotice::None;
    QByteArray original_;    // the file's bytes, kept while the text cannot reproduce them
    int decodeLossLine_ = 0; // the first line holding U+FFFD for bytes that could not be read
    // The encoding steps in the undo history, by change id: the state before and after.
    std::map<quint32, std::pair<State, State>> steps_;
    // What the bytes of a load in slices showed so far; set while one is open.
    std::shared_ptr<struct SliceScan> sliceScan_;
    QString sliceError_;
};

#include "encoding/EncodedDocument.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "editor/IEditorLoadSource.h"
#include "editor/MemoryAdvice.h"
#include "editor/TCustomEditor.h"
#include "encoding/CodeTables.h"
#include "encoding/TextReplacement.h"
#include "encoding/UnicodeConversion.h"

#include <condition_variable>
#include <mutex>
#include <thread>

struct SliceScan {
    FileBytesScan bytes;
    qint64 cut = 0;   // bytes at the end of what was read that may start a sequence
};

namespace {

const QString SaveErrorFormat = QStringLiteral("Cannot save file \"%1\". %2");

// The slice read between two reports of progress: about a percent of the file, within
// bounds that keep a report cheap and a slice short (a few milliseconds from the cache).
qint64 sliceSize(qint64 size)
{
    return qBound(qint64(64 * 1024), size / 100, qint64(4 * 1024 * 1024));
}

std::optional<QByteArray> readSlices(const QString& fileName, const EncodedDocument::ReadProgress& progress)
{
    // Only a regular file is read: a FIFO or a device would block or never end.
    RegularFileReader file(fileName);
    try {
        const qint64 size = file.size();
        QByteArray data(size, Qt::Uninitialized);
        AdviseHugePages(data.data(), size_t(size));
        const qint64 slice = progress ? sliceSize(size) : size;
        qint64 got = 0;
        while (got < size) {
            const qint64 n = file.read(data.data() + got, qMin(slice, size - got));
            if (n == 0)
                break;
            got += n;
            if (progress && !progress(got, size))
                return std::nullopt;
        }
        // A file that shrank while it was read gives what was there; one that grew, what
        // was there when it was opened.
        data.truncate(got);
        return data;
    } catch (const std::bad_alloc&) {
        throw EFileError(QStringLiteral("Not enough memory to open \"%1\".").arg(fileName));
    }
}

QByteArray readFile(const QString& fileName)
{
    return *readSlices(fileName, {});
}

// Reads a file for a load in slices on a thread of its own, ahead of the lines being
// split, straight into the buffer that will hold it, and checks its bytes on the way as
// DecodeFile would. The buffer's reads then only take what has arrived, so the waiting for
// the disk and the kernel's work of filling fresh memory stay off the caller's thread.
class FileSliceSource : public IEditorLoadSource {
public:
    FileSliceSource(const QString& fileName, std::shared_ptr<SliceScan> scan)
        : file_(fileName), scan_(std::move(scan))
    {
    }
    ~FileSliceSource() override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        if (worker_.joinable())
            worker_.join();
    }
    qint64 size() const { return file_.size(); }
    bool startsWithMark() const
    {
        char head[4] = {};
        const qint64 n = file_.readAt(0, head, 4);
        const QByteArrayView view(head, n);
        return view.startsWith("\xEF\xBB\xBF") || view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF") ||
               view.startsWith(QByteArrayView("\0\0\xFE\xFF", 4));
    }
    // The buffer asks for its bytes in order, from the start of a block of size() bytes.
    qint64 read(char* dest, qint64 max) override
    {
        if (!base_) {
            base_ = dest;
            worker_ = std::thread([this] { readAhead(); });
        }
        Q_ASSERT(dest == base_ + consumed_);
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait(lock, [this] { return available_ > consumed_ || done_; });
        if (available_ > consumed_) {
            const qint64 n = qMin(max, available_ - consumed_);
            consumed_ += n;
            return n;
        }
        if (!error_.isEmpty())
            throw EFileError(error_);
        return 0;
    }

private:
    static constexpr qint64 FirstChunk = 1 << 20;
    static constexpr qint64 Chunk = 4 << 20;

    void readAhead()
    {
        const qint64 size = file_.size();
        qint64 got = 0;
        const char* unchecked = base_;
        QString error;
        try {
            while (got < size) {
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    if (stop_) return;
                }
                // A small first piece: the window shows the first lines as soon as it is in.
                const qint64 n = file_.read(base_ + got, qMin(got == 0 ? FirstChunk : Chunk, size - got));
                if (n <= 0)
                    break;   // a file that shrank gives what was there
                got += n;
                unchecked += ScanFileBytes(scan_->bytes, QByteArrayView(unchecked, base_ + got - unchecked));
                scan_->cut = base_ + got - unchecked;
                {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    available_ = got;
                }
                arrived_.notify_one();
            }
        } catch (const ENorvelError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            error_ = error;
            done_ = true;
        }
        arrived_.notify_one();
    }

    RegularFileReader file_;
    std::shared_ptr<SliceScan> scan_;   // written by the reader before each byte count it hands over
    char* base_ = nullptr;
    qint64 consumed_ = 0;               // bytes handed to the buffer
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    qint64 available_ = 0;              // bytes read and checked
    bool done_ = false;
    bool stop_ = false;
    QString error_;
};

QByteArrayView breakBytes(LineBreakStyle style)
{
    switch (style) {
    case LineBreakStyle::CrLf: return "\r\n";
    case LineBreakStyle::Lf: return "\n";
    case LineBreakStyle::Cr: return "\r";
    }
    return "\r\n";
}

} // namespace

EncodedDocument::EncodedDocument(TCustomEditor& editor) : editor_(editor)
{
    editor_.OnUndoRedo = [this](TCustomEditor*, bool redone) { undoneOrRedone(redone); };
    editor_.Lines().OnLoadFinished = [this](TEditorStringList*, const QString& error) {
        if (sliceScan_) slicesEnded(error);
    };
    editor_.SetCharacterSet(encoding_.charset());
}

EncodedDocument::~EncodedDocument()
{
    editor_.OnUndoRedo = nullptr;
    editor_.Lines().OnLoadFinished = nullptr;
}

LineBreakStyle EncodedDocument::lineBreak() const
{
    return editor_.Lines().LineBreak();
}

QString EncodedDocument::description() const
{
    QString style;
    switch (lineBreak()) {
    case LineBreakStyle::CrLf: style = QStringLiteral("CR LF"); break;
    case LineBreakStyle::Lf: style = QStringLiteral("LF"); break;
    case LineBreakStyle::Cr: style = QStringLiteral("CR"); break;
    }
    return encoding_.name() + QStringLiteral("  ") + style;
}

QString EncodedDocument::noticeText() const
{
    switch (notice_) {
    case FileNotice::None:
        return {};
    case FileNotice::Binary:
        return QStringLiteral("This file holds binary data (NUL bytes). It is shown as %1; saved without "
                              "edits it keeps every byte.").arg(encoding_.name());
    case FileNotice::NotUtf8:
        return QStringLiteral("This file is not valid UTF-8 and was opened as %1.").arg(encoding_.name());
    case FileNotice::InvalidUtf8:
        return QStringLiteral("Some bytes of this file are not valid UTF-8: they show as placeholders and are "
                              "saved back unchanged.");
    case FileNotice::Undecodable:
        return QStringLiteral("Some bytes of this file could not be read as %1 (first at line %2); they show "
                              "as \uFFFD.").arg(encoding_.name()).arg(decodeLossLine_);
    }
    return {};
}

void EncodedDocument::dismissNotice()
{
    if (notice_ == FileNotice::None)
        return;
    notice_ = FileNotice::None;
    changed();
}

int EncodedDocument::lineOfOffset(QByteArrayView text, qsizetype offset)
{
    int line = 1;
    offset = qMin(offset, text.size());
    for (qsizetype i = 0; i < offset; ++i) {
        if (text[i] == '\r' && i + 1 < offset && text[i + 1] == '\n')
            ++i;   // one break
        if (text[i] == '\r' || text[i] == '\n')
            ++line;
    }
    return line;
}

// ---- loading ---------------------------------------------------------------------------

std::optional<QByteArray> EncodedDocument::readFile(const QString& fileName, const ReadProgress& progress)
{
    return readSlices(fileName, progress);
}

void EncodedDocument::load(const QString& fileName)
{
    loadRead(fileName, ::readFile(fileName));
}

void EncodedDocument::loadRead(const QString& fileName, QByteArray raw)
{
    DecodedFile file = DecodeFile(raw, AnsiCodePage());
    loadDecoded(std::move(file), fileName, std::move(raw));
    chosen_.reset();
}

void EncodedDocument::load(const QString& fileName, const DocumentEncoding& encoding)
{
    QByteArray raw = ::readFile(fileName);
    DecodedFile file = DecodeFileAs(raw, encoding);
    loadDecoded(std::move(file), fileName, std::move(raw));
    chosen_ = encoding;
}

void EncodedDocument::reload(const QString& fileName)
{
    if (chosen_) load(fileName, *chosen_);
    else load(fileName);
}

void EncodedDocument::reloadRead(const QString& fileName, QByteArray raw)
{
    if (!chosen_) {
        loadRead(fileName, std::move(raw));
        return;
    }
    const DocumentEncoding encoding = *chosen_;
    DecodedFile file = DecodeFileAs(raw, encoding);
    loadDecoded(std::move(file), fileName, std::move(raw));
    chosen_ = encoding;
}

bool EncodedDocument::loadInSlices(const QString& fileName, qint64 first)
{
    auto scan = std::make_shared<SliceScan>();
    auto source = std::make_unique<FileSliceSource>(fileName, scan);
    if (source->startsWithMark())
        return false;
    const qint64 size = source->size();
    sliceScan_.reset();
    sliceError_.clear();
    editor_.Lines().BeginLoad(std::move(source), size, first, fileName);
    clearState();
    editor_.ClearUndo();
    editor_.SetCaretXY({1, 1});
    editor_.SetModified(false);
    sliceScan_ = std::move(scan);
    if (!editor_.Lines().Loading())
        slicesEnded({});   // it all came in the first slice
    else
        changed();
    return true;
}

void EncodedDocument::slicesEnded(const QString& error)
{
    const std::shared_ptr<SliceScan> scan = std::move(sliceScan_);
    sliceError_ = error;
    if (error.isEmpty()) {
        // As DecodeFile decides; a sequence cut off by the end of the file is not UTF-8.
        const bool valid = scan->bytes.validUtf8 && scan->cut == 0;
        // Text typed while the file loaded is UTF-8: the document stays so, its other
        // bytes kept as they are, and the file's bytes are no longer all there is to keep.
        const bool edited = editor_.Lines().EditedWhileLoading();
        encoding_ = valid || edited ? DocumentEncoding::utf8() : AnsiCodePage();
        notice_ = scan->bytes.nul ? FileNotice::Binary
                  : valid         ? FileNotice::None
                  : edited        ? FileNotice::InvalidUtf8
                                  : FileNotice::NotUtf8;
        if (notice_ != FileNotice::None && !edited) {
            const QByteArray bytes = editor_.Lines().LoadedFileBytes();
            if (!LineBreaksSurviveSaving(bytes))
                original_ = bytes;
        }
        editor_.SetCharacterSet(encoding_.charset());
    }
    changed();
}

void EncodedDocument::loadDecoded(DecodedFile file, const QString& fileName, QByteArray raw)
{
    // The bytes are kept only where the text may not give them back: files the user is
    // told about and files in a Unicode form or with a mark, whose line breaks are mixed
    // or missing at the end, or whose bytes could not all be read.
    const bool special = file.notice != FileNotice::None || file.encoding.form != DocumentEncoding::Utf8 ||
                         file.encoding.byteOrderMark;
    const bool keep = special && (file.firstReplaced >= 0 || !LineBreaksSurviveSaving(file.text));
    if (!keep)
        raw = QByteArray();   // the text then owns its bytes and is loaded without a copy
    const int lossLine = file.firstReplaced >= 0 ? lineOfOffset(file.text, file.firstReplaced) : 0;
    sliceScan_.reset();
    editor_.Lines().LoadFromBytes(std::move(file.text), fileName);
    encoding_ = file.encoding;
    editor_.SetCharacterSet(encoding_.charset());
    lastCodePage_.reset();
    notice_ = file.notice;
    original_ = std::move(raw);
    decodeLossLine_ = lossLine;
    steps_.clear();
    editor_.ClearUndo();
    editor_.SetCaretXY({1, 1});
    editor_.SetModified(false);
    changed();
}

void EncodedDocument::reset()
{
    clearState();
    changed();
}

void EncodedDocument::clearState()
{
    encoding_ = DocumentEncoding::utf8();
    editor_.SetCharacterSet(encoding_.charset());
    chosen_.reset();
    lastCodePage_.reset();
    notice_ = FileNotice::None;
    original_ = QByteArray();
    decodeLossLine_ = 0;
    steps_.clear();
}

void EncodedDocument::restore(QByteArray text, const DocumentEncoding& encoding, LineBreakStyle style)
{
    editor_.Lines().LoadFromBytes(std::move(text), QStringLiteral("The recovered text"));
    editor_.Lines().SetLineBreak(style);
    encoding_ = encoding;
    editor_.SetCharacterSet(encoding_.charset());
    chosen_ = encoding;
    lastCodePage_.reset();
    notice_ = FileNotice::None;
    original_ = QByteArray();
    decodeLossLine_ = 0;
    steps_.clear();
    editor_.ClearUndo();
    editor_.SetCaretXY({1, 1});
    editor_.SetModified(true);
    changed();
}

// ---- saving ----------------------------------------------------------------------------

std::optional<EncodedDocument::Loss> EncodedDocument::saveLoss() const
{
    editor_.Lines().FinishLoad();   // what is kept of the file is known once it is all read
    if (!editor_.Modified() && !original_.isNull())
        return std::nullopt;   // the kept bytes are written
    if (decodeLossLine_ > 0)
        return Loss{decodeLossLine_,
                    QStringLiteral("Line %1 holds \uFFFD for bytes of the file that could not be read as %2; "
                                   "saving writes \uFFFD in their place.").arg(decodeLossLine_).arg(encoding_.name())};
    if (encoding_.form == DocumentEncoding::Utf8 || encoding_.form == DocumentEncoding::SingleByte)
        return std::nullopt;
    const TEditorStringList& lines = editor_.Lines();
    for (int i = 0; i < lines.Count(); ++i)
        if (FirstUnwritable(lines.LineView(i), encoding_.form) >= 0)
            return Loss{i + 1, QStringLiteral("Line %1 holds bytes that are no characters and cannot be written "
                                              "in %2; saving writes \uFFFD in their place.")
                                   .arg(i + 1).arg(encoding_.name())};
    return std::nullopt;
}

bool EncodedDocument::save(const QString& fileName, bool documentFile)
{
    editor_.Lines().FinishLoad();
    const bool writeKept = !editor_.Modified() && !original_.isNull();
    if (writeKept) {
        AtomicFileWriter file(fileName, /*allowDirectFallback=*/true);
        file.setErrorFormat(SaveErrorFormat);
        file.write(original_.constData(), original_.size());
        file.commit();
        return true;
    }
    if (const std::optional<Loss> loss = saveLoss()) {
        // Only the document's own file is asked about; nothing is written lossily unasked.
        if (!documentFile || !ConfirmLoss)
            throw EFileError(QStringLiteral("\"%1\" was not written: %2").arg(fileName, loss->message));
        if (!ConfirmLoss(*loss))
            return false;
    }
    const TEditorStringList& lines = editor_.Lines();
    if (encoding_.form == DocumentEncoding::SingleByte || encoding_ == DocumentEncoding::utf8()) {
        lines.SaveToFile(fileName);
    } else {
        AtomicFileWriter file(fileName, /*allowDirectFallback=*/true);
        file.setErrorFormat(SaveErrorFormat);
        constexpr qsizetype ChunkSize = 1 << 20;
        QByteArray chunk = encoding_.byteOrderMarkBytes();
        chunk.reserve(ChunkSize + 4096);
        QByteArray lineBreak;
        if (encoding_.form == DocumentEncoding::Utf8) lineBreak = breakBytes(lines.LineBreak()).toByteArray();
        else AppendUnicodeForm(lineBreak, breakBytes(lines.LineBreak()), encoding_.form);
        for (int i = 0; i < lines.Count(); ++i) {
            const QByteArrayView line = lines.LineView(i);
            if (encoding_.form == DocumentEncoding::Utf8) chunk += line;
            else AppendUnicodeForm(chunk, line, encoding_.form);
            chunk += lineBreak;
            if (chunk.size() >= ChunkSize) {
                file.write(chunk.constData(), chunk.size());
                chunk.resize(0);
            }
        }
        file.write(chunk.constData(), chunk.size());
        file.commit();
    }
    if (documentFile) {
        // The file now holds exactly what the text writes.
        original_ = QByteArray();
        decodeLossLine_ = 0;
        if (notice_ == FileNotice::Undecodable) notice_ = FileNotice::None;
        changed();
    }
    return true;
}

// ---- conversions ---------------------------------------------------------------------------

QByteArray EncodedDocument::textIn(const DocumentEncoding& target, int* lossLine) const
{
    const QByteArray text = editor_.Text();
    *lossLine = 0;
    const CharacterSet& from = encoding_.charset();
    const CharacterSet& to = target.charset();
    if (&from == &to)
        return text;
    qsizetype loss = -1;
    QByteArray out;
    if (from.isUtf8()) out = Utf8ToCodePage(text, to, &loss);
    else if (to.isUtf8()) out = CodePageToUtf8(text, from);
    else out = CodePageToCodePage(text, from, to, &loss);
    if (loss >= 0)
        *lossLine = lineOfOffset(text, loss);
    return out;
}

void EncodedDocument::recodeLines(int from, int to)
{
    const QByteArray text = RecodeString(editor_.Text(), from, to);
    convert(&text, DocumentEncoding::named(RecodedCodePage(from, to)), lineBreak());
}

void EncodedDocument::convert(const QByteArray* text, const DocumentEncoding& encoding, LineBreakStyle style)
{
    const State before{encoding_, lineBreak()};
    const State after{encoding, style};
    notice_ = FileNotice::None;
    // The new character set first, so that the caret settles on the new text's characters.
    apply(after);
    const quint32 id = RunAsOneUndoStep(editor_, [&] {
        if (text) ReplaceAllText(editor_, *text);
    });
    if (id != 0) steps_[id] = {before, after};
    else editor_.SetModified(true);
    changed();
}

DocumentEncoding EncodedDocument::unicodeCodePage() const
{
    if (encoding_.isSingleByte())
        return encoding_;
    return lastCodePage_ ? *lastCodePage_ : AnsiCodePage();
}

void EncodedDocument::apply(const State& state)
{
    if (!(state.encoding == encoding_)) {
        if (encoding_.isSingleByte()) lastCodePage_ = encoding_;
        encoding_ = state.encoding;
        editor_.SetCharacterSet(encoding_.charset());
    }
    editor_.Lines().SetLineBreak(state.lineBreak);
}

void EncodedDocument::undoneOrRedone(bool redone)
{
    if (steps_.empty())
        return;
    // The step that moved lies on top of the list it moved to (under a group break that a
    // save may have put there).
    const TEditorUndoList& list = redone ? editor_.UndoList() : editor_.RedoList();
    for (int i = list.ItemCount() - 1; i >= 0; --i) {
        const TEditorUndoItem& item = list.Item(i);
        if (item.Reason == urGroupBreak)
            continue;
        const auto step = steps_.find(item.ChangeId);
        if (step != steps_.end()) {
            apply(redone ? step->second.second : step->second.first);
            changed();
        }
        return;
    }
}

void EncodedDocument::changed()
{
    if (OnChanged) OnChanged();
}

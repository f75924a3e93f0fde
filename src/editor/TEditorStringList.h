// Holds the text of one editor as a list of byte-string lines with per-line scan state.
#pragma once

#include "core/NorvelError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IEditorLoadSource;
class QIODevice;
class CharacterSet;
class IEditorBufferObserver;

// Raised for an index or capacity outside what an operation allows; nothing has changed.
class EEditorStringList : public ENorvelError {
public:
    using ENorvelError::ENorvelError;
};

enum class LineBreakStyle : quint8 { CrLf = 0, Lf = 1, Cr = 2 };

// The highlighter's scan state at the end of a line; only the highlighter that stored it
// knows what it means.
using TLineRange = qint32;
inline constexpr TLineRange NoRange = -1;

// What the buffer keeps for a line on its owner's behalf and never interprets.
using TLineObject = quint32;

// The lines of one document. Lines are byte strings that may hold any byte value
// (NUL and invalid UTF-8 included) and never contain the line break itself; line
// indexes are 0-based.
//
// Every change is reported to the owner: a change outside any update sends
// OnLinesChanging, the line notification, then OnLinesChanged; inside an outer
// BeginUpdate/EndUpdate only the line notifications come, and one Changing/Changed pair
// brackets the batch.
//
// Storage: line texts live in one byte arena (a loaded file's bytes are used in place),
// and the fixed-size line records (20 bytes) sit in a gap array, so inserting or deleting
// lines near the previous edit moves only the records in between. Views returned by
// LineView stay valid until the next change of the buffer.
class TEditorStringList {
public:
    TEditorStringList();
    ~TEditorStringList();
    TEditorStringList(const TEditorStringList&) = delete;
    TEditorStringList& operator=(const TEditorStringList&) = delete;

    // --- the general list ---------------------------------------------------------
    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    // Throws EEditorStringList when below Count().
    void SetCapacity(int capacity);

    // The text of line i; empty outside 0..Count()-1.
    QByteArray Get(int i) const;
    // The same without copying; valid until the next change.
    QByteArrayView LineView(int i) const;
    // Replaces line i (keeping its range and object). Put(Count(), s) and Put(0, s) on
    // an empty buffer append instead (while a file loads, after the lines in).
    void Put(int i, QByteArrayView s);
    int Add(QByteArrayView s);
    void Insert(int i, QByteArrayView s);
    void Delete(int i);
    // Opens n empty lines (range 0, expanded length 0) at i; n <= 0 does nothing.
    void InsertLines(int i, int n);
    // Removes n lines from i, n clamped to the lines left; n <= 0 does nothing.
    void DeleteLines(int i, int n);
    void Exchange(int i, int j);
    void Clear();
    TLineObject GetObject(int i) const;
    void PutObject(int i, TLineObject object);

    // All lines joined with CR LF, no break after the last.
    QByteArray Text() const;
    // Replaces everything with the lines of text, split at CR, LF and CR LF; a trailing
    // break adds no empty line. The line-break style is not changed.
    void SetText(QByteArrayView text);
    void AddStrings(const QList<QByteArray>& lines);
    void AddStrings(const TEditorStringList& other);
    void Assign(const QList<QByteArray>& lines);
    void Assign(const TEditorStringList& other);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Loading splits at CR, LF and CR LF (LF CR is two breaks) and sets the line-break
    // style: Cr when only CRs were seen, Lf when only LFs, else CrLf. A failed load
    // leaves the buffer cleared and throws EFileError.
    void LoadFromFile(const QString& fileName);
    void LoadFromStream(QIODevice& stream);
    // The same for bytes already read (source names them in error messages); the bytes
    // become the first text block, so nothing is copied when data is not shared.
    void LoadFromBytes(QByteArray data, const QString& source);
    // Saving writes every line followed by the style's break (the last line too). The
    // file is replaced atomically with its permissions kept: on any failure the old
    // file is untouched and EFileError is thrown.
    void SaveToFile(const QString& fileName) const;
    void SaveToStream(QIODevice& stream) const;

    // --- loading in slices ------------------------------------------------------------
    // A large file shows its first lines before the rest is read. BeginLoad replaces
    // everything with the complete lines of the first `first` bytes read from source (size
    // bytes expected in all); ContinueLoad reads up to `bytes` more and adds the lines they
    // complete. The load ends when size bytes are in or the source has no more (a file
    // that shrank gives what was there), after the last line is added; OnLoadFinished then
    // reports it, with an empty error.
    //
    // While a load is open the lines read so far can be read, shown, given ranges and
    // edited (Put, Insert, Delete, Exchange, PutObject: an insertion after the last line
    // read stays before the lines still to come). What reaches for the end or reads all of
    // it (Add, AddStrings, Text, saving) first finishes the load; Clear and every other
    // load abandon it. Arriving lines are reported as OnLinesInserted at the end; the
    // observer hears textLoaded when the load begins, and then only the edits, so that
    // replaying them on the whole file gives the text. A failing read ends the load with
    // the lines complete so far, reports its message to OnLoadFinished and throws
    // EFileError. BeginLoad itself changes nothing when the first read fails.
    void BeginLoad(std::unique_ptr<IEditorLoadSource> source, qint64 size, qint64 first, const QString& name);
    // Returns true once the load has ended (at once when none is open).
    bool ContinueLoad(qint64 bytes);
    void FinishLoad();
    bool Loading() const { return load_ != nullptr; }
    // Bytes read and expected by the open load; both 0 when none is open.
    qint64 LoadedBytes() const;
    qint64 LoadSize() const;
    // Whether a line changed while the last load in slices was open (its first block then
    // no longer holds only the file's bytes).
    bool EditedWhileLoading() const { return loadEdited_; }
    // The bytes the last load in slices read, shared without a copy; what the file held
    // only until the first change of a line, so it is meant for OnLoadFinished.
    QByteArray LoadedFileBytes() const;
    std::function<void(TEditorStringList* sender, const QString& error)> OnLoadFinished;

    LineBreakStyle LineBreak() const { return lineBreak_; }
    void SetLineBreak(LineBreakStyle style) { lineBreak_ = style; }
    // A break is written after the last line and a loaded file's final break adds no line.
    bool TerminateLastLine() const { return true; }

    // Moves the gap of spare line records up to `records` records toward line index i,
    // where lines are likely to be inserted or deleted soon, so that such an edit then
    // moves few records; makes a little spare room first when there is none. Changes
    // nothing a reader sees. Returns whether the gap is still away from i (records 0 only
    // tells). Does nothing while a load is open.
    bool MoveGapToward(int i, int records);

    // --- tabs and the longest line --------------------------------------------------
    int TabWidth() const { return tabWidth_; }
    // Invalidates every line's cached expanded length.
    void SetTabWidth(int width);
    // With a UTF-8 character set, expansion counts display cells: a grapheme cluster (a
    // character with its combining marks, an emoji sequence) takes one column, two when it
    // is wide, and its bytes are kept as they are. Without one (the default) every byte is
    // one column. Invalidates the cached lengths.
    void SetCharacterSet(const CharacterSet* charset);
    const CharacterSet* GetCharacterSet() const { return charset_; }
    // The line with each tab replaced by as many TAB characters as display columns it
    // covers (tab width 1 or less: one space); in single-byte text the result has one
    // byte per column.
    QByteArray ExpandedLine(int i) const;
    int ExpandedLineLength(int i) const;
    int LongestLineLength() const;
    // Line i has no tabs and every byte takes one column (ASCII, or bytes of a single-byte
    // code page): byte offsets and display columns are the same. Cached with the length.
    bool OneCellPerByte(int i) const;

    TLineRange LineRange(int i) const;
    void SetLineRange(int i, TLineRange range);
    // The same without any notification, for a scan running between edits (it must not
    // act as an edit: no selection collapses for it); the change stamp moves on.
    void StoreLineRange(int i, TLineRange range);

    // --- notifications ---------------------------------------------------------------
    std::function<void(TEditorStringList* sender)> OnLinesChanging;
    std::function<void(TEditorStringList* sender)> OnLinesChanged;
    std::function<void(TEditorStringList* sender)> OnLinesCleared;
    std::function<void(TEditorStringList* sender, int index, int count)> OnLinesInserted;
    std::function<void(TEditorStringList* sender, int index, int count)> OnLinesDeleted;
    std::function<void(TEditorStringList* sender, int index, int count)> OnLinesPut;
    // One observer that follows every change of the text (see IEditorBufferObserver);
    // none by default. It must outlive its registration.
    void SetObserver(IEditorBufferObserver* observer) { observer_ = observer; }
    IEditorBufferObserver* Observer() const { return observer_; }

    // Per-line flags of the tab-expansion cache (exposed for tests and diagnostics).
    enum Flag : quint8 { TabsPresent = 1, TabsAbsent = 2, ExpandedLengthStale = 4 };
    quint8 LineFlags(int i) const;

    // Bytes held for text, including space not yet reclaimed after edits.
    qint64 ArenaBytes() const;

    // Changes with every change of a line's text or stored range and of the tab width or
    // character set, so that views can tell whether what they derived is still current.
    quint64 ChangeStamp() const { return changeStamp_; }

private:
    struct Rec;
    struct SlicedLoad;
    class UpdateGuard;
    friend class UpdateGuard;

    Rec& rec(int i) const;
    void checkIndex(int i, int limit) const;
    void moveGap(int to);
    void ensureCapacity(int needed, int newCapacity);
    void reallocate(int newCapacity);
    void growForOne();
    void releaseText(const Rec& r);
    void assignText(Rec& r, QByteArrayView s);
    void compactIfWasteful();
    void insertRecords(int i, int n, const Rec& init);
    void ensureObjects();
    void updateExpansion(Rec& r) const;
    void invalidateExpansion();
    void lineChanged(int i);
    void clearStorage();
    // loading: the bytes are the text of a file rather than an edit (see SetObserver).
    void loadBytes(QByteArray data, const QString& source, bool loading);
    // Loads in slices: what is read, the lines it completes, the end.
    static bool readSlice(SlicedLoad& load, qint64 bytes);
    void addLoadedLines(bool last);
    void endLoad(const QString& error);
    Rec& arrivingRecord();
    // Runs a step of a load in slices; a failure ends the load and is thrown as EFileError.
    template <typename Step>
    void loadStep(Step step);
    // Clears the list (quietly: without telling the observer) and takes recs, capacity
    // records of which the first count are in use, as its records; frees recs if
    // clearing throws.
    void adoptRecords(Rec* recs, int capacity, int count, bool quietly);
    void failLoad(const QString& error);
    // Finishes an open load before the text changes or is read whole.
    void settleLoad() const;

    // Text storage: the first block is usually a loaded file's bytes; edited lines are
    // appended to the last block. A line's location is (block << BlockShift) | offset.
    struct Block {
        QByteArray bytes;    // bytes.size() is the block's capacity
        qint64 used = 0;
    };
    static constexpr int BlockShift = 40;
    const char* textOf(const Rec& r) const;
    char* appendSpace(qint64 n, quint64* location);

    Rec* recs_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
    int gapStart_ = 0;       // records [gapStart_, gapStart_ + capacity_ - count_) are unused
    QList<Block> blocks_;
    qint64 garbage_ = 0;     // block bytes in use that no line refers to any more
    LineBreakStyle lineBreak_ = LineBreakStyle::CrLf;
    int tabWidth_ = 8;
    const CharacterSet* charset_ = nullptr;
    mutable int longestLine_ = -1;
    mutable int longestLength_ = 0;   // the expanded length of longestLine_ when it is known
    int updateCount_ = 0;
    quint64 changeStamp_ = 0;
    bool destroying_ = false;
    IEditorBufferObserver* observer_ = nullptr;
    std::unique_ptr<SlicedLoad> load_;
    // Records allocated after the last one while a load goes on past an edit (beyond
    // capacity_, which with the gap stays count_ plus the gap's size).
    int endSpare_ = 0;
    bool loadEdited_ = false;
    // The owners' objects, one per line, kept in step with every insertion, deletion and
    // exchange of lines; none until a non-zero object is put, since few owners use them.
    std::unique_ptr<std::vector<TLineObject>> objects_;
};

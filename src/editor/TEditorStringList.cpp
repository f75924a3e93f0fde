#include "editor/TEditorStringList.h"

#include "core/FileAccess.h"
#include "editor/CharacterSet.h"
#include "editor/DisplayColumns.h"
#include "editor/IEditorBufferObserver.h"
#include "editor/IEditorLoadSource.h"
#include "editor/MemoryAdvice.h"
#include "editor/TEditorFileWriter.h"

#include <QFile>
#include <QIODevice>

#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// One line. 20 bytes with 4-byte alignment: the text's location and the cache flags share
// two 32-bit words (a 64-bit word would pad the record to 24), and the owner's object lives
// in the side store, since almost no buffer has any.
struct TEditorStringList::Rec {
    quint32 bitsLow;         // low 32 bits of the location
    quint32 bitsHigh;        // low 24 bits: the location's high bits, high 8 bits: Flag set
    qint32 length;
    TLineRange range;
    qint32 expandedLength;

    quint64 location() const { return (quint64(bitsHigh & HighLocationMask) << 32) | bitsLow; }
    quint8 flags() const { return quint8(bitsHigh >> 24); }
    void setFlags(quint8 f) { bitsHigh = (bitsHigh & HighLocationMask) | (quint32(f) << 24); }
    void setLocation(quint64 l)
    {
        bitsLow = quint32(l);
        bitsHigh = (bitsHigh & ~HighLocationMask) | (quint32(l >> 32) & HighLocationMask);
    }

    // A line whose text is yet to be assigned: no range scanned, its expansion unknown.
    static Rec fresh()
    {
        Rec r{0, 0, 0, NoRange, -1};
        r.setFlags(ExpandedLengthStale);
        return r;
    }

    static constexpr quint32 HighLocationMask = (quint32(1) << 24) - 1;
};

// A load in slices: the first block is the file's buffer, filled as it is read.
struct TEditorStringList::SlicedLoad {
    std::unique_ptr<IEditorLoadSource> source;
    QString name;
    char* data = nullptr;   // the first block's bytes
    qint64 size = 0;        // bytes expected
    qint64 got = 0;         // bytes read
    qint64 indexed = 0;     // bytes whose lines are in the list
    bool atEnd = false;     // the source has no more
    bool sawCr = false;
    bool sawLf = false;
};

namespace {

constexpr qint64 OffsetMask = (qint64(1) << 40) - 1;
constexpr qint64 MinBlockSize = 1 << 20;
constexpr qint64 MinGarbageToCompact = 1 << 20;
constexpr int MaxBlocks = 1 << 15;

QString notEnoughMemory(const QString& name)
{
    return QStringLiteral("Not enough memory to open \"%1\".").arg(name);
}

[[noreturn]] void throwIndex(int i)
{
    throw EEditorStringList(QStringLiteral("Invalid stringlist index %1").arg(i));
}

qint64 expandedLength(QByteArrayView s, int tabWidth, const CharacterSet* utf8)
{
    return ColumnsUpTo(s, tabWidth, utf8).column;
}

QByteArray expandTabs(QByteArrayView s, int tabWidth, const CharacterSet* utf8)
{
    QByteArray out;
    out.reserve(s.size() + 8 * tabWidth);
    WalkDisplayColumns(s, tabWidth, utf8, [&](qsizetype start, int length, qint64, qint64 cells) {
        if (s[start] != '\t')
            out.append(s.data() + start, length);
        else if (tabWidth <= 1)
            out += ' ';
        else
            out.append(cells, '\t');
        return true;
    });
    return out;
}

// Finds the line breaks of data and reports each line's [start, end) to emit.
// CR LF, a lone CR and a lone LF each end one line; a break at the very end adds no
// empty line. Returns which break bytes were seen.
struct BreakScan {
    bool sawCr = false;
    bool sawLf = false;
    qint64 end = 0;   // where the line after the last break starts
};

// last: the bytes after the last break are a line too (else they wait for more bytes).
template <typename Emit>
BreakScan scanLines(const char* data, qint64 size, Emit emitLine, bool last = true)
{
    BreakScan seen;
    qint64 lineStart = 0;
    auto onBreak = [&](qint64 at) {
        emitLine(lineStart, at);
        qint64 next = at;
        if (data[next] == '\r') {
            seen.sawCr = true;
            ++next;
        }
        if (next < size && data[next] == '\n') {
            seen.sawLf = true;
            ++next;
        }
        lineStart = next;
    };
    qint64 i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 64 <= size; i += 64) {
        quint64 mask = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * k));
            const quint32 m = quint32(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
            mask |= quint64(m) << (16 * k);
        }
        while (mask) {
            const qint64 at = i + __builtin_ctzll(mask);
            mask &= mask - 1;
            if (at >= lineStart)     // the LF of a CR LF pair was consumed with its CR
                onBreak(at);
        }
    }
#endif
    for (i = qMax(i, lineStart); i < size; ++i)
        if ((data[i] == '\r' || data[i] == '\n') && i >= lineStart)
            onBreak(i);
    if (last && lineStart < size) {
        emitLine(lineStart, size);
        lineStart = size;
    }
    seen.end = lineStart;
    return seen;
}

} // namespace

// Keeps the update count balanced when an operation throws halfway.
class TEditorStringList::UpdateGuard {
public:
    explicit UpdateGuard(TEditorStringList& list) : list_(list) { list_.BeginUpdate(); }
    ~UpdateGuard() { list_.EndUpdate(); }

private:
    TEditorStringList& list_;
};

TEditorStringList::TEditorStringList()
{
    static_assert(sizeof(Rec) == 20 && alignof(Rec) == 4, "a line record must stay small: a file has millions");
}

TEditorStringList::~TEditorStringList()
{
    destroying_ = true;
    std::free(recs_);
}

// --- records -------------------------------------------------------------------------

TEditorStringList::Rec& TEditorStringList::rec(int i) const
{
    return recs_[i < gapStart_ ? i : i + (capacity_ - count_)];
}

void TEditorStringList::checkIndex(int i, int limit) const
{
    if (i < 0 || i > limit)
        throwIndex(i);
}

void TEditorStringList::moveGap(int to)
{
    const int gap = capacity_ - count_;
    if (gap == 0 || to == gapStart_) {
        gapStart_ = to;
        return;
    }
    if (to < gapStart_)
        std::memmove(recs_ + to + gap, recs_ + to, sizeof(Rec) * (gapStart_ - to));
    else
        std::memmove(recs_ + gapStart_, recs_ + gapStart_ + gap, sizeof(Rec) * (to - gapStart_));
    gapStart_ = to;
}

void TEditorStringList::reallocate(int newCapacity)
{
    const int tail = count_ - gapStart_;
    if (newCapacity == 0) {
        std::free(recs_);
        recs_ = nullptr;
        capacity_ = 0;
        gapStart_ = 0;
        endSpare_ = 0;
        return;
    }
    if (newCapacity < capacity_)
        std::memmove(recs_ + newCapacity - tail, recs_ + capacity_ - tail, sizeof(Rec) * tail);
    // Records are trivially copyable; realloc lets large arrays grow without copying.
    Rec* grown = static_cast<Rec*>(std::realloc(recs_, sizeof(Rec) * size_t(newCapacity)));
    if (!grown)
        throw std::bad_alloc();
    recs_ = grown;
    endSpare_ = 0;
    if (newCapacity > capacity_)
        std::memmove(recs_ + newCapacity - tail, recs_ + capacity_ - tail, sizeof(Rec) * tail);
    capacity_ = newCapacity;
}

bool TEditorStringList::MoveGapToward(int i, int records)
{
    if (load_)
        return false;
    i = qBound(0, i, count_);
    if (i == gapStart_ || records <= 0)
        return i != gapStart_;
    if (capacity_ == count_) {
        // With no spare record the gap may sit anywhere at no cost: at the end, growing
        // moves nothing.
        gapStart_ = count_;
        reallocate(int(qMin<qint64>(qint64(count_) + qMax(count_ / 64, 64), INT32_MAX)));
        if (i == gapStart_)
            return false;
    }
    const int step = qMin(records, qAbs(i - gapStart_));
    moveGap(i < gapStart_ ? gapStart_ - step : gapStart_ + step);
    return i != gapStart_;
}

void TEditorStringList::SetCapacity(int capacity)
{
    if (capacity < count_)
        throw EEditorStringList(QStringLiteral("Stringlist capacity cannot be smaller than count"));
    if (capacity != capacity_)
        reallocate(capacity);
}

void TEditorStringList::growForOne()
{
    if (count_ == capacity_)
        reallocate(capacity_ + (capacity_ > 64 ? capacity_ / 4 : 16));
}

void TEditorStringList::insertRecords(int i, int n, const Rec& init)
{
    if (objects_)
        objects_->insert(objects_->begin() + i, size_t(n), TLineObject(0));
    moveGap(i);
    for (int k = 0; k < n; ++k)
        recs_[i + k] = init;
    gapStart_ += n;
    count_ += n;
}

// --- text storage --------------------------------------------------------------------

const char* TEditorStringList::textOf(const Rec& r) const
{
    const quint64 l = r.location();
    return blocks_[int(l >> BlockShift)].bytes.constData() + (l & OffsetMask);
}

char* TEditorStringList::appendSpace(qint64 n, quint64* location)
{
    if (blocks_.isEmpty() || blocks_.back().bytes.size() - blocks_.back().used < n) {
        if (blocks_.size() >= MaxBlocks)
            compactIfWasteful();
        // Room to spare: a long line typed into at the block's end then grows in place.
        Block block;
        block.bytes = QByteArray(qMax(n + n / 8, MinBlockSize), Qt::Uninitialized);
        blocks_.append(std::move(block));
    }
    Block& b = blocks_.back();
    *location = (quint64(blocks_.size() - 1) << BlockShift) | quint64(b.used);
    char* at = b.bytes.data() + b.used;
    b.used += n;
    return at;
}

void TEditorStringList::releaseText(const Rec& r)
{
    garbage_ += r.length;
}

void TEditorStringList::assignText(Rec& r, QByteArrayView s)
{
    if (s.size() > INT32_MAX)
        throw EEditorStringList(QStringLiteral("Line is too long (%1 bytes)").arg(s.size()));
    const qint32 n = qint32(s.size());
    if (r.length > 0 && n <= r.length) {
        const quint64 l = r.location();
        char* d = blocks_[int(l >> BlockShift)].bytes.data() + (l & OffsetMask);
        if (n > 0)   // an empty view may carry no pointer at all
            std::memmove(d, s.data(), n);
        garbage_ += r.length - n;
        r.length = n;
        return;
    }
    if (r.length > 0) {
        // A line at the end of the last block grows in place, as typing does.
        const quint64 l = r.location();
        const int blockIndex = int(l >> BlockShift);
        Block& b = blocks_[blockIndex];
        const qint64 end = qint64(l & OffsetMask) + r.length;
        if (blockIndex == blocks_.size() - 1 && end == b.used && b.bytes.size() - b.used >= n - r.length) {
            std::memmove(b.bytes.data() + (l & OffsetMask), s.data(), n);
            b.used += n - r.length;
            r.length = n;
            return;
        }
    }
    // s may point into this buffer's own storage, which appendSpace can move.
    QByteArray copy;
    const char* source = s.data();
    for (const Block& b : std::as_const(blocks_))
        if (source >= b.bytes.constData() && source < b.bytes.constData() + b.bytes.size()) {
            copy = s.toByteArray();
            source = copy.constData();
            break;
        }
    releaseText(r);
    r.length = 0;
    quint64 location = 0;
    if (n > 0) {
        std::memcpy(appendSpace(n, &location), source, n);
    }
    r.setLocation(location);
    r.length = n;
}

void TEditorStringList::compactIfWasteful()
{
    // The first block is the file's buffer, still being read into.
    if (load_)
        return;
    qint64 used = 0;
    for (const Block& b : std::as_const(blocks_)) used += b.used;
    if (garbage_ < MinGarbageToCompact || garbage_ * 2 < used) {
        if (blocks_.size() < MaxBlocks)
            return;
    }
    const qint64 live = used - garbage_;
    Block fresh;
    fresh.bytes = QByteArray(qMax<qint64>(live + qMin<qint64>(live / 8, 64 << 20), 1), Qt::Uninitialized);
    char* d = fresh.bytes.data();
    for (int i = 0; i < count_; ++i) {
        Rec& r = rec(i);
        if (r.length > 0) {
            std::memcpy(d + fresh.used, textOf(r), r.length);
            r.setLocation(quint64(fresh.used));
            fresh.used += r.length;
        } else {
            r.setLocation(0);
        }
    }
    blocks_.clear();
    blocks_.append(std::move(fresh));
    garbage_ = 0;
}

qint64 TEditorStringList::ArenaBytes() const
{
    qint64 total = 0;
    for (const Block& b : blocks_) total += b.bytes.size();
    return total;
}

void TEditorStringList::clearStorage()
{
    std::free(recs_);
    recs_ = nullptr;
    count_ = capacity_ = gapStart_ = 0;
    endSpare_ = 0;
    blocks_.clear();
    garbage_ = 0;
    objects_.reset();
}

// --- the general list ----------------------------------------------------------------

void TEditorStringList::BeginUpdate()
{
    ++changeStamp_;
    if (updateCount_++ == 0 && !destroying_ && OnLinesChanging)
        OnLinesChanging(this);
}

void TEditorStringList::EndUpdate()
{
    if (--updateCount_ == 0 && !destroying_ && OnLinesChanged)
        OnLinesChanged(this);
}

QByteArray TEditorStringList::Get(int i) const
{
    return LineView(i).toByteArray();
}

QByteArrayView TEditorStringList::LineView(int i) const
{
    if (i < 0 || i >= count_)
        return {};
    const Rec& r = rec(i);
    return r.length == 0 ? QByteArrayView() : QByteArrayView(textOf(r), r.length);
}

void TEditorStringList::Put(int i, QByteArrayView s)
{
    if ((count_ == 0 && i == 0) || i == count_) {
        // While a file loads, a line put after the lines in comes before those to come.
        if (load_) Insert(i, s);
        else Add(s);
        return;
    }
    checkIndex(i, count_ - 1);
    UpdateGuard update(*this);
    if (load_) loadEdited_ = true;
    Rec& r = rec(i);
    if (observer_) observer_->linePutting(i, LineView(i), s);
    assignText(r, s);
    r.setFlags(ExpandedLengthStale);
    r.expandedLength = -1;
    lineChanged(i);
    if (OnLinesPut) OnLinesPut(this, i, 1);
    compactIfWasteful();
}

int TEditorStringList::Add(QByteArrayView s)
{
    settleLoad();   // the end is the end of the whole file
    const int index = count_;
    Insert(index, s);
    return index;
}

void TEditorStringList::Insert(int i, QByteArrayView s)
{
    checkIndex(i, count_);
    UpdateGuard update(*this);
    if (load_) loadEdited_ = true;
    growForOne();
    Rec r = Rec::fresh();
    assignText(r, s);
    insertRecords(i, 1, r);
    if (longestLine_ >= i) ++longestLine_;
    lineChanged(i);
    if (observer_) observer_->linesInserted(i, 1);
    if (OnLinesInserted) OnLinesInserted(this, i, 1);
}

void TEditorStringList::InsertLines(int i, int n)
{
    if (n <= 0)
        return;
    checkIndex(i, count_);
    UpdateGuard update(*this);
    if (load_) loadEdited_ = true;
    if (qint64(count_) + n > INT32_MAX)
        throw EEditorStringList(QStringLiteral("Too many lines"));
    // Geometric growth: a block of lines opened again and again (pasting) must not move
    // every record each time.
    if (count_ + n > capacity_)
        reallocate(qMax(count_ + n, int(qMin<qint64>(qint64(capacity_) + capacity_ / 4, INT32_MAX))));
    insertRecords(i, n, Rec{0, 0, 0, 0, 0});
    if (longestLine_ >= i) longestLine_ += n;   // empty lines are never the longest
    if (observer_) observer_->linesInserted(i, n);
    if (OnLinesInserted) OnLinesInserted(this, i, n);
}

void TEditorStringList::Delete(int i)
{
    checkIndex(i, count_ - 1);
    DeleteLines(i, 1);
}

void TEditorStringList::DeleteLines(int i, int n)
{
    if (n <= 0)
        return;
    checkIndex(i, count_ - 1);
    n = qMin(n, count_ - i);
    UpdateGuard update(*this);
    if (load_) loadEdited_ = true;
    moveGap(i);
    for (int k = 0; k < n; ++k)
        releaseText(rec(i + k));
    if (objects_)
        objects_->erase(objects_->begin() + i, objects_->begin() + i + n);
    count_ -= n;
    if (longestLine_ >= i + n) longestLine_ -= n;
    else if (longestLine_ >= i) longestLine_ = -1;
    if (observer_) observer_->linesDeleted(i, n);
    if (OnLinesDeleted) OnLinesDeleted(this, i, n);
    compactIfWasteful();
}

void TEditorStringList::lineChanged(int i)
{
    // Keeps a known longest line exact without walking the whole text: only shortening
    // the longest line itself makes it unknown again.
    if (longestLine_ < 0)
        return;
    const int length = ExpandedLineLength(i);
    if (i == longestLine_) {
        if (length < longestLength_) longestLine_ = -1;
        else longestLength_ = length;
    } else if (length > longestLength_ || (length == longestLength_ && i < longestLine_)) {
        longestLine_ = i;
        longestLength_ = length;
    }
}

void TEditorStringList::Exchange(int i, int j)
{
    checkIndex(i, count_ - 1);
    checkIndex(j, count_ - 1);
    UpdateGuard update(*this);
    if (load_) loadEdited_ = true;
    std::swap(rec(i), rec(j));
    if (objects_)
        std::swap((*objects_)[size_t(i)], (*objects_)[size_t(j)]);
    if (longestLine_ == i) longestLine_ = j;
    else if (longestLine_ == j) longestLine_ = i;
    if (observer_) observer_->linesExchanged(i, j);
}

void TEditorStringList::Clear()
{
    load_.reset();   // abandoned: nothing more is read into the block about to go
    longestLine_ = -1;
    if (count_ == 0) {
        clearStorage();
        return;
    }
    UpdateGuard update(*this);
    clearStorage();
    if (observer_) observer_->linesCleared();
    if (OnLinesCleared) OnLinesCleared(this);
}

TLineObject TEditorStringList::GetObject(int i) const
{
    return i < 0 || i >= count_ || !objects_ ? 0 : (*objects_)[size_t(i)];
}

void TEditorStringList::PutObject(int i, TLineObject object)
{
    checkIndex(i, count_ - 1);
    if (!objects_ && object == 0)
        return;
    ensureObjects();
    (*objects_)[size_t(i)] = object;
}

void TEditorStringList::ensureObjects()
{
    if (!objects_)
        objects_ = std::make_unique<std::vector<TLineObject>>(size_t(count_), TLineObject(0));
}

QByteArray TEditorStringList::Text() const
{
    settleLoad();
    if (count_ == 0)
        return {};
    qint64 size = qint64(count_ - 1) * 2;
    for (int i = 0; i < count_; ++i) size += rec(i).length;
    QByteArray text(size, Qt::Uninitialized);
    char* d = text.data();
    for (int i = 0; i < count_; ++i) {
        if (i > 0) { *d++ = '\r'; *d++ = '\n'; }
        const Rec& r = rec(i);
        if (r.length) { std::memcpy(d, textOf(r), r.length); d += r.length; }
    }
    return text;
}

void TEditorStringList::loadBytes(QByteArray data, const QString& source, bool loading)
{
    // Lines point into data itself, which becomes the first text block. Everything that
    // can fail happens before the old lines are cleared.
    data.detach();
    const char* bytes = data.constData();
    const qint64 size = data.size();
    int capacity = int(qMin<qint64>(size / 32 + 64, INT32_MAX));
    int count = 0;
    Rec* recs = static_cast<Rec*>(std::malloc(sizeof(Rec) * size_t(capacity)));
    if (!recs)
        throw std::bad_alloc();
    AdviseHugePages(recs, sizeof(Rec) * size_t(capacity));
    const Rec fresh = Rec::fresh();
    qint64 breakBytes = size;
    BreakScan seen;
    try {
        seen = scanLines(bytes, size, [&](qint64 start, qint64 end) {
            if (end - start > INT32_MAX)
                throw EFileError(QStringLiteral("%1 has a line longer than 2 GB, which cannot be edited.").arg(source));
            if (count == capacity) {
                if (capacity == INT32_MAX)
                    throw EFileError(QStringLiteral("%1 has too many lines to be edited.").arg(source));
                const int grown = int(qMin<qint64>(qint64(capacity) * 2, INT32_MAX));
                Rec* more = static_cast<Rec*>(std::realloc(recs, sizeof(Rec) * size_t(grown)));
                if (!more)
                    throw std::bad_alloc();
                recs = more;
                AdviseHugePages(recs, sizeof(Rec) * size_t(grown));
                capacity = grown;
            }
            Rec& r = recs[count++];
            r = fresh;
            r.setLocation(quint64(start));
            r.length = qint32(end - start);
            breakBytes -= end - start;
        });
    } catch (...) {
        std::free(recs);
        throw;
    }
    // Give back what the estimate over-allocated.
    if (count == 0) {
        std::free(recs);
        recs = nullptr;
        capacity = 0;
    } else if (count < capacity) {
        if (Rec* fitted = static_cast<Rec*>(std::realloc(recs, sizeof(Rec) * size_t(count))))
            recs = fitted;
        capacity = count;
    }
    // A load reports itself once, at the end, instead of as a clearing and an insertion.
    adoptRecords(recs, capacity, count, loading);
    blocks_.clear();
    garbage_ = 0;
    objects_.reset();
    if (count > 0) {
        Block block;
        block.bytes = std::move(data);
        block.used = size;
        blocks_.append(std::move(block));
        garbage_ = breakBytes;
    }
    longestLine_ = -1;
    if (seen.sawCr && !seen.sawLf) lineBreak_ = LineBreakStyle::Cr;
    else if (seen.sawLf && !seen.sawCr) lineBreak_ = LineBreakStyle::Lf;
    else lineBreak_ = LineBreakStyle::CrLf;
    if (observer_) {
        if (loading) observer_->textLoaded();
        else if (count_ > 0) observer_->linesInserted(0, count_);
    }
    if (count_ > 0 && OnLinesInserted) OnLinesInserted(this, 0, count_);
}

void TEditorStringList::SetText(QByteArrayView text)
{
    UpdateGuard update(*this);
    const LineBreakStyle style = lineBreak_;
    loadBytes(text.toByteArray(), QStringLiteral("The text"), false);
    lineBreak_ = style;
}

void TEditorStringList::AddStrings(const QList<QByteArray>& lines)
{
    if (lines.isEmpty())
        return;
    settleLoad();
    UpdateGuard update(*this);
    longestLine_ = -1;
    const int first = count_;
    const int n = int(lines.size());
    if (count_ + n > capacity_)
        reallocate((count_ + n + 15) / 16 * 16);
    moveGap(count_);
    for (const QByteArray& line : lines) {
        Rec r = Rec::fresh();
        assignText(r, line);
        insertRecords(count_, 1, r);
    }
    if (observer_) observer_->linesInserted(first, n);
    if (OnLinesInserted) OnLinesInserted(this, first, n);
}

void TEditorStringList::AddStrings(const TEditorStringList& other)
{
    other.settleLoad();
    if (other.count_ == 0)
        return;
    settleLoad();
    UpdateGuard update(*this);
    longestLine_ = -1;
    const int first = count_;
    const int n = other.count_;
    if (count_ + n > capacity_)
        reallocate((count_ + n + 15) / 16 * 16);
    for (int k = 0; k < n; ++k) {
        Rec r = Rec::fresh();
        assignText(r, other.LineView(k));
        insertRecords(count_, 1, r);
    }
    if (other.objects_) {
        ensureObjects();
        // other may be this list, whose store has grown by now: only its first n count.
        std::copy_n(other.objects_->begin(), n, objects_->begin() + first);
    }
    if (observer_) observer_->linesInserted(first, n);
    if (OnLinesInserted) OnLinesInserted(this, first, n);
}

void TEditorStringList::Assign(const QList<QByteArray>& lines)
{
    UpdateGuard update(*this);
    Clear();
    AddStrings(lines);
}

void TEditorStringList::Assign(const TEditorStringList& other)
{
    if (&other == this)
        return;
    UpdateGuard update(*this);
    Clear();
    AddStrings(other);
}

// --- files ---------------------------------------------------------------------------

void TEditorStringList::LoadFromFile(const QString& fileName)
{
    // Only a regular file is read: a FIFO or a device would block or never end.
    RegularFileReader file(fileName);
    QByteArray data;
    try {
        const qint64 size = file.size();
        data = QByteArray(size, Qt::Uninitialized);
        AdviseHugePages(data.data(), size_t(size));
        qint64 got = 0;
        while (got < size) {
            const qint64 n = file.read(data.data() + got, size - got);
            if (n == 0)
                break;
            got += n;
        }
        // A file that shrank while it was read gives what was there; one that grew, what
        // was there when it was opened.
        data.truncate(got);
    } catch (const std::bad_alloc&) {
        throw EFileError(notEnoughMemory(fileName));
    }
    UpdateGuard update(*this);
    loadBytes(std::move(data), fileName, true);
}

void TEditorStringList::LoadFromStream(QIODevice& stream)
{
    if (!stream.isSequential())
        stream.seek(0);
    QByteArray data = stream.readAll();
    UpdateGuard update(*this);
    loadBytes(std::move(data), QStringLiteral("The stream"), true);
}

void TEditorStringList::LoadFromBytes(QByteArray data, const QString& source)
{
    UpdateGuard update(*this);
    loadBytes(std::move(data), source, true);
}

// --- loading in slices ---------------------------------------------------------------

bool TEditorStringList::readSlice(SlicedLoad& load, qint64 bytes)
{
    qint64 wanted = qMin(bytes, load.size - load.got);
    while (wanted > 0 && !load.atEnd) {
        const qint64 n = load.source->read(load.data + load.got, wanted);
        if (n <= 0)
            load.atEnd = true;
        load.got += qMax<qint64>(n, 0);
        wanted -= qMax<qint64>(n, 0);
    }
    if (load.got == load.size)
        load.atEnd = true;
    return load.atEnd;
}

template <typename Step>
void TEditorStringList::loadStep(Step step)
{
    try {
        step();
    } catch (const ENorvelError& e) {
        failLoad(e.message());
        throw;
    } catch (const std::bad_alloc&) {
        const QString message = notEnoughMemory(load_ ? load_->name : QString());
        failLoad(message);
        throw EFileError(message);
    }
}

void TEditorStringList::adoptRecords(Rec* recs, int capacity, int count, bool quietly)
{
    IEditorBufferObserver* const observer = observer_;
    if (quietly) observer_ = nullptr;
    try {
        Clear();
    } catch (...) {
        observer_ = observer;
        std::free(recs);
        throw;
    }
    observer_ = observer;
    recs_ = recs;
    capacity_ = capacity;
    count_ = count;
    gapStart_ = count;
    endSpare_ = 0;
}

void TEditorStringList::BeginLoad(std::unique_ptr<IEditorLoadSource> source, qint64 size, qint64 first,
                                  const QString& name)
{
    auto load = std::make_unique<SlicedLoad>();
    load->source = std::move(source);
    load->name = name;
    load->size = qMax<qint64>(size, 0);
    Block block;
    try {
        block.bytes = QByteArray(load->size, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        throw EFileError(notEnoughMemory(name));
    }
    AdviseHugePages(block.bytes.data(), size_t(load->size));
    load->data = block.bytes.data();
    block.used = load->size;   // never room for edited lines: the rest of it is the reader's
    readSlice(*load, first);   // a failure here leaves everything as it was
    // About as many records as lines of 32 bytes; only what is used becomes resident.
    const int reserve = int(qMin<qint64>(load->size / 32 + 64, INT32_MAX));
    Rec* recs = static_cast<Rec*>(std::malloc(sizeof(Rec) * size_t(reserve)));
    if (!recs)
        throw EFileError(notEnoughMemory(name));
    AdviseHugePages(recs, sizeof(Rec) * size_t(reserve));

    UpdateGuard update(*this);
    adoptRecords(recs, reserve, 0, true);
    loadEdited_ = false;
    blocks_.append(std::move(block));
    load_ = std::move(load);
    lineBreak_ = LineBreakStyle::CrLf;
    if (observer_) observer_->textLoaded();
    loadStep([this] {
        addLoadedLines(load_->atEnd);
        if (load_->atEnd)
            endLoad({});
    });
}

bool TEditorStringList::ContinueLoad(qint64 bytes)
{
    if (!load_)
        return true;
    bool last = false;
    loadStep([&] {
        try {
            last = readSlice(*load_, bytes);
        } catch (const ENorvelError&) {
            // The lines read completely before the failure stay.
            UpdateGuard update(*this);
            addLoadedLines(false);
            throw;
        }
        {
            UpdateGuard update(*this);
            addLoadedLines(last);
        }
        if (last)
            endLoad({});
    });
    return last;
}

void TEditorStringList::FinishLoad()
{
    while (!ContinueLoad(64 << 20)) {
    }
}

void TEditorStringList::settleLoad() const
{
    // Finishing a load is not a change of what the text is, only of how much is known.
    if (load_)
        const_cast<TEditorStringList*>(this)->FinishLoad();
}

qint64 TEditorStringList::LoadedBytes() const
{
    return load_ ? load_->got : 0;
}

qint64 TEditorStringList::LoadSize() const
{
    return load_ ? load_->size : 0;
}

QByteArray TEditorStringList::LoadedFileBytes() const
{
    return blocks_.isEmpty() ? QByteArray() : blocks_.front().bytes;
}

void TEditorStringList::addLoadedLines(bool last)
{
    SlicedLoad& load = *load_;
    qint64 limit = load.got;
    // A CR at the end of what is read may be the first half of a CR LF.
    if (!last && limit > load.indexed && load.data[limit - 1] == '\r')
        --limit;
    if (limit <= load.indexed && !(last && limit > load.indexed))
        return;
    const int first = count_;
    const qint64 base = load.indexed;
    qint64 lineBytes = 0;
    const Rec fresh = Rec::fresh();
    // Lines added before a failure are reported all the same: the list stays consistent.
    auto report = [&] {
        if (objects_) objects_->resize(size_t(count_), TLineObject(0));   // an object put while loading
        const int added = count_ - first;
        if (added == 0)
            return;
        ++changeStamp_;
        // A longest line already asked for stays known from the new lines alone.
        if (longestLine_ >= 0)
            for (int i = first; i < count_; ++i) lineChanged(i);
        if (OnLinesInserted) OnLinesInserted(this, first, added);
    };
    BreakScan seen;
    try {
    seen = scanLines(load.data + base, limit - base, [&](qint64 start, qint64 end) {
        if (end - start > INT32_MAX)
            throw EFileError(QStringLiteral("%1 has a line longer than 2 GB, which cannot be edited.").arg(load.name));
        if (count_ == INT32_MAX)
            throw EFileError(QStringLiteral("%1 has too many lines to be edited.").arg(load.name));
        Rec& r = arrivingRecord();
        r = fresh;
        r.setLocation(quint64(base + start));
        r.length = qint32(end - start);
        lineBytes += end - start;
    }, last);
    } catch (...) {
        report();
        throw;
    }
    load.indexed = base + seen.end;
    garbage_ += seen.end - lineBytes;
    load.sawCr = load.sawCr || seen.sawCr;
    load.sawLf = load.sawLf || seen.sawLf;
    if (load.sawCr && !load.sawLf) lineBreak_ = LineBreakStyle::Cr;
    else if (load.sawLf && !load.sawCr) lineBreak_ = LineBreakStyle::Lf;
    else lineBreak_ = LineBreakStyle::CrLf;
    report();
}

TEditorStringList::Rec& TEditorStringList::arrivingRecord()
{
    // Arriving lines follow the last line wherever the gap is. At the end, the gap takes
    // them; elsewhere (an edit during the load) they go after the tail, where the array
    // grows without moving it, so that no slice moves the records past the edit.
    if (gapStart_ == count_) {
        if (count_ == capacity_) {
            reallocate(int(qMin<qint64>(qint64(capacity_) + capacity_ / 2 + 64, INT32_MAX)));
            AdviseHugePages(recs_, sizeof(Rec) * size_t(capacity_));
        }
        gapStart_ = ++count_;
        return recs_[count_ - 1];
    }
    if (endSpare_ == 0) {
        const int spare = int(qMin<qint64>(qMax(capacity_ / 8, 4096), qint64(INT32_MAX) - capacity_));
        if (spare <= 0)
            throw std::bad_alloc();
        Rec* grown = static_cast<Rec*>(std::realloc(recs_, sizeof(Rec) * (size_t(capacity_) + size_t(spare))));
        if (!grown)
            throw std::bad_alloc();
        recs_ = grown;
        AdviseHugePages(recs_, sizeof(Rec) * (size_t(capacity_) + size_t(spare)));
        endSpare_ = spare;
    }
    // One more line and one more record: the gap keeps its size and place.
    --endSpare_;
    ++count_;
    return recs_[capacity_++];
}

void TEditorStringList::endLoad(const QString& error)
{
    std::unique_ptr<SlicedLoad> load = std::move(load_);
    if (!blocks_.isEmpty() && load->got < load->size) {
        blocks_.front().bytes.truncate(load->got);   // a file that shrank: the block holds what was read
        blocks_.front().used = load->got;
    }
    // Gives back what the estimate of the line count reserved, when that moves nothing.
    if (gapStart_ == count_ && count_ < capacity_)
        reallocate(count_);
    else if (endSpare_ > 0)
        reallocate(capacity_);
    if (OnLoadFinished) OnLoadFinished(this, error);
}

void TEditorStringList::failLoad(const QString& error)
{
    if (load_)
        endLoad(error);
}

void TEditorStringList::SaveToStream(QIODevice& stream) const
{
    settleLoad();
    const int breakSize = lineBreak_ == LineBreakStyle::CrLf ? 2 : 1;
    qint64 size = qint64(count_) * breakSize;
    for (int i = 0; i < count_; ++i) size += rec(i).length;
    QByteArray text(size, Qt::Uninitialized);
    char* d = text.data();
    for (int i = 0; i < count_; ++i) {
        const Rec& r = rec(i);
        if (r.length) { std::memcpy(d, textOf(r), r.length); d += r.length; }
        if (lineBreak_ != LineBreakStyle::Lf) *d++ = '\r';
        if (lineBreak_ != LineBreakStyle::Cr) *d++ = '\n';
    }
    if (stream.write(text) != size)
        throw EFileError(QStringLiteral("Error writing the text. %1").arg(stream.errorString()));
}

void TEditorStringList::SaveToFile(const QString& fileName) const
{
    settleLoad();
    TEditorFileWriter writer(fileName, lineBreak_);
    for (int i = 0; i < count_; ++i)
        writer.writeLine(LineView(i));
    writer.commit();
}

// --- tabs, ranges, flags -------------------------------------------------------------

void TEditorStringList::SetTabWidth(int width)
{
    if (width == tabWidth_)
        return;
    tabWidth_ = width;
    invalidateExpansion();
}

void TEditorStringList::SetCharacterSet(const CharacterSet* charset)
{
    const CharacterSet* utf8 = charset && charset->isUtf8() ? charset : nullptr;
    if (utf8 == charset_)
        return;
    charset_ = utf8;
    invalidateExpansion();
}

void TEditorStringList::invalidateExpansion()
{
    ++changeStamp_;
    longestLine_ = -1;
    for (int i = 0; i < count_; ++i) {
        Rec& r = rec(i);
        r.expandedLength = -1;
        r.setFlags(quint8((r.flags() & ~TabsAbsent) | ExpandedLengthStale));
    }
}

void TEditorStringList::updateExpansion(Rec& r) const
{
    quint8 flags = r.flags() & ~(TabsPresent | TabsAbsent | ExpandedLengthStale);
    if (r.length == 0) {
        r.expandedLength = 0;
        flags |= TabsAbsent;
    } else {
        const QByteArrayView text(textOf(r), r.length);
        // Most lines are ASCII without tabs: one pass tells, before any walk.
        const bool plain = IsAsciiWithoutTabs(text);
        const bool tabs = !plain && std::memchr(text.data(), '\t', size_t(text.size())) != nullptr;
        if (plain || (!tabs && !charset_))
            r.expandedLength = r.length;
        else
            r.expandedLength = qint32(qMin<qint64>(expandedLength(text, tabWidth_, charset_), INT32_MAX));
        flags |= tabs ? TabsPresent : TabsAbsent;
    }
    r.setFlags(flags);
}

QByteArray TEditorStringList::ExpandedLine(int i) const
{
    if (i < 0 || i >= count_)
        return {};
    Rec& r = rec(i);
    if (r.flags() & ExpandedLengthStale)
        updateExpansion(r);
    if (r.flags() & TabsAbsent)
        return Get(i);
    return expandTabs(LineView(i), tabWidth_, charset_);
}

int TEditorStringList::ExpandedLineLength(int i) const
{
    if (i < 0 || i >= count_)
        return 0;
    Rec& r = rec(i);
    if (r.flags() & ExpandedLengthStale)
        updateExpansion(r);
    return r.expandedLength;
}

bool TEditorStringList::OneCellPerByte(int i) const
{
    if (i < 0 || i >= count_)
        return true;
    Rec& r = rec(i);
    if (r.flags() & ExpandedLengthStale)
        updateExpansion(r);
    // Every character takes at least one byte and at most one column per byte, so equal
    // totals without tabs mean one column for every byte.
    return (r.flags() & TabsAbsent) && r.expandedLength == r.length;
}

int TEditorStringList::LongestLineLength() const
{
    if (longestLine_ < 0 && count_ > 0) {
        int best = 0;
        for (int i = 0; i < count_; ++i) {
            const int len = ExpandedLineLength(i);
            if (len > best) {
                best = len;
                longestLine_ = i;
                longestLength_ = len;
            }
        }
    }
    return longestLine_ < 0 ? 0 : ExpandedLineLength(longestLine_);
}

TLineRange TEditorStringList::LineRange(int i) const
{
    return i < 0 || i >= count_ ? 0 : rec(i).range;
}

void TEditorStringList::SetLineRange(int i, TLineRange range)
{
    checkIndex(i, count_ - 1);
    UpdateGuard update(*this);
    rec(i).range = range;
}

void TEditorStringList::StoreLineRange(int i, TLineRange range)
{
    checkIndex(i, count_ - 1);
    ++changeStamp_;
    rec(i).range = range;
}

quint8 TEditorStringList::LineFlags(int i) const
{
    return i < 0 || i >= count_ ? 0 : rec(i).flags();
}

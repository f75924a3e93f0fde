// Runs a compiled regular expression over a text by backtracking with an explicit stack.
#include "search/RegexMatcher.h"

#include "search/ERegex.h"
#include "search/SearchCharacters.h"

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace RegexNode;

namespace {

// Bounds of one search. A node costs a few nanoseconds, so the base bound gives up on a
// catastrophic pattern within a tenth of a second, and the per-byte share keeps ordinary
// searches of very long lines clear of it; past the base, a search also ends once it
// has used SearchTimeLimitMs of processor time, so no line takes longer whatever its
// length. Work within the base is never cut short by the clock, so the answer to an
// ordinary search depends neither on the machine's speed nor on how busy it is. A stack
// frame takes 16 bytes; a repeated group leaves three or four per character, so the
// stack bound admits lines of about two million characters for such patterns.
constexpr qint64 BaseBudget = 20'000'000;
// Each byte to search past the start adds 64 steps to the base: a search of a 1,000,000-byte line
// from position 0 starts with 20,000,000 + 64,000,000 = 84,000,000 steps.
constexpr qint64 BudgetPerByte = 64;
// 2^23 = 8,388,608 frames, about 128 MiB at 16 bytes a frame; push() ends the search as too
// complex once the stack holds this many.
constexpr size_t MaxFrames = size_t(1) << 23;
// The clock is read every SliceSteps steps (well under a millisecond). Failed
// alternatives are remembered in at most MemoBits bits.
constexpr qint64 SliceSteps = 16384;
// 2^26 bits, 8 MiB of memo words; startMemo() divides this by n_ + 1 bits a branch, so a
// 1,000,000-byte line gets rows for at most 67 branches.
constexpr size_t MemoBits = size_t(1) << 26;

// The processor time this thread has used: what a search costs, however busy the machine.
qint64 threadNanoseconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds are scaled to nanoseconds before adding, giving one count that checkpoint() compares
    // with deadline_.
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// The set is 256 bits in 32 bytes: byte b >> 3, bit b & 7; for 'A' (65) that is bit 1 of byte 8.
inline bool testBit(const unsigned char* set, unsigned char b) { return set[b >> 3] & (1u << (b & 7)); }

} // namespace

// --- the frame stack ------------------------------------------------------------------

namespace {

// The first block comes from malloc and holds 4096 frames, enough for most searches without
// touching a huge page.
constexpr size_t FirstBlockFrames = 4096;
// Every later block is one 2 MiB block aligned to 2 MiB, so it can be backed by a single huge
// page.
constexpr size_t HugePage = size_t(2) << 20;

} // namespace

// Both the malloc'd first block and the aligned later blocks are released with free.
RegexMatcher::FrameStack::~FrameStack()
{
    for (const Block& b : blocks_)
        std::free(b.frames);
}

// atEnd puts top_ at the block's end, for stepping back into a full earlier block; otherwise top_
// starts at its beginning, for filling a fresh one.
void RegexMatcher::FrameStack::enter(size_t block, bool atEnd)
{
    block_ = block;
    begin_ = blocks_[block].frames;
    end_ = begin_ + blocks_[block].capacity;
    top_ = atEnd ? end_ : begin_;
}

// With no blocks yet, next is 0; otherwise it is the block after the current one.
void RegexMatcher::FrameStack::nextBlock()
{
    const size_t next = blocks_.empty() ? 0 : block_ + 1;
    // A block kept from an earlier growth is reused; memory is allocated only when the stack moves
    // past the last block it owns.
    if (next == blocks_.size()) {
        Block b;
        if (next == 0) {
            b.capacity = FirstBlockFrames;
            b.frames = static_cast<Frame*>(std::malloc(b.capacity * sizeof(Frame)));
        } else {
            b.capacity = HugePage / sizeof(Frame);
            // The size equals the alignment, so it meets aligned_alloc's rule that the size be a
            // multiple of the alignment; the madvise hint is asked for only when the allocation
            // succeeded, and its result is not used.
            b.frames = static_cast<Frame*>(std::aligned_alloc(HugePage, HugePage));
            if (b.frames)
                ::madvise(b.frames, HugePage, MADV_HUGEPAGE);
        }
        // Either allocation failing throws before the block is recorded, so blocks_ lists only
        // blocks that exist.
        if (!b.frames)
            throw std::bad_alloc();
        blocks_.push_back(b);
    }
    enter(next, false);
}

// Called once the current block is empty; it needs block_ to be at least 1 and reopens the earlier
// block full, with top_ at its end.
void RegexMatcher::FrameStack::previousBlock()
{
    enter(block_ - 1, true);
}

// Frees blocks beyond the current one from the back but keeps at least two: with five blocks and
// block_ at 1, blocks 4, 3 and 2 go and blocks 0 and 1 stay.
void RegexMatcher::FrameStack::release()
{
    while (blocks_.size() > 2 && block_ < blocks_.size() - 1) {
        std::free(blocks_.back().frames);
        blocks_.pop_back();
    }
}

// --- setting up -------------------------------------------------------------------------

void RegexMatcher::setup(const RegexProgram& program, const SearchCharacters& chars, QByteArrayView pairedSeparator)
{
    // The program, the character rules and the fold table must outlive the matcher's use of them;
    // only pointers are kept.
    program_ = &program;
    // Offset 0 of the node bytes holds Magic, checked by search(); nodes start at offset 1, and
    // offset 0 doubles as "none" for node references.
    code_ = program.nodes();
    chars_ = &chars;
    fold_ = chars.foldTable();
    utf8_ = chars.isUtf8();
    // Resetting every cursor and bumping input_ makes nothing found for an earlier program count
    // for this one.
    for (Cursor& c : cursors_)
        c = Cursor();
    ++input_;
    branches_.clear();
    const qsizetype size = program.code.size();
    // Walks each node in order, so branches_ holds the Branch offsets in ascending order, which
    // the lower_bound in attempt() depends on; a Branch's index in this list picks its memo row.
    for (qsizetype at = 1; at + Header <= size; at += nodeSize(code_ + at))
        if (op(code_ + at) == RegexOp::Branch)
            branches_.push_back(int(at));
    // A paired separator counts only when it is exactly two bytes; otherwise both stay -1, which
    // no text byte equals, so the line tests ignore pairs.
    pair0_ = pair1_ = -1;
    if (pairedSeparator.size() == 2) {
        pair0_ = static_cast<unsigned char>(pairedSeparator[0]);
        pair1_ = static_cast<unsigned char>(pairedSeparator[1]);
    }
}

// -1 marks a group as unset, which matchBackReference() treats as a failed reference.
void RegexMatcher::clearGroups()
{
    std::fill(std::begin(starts_), std::end(starts_), -1);
    std::fill(std::begin(ends_), std::end(ends_), -1);
}

void RegexMatcher::tooComplex() const
{
    throw ERegex(RegexError::TooComplex);
}

// Runs every SliceSteps steps: ends a search that is out of steps or time, and starts
// remembering failed alternatives once the search has done real work.
void RegexMatcher::checkpoint()
{
    // Running out of steps ends the search whatever the clock says.
    if (budget_ < 0)
        tooComplex();
    // The clock starts at the first checkpoint: reading it costs more than a short search.
    const qint64 now = threadNanoseconds();
    // deadline_ of 0 means the clock has not been read yet in this search; the first checkpoint
    // sets the deadline from now.
    if (deadline_ == 0)
        deadline_ = now + qint64(SearchTimeLimitMs) * 1'000'000;
    else if (now > deadline_ && started_ - budget_ > BaseBudget)
        tooComplex();
    // Memoisation turns on once memoAfterSteps steps have been used, and only once per search,
    // since memoBranches_ stays nonzero after.
    if (!memoBranches_ && started_ - budget_ > memoAfterSteps)
        startMemo();
    // The next checkpoint comes SliceSteps steps later; near the end of the budget the threshold
    // is clamped at 0, so the step that takes the budget below zero calls checkpoint() and throws.
    slice_ = budget_ > SliceSteps ? budget_ - SliceSteps : 0;
}

// A failed alternative stays failed only when nothing but the position decides what
// follows it: with back-references the groups matter too. (Counted loops keep their
// counters; alternatives are remembered only outside them.)
void RegexMatcher::startMemo()
{
    // With back-references or no alternatives, memoBranches_ stays 0 and attempt() never consults
    // the memo.
    if (program_->hasBackReferences || branches_.empty())
        return;
    // One bit for each position from 0 to n_ inclusive, since an alternative can be entered at the
    // end of the text.
    const size_t perBranch = size_t(n_) + 1;
    // Only the first memoBranches_ branches by offset get a row; later ones are never memoised.
    memoBranches_ = int(std::min(branches_.size(), MemoBits / perBranch));
    if (memoBranches_ == 0)
        return;
    // Rounded up to whole 64-bit words and zeroed: a 100-byte text with 3 branches needs 303 bits,
    // so 5 words.
    memo_.assign((size_t(memoBranches_) * perBranch + 63) / 64, 0);
}

inline void RegexMatcher::push(int kind, const unsigned char* node, int pos, int a, int b)
{
    // Reaching MaxFrames throws TooComplex rather than growing the stack further.
    if (stack_.size() >= MaxFrames)
        tooComplex();
    // The kind goes in the top 8 bits and the node's offset from code_ in the low 24, so node
    // offsets must fit in 24 bits; a null node is stored as offset 0.
    stack_.push(Frame{quint32(kind) << 24 | quint32(node ? node - code_ : 0), pos, a, b});
}

inline int RegexMatcher::charLength(int pos) const
{
    // In a byte encoding, or for an ASCII byte, a character is one byte and the character set is
    // not consulted.
    if (!utf8_ || s_[pos] < 0x80)
        return 1;
    return chars_->characterSet().charLength(text_, pos);
}

inline int RegexMatcher::prevCharStart(int pos) const
{
    // Requires pos > 0; an ASCII byte before pos is a whole character on its own.
    if (!utf8_ || s_[pos - 1] < 0x80)
        return pos - 1;
    return int(chars_->characterSet().charStart(text_, pos - 1));
}

inline bool RegexMatcher::wordBefore(int pos) const
{
    // Before the start of the text counts as a non-word character.
    if (pos <= 0)
        return false;
    const unsigned char b = s_[pos - 1];
    // ASCII bytes and byte encodings use the per-byte word table; otherwise the character ending
    // at pos is decoded.
    return (!utf8_ || b < 0x80) ? chars_->isWordByte(b) : chars_->isWordBefore(text_, pos);
}

inline bool RegexMatcher::wordAt(int pos) const
{
    // Past the end counts as a non-word character, so a word at the text's edges still has a
    // boundary there.
    if (pos >= n_)
        return false;
    const unsigned char b = s_[pos];
    return (!utf8_ || b < 0x80) ? chars_->isWordByte(b) : chars_->isWordAt(text_, pos);
}

// With the pair CR LF and the text "a\r\nb", position 1 is a line start only by being
// 0-preceded... no: position 2 lies between CR and LF and is rejected below, though the CR rule
// alone would accept it; position 3, after LF, is accepted.
bool RegexMatcher::atLineStart(int pos) const
{
    if (pos == 0)
        return true;
    const int prev = s_[pos - 1];
    if (pos < n_ && prev == pair0_ && s_[pos] == pair1_)
        return false;   // between the two characters of a paired break
    if (prev == '\r' || prev == '\n')
        return true;
    // Covers pairs whose second byte is neither CR nor LF: the position after a whole pair is a
    // line start.
    return pair0_ >= 0 && prev == pair1_ && pos >= 2 && s_[pos - 2] == pair0_;
}

bool RegexMatcher::atLineEnd(int pos) const
{
    if (pos == n_)
        return true;
    const int cur = s_[pos];
    // Mirrors atLineStart(): the LF of a CR LF pair is not a line end, while the CR before it is.
    if (pos > 0 && s_[pos - 1] == pair0_ && cur == pair1_)
        return false;
    if (cur == '\r' || cur == '\n')
        return true;
    // Covers pairs whose first byte is neither CR nor LF: the position before a whole pair is a
    // line end.
    return pair0_ >= 0 && cur == pair0_ && pos + 1 < n_ && s_[pos + 1] == pair1_;
}

// --- single characters ------------------------------------------------------------------

bool RegexMatcher::classContains(const unsigned char* node, char32_t cp) const
{
    // Class layout after the header: one flag byte, a 128-bit ASCII bitmap in 16 bytes, a 4-byte
    // range count, then pairs of 4-byte first and last code points.
    const unsigned char flags = node[Header];
    // ASCII is decided by the bitmap alone; the flags and ranges only describe characters from
    // 0x80 up.
    if (cp < 0x80)
        return testBit(node + Header + 1, static_cast<unsigned char>(cp));
    if (flags & CharClassFlag::AllNonAscii)
        return true;
    // \w and \W inside a class are kept as flags, tested through the character rules rather than
    // listed as ranges.
    if (flags & (CharClassFlag::Word | CharClassFlag::NonWord)) {
        const bool word = chars_->isWordCharacter(cp);
        if ((word && (flags & CharClassFlag::Word)) || (!word && (flags & CharClassFlag::NonWord)))
            return true;
    }
    const qint32 count = readInt(node + Header + 17);
    const unsigned char* ranges = node + Header + 21;
    qint32 lo = 0, hi = count - 1;
    // Binary search over ranges that must be sorted and disjoint: with [0x100, 0x17F] and [0x400,
    // 0x4FF], cp 0x410 first lies above range 0, then inside range 1.
    while (lo <= hi) {
        const qint32 mid = (lo + hi) / 2;
        const auto first = char32_t(readInt(ranges + mid * 8));
        const auto last = char32_t(readInt(ranges + mid * 8 + 4));
        if (cp < first)
            hi = mid - 1;
        else if (cp > last)
            lo = mid + 1;
        else
            return true;
    }
    // Negation is not applied here; matchClass() applies it to this result.
    return false;
}

int RegexMatcher::matchClass(const unsigned char* node, int pos) const
{
    const unsigned char flags = node[Header];
    const bool negated = flags & CharClassFlag::Negated;
    const unsigned char b = s_[pos];
    // An ASCII byte is tested against the bitmap without decoding, and negation flips the answer
    // with !=.
    if (b < 0x80)
        return testBit(node + Header + 1, b) != negated ? pos + 1 : -1;
    int len;
    // Only non-ASCII bytes are decoded, and a match consumes the whole character, len bytes.
    const char32_t cp = chars_->characterSet().decode(text_, pos, &len);
    return classContains(node, cp) != negated ? pos + len : -1;
}

// The literal is stored folded; each character of the text must fold to the literal's.
// The text may spell a character with another number of bytes (the Kelvin sign for "k").
int RegexMatcher::matchAnyCase(const unsigned char* node, int pos) const
{
    // Layout: the literal's length in bytes at the header, then its folded bytes.
    const qint32 len = readInt(node + Header);
    const unsigned char* lit = node + Header + 4;
    int q = pos;
    for (qint32 k = 0; k < len;) {
        if (q >= n_)
            return -1;
        const unsigned char pb = lit[k];
        const unsigned char tb = s_[q];
        // In a byte encoding, or when both bytes are ASCII, one lookup in the fold table settles
        // the byte.
        if (!utf8_ || (tb < 0x80 && pb < 0x80)) {
            if (fold_[tb] != pb)
                return -1;
            ++q;
            ++k;
            continue;
        }
        // An ASCII pattern byte facing a non-ASCII text byte can match only if some wider
        // character folds to it.
        if (pb < 0x80 && !chars_->hasWideForms(pb))
            return -1;
        int lp = 1, lt;
        const CharacterSet& set = chars_->characterSet();
        // Pattern characters are decoded from the literal itself, so lp counts the pattern's bytes
        // and lt the text's, which may differ.
        const char32_t pc = pb < 0x80 ? char32_t(pb) : set.decode(QByteArrayView(lit, len), k, &lp);
        const char32_t tc = set.decode(text_, q, &lt);
        if (chars_->fold(tc) != pc)
            return -1;
        q += lt;
        k += lp;
    }
    return q;
}

int RegexMatcher::matchBackReference(const unsigned char* node, int pos) const
{
    const int g = node[Header];
    // A group that has not both opened and closed makes the reference fail, so an unset group
    // never matches the empty string.
    if (g > RegexNode::MaxGroups || starts_[g] < 0 || ends_[g] < 0)
        return -1;
    const int from = starts_[g], len = ends_[g] - starts_[g];
    if (op(node) == RegexOp::BackRef)
        return (n_ - pos >= len && (len == 0 || std::memcmp(s_ + pos, s_ + from, size_t(len)) == 0)) ? pos + len : -1;
    int q = pos;
    for (int k = 0; k < len;) {
        if (q >= n_)
            return -1;
        const unsigned char gb = s_[from + k];
        const unsigned char tb = s_[q];
        // As in matchAnyCase(), byte encodings and ASCII pairs compare through the fold table;
        // both sides are folded because the captured text is not stored folded.
        if (!utf8_ || (gb < 0x80 && tb < 0x80)) {
            if (fold_[tb] != fold_[gb])
                return -1;
            ++q;
            ++k;
            continue;
        }
        int lg, lt;
        const char32_t gc = chars_->characterSet().decode(text_, from + k, &lg);
        const char32_t tc = chars_->characterSet().decode(text_, q, &lt);
        // Identical characters match without folding; otherwise both characters' folds must agree.
        if (tc != gc && chars_->fold(tc) != chars_->fold(gc))
            return -1;
        q += lt;
        k += lg;
    }
    return q;
}

// The position after one character matched by a single-character node at pos, or -1.
int RegexMatcher::matchOne(const unsigned char* node, int pos) const
{
    using namespace RegexOp;
    // Every single-character node needs at least one byte, so the end of the text fails them all.
    if (pos >= n_)
        return -1;
    const unsigned char b = s_[pos];
    switch (op(node)) {
    case Exact: {
        const qint32 len = readInt(node + Header);
        return (n_ - pos >= len && std::memcmp(s_ + pos, node + Header + 4, size_t(len)) == 0) ? pos + len : -1;
    }
    case ExactI:
        return matchAnyCase(node, pos);
    case Any:
        return pos + charLength(pos);
    case AnyMl:
        // Outside the single-line mode the dot stops at CR, LF and the first byte of a paired
        // separator.
        return (b == '\r' || b == '\n' || b == pair0_) ? -1 : pos + charLength(pos);
    case Digit:
        // Only ASCII digits, always one byte; NotDigit below consumes a whole character.
        return isDigit(b) ? pos + 1 : -1;
    case NotDigit:
        return isDigit(b) ? -1 : pos + charLength(pos);
    case AnyOfSmall:
        // Three bytes are stored after the header and the text byte must equal one of them.
        return (b == node[Header] || b == node[Header + 1] || b == node[Header + 2]) ? pos + 1 : -1;
    case NoneOfSmall:
        return (b == node[Header] || b == node[Header + 1] || b == node[Header + 2]) ? -1 : pos + charLength(pos);
    case AnyOf:
        // A 256-bit bitmap directly after the header, one byte consumed.
        return testBit(node + Header, b) ? pos + 1 : -1;
    case AnyOfChar:
        return matchClass(node, pos);
    default:
        // Any other op here means the node bytes are not a single-character node.
        throw ERegex(RegexError::MemoryCorruption);
    }
}

// Bytes per character when a node always matches the same number of bytes, else 0.
int RegexMatcher::fixedWidth(const unsigned char* operand) const
{
    using namespace RegexOp;
    switch (op(operand)) {
    case Exact:
        // The literal's whole length, so a repeated "ab" steps back two bytes at a time.
        return readInt(operand + Header);
    case ExactI:
        // One byte when the encoding is single-byte, or when the literal begins with an ASCII byte
        // that no wider character folds to.
        return (!utf8_ || (operand[Header + 4] < 0x80 && !chars_->hasWideForms(operand[Header + 4]))) ? 1 : 0;
    case AnyOf:
    case AnyOfSmall:
    case Digit:
        return 1;
    default:
        // Other nodes are one byte in a byte encoding but vary in UTF-8, where 0 makes callers
        // step back by characters.
        return utf8_ ? 0 : 1;
    }
}

RegexMatcher::Run RegexMatcher::scanRun(const unsigned char* operand, int pos, qint32 min, qint32 max)
{
    using namespace RegexOp;
    const unsigned char o = op(operand);
    // A dot repeated without limit in single-line form takes the rest of the text at once; minPos
    // is where the shortest acceptable run ends.
    if (o == Any && max == Infinite && min <= 1) {
        // Everything to the end of the text.
        if (min == 0)
            return {n_, pos, true};
        if (pos >= n_)
            return {n_, -1, false};
        return {n_, pos + charLength(pos), true};
    }
    const int width = fixedWidth(operand);
    if (width > 0) {
        // fit is the number of whole repeats left: for "ab" at position 3 of a 10-byte text, fit
        // is 3 and limit is 9.
        const qint64 fit = (n_ - pos) / width;
        const int limit = pos + int(std::min<qint64>(fit, max)) * width;
        int p = pos;
        switch (o) {
        case Exact:
            if (width == 1) {
                const unsigned char c = operand[Header + 4];
                while (p < limit && s_[p] == c)
                    ++p;
            } else {
                while (p < limit && std::memcmp(s_ + p, operand + Header + 4, size_t(width)) == 0)
                    p += width;
            }
            break;
        case ExactI: {
            const unsigned char c = operand[Header + 4];
            while (p < limit && fold_[s_[p]] == c)
                ++p;
            break;
        }
        case AnyOf:
            while (p < limit && testBit(operand + Header, s_[p]))
                ++p;
            break;
        case AnyOfSmall: {
            const unsigned char a = operand[Header], b = operand[Header + 1], c = operand[Header + 2];
            while (p < limit && (s_[p] == a || s_[p] == b || s_[p] == c))
                ++p;
            break;
        }
        case Digit:
            while (p < limit && isDigit(s_[p]))
                ++p;
            break;
        case Any:
            p = limit;
            break;
        default:
            while (p < limit && matchOne(operand, p) >= 0)
                ++p;
            break;
        }
        // Fast scans are charged a quarter step per byte, so long runs still use up the budget.
        budget_ -= (p - pos) >> 2;
        const qint64 count = (p - pos) / width;
        // minPos is where exactly min repeats end, and enough tells whether the run reached min.
        return {p, int(pos + qint64(min) * width), count >= min};
    }
    int p = pos;
    qint64 count = 0;
    int minPos = min == 0 ? pos : -1;
    // Only for at most one required repeat and no upper limit, where counting characters needs no
    // bound.
    if (o == AnyOfChar && min <= 1 && max == Infinite) {
        // A class over whole characters, such as \w: ASCII bytes by the class's bits
        // without decoding, the rest character by character.
        const unsigned char* ascii = operand + Header + 1;
        const bool negated = operand[Header] & CharClassFlag::Negated;
        for (;;) {
            const int at = p;
            while (p < n_ && s_[p] < 0x80 && testBit(ascii, s_[p]) != negated)
                ++p;
            count += p - at;
            if (p >= n_ || s_[p] < 0x80)
                break;
            const int np = matchClass(operand, p);
            if (np < 0)
                break;
            p = np;
            ++count;
        }
        // minPos is known only for min 0 or 1; for 1 it is after the first character, and count >=
        // 1 means that character matched.
        if (min == 1 && count >= 1)
            minPos = pos + charLength(pos);
        budget_ -= count >> 2;
        return {p, minPos, count >= min};
    }
    // The general case matches one character at a time, stopping at max or the first mismatch, and
    // notes where the min-th repeat ended.
    while (count < max) {
        const int np = matchOne(operand, p);
        if (np < 0)
            break;
        p = np;
        if (++count == min)
            minPos = p;
    }
    // Charged half a step per repeat, more than the byte scans, since each repeat costs a full
    // matchOne().
    budget_ -= count >> 1;
    return {p, minPos, count >= min};
}

// Whether the chain at node can match at pos as far as one byte tells; used to skip
// alternatives and repetition counts that cannot lead anywhere. Never false wrongly.
bool RegexMatcher::mayStart(const unsigned char* node, int pos) const
{
    using namespace RegexOp;
    // At most four hops over zero-width nodes; past them, or at the end of the chain, the answer
    // is true.
    for (int hop = 0; hop < 4 && node; ++hop) {
        const unsigned char o = op(node);
        if (o == Comment || o == Nothing || isOpen(o) || isClose(o)) {
            node = next(node);
            continue;
        }
        switch (o) {
        case Exact:
            // Only the literal's first byte is checked.
            return pos < n_ && s_[pos] == node[Header + 4];
        case ExactI: {
            const unsigned char p = node[Header + 4];
            if (pos >= n_)
                return false;
            // When one byte cannot decide in UTF-8, the answer is true so no possible match is
            // skipped.
            if (utf8_ && (p >= 0x80 || (s_[pos] >= 0x80 && chars_->hasWideForms(p))))
                return true;
            return fold_[s_[pos]] == p;
        }
        case AnyOf:
            return pos < n_ && testBit(node + Header, s_[pos]);
        case AnyOfSmall:
            return pos < n_ && (s_[pos] == node[Header] || s_[pos] == node[Header + 1] || s_[pos] == node[Header + 2]);
        case Digit:
            return pos < n_ && isDigit(s_[pos]);
        case Eol:
            // Eol in single-line form matches only at the end of the text.
            return pos == n_;
        default:
            // Anything not listed, including repetitions, classes and branches, may start
            // anywhere.
            return true;
        }
    }
    return true;
}

// --- the backtracking machine ---------------------------------------------------------

// Enters the first alternative of the chain at alt that may match at pos, leaving a
// choice point for the next one that may.
bool RegexMatcher::enterBranch(const unsigned char* alt, int pos, const unsigned char*& pc)
{
    using RegexOp::Branch;
    // Alternatives are linked Branch nodes; the first whose operand may start at pos is entered.
    const unsigned char* first = nullptr;
    for (const unsigned char* a = alt; a && op(a) == Branch; a = next(a))
        if (mayStart(operand(a), pos)) {
            first = a;
            break;
        }
    if (!first)
        return false;
    // Only the next viable alternative is saved; when it is resumed, enterBranch() runs again from
    // it and saves the one after.
    for (const unsigned char* b = next(first); b && op(b) == Branch; b = next(b))
        if (mayStart(operand(b), pos)) {
            push(ChoiceBranch, b, pos);
            break;
        }
    // pc is an output, so a call in backtrack() can resume inside the alternative directly.
    pc = operand(first);
    return true;
}

bool RegexMatcher::attempt(int start)
{
    using namespace RegexOp;
    // Each start position begins with an empty stack and unset groups; group 0 is filled only on
    // success.
    stack_.clear();
    for (int g = 1; g <= program_->groupCount; ++g)
        starts_[g] = ends_[g] = open_[g] = -1;
    loopDepth_ = 0;
    // The program's first node follows the Magic byte at offset 0.
    const unsigned char* pc = code_ + 1;
    int pos = start;
    for (;;) {
        // Every step costs one from the budget; checkpoint() runs each time the budget drops below
        // slice_.
        if (--budget_ < slice_)
            checkpoint();
        const unsigned char o = op(pc);
        switch (o) {
        case End:
            starts_[0] = start;
            ends_[0] = pos;
            return true;
        case Exact: {
            const qint32 len = readInt(pc + Header);
            if (n_ - pos < len || std::memcmp(s_ + pos, pc + Header + 4, size_t(len)) != 0)
                goto fail;
            pos += len;
            pc = next(pc);
            continue;
        }
        case ExactI:
        case Any:
        case AnyMl:
        case Digit:
        case NotDigit:
        case AnyOfSmall:
        case NoneOfSmall:
        case AnyOf:
        case AnyOfChar: {
            const int np = matchOne(pc, pos);
            if (np < 0)
                goto fail;
            pos = np;
            pc = next(pc);
            continue;
        }
        case Bol:
            // Plain Bol matches only at the start of the text; BolMl uses atLineStart().
            if (pos != 0)
                goto fail;
            pc = next(pc);
            continue;
        case Eol:
            if (pos != n_)
                goto fail;
            pc = next(pc);
            continue;
        case BolMl:
            if (!atLineStart(pos))
                goto fail;
            pc = next(pc);
            continue;
        case EolMl:
            if (!atLineEnd(pos))
                goto fail;
            pc = next(pc);
            continue;
        case Bound:
        case NotBound:
            // A boundary has a word character on exactly one side: in "a b" at position 1 the left
            // side is a word and the right is not, so Bound passes and NotBound fails.
            if ((wordBefore(pos) != wordAt(pos)) != (o == Bound))
                goto fail;
            pc = next(pc);
            continue;
        case Nothing:
        case Comment:
        // Nodes that neither consume nor test anything just pass control on.
        case Back:
            pc = next(pc);
            continue;
        case Branch:
            // Inside a counted loop the counters also decide what follows, so no alternative there
            // is remembered.
            if (memoBranches_ && loopDepth_ == 0) {
                const auto it = std::lower_bound(branches_.begin(), branches_.end(), int(pc - code_));
                const auto index = size_t(it - branches_.begin());
                if (index < size_t(memoBranches_)) {
                    // Row index, n_ + 1 bits wide, plus the position: branch 2 at position 5 of a
                    // 100-byte text is bit 207.
                    const size_t bit = index * size_t(n_ + 1) + size_t(pos);
                    // Reaching the same alternative at the same position again means the earlier
                    // visit failed, since a success returns at once; the memo persists across
                    // start positions within one search, so such a visit fails at once.
                    if (memo_[bit >> 6] >> (bit & 63) & 1)
                        goto fail;
                    memo_[bit >> 6] |= quint64(1) << (bit & 63);
                }
            }
            // enterBranch() moves pc into the chosen alternative, so no next() follows.
            if (!enterBranch(pc, pos, pc))
                goto fail;
            continue;
        case BackRef:
        case BackRefI: {
            const int np = matchBackReference(pc, pos);
            if (np < 0)
                goto fail;
            pos = np;
            pc = next(pc);
            continue;
        }
        case Star:
        case Plus:
        case Braces: {
            const unsigned char* operandNode = repeatOperand(pc);
            const qint32 min = o == Star ? 0 : o == Plus ? 1 : readInt(pc + Header);
            const qint32 max = o == Braces ? readInt(pc + Header + 4) : Infinite;
            // Greedy repetitions first take the longest run scanRun() finds, then give back
            // repeats.
            const Run run = scanRun(operandNode, pos, min, max);
            if (!run.enough)
                goto fail;
            const unsigned char* follow = next(pc);
            int e = run.end;
            // With "x*" followed by "y" over "xxxz", the run ends at 3; "y" cannot start at 3, 2,
            // 1 or 0, and the loop fails on reaching minPos 0.
            if (!mayStart(follow, e)) {
                const int width = fixedWidth(operandNode);
                do {
                    if (e <= run.minPos)
                        goto fail;
                    e = width ? e - width : prevCharStart(e);
                    --budget_;
                } while (!mayStart(follow, e));
            }
            // A choice frame is left only when shorter runs remain; it holds the end tried and
            // minPos.
            if (e > run.minPos)
                push(ChoiceGreedy, pc, e, run.minPos);
            pos = e;
            pc = follow;
            continue;
        }
        case StarLazy:
        case PlusLazy:
        case BracesLazy: {
            const unsigned char* operandNode = repeatOperand(pc);
            const qint32 min = o == StarLazy ? 0 : o == PlusLazy ? 1 : readInt(pc + Header);
            const qint32 max = o == BracesLazy ? readInt(pc + Header + 4) : Infinite;
            int p = pos;
            // Lazy repetitions take exactly min repeats up front, failing if any of them does not
            // match.
            for (qint32 k = 0; k < min; ++k) {
                p = matchOne(operandNode, p);
                if (p < 0)
                    goto fail;
                --budget_;
            }
            qint32 count = min;
            const unsigned char* follow = next(pc);
            // Then one more repeat is taken at a time until what follows may start, giving up at
            // max or a mismatch.
            while (!mayStart(follow, p)) {
                if (count >= max)
                    goto fail;
                const int np = matchOne(operandNode, p);
                if (np < 0)
                    goto fail;
                p = np;
                ++count;
                --budget_;
            }
            // A choice frame holding the count lets backtracking take further repeats later.
            if (count < max)
                push(ChoiceLazy, pc, p, count);
            pos = p;
            pc = follow;
            continue;
        }
        case LoopEntry:
            // Entering a loop opens a new counter level; the old depth and the new level's old
            // count go on the trail so backtracking restores both.
            if (loopDepth_ >= MaxLoopDepth)
                throw ERegex(RegexError::LoopStackExceeded);
            push(TrailLoopDepth, nullptr, 0, loopDepth_);
            ++loopDepth_;
            push(TrailLoopCount, nullptr, loopCount_[loopDepth_], loopDepth_);
            loopCount_[loopDepth_] = 0;
            pc = next(pc);
            continue;
        case Loop:
        case LoopLazy: {
            if (loopDepth_ <= 0)
                throw ERegex(RegexError::LoopWithoutEntry);
            // The body is found by a 4-byte offset from this node, read from the header.
            const qint32 min = readInt(pc + Header), max = readInt(pc + Header + 4);
            const unsigned char* body = pc + readInt(pc + Header + 8);
            const int d = loopDepth_, c = loopCount_[d];
            // A greedy loop takes another pass while under max; a lazy one only while under min.
            // With {2,3}, passes 1 and 2 are taken outright, pass 3 leaves an exit choice, and
            // after it the loop exits.
            if (c < min || (o == Loop && c < max)) {
                // Once min is met, a greedy pass saves the option of leaving the loop here
                // instead.
                if (c >= min)
                    push(ChoiceLoopExit, pc, pos);
                // The count is put back on backtracking, so a failed pass does not leave it
                // raised.
                push(TrailLoopCount, nullptr, c, d);
                loopCount_[d] = c + 1;
                pc = body;
                continue;
            }
            // Past min a lazy loop leaves first, saving the option of another pass.
            if (o == LoopLazy && c < max)
                push(ChoiceLoopMore, pc, pos);
            // Leaving lowers the depth, with a trail record so backtracking into the body sees the
            // loop's level again.
            push(TrailLoopDepth, nullptr, 0, d);
            loopDepth_ = d - 1;
            pc = next(pc);
            continue;
        }
        default:
            // Open nodes for groups 1 onward follow each other in op order, so the group number
            // comes from the op itself.
            if (isOpen(o)) {
                const int g = o - Open + 1;
                // The open position is only tentative; starts_ changes only at the matching Close.
                push(TrailOpen, nullptr, open_[g], g);
                open_[g] = pos;
                pc = next(pc);
                continue;
            }
            if (isClose(o)) {
                const int g = o - Close + 1;
                // The trail keeps both old bounds so backtracking out of the group restores its
                // earlier capture.
                push(TrailClose, nullptr, starts_[g], g, ends_[g]);
                starts_[g] = open_[g];
                ends_[g] = pos;
                pc = next(pc);
                continue;
            }
            throw ERegex(RegexError::MemoryCorruption);
        }
    // A false from backtrack() means no choice is left: this start position cannot match.
    fail:
        if (!backtrack(pc, pos))
            return false;
    }
}

// Undoes records down to the latest choice point and resumes it; false when none is left.
bool RegexMatcher::backtrack(const unsigned char*& pc, int& pos)
{
    using namespace RegexOp;
    // Trail frames are undone and popped until a choice frame resumes matching; undoing also
    // counts against the budget.
    while (!stack_.empty()) {
        if (--budget_ < slice_)
            checkpoint();
        // A reference to the top frame, so the greedy and lazy cases can update it in place and
        // keep it for later retries.
        Frame& f = stack_.back();
        switch (f.kind()) {
        case TrailOpen:
            open_[f.a] = f.pos;
            stack_.pop();
            continue;
        case TrailClose:
            starts_[f.a] = f.pos;
            ends_[f.a] = f.b;
            stack_.pop();
            continue;
        case TrailLoopDepth:
            loopDepth_ = f.a;
            stack_.pop();
            continue;
        case TrailLoopCount:
            loopCount_[f.a] = f.pos;
            stack_.pop();
            continue;
        case ChoiceBranch: {
            // Resuming re-enters the remaining alternatives at the saved position; if none of them
            // may start, backtracking goes on below.
            const unsigned char* alt = code_ + f.node();
            pos = f.pos;
            stack_.pop();
            if (enterBranch(alt, pos, pc))
                return true;
            continue;
        }
        case ChoiceGreedy: {
            const unsigned char* node = code_ + f.node();
            const unsigned char* operandNode = repeatOperand(node);
            const unsigned char* follow = next(node);
            const int width = fixedWidth(operandNode);
            const int minPos = f.a;
            int e = f.pos;
            // Steps back one repeat at a time from the last end tried: with minPos 0, an end of 3
            // and the next node able to start only at 1, e goes 2 then 1 and matching resumes at
            // 1.
            do {
                e = width ? e - width : prevCharStart(e);
                --budget_;
            } while (e > minPos && !mayStart(follow, e));
            // Nothing shorter can be followed, so this choice is spent.
            if (e < minPos || !mayStart(follow, e)) {
                stack_.pop();
                continue;
            }
            // The frame stays with its new end while shorter runs remain; at exactly minPos this
            // was the last option.
            if (e > minPos)
                f.pos = e;
            else
                stack_.pop();
            pos = e;
            pc = follow;
            return true;
        }
        case ChoiceLazy: {
            const unsigned char* node = code_ + f.node();
            const unsigned char* operandNode = repeatOperand(node);
            const unsigned char* follow = next(node);
            const qint32 max = op(node) == BracesLazy ? readInt(node + Header + 4) : Infinite;
            int p = f.pos;
            qint32 count = f.a;
            bool found = false;
            // A lazy choice takes one more repeat at a time until what follows may start, stopping
            // at max or a mismatch.
            while (count < max) {
                const int np = matchOne(operandNode, p);
                if (np < 0)
                    break;
                p = np;
                ++count;
                --budget_;
                if (mayStart(follow, p)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                stack_.pop();
                continue;
            }
            // The frame stays with the new count and position while max allows another repeat.
            if (count < max) {
                f.pos = p;
                f.a = count;
            } else {
                stack_.pop();
            }
            pos = p;
            pc = follow;
            return true;
        }
        // Undoing the loop's records has already put the count and depth back as they were when
        // the choice was made; leaving then lowers the depth with a trail record.
        case ChoiceLoopExit: {
            const unsigned char* loop = code_ + f.node();
            pos = f.pos;
            stack_.pop();
            push(TrailLoopDepth, nullptr, 0, loopDepth_);
            --loopDepth_;
            pc = next(loop);
            return true;
        }
        case ChoiceLoopMore: {
            const unsigned char* loop = code_ + f.node();
            pos = f.pos;
            stack_.pop();
            const int d = loopDepth_;
            push(TrailLoopCount, nullptr, loopCount_[d], d);
            ++loopCount_[d];
            // The lazy loop makes another pass through its body at the saved position, with the
            // count raised under a trail record.
            pc = loop + readInt(loop + Header + 8);
            return true;
        }
        default:
            // Any other frame kind means the stack holds something attempt() never pushed.
            throw ERegex(RegexError::CorruptedPointers);
        }
    }
    // The stack is empty: every choice from this start position has failed.
    return false;
}

namespace {

// The next position from pos whose byte is in the set, or n. The first (up to four)
// members are listed; when they are all the members, 16 bytes are compared at once.
int nextInSet(const unsigned char* s, int n, int pos, const bool* in, int count, const unsigned char* list)
{
#if defined(__SSE2__)
    // The vector path is used for one to four listed bytes; unused comparison slots repeat the
    // first member but only count of them are compared.
    if (count > 0 && count <= 4) {
        __m128i wanted[4];
        for (int k = 0; k < 4; ++k)
            wanted[k] = _mm_set1_epi8(char(list[k < count ? k : 0]));
        // Whole 16-byte blocks only; the tail shorter than 16 bytes falls through to the table
        // loop below.
        for (; pos + 16 <= n; pos += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
            __m128i hits = _mm_cmpeq_epi8(block, wanted[0]);
            for (int k = 1; k < count; ++k)
                hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, wanted[k]));
            // The lowest set mask bit is the earliest hit: a mask of 0b100000 gives pos + 5.
            if (const unsigned mask = unsigned(_mm_movemask_epi8(hits)))
                return pos + __builtin_ctz(mask);
        }
    }
#endif
    // The bool table covers sets of any size, and the final bytes of the vector path.
    while (pos < n && !in[s[pos]])
        ++pos;
    return pos;
}

} // namespace

int RegexMatcher::nextOfFew(const RegexProgram& p, int pos) const
{
    // Finds the next byte that can begin a match, from the program's first-byte set.
    return nextInSet(s_, n_, pos, p.firstBytes, p.firstCount, p.firstList);
}

int RegexMatcher::nextOfSet(const RegexProgram::ByteSet& set, int pos) const
{
#if defined(__SSE2__)
    // Applies when the set is one unbroken run of byte values longer than four, which the signed
    // compare tests in a single step.
    if (set.count > 4 && set.last - set.first + 1 == set.count) {
        // One run of byte values, such as the digits: b - first < count, unsigned, at
        // 16 bytes a time (signed compares after moving the range to the bottom).
        const __m128i shift = _mm_set1_epi8(char(0x80 + set.first));
        const __m128i limit = _mm_set1_epi8(char(-128 + set.count));
        for (; pos + 16 <= n_; pos += 16) {
            const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + pos)), shift);
            // For the digits, first is 48 and count 10: '3' becomes -125 and '9' -119, both below
            // the limit -118, while ':' becomes -118 and a space wraps to 112, so neither is a
            // hit.
            if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(v, limit))))
                return pos + __builtin_ctz(mask);
        }
    }
#endif
    return nextInSet(s_, n_, pos, set.in, set.count, set.list);
}

// Whether the text from `from` on lacks something every match needs. A finder that is
// unsure rules nothing out.
bool RegexMatcher::lacksRequired(int from)
{
    // Each finder has its own cursor: slot 0 for the main required literal, the next
    // MaxAlsoRequired slots for the others, then the byte sets.
    const RegexProgram& p = *program_;
    // Only a definite "not found" rules the text out; any other answer lets the search go on.
    if (!p.required.isEmpty() && lookUp(cursors_[0], from, [&](qsizetype at) { return p.required.find(s_, n_, at); }) == -1)
        return true;
    for (size_t k = 0; k < p.alsoRequired.size(); ++k) {
        const LiteralFinder& f = p.alsoRequired[k];
        if (lookUp(cursors_[1 + k], from, [&](qsizetype at) { return f.find(s_, n_, at); }) == -1)
            return true;
    }
    for (size_t k = 0; k < p.requiredSets.size(); ++k) {
        const RegexProgram::ByteSet& set = p.requiredSets[k];
        auto find = [&](qsizetype at) {
            const int q = nextOfSet(set, int(at));
            return q < n_ ? qsizetype(q) : qsizetype(-1);
        };
        if (lookUp(cursors_[1 + RegexProgram::MaxAlsoRequired + k], from, find) == -1)
            return true;
    }
    return false;
}

// Programs that begin with an unbounded repetition followed by a literal: every match
// ends the repetition's run where the literal occurs. So each occurrence of the literal
// gives one attempt, at the start of the run of repeated characters before it; the run
// after that attempt is covered by it (see the leading-repetition rule in search()).
int RegexMatcher::searchFollowing(int from)
{
    // Returns 1 for a match, 0 for none, and -1 when the finder is unsure, which sends search() to
    // the general scan.
    const RegexProgram& p = *program_;
    const unsigned char* operandNode = repeatOperand(code_ + p.leadingRepeat);
    // Often the required literal is this one: its cursor has found it already.
    const bool same = p.followIsRequired;
    for (int pos = from; pos < n_;) {
        const qsizetype hit = same ? lookUp(cursors_[0], pos, [&](qsizetype at) { return p.required.find(s_, n_, at); })
                                   : p.follow.find(s_, n_, pos);
        if (hit == LiteralFinder::Unsure)
            return -1;
        if (hit < 0)
            return 0;
        const int q = int(hit);
        int start = q;
        // Walks back over characters the repeated node matches, never before pos: with \d+ then
        // "x" over "ab12x" from 0, the literal is at 4 and the walk stops at 2, before "b".
        while (start > pos) {
            const int before = prevCharStart(start);
            if (before < pos || matchOne(operandNode, before) != start)
                break;
            start = before;
        }
        // The backward walk is charged a quarter step per byte, like the forward scans.
        budget_ -= (q - start) >> 2;
        // If the required literal no longer occurs from the run's start, no later occurrence can
        // yield a match either.
        if (!p.required.isEmpty() && lookUp(cursors_[0], start, [&](qsizetype at) { return p.required.find(s_, n_, at); }) == -1)
            return 0;
        // An attempt never starts inside a UTF-8 character.
        if (isCharacterStart(start) && attempt(start))
            return 1;
        // The next search resumes after the run from start, or past the literal's first character
        // if that is further, so the loop always moves forward.
        const int end = scanRun(operandNode, start, 0, Infinite).end;
        pos = std::max(end, q + charLength(q));
    }
    return 0;
}

bool RegexMatcher::isCharacterStart(int pos) const
{
    // A byte of the form 10xxxxxx may be a continuation; the character set then confirms it, and
    // any other byte starts a character.
    return !utf8_ || pos >= n_ || (s_[pos] & 0xC0) != 0x80 || !chars_->characterSet().isContinuation(text_, pos);
}

bool RegexMatcher::search(const unsigned char* text, int size, int from)
{
    // The text is shared by pointer and view for this search; groups for every number up to
    // groupCount are reset first.
    s_ = text;
    n_ = size;
    text_ = QByteArrayView(text, size);
    for (int g = 0; g <= program_->groupCount; ++g)
        starts_[g] = ends_[g] = -1;
    // A program that does not begin with Magic is rejected before any node is read.
    if (code_[0] != Magic)
        throw ERegex(RegexError::CorruptedProgram);
    // The budget grows with the bytes from from to the end; started_ keeps the starting value so
    // checkpoint() can tell how many steps were used.
    budget_ = started_ = BaseBudget + BudgetPerByte * qint64(size - from);
    // The first checkpoint comes after SliceSteps steps.
    slice_ = budget_ - SliceSteps;
    deadline_ = 0;
    memoBranches_ = 0;
    // With memoAfterSteps 0, failed alternatives are remembered from the first step.
    if (memoAfterSteps == 0)
        startMemo();
    if (from == 0)   // a new input: what the cursors found was in another
        ++input_;
    const RegexProgram& p = *program_;

    // A required literal must start at or after the attempt; once it no longer occurs
    // from there on, no later attempt can succeed either.
    auto requiredAfter = [&](int pos) {
        return p.required.isEmpty()
            || lookUp(cursors_[0], pos, [&](qsizetype at) { return p.required.find(s_, n_, at); }) != -1;
    };

    // The finders of the prefix and the following literal lead the attempts unless they
    // are unsure (see LiteralFinder); then every possible start is tried from there.
    bool found = false;
    bool general = false;
    int generalFrom = from;
    // Programs with needs are first checked for required literals and byte sets; lacking one means
    // no match from here.
    if (p.hasNeeds && lacksRequired(from)) {
        found = false;
    } else if (p.anchored) {
        // An anchored program is tried only at position 0, so a search from a later position finds
        // nothing.
        found = from == 0 && attempt(0);
    } else if (!p.prefix.isEmpty()) {
        for (qsizetype at = from;;) {
            const qsizetype hit = p.prefix.find(s_, n_, at);
            // An unsure prefix finder hands over to the general scan from the position it was
            // searching from.
            if (hit == LiteralFinder::Unsure) {
                general = true;
                generalFrom = int(at);
                break;
            }
            // No further prefix, or no required literal at or after it, ends the search.
            if (hit < 0 || !requiredAfter(int(hit)))
                break;
            if (isCharacterStart(int(hit)) && attempt(int(hit))) {
                found = true;
                break;
            }
            // The next prefix search starts one byte later; hits inside a character are filtered
            // by isCharacterStart().
            at = hit + 1;
        }
    } else if (!p.follow.isEmpty()) {
        const int r = searchFollowing(from);
        found = r > 0;
        // A result of -1 from searchFollowing() sends the search to the general scan from from.
        general = r < 0;
    } else {
        general = true;
    }
    if (general) {
        // A leadingRepeat of 0 means none, since offset 0 holds Magic and no node.
        const unsigned char* lead = p.leadingRepeat ? code_ + p.leadingRepeat : nullptr;
        const bool pairs = !p.startPairs.empty();
        // Sets of at most four first bytes use the vector search; larger sets are scanned through
        // the table.
        const bool fewFirst = p.firstCount <= 4;
        // pos runs up to n_ inclusive so an empty match at the end of the text can be tried.
        for (int pos = generalFrom; pos <= n_;) {
            if (pos < n_) {
                if (fewFirst)
                    pos = nextOfFew(p, pos);
                else
                    while (pos < n_ && !p.firstBytes[s_[pos]])
                        ++pos;
                // pos is now n_, and the next pass reaches the end-of-text case, which tries an
                // attempt only if the program can match the empty string.
                if (pos >= n_)
                    continue;
                // With a pair table, the byte and the one after it must be an allowed pair; the
                // last byte, with nothing after it, is skipped.
                if (pairs && (pos + 1 >= n_ || !p.mayStartWith(s_[pos], s_[pos + 1]))) {
                    ++pos;
                    continue;
                }
                if (!isCharacterStart(pos)) {
                    ++pos;
                    continue;
                }
            } else if (!p.canBeEmpty) {
                break;
            }
            // Once the required literal no longer occurs at or after pos, no later start can
            // match.
            if (!requiredAfter(pos))
                break;
            if (attempt(pos)) {
                found = true;
                break;
            }
            // After a failed attempt the scan jumps past the run the leading repetition takes from
            // here, rather than retrying each position inside it.
            if (lead) {
                // An attempt from inside the run that the leading repetition took from
                // here can only reach the ends this one tried.
                const int end = scanRun(repeatOperand(lead), pos, 0, Infinite).end;
                if (end > pos) {
                    pos = end;
                    continue;
                }
            }
            // Steps by whole characters; from n_ it goes to n_ + 1, which ends the loop.
            pos = pos < n_ ? pos + charLength(pos) : n_ + 1;
        }
    }
    // A failed search leaves every group unset, whatever partial captures the last attempt left.
    if (!found)
        for (int g = 0; g <= p.groupCount; ++g)
            starts_[g] = ends_[g] = -1;
    stack_.clear();
    stack_.trim();
    // The memo is sized to this text and its bits are valid only for it, so it is freed rather
    // than kept for the next search.
    if (memoBranches_) {
        memoBranches_ = 0;
        memo_.clear();
        memo_.shrink_to_fit();
    }
    return found;
}

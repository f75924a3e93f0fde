// Looks for a phrase or a regular expression in a file, line by line, reading it once.
#include "search/TPhraseScanner.h"

#include "core/FileAccess.h"
#include "editor/CharacterSet.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Lines longer than this are shown as the part around their match.
constexpr int LongLine = 400;
constexpr int ContextBefore = 100;

inline bool isBreak(unsigned char c)
{
    return c == '\r' || c == '\n';
}

// The first CR or LF at or after from, or end.
qsizetype nextBreak(const unsigned char* s, qsizetype from, qsizetype end)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= end; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (const unsigned m = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))))
            return i + __builtin_ctz(m);
    }
#endif
    while (i < end && !isBreak(s[i]))
        ++i;
    return i;
}

// The line breaks in [from, end), a CR LF pair counting once; neither end splits a pair.
qint64 countBreaks(const unsigned char* s, qsizetype from, qsizetype end)
{
    qint64 n = 0;
    qsizetype i = from;
    bool crBefore = false;   // the byte before i is a CR
#if defined(__SSE2__)
    // Per byte lane, minus one for each CR and each LF that does not follow a CR; the lanes
    // are summed before they can overflow.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    __m128i previousCrs = zero;
    while (i + 16 <= end) {
        __m128i lanes = zero;
        for (int k = 0; k < 255 && i + 16 <= end; ++k, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i crs = _mm_cmpeq_epi8(v, cr);
            const __m128i crsBefore = _mm_or_si128(_mm_slli_si128(crs, 1), _mm_srli_si128(previousCrs, 15));
            const __m128i lfs = _mm_andnot_si128(crsBefore, _mm_cmpeq_epi8(v, lf));
            lanes = _mm_sub_epi8(_mm_sub_epi8(lanes, crs), lfs);
            previousCrs = crs;
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        n += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
    crBefore = i > from && s[i - 1] == '\r';
#endif
    for (; i < end; ++i) {
        if (s[i] == '\r')
            ++n;
        else if (s[i] == '\n' && !crBefore)
            ++n;
        crBefore = s[i] == '\r';
    }
    return n;
}

// The position after the last line break in [from, before), or from.
qsizetype lineStart(const unsigned char* s, qsizetype from, qsizetype before)
{
    qsizetype i = before;
    while (i > from && !isBreak(s[i - 1]))
        --i;
    return i;
}

bool isWordCharacter(QByteArrayView text, qsizetype at)
{
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x80)
        return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
    const CharacterSet& utf8 = CharacterSet::utf8();
    return utf8.isLetterOrDigit(utf8.decode(text, utf8.charStart(text, at)));
}

} // namespace

QByteArray TPhraseScanner::EscapePhrase(QByteArrayView phrase)
{
    QByteArray out;
    out.reserve(phrase.size() * 2);
    for (const char c : phrase) {
        if (c != 0 && std::strchr("\\^$.[]()|?+*{}#", c))
            out += '\\';
        out += c;
    }
    return out;
}

TPhraseScanner::TPhraseScanner(const TContentCriteria& criteria) : wholeWord_(criteria.WholeWord)
{
    const QByteArray phrase = criteria.Phrase.toUtf8();
    regex_.SetExpression(criteria.RegularExpression ? phrase : EscapePhrase(phrase));
    regex_.SetModifier(TRegex::ModifierI, criteria.IgnoreCase);
    regex_.SetModifier(TRegex::ModifierR, false);
    regex_.Compile();
    searchBinary_ = criteria.SearchBinary;
}

bool TPhraseScanner::isWholeWord(QByteArrayView line, int start, int end) const
{
    return (start == 0 || !isWordCharacter(line, start - 1)) && (end >= line.size() || !isWordCharacter(line, end));
}

bool TPhraseScanner::firstMatchInLine(QByteArrayView line, int* column, int* length)
{
    try {
        return firstMatch(line, column, length);
    } catch (const ERegex&) {
        return false;   // too complex for this line: the line is passed over
    }
}

bool TPhraseScanner::firstMatch(QByteArrayView line, int* column, int* length)
{
    if (!regex_.Exec(line))
        return false;
    for (;;) {
        const int start = regex_.GroupStart(0) - 1;
        const int end = start + regex_.GroupLength(0);
        if (!wholeWord_ || isWholeWord(line, start, end)) {
            *column = start;
            *length = end - start;
            return true;
        }
        // The next match may begin inside this one.
        if (start >= line.size())
            return false;
        const int next = start + CharacterSet::utf8().charLength(line, start);
        if (!regex_.ExecPos(next + 1))
            return false;
    }
}

qint64 TPhraseScanner::scanChunk(QByteArrayView chunk, qint64 line, Result& result, bool firstOnly, bool last)
{
    const auto* s = reinterpret_cast<const unsigned char*>(chunk.data());
    const qsizetype size = chunk.size();
    qsizetype pos = 0;       // where the next candidate is looked for: a line start
    qsizetype counted = 0;   // line breaks before this have been counted into line
    while (pos < size) {
        const qsizetype candidate = regex_.NextCandidate(chunk, pos);
        if (candidate < 0 || candidate >= size)
            break;
        const qsizetype start = lineStart(s, pos, candidate);
        const qsizetype end = nextBreak(s, candidate, size);
        int column, length;
        if (firstMatchInLine(chunk.sliced(start, end - start), &column, &length)) {
            line += countBreaks(s, counted, start);
            counted = start;
            if (result.lines.size() < size_t(MaxLinesKept)) {
                TFoundLine found;
                found.Line = line;
                found.Column = column;
                found.Length = length;
                const qsizetype lineLength = end - start;
                qsizetype from = 0, to = lineLength;
                if (lineLength > LongLine) {
                    from = std::max<qsizetype>(0, column - ContextBefore);
                    to = std::min<qsizetype>(lineLength, from + LongLine);
                    const QByteArrayView whole = chunk.sliced(start, lineLength);
                    from = CharacterSet::utf8().charStart(whole, from);
                    if (to < lineLength)
                        to = CharacterSet::utf8().charStart(whole, to);
                }
                found.TextStart = int(from);
                found.Text = QByteArray(chunk.data() + start + from, to - from);
                result.lines.push_back(std::move(found));
            }
            ++result.matchingLines;
            if (firstOnly)
                return line;
        }
        pos = end < size ? end + ((s[end] == '\r' && end + 1 < size && s[end + 1] == '\n') ? 2 : 1) : size;
    }
    // The last chunk's remaining lines need no numbers.
    return last ? line : line + countBreaks(s, counted, size);
}

TPhraseScanner::Result TPhraseScanner::ScanText(QByteArrayView text, bool firstOnly)
{
    Result result;
    result.bytesRead = text.size();
    if (!searchBinary_ && std::memchr(text.data(), 0, size_t(std::min<qsizetype>(text.size(), BlockSize))))
        result.outcome = Outcome::Binary;
    else
        scanChunk(text, 1, result, firstOnly, true);
    if (result.outcome != Outcome::Binary)
        result.outcome = result.matchingLines ? Outcome::Found : Outcome::NotFound;
    return result;
}

TPhraseScanner::Result TPhraseScanner::ScanPhrase(RegularFileReader& file, const std::atomic<bool>* aborted, bool firstOnly)
{
    Result result;
    if (buffer_.size() < size_t(2 * BlockSize))
        buffer_.resize(size_t(2 * BlockSize));
    qsizetype filled = 0;    // bytes in the buffer: the start of an unfinished line, then new ones
    qint64 line = 1;         // the number of the line that starts the buffer
    bool first = true;
    for (;;) {
        if (aborted && aborted->load(std::memory_order_relaxed)) {
            result.outcome = Outcome::Aborted;
            return result;
        }
        if (buffer_.size() - size_t(filled) < size_t(BlockSize))
            buffer_.resize(std::max(buffer_.size() * 2, size_t(filled + BlockSize)));
        const qint64 n = file.read(buffer_.data() + filled, BlockSize);
        result.bytesRead += n;
        if (first) {
            first = false;
            if (!searchBinary_ && n > 0 && std::memchr(buffer_.data(), 0, size_t(n))) {
                result.outcome = Outcome::Binary;
                return result;
            }
        }
        // Reading stops at the size the file had when it was opened (a file that tells no
        // size, as many in /proc, is read to its end).
        const bool eof = n == 0 || (file.size() > 0 && result.bytesRead >= file.size());
        const qsizetype before = filled;
        filled += n;
        const auto* s = reinterpret_cast<const unsigned char*>(buffer_.data());
        // The chunk ends after the last complete line; the rest waits for the next read.
        // (The bytes before `before` hold no break: they are one unfinished line.)
        qsizetype chunkEnd = filled;
        if (!eof) {
            qsizetype k = filled;
            while (k > before && !isBreak(s[k - 1]))
                --k;
            // A CR at the very end may be the first half of a CR LF.
            if (k == filled && k > before && s[k - 1] == '\r') {
                --k;
                while (k > before && !isBreak(s[k - 1]))
                    --k;
            }
            chunkEnd = k > before ? k : (filled >= MaxLineLength ? filled : 0);
        }
        if (chunkEnd > 0) {
            line = scanChunk(QByteArrayView(buffer_.data(), chunkEnd), line, result, firstOnly, eof);
            if (firstOnly && result.matchingLines > 0)
                break;
            std::memmove(buffer_.data(), buffer_.data() + chunkEnd, size_t(filled - chunkEnd));
            filled -= chunkEnd;
        }
        if (eof)
            break;
    }
    result.outcome = result.matchingLines ? Outcome::Found : Outcome::NotFound;
    return result;
}

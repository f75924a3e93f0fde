// The scan position, token bookkeeping and bounded line access every family member shares.
#include "highlight/TTableHighlighter.h"

#include <cstring>

// tokenKind_ starts as the end-of-line kind, so AtLineEnd is true before any BeginLine.
TTableHighlighter::TTableHighlighter(int endOfLineKind, TScanState initialState)
    : tokenKind_(endOfLineKind), state_(initialState), endOfLineKind_(endOfLineKind),
      initialState_(initialState)
{
}

void TTableHighlighter::setKindAttribute(int kind, THighlighterAttributes* attribute)
{
    // The table grows on demand; a kind that was never set reads nullptr in TokenAttribute.
    if (size_t(kind) >= kindAttributes_.size())
        kindAttributes_.resize(size_t(kind) + 1, nullptr);
    kindAttributes_[size_t(kind)] = attribute;
}

void TTableHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // An empty view may carry a null data pointer; pointing at "" keeps line_ non-null so line_ +
    // 0 stays well defined.
    line_ = text.isEmpty() ? "" : text.data();
    length_ = text.size();
    run_ = 0;
    lineIndex_ = lineIndex;
    // Forces firstNonBlank to recompute its cached value for the new line.
    firstNonBlank_ = -1;
    // The first token is scanned at once, as the contract requires.
    Advance();
}

bool TTableHighlighter::matchAtIgnoringCase(qsizetype i, std::string_view lowerText) const
{
    // Writing the check as size > length_ - i avoids overflow in i + size.
    if (i < 0 || qsizetype(lowerText.size()) > length_ - i)
        return false;
    for (size_t k = 0; k < lowerText.size(); ++k) {
        uchar c = uchar(line_[i + qsizetype(k)]);
        // Only ASCII letters are folded; bytes 0x80 and above must match exactly.
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != uchar(lowerText[k]))
            return false;
    }
    return true;
}

qsizetype TTableHighlighter::find(qsizetype from, std::string_view text) const
{
    // An empty text or a start outside the line gives -1 rather than from.
    if (from < 0 || from >= length_ || text.empty() || qsizetype(text.size()) > length_ - from)
        return -1;
    const void* hit = ::memmem(line_ + from, size_t(length_ - from), text.data(), text.size());
    return hit ? static_cast<const char*>(hit) - line_ : -1;
}

int TTableHighlighter::charLength(qsizetype i) const
{
    const uchar c = at(i);
    // ASCII bytes, continuation bytes, the overlong leads 0xC0 and 0xC1, and bytes above 0xF4 each
    // count as one byte.
    if (c < 0xC2 || c > 0xF4)
        return 1;
    const int n = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A sequence cut short by the line end counts as a single byte.
    if (n > length_ - i)
        return 1;
    const uchar c1 = uchar(line_[i + 1]);
    // The second byte's range excludes overlong forms and surrogates.
    const uchar lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const uchar hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (c1 < lo || c1 > hi)
        return 1;
    // Trailing bytes must have the form 10xxxxxx: E2 82 AC gives 3, while E2 82 41 gives 1.
    for (int k = 2; k < n; ++k)
        if ((uchar(line_[i + k]) & 0xC0) != 0x80)
            return 1;
    return n;
}

qsizetype TTableHighlighter::firstNonBlank() const
{
    if (firstNonBlank_ < 0) {
        qsizetype i = 0;
        while (i < length_ && uchar(line_[i]) >= 1 && uchar(line_[i]) <= 32) ++i;
        firstNonBlank_ = i;
    }
    return firstNonBlank_;
}

bool TTableHighlighter::sectionThrough(std::string_view closer, int kind, qsizetype searchFrom)
{
    tokenKind_ = kind;
    // A one-byte closer uses the memchr overload.
    const qsizetype close = closer.size() == 1 ? find(searchFrom, closer[0]) : find(searchFrom, closer);
    // Without a closer the token runs to the line end; with one, it ends just past the closer.
    run_ = close < 0 ? length_ : close + qsizetype(closer.size());
    return close >= 0;
}

bool TTableHighlighter::slashComment(int kind, TScanState openState)
{
    // at() reads 0 past the end, so a "/" that is the line's last byte is neither comment form.
    const uchar next = at(run_ + 1);
    if (next == '/') {
        toLineEnd(kind);
        return true;
    }
    if (next != '*')
        return false;
    openSection(2, "*/", kind, openState);
    return true;
}

TTableHighlighter::LiteralEnd TTableHighlighter::skipEscapedLiteral(char quote, char escape)
{
    while (run_ < length_) {
        const char c = line_[run_];
        if (c == escape) {
            // A trailing escape is consumed and reported separately, so the caller can carry the
            // literal onto the next line.
            if (run_ + 1 == length_) {
                ++run_;
                return LiteralEnd::EscapeAtLineEnd;
            }
            // The escape takes the next byte along, so \" inside a literal does not close it.
            run_ += 2;
            continue;
        }
        ++run_;
        if (c == quote)
            return LiteralEnd::Closed;
    }
    return LiteralEnd::LineEnd;
}

bool TTableHighlighter::skipDoubledQuoteLiteral(char quote)
{
    while (run_ < length_) {
        if (line_[run_++] == quote) {
            // A quote followed by another quote is an embedded quote: in 'it''s' the pair is
            // skipped, and the final quote, followed by the line end, which reads as 0, closes the
            // literal.
            if (at(run_) != uchar(quote))
                return true;
            ++run_;
        }
    }
    return false;
}

void TTableHighlighter::unicodeWordOrKeyword(const ByteSet& wordChars, const KeywordHashTable& keywords,
                                             int otherKind)
{
    qint64 hash = 0;
    qsizetype end = run_;
    while (end < length_) {
        const uchar c = uchar(line_[end]);
        if (wordChars.contains(c)) {
            hash += keywords.weight(c);
            ++end;
        } else if (c >= 0x80 && charLength(end) > 1) {
            // A valid multi-byte character continues the word even though it is not in wordChars.
            end += charLength(end);
            hash = keywords.slotCount();   // past every slot: no keyword holds such a character
        } else {
            break;
        }
    }
    // The hash is already summed, so the table only checks the candidate slot against the word's
    // bytes and length.
    const int kind = keywords.find(line_ + run_, end - run_, hash);
    tokenKind_ = kind >= 0 ? kind : otherKind;
    run_ = end;
}

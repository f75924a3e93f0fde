// The scan position, token bookkeeping and bounded line access every family member shares.
#include "highlight/TTableHighlighter.h"

#include <cstring>

TTableHighlighter::TTableHighlighter(int endOfLineKind, TScanState initialState)
    : tokenKind_(endOfLineKind), state_(initialState), endOfLineKind_(endOfLineKind),
      initialState_(initialState)
{
}

void TTableHighlighter::setKindAttribute(int kind, THighlighterAttributes* attribute)
{
    if (size_t(kind) >= kindAttributes_.size())
        kindAttributes_.resize(size_t(kind) + 1, nullptr);
    kindAttributes_[size_t(kind)] = attribute;
}

void TTableHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    line_ = text.isEmpty() ? "" : text.data();
    length_ = text.size();
    run_ = 0;
    lineIndex_ = lineIndex;
    firstNonBlank_ = -1;
    Advance();
}

bool TTableHighlighter::matchAtIgnoringCase(qsizetype i, std::string_view lowerText) const
{
    if (i < 0 || qsizetype(lowerText.size()) > length_ - i)
        return false;
    for (size_t k = 0; k < lowerText.size(); ++k) {
        uchar c = uchar(line_[i + qsizetype(k)]);
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != uchar(lowerText[k]))
            return false;
    }
    return true;
}

qsizetype TTableHighlighter::find(qsizetype from, std::string_view text) const
{
    if (from < 0 || from >= length_ || text.empty() || qsizetype(text.size()) > length_ - from)
        return -1;
    const void* hit = ::memmem(line_ + from, size_t(length_ - from), text.data(), text.size());
    return hit ? static_cast<const char*>(hit) - line_ : -1;
}

int TTableHighlighter::charLength(qsizetype i) const
{
    const uchar c = at(i);
    if (c < 0xC2 || c > 0xF4)
        return 1;
    const int n = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n > length_ - i)
        return 1;
    const uchar c1 = uchar(line_[i + 1]);
    // The second byte's range excludes overlong forms and surrogates.
    const uchar lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const uchar hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (c1 < lo || c1 > hi)
        return 1;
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

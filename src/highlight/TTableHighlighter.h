// The scan position, token bookkeeping and bounded line access every family member shares.
#pragma once

#include "highlight/TCustomHighlighter.h"

#include <cstring>
#include <string_view>
#include <vector>

// A member scans the line through line_/length_ with run_ as the next unscanned byte.
// Its Advance sets tokenStart_ = run_, then either continues the construct its state
// word says is open or calls the rule for the byte at run_ through a DispatchTable. A
// rule moves run_ past at least one byte and sets tokenKind_; only the end of the
// line produces an empty token (endOfLine()).
//
// Every read goes through at() or the helpers below, which answer 0 for any position at
// or past the end of the line: a member may look ahead freely ("the byte after the last
// character reads as 0") without ever touching memory outside the caller's line. A NUL
// byte inside the line is still a character; the end of the line is the length, tested
// with atEnd().
//
// Kinds are each member's own small enumeration; setKindAttribute maps them to the
// attributes TokenAttribute returns. The end-of-line kind maps to none.
class TTableHighlighter : public TCustomHighlighter {
public:
    bool AtLineEnd() const override { return tokenKind_ == endOfLineKind_; }
    TScanState ScanState() const override { return state_; }
    QByteArray TokenText() const override { return QByteArray(line_ + tokenStart_, run_ - tokenStart_); }
    THighlighterAttributes* TokenAttribute() const override
    {
        return size_t(tokenKind_) < kindAttributes_.size() ? kindAttributes_[size_t(tokenKind_)] : nullptr;
    }
    int TokenKind() const override { return tokenKind_; }
    int TokenStart() const override { return int(tokenStart_); }
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void RestoreScanState(TScanState state) override { state_ = state; }
    void ClearScanState() override { state_ = initialState_; }

    // The token without copying; valid while the caller's line is.
    QByteArrayView tokenView() const { return QByteArrayView(line_ + tokenStart_, run_ - tokenStart_); }
    int lineIndex() const { return lineIndex_; }

protected:
    // endOfLineKind is the kind of the final empty token; initialState is what
    // ClearScanState sets.
    TTableHighlighter(int endOfLineKind, TScanState initialState = 0);

    void setKindAttribute(int kind, THighlighterAttributes* attribute);

    // --- bounded access ---------------------------------------------------------------
    uchar at(qsizetype i) const { return size_t(i) < size_t(length_) ? uchar(line_[i]) : 0; }
    uchar current() const { return at(run_); }
    bool atEnd() const { return run_ >= length_; }
    bool atEnd(qsizetype i) const { return i >= length_; }
    // Whether text starts at position i (entirely inside the line).
    bool matchAt(qsizetype i, std::string_view text) const
    {
        return i >= 0 && qsizetype(text.size()) <= length_ - i
            && std::memcmp(line_ + i, text.data(), text.size()) == 0;
    }
    // The same without regard to ASCII case; text must be given in lower case.
    bool matchAtIgnoringCase(qsizetype i, std::string_view lowerText) const;
    // The first position at or after from where text starts, or -1.
    qsizetype find(qsizetype from, std::string_view text) const;
    // The first position at or after from holding c, or -1.
    qsizetype find(qsizetype from, char c) const
    {
        if (from >= length_) return -1;
        const void* p = std::memchr(line_ + from, c, size_t(length_ - from));
        return p ? static_cast<const char*>(p) - line_ : -1;
    }
    // The first position at or after from whose byte is not in set (length_ when none).
    qsizetype skip(qsizetype from, const ByteSet& set) const
    {
        while (from < length_ && set.contains(uchar(line_[from]))) ++from;
        return from;
    }
    // Bytes of the character at i: a whole valid UTF-8 sequence, else 1. Members use it
    // so that a token never splits a multi-byte character (the way a double-byte code
    // page's lead byte takes its trail byte along).
    int charLength(qsizetype i) const;
    // The first position of the line whose byte is not a blank (1..32), or length_;
    // worked out once per line.
    qsizetype firstNonBlank() const;

    // --- the common token rules --------------------------------------------------------
    void endOfLine() { tokenKind_ = endOfLineKind_; }
    void toLineEnd(int kind) { run_ = length_; tokenKind_ = kind; }
    // One character (a whole UTF-8 sequence) of the given kind.
    void oneChar(int kind) { run_ += charLength(run_); tokenKind_ = kind; }

    const char* line_ = "";
    qsizetype length_ = 0;
    qsizetype run_ = 0;
    qsizetype tokenStart_ = 0;
    int tokenKind_;
    TScanState state_;
    int lineIndex_ = 0;

private:
    mutable qsizetype firstNonBlank_ = -1;
    const int endOfLineKind_;
    const TScanState initialState_;
    std::vector<THighlighterAttributes*> kindAttributes_;
};

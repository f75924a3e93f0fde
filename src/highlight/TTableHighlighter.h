// The scan position, token bookkeeping and bounded line access every family member shares.
#pragma once

#include "highlight/KeywordHashTable.h"
#include "highlight/TCustomHighlighter.h"

#include <cstring>
#include <span>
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
    // One byte of the given kind, even when it begins a multi-byte character.
    void oneByte(int kind) { ++run_; tokenKind_ = kind; }

    // --- rules many members share ------------------------------------------------------
    // Each scans the token at run_ and sets tokenKind_ to a kind the member passes in;
    // the member's own rule decides when one applies. They change state_ only where
    // they say so: states stay the member's business.

    // The byte at run_, whatever it is (the member's dispatch chose it), and the bytes of
    // set behind it: runs of blanks, of operator characters and the like.
    void runOf(const ByteSet& set, int kind) { run_ = skip(run_ + 1, set); tokenKind_ = kind; }
    // The same for a sigil ("$", "#", "%", ...) that makes a token only with at least one
    // byte of set behind it: false, with nothing scanned, when none follows.
    bool sigilRun(const ByteSet& set, int kind)
    {
        if (!set.contains(at(run_ + 1)))
            return false;
        runOf(set, kind);
        return true;
    }

    // From run_ through the first closer at or after searchFrom, or through the end of the
    // line when there is none: block comments and other sections closed by a fixed text.
    // searchFrom lies past run_ when an opener still stands there, so that "/*/" does not
    // close itself. True when the closer was found.
    bool sectionThrough(std::string_view closer, int kind, qsizetype searchFrom);
    bool sectionThrough(std::string_view closer, int kind) { return sectionThrough(closer, kind, run_); }
    bool sectionThrough(char closer, int kind) { return sectionThrough(std::string_view(&closer, 1), kind, run_); }

    // A section whose opener, openerLength bytes, stands at run_: through closer as
    // above, the search beginning behind the opener. When the line ends first, state_
    // becomes openState, the state that carries the section on to the next line;
    // otherwise state_ is left as it was. True when the closer was found.
    bool openSection(qsizetype openerLength, std::string_view closer, int kind, TScanState openState)
    {
        if (sectionThrough(closer, kind, run_ + openerLength))
            return true;
        state_ = openState;
        return false;
    }

    // At a "/": "//" comments out the rest of the line and "/*" opens a block comment
    // through "*/", both of the given kind; a block comment still open at the end of the
    // line sets state_ to openState. False, with nothing scanned, for any other "/".
    bool slashComment(int kind, TScanState openState);

    // From the opening delimiter at run_ through the next byte close, or through the end
    // of the line: literals without escapes.
    void delimited(char close, int kind)
    {
        const qsizetype end = find(run_ + 1, close);
        run_ = end < 0 ? length_ : end + 1;
        tokenKind_ = kind;
    }

    // How skipEscapedLiteral stopped: at the closing quote, at the end of the line, or at
    // an escape that is the line's last byte (which some languages read as continuing the
    // literal on the next line).
    enum class LiteralEnd { Closed, LineEnd, EscapeAtLineEnd };
    // Moves run_, which stands behind an opening quote (or inside a literal continued
    // from the line before), through the closing quote; an escape takes the byte after
    // it along. The token's kind is left to the caller.
    LiteralEnd skipEscapedLiteral(char quote, char escape = '\\');
    // The same for literals that write their quote twice to hold one and know no escape.
    // True when the closing quote was found.
    bool skipDoubledQuoteLiteral(char quote);
    // A whole literal from the opening quote at run_ through the same quote, or through
    // the end of the line, as one token of the given kind: with escapes (a backslash
    // unless the language says otherwise), and with doubled quotes.
    void escapedLiteral(int kind, char escape = '\\')
    {
        const char quote = line_[run_++];
        tokenKind_ = kind;
        skipEscapedLiteral(quote, escape);
    }
    void doubledQuoteLiteral(int kind)
    {
        const char quote = line_[run_++];
        tokenKind_ = kind;
        skipDoubledQuoteLiteral(quote);
    }

    // A word: the bytes of wordChars from run_, the byte at run_ among them. Its kind is
    // the one the keyword table gives it, else otherKind. Any table with
    // int find(const char*, qsizetype) answering a kind or -1 will do.
    template <class Table>
    void wordOrKeyword(const ByteSet& wordChars, const Table& keywords, int otherKind)
    {
        const qsizetype end = skip(run_, wordChars);
        const int kind = keywords.find(line_ + run_, end - run_);
        tokenKind_ = kind >= 0 ? kind : otherKind;
        run_ = end;
    }
    // For a hash table the word's hash is summed while the word is scanned: one pass.
    void wordOrKeyword(const ByteSet& wordChars, const KeywordHashTable& keywords, int otherKind)
    {
        qint64 hash = 0;
        qsizetype end = run_;
        while (end < length_ && wordChars.contains(uchar(line_[end])))
            hash += keywords.weight(uchar(line_[end++]));
        const int kind = keywords.find(line_ + run_, end - run_, hash);
        tokenKind_ = kind >= 0 ? kind : otherKind;
        run_ = end;
    }

    // The same for languages whose words may hold any non-ASCII character: a whole UTF-8
    // sequence continues the word (and makes it no keyword); a byte that begins none
    // ends it.
    void unicodeWordOrKeyword(const ByteSet& wordChars, const KeywordHashTable& keywords, int otherKind);

    // An operator of the list at run_, as one token of the given kind; the list must put
    // a longer operator before any operator it begins with. False, with nothing scanned,
    // when none of them stands there.
    bool operatorFrom(std::span<const std::string_view> operators, int kind)
    {
        // Operators are a few bytes long: comparing the first byte before the rest keeps
        // this off memcmp for every entry of the list.
        const char first = char(at(run_));
        const qsizetype left = length_ - run_;
        for (std::string_view op : operators) {
            if (op[0] != first || qsizetype(op.size()) > left)
                continue;
            size_t k = 1;
            while (k < op.size() && line_[run_ + qsizetype(k)] == op[k]) ++k;
            if (k == op.size()) {
                run_ += qsizetype(op.size());
                tokenKind_ = kind;
                return true;
            }
        }
        return false;
    }

    // --- pieces of numbers: positions only, the scan is left alone ----------------------
    static constexpr ByteSet DecimalDigits = ByteSet::range('0', '9');
    static constexpr ByteSet HexDigitChars = DecimalDigits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
    static constexpr ByteSet ExponentE = ByteSet::of("eE");

    // Whether "0x" or "0X" and a hexadecimal digit stand at i.
    bool hexPrefixAt(qsizetype i) const
    {
        return at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X') && HexDigitChars.contains(at(i + 2));
    }
    // Behind a fraction at i: "." and a digit and the digits after them; i when none.
    qsizetype fractionEnd(qsizetype i) const
    {
        return at(i) == '.' && DecimalDigits.contains(at(i + 1)) ? skip(i + 1, DecimalDigits) : i;
    }
    // Behind an exponent at i: a letter of letters, an optional sign and at least one
    // digit; i when none.
    qsizetype exponentEnd(qsizetype i, const ByteSet& letters = ExponentE) const
    {
        if (!letters.contains(at(i)))
            return i;
        const qsizetype digits = i + (at(i + 1) == '+' || at(i + 1) == '-' ? 2 : 1);
        return DecimalDigits.contains(at(digits)) ? skip(digits, DecimalDigits) : i;
    }
    // Behind a decimal number at i: digits, a fraction and an exponent, the last two
    // optional.
    qsizetype decimalEnd(qsizetype i) const { return exponentEnd(fractionEnd(skip(i, DecimalDigits))); }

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

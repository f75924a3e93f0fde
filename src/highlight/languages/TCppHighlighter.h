// The C/C++ highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TCPreprocessorHighlighter.h"

#include <span>
#include <string_view>

class TCppHighlighter final : public TCPreprocessorHighlighter {
public:
    // Token kinds, as TokenKind reports them.
    enum Kind : int {
        Assembler = 0,   // no rule produces it; the attribute exists for the user's colours
        Comment = 1,
        Directive = 2,
        Identifier = 3,
        Keyword = 4,
        EndOfLine = 5,
        Number = 6,
        Space = 7,
        String = 8,
        Symbol = 9,
        Invalid = 10,
        Character = 11,
        Float = 12,
        Hexadecimal = 13,
        Octal = 14,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
        DirectiveComment = 7,     // a "/*" comment begun on a directive line
        ContinuedString = 10,     // a string whose line ended in a backslash
        ContinuedDirective = 11,  // a directive whose line ended in a backslash, or whose comment ended mid-line
        // Inside a raw string literal (R"delimiter( ... )delimiter"): this flag, the
        // delimiter's length in bits 24-28 and a 24-bit hash of the delimiter in bits
        // 0-23. A line's ")", delimiter and quote close it when their delimiter has the
        // same length and hash.
        RawString = 0x20000000,
    };
    static constexpr int MaxRawDelimiter = 16;

    TCppHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    int capabilities() const override { return hcUserSettings | hcRegistry; }
    QString LanguageTitle() const override { return QStringLiteral("C/C++"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 130 keywords, sorted: the 95 of the classic language and those of C++11 to
    // C++23 and C11 to C23.
    static std::span<const std::string_view> keywords();
    // The largest hash a keyword can have; longer sums are identifiers at once.
    static constexpr int MaxKeywordHash = 206;

private:
    void spaceRule();
    void lineBreakRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void characterRule();
    void directiveRule();
    void slashRule();
    void symbolRule();
    void invalidByteRule();
    void invalidCharRule();

    void stringBody();
    void continueString();
    // A string or character literal behind an encoding prefix (L, u, U, u8) or a raw
    // string (R, LR, uR, UR, u8R) at the quote at run_; the token began at the prefix.
    void prefixedLiteral();
    // R"delimiter( at run_ (the quote): false, with nothing scanned, when no valid
    // delimiter and "(" follow.
    bool rawString();
    void continueRawString();

    DispatchTable<TCppHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

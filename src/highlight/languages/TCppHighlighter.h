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
    };

    TCppHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    int capabilities() const override { return hcUserSettings | hcRegistry; }
    QString LanguageTitle() const override { return QStringLiteral("C/C++"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 95 keywords, sorted.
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

    DispatchTable<TCppHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

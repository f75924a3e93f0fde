// The Perl highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// Nothing crosses a line, so the state word is always 0. Special variables ($_, @ARGV,
// %ENV ...) are keywords and show as reserved words; other variables show as variables.
class TPerlHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Identifier,
        Invalid,     // "Illegal Char"
        Keyword,
        Number,
        Operator,
        Pragma,
        Space,
        String,
        Symbol,      // brackets, braces, commas and semicolons
        Variable,
        EndOfLine,
    };

    TPerlHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Perl"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The largest hash a keyword can have.
    static constexpr int MaxKeywordHash = 2167;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void scalarRule();
    void arrayRule();
    void hashRule();
    void stringRule();
    void commentRule();
    void operatorRule();
    void symbolRule();
    void invalidRule();

    // A variable token from run_ to end: a special variable is a keyword.
    void variableToken(qsizetype end);
    // The end of a name that starts at from, package separators ("::") included.
    qsizetype nameEnd(qsizetype from) const;

    DispatchTable<TPerlHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Standard ML highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// A table-driven highlighter. Advance is the only scanning entry point, and the private rule and
// body methods below are the member functions rules_ can hold, because its DispatchTable is
// parameterised on this class.
class TSMLHighlighter final : public TTableHighlighter {
public:
    // Token kinds, numbered from 0 in declaration order. A rule stores one of these int values as
    // the kind of the token it has just scanned.
    enum Kind : int {
        Character, Comment, Identifier, Number, Operator, Keyword, Space, String, Symbol, SyntaxError, EndOfLine,
    };
    // Only Normal is 0. The other two states mark a token that is still open when the line ends,
    // so scanning of the next line resumes inside it.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,      // inside "(*" ... "*)"
        ContinuedString = 2,   // a string whose line ended in a backslash
    };

    TSMLHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Standard ML"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // Letters count 1..26 in either case; "structure" has the largest sum, 145.
    static constexpr int MaxKeywordHash = 145;

private:
    void spaceRule();
    void wordRule();
    void typeVariableRule();
    void numberRule();
    void tildeRule();
    void stringRule();
    void hashRule();
    void parenRule();
    void operatorRule();
    void symbolRule();
    void invalidRule();
    void stringBody();
    void commentBody();

    DispatchTable<TSMLHighlighter> rules_;
    // Keywords are looked up by a hash whose largest value for any keyword is MaxKeywordHash.
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

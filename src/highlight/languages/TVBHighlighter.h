// The Visual Basic highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// Nothing crosses a line: the state word is always 0.
class TVBHighlighter final : public TTableHighlighter {
public:
    // Token kinds, one per highlighted class of text; EndOfLine marks the end of a line rather
    // than text on it.
    enum Kind : int { Comment, Identifier, Keyword, Number, Space, String, Symbol, EndOfLine };

    TVBHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Visual Basic"); }
    bool isKeyword(QByteArrayView word) const override;
    // Scans the next token of the line, starting from the current position.
    void Advance() override;

    // Letters count 1..26 in either case; no keyword sums to more.
    static constexpr int MaxKeywordHash = 133;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void ampersandRule();
    void stringRule();
    void dateRule();
    void commentRule();
    void symbolRule();

    // Rule methods chosen by the byte that starts each token.
    DispatchTable<TVBHighlighter> rules_;
    KeywordHashTable keywords_;
    // Attribute pointers kept so that DefaultAttribute can return one for each role it knows.
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

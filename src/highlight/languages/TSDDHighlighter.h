// The Semanta Data Dictionary highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// A "{" comment may run over lines, and the state word only says whether one is open.
class TSDDHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Comment, DataType, Identifier, Keyword, Number, Space, Symbol, EndOfLine };
    // Advance resets any state but BraceComment to Normal before each token.
    enum State : TScanState {
        Normal = 0,
        BraceComment = 1,   // inside "{" ... "}"
    };

    TSDDHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Semanta Data Dictionary"); }
    // True for data types as well as reserved words.
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // A sum of letter values above this makes a word an identifier at once.
    static constexpr int MaxKeywordHash = 141;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void braceRule();
    void symbolRule();
    // Continues a brace comment from the line start.
    void commentBody();

    DispatchTable<TSDDHighlighter> rules_;
    // Holds both the reserved words and the data types, in MaxKeywordHash + 1 slots.
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

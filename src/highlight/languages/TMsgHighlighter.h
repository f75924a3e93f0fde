// The highlighter for grammar message files (.msg).
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// Tokenizes grammar message files, one token per Advance call. Only an open brace comment or
// apostrophe string carries over to the next line.
class TMsgHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Comment, Identifier, Keyword, Space, String, Symbol, Terminator, EndOfLine };
    // Kept in state_ between lines. Advance resets any other value to Normal.
    enum State : TScanState {
        Normal = 0,
        BraceComment = 1,   // inside "{" ... "}"
        QuotedString = 2,   // inside an apostrophe string
    };

    TMsgHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Grammar Msg"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // TOKENTYPES has the largest sum of letter values of the seven keywords.
    static constexpr int MaxKeywordHash = 150;

private:
    // Entry rules, chosen through rules_ by the byte at the scan position.
    void spaceRule();
    void wordRule();
    void braceRule();
    void stringRule();
    void terminatorRule();
    void symbolRule();
    // These resume an open comment or string. Each one sets Normal only when its closer is found.
    void commentBody();
    void stringBody();

    DispatchTable<TMsgHighlighter> rules_;
    // Built with MaxKeywordHash + 1 slots and case-insensitive weights.
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

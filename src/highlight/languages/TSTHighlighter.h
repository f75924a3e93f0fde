// The Structured Text highlighter (the IEC 61131-3 programming language).
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

class TSTHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Assembler,   // no rule produces it; the attribute exists for the user's colours
        Comment, Identifier, Keyword, Number, Space, String, Symbol, EndOfLine,
    };
    enum State : TScanState {
        Normal = 0,
        BraceComment = 1,   // inside "{" ... "}"
        ParenComment = 2,   // inside "(*" ... "*)"
    };

    TSTHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Structured Text"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // A sum of letter values above this makes a word an identifier at once.
    static constexpr int MaxKeywordHash = 207;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void braceRule();
    void parenRule();
    void slashRule();
    void stringRule();
    void charCodeRule();
    void symbolRule();
    void commentBody();

    DispatchTable<TSTHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

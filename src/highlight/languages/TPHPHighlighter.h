// The PHP highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// The state word carries block comments, strings left open at a line end and
// here-documents. A here-document must remember the name that closes it, which does not
// fit the word: the word keeps the name's length (up to 31) and a 24-bit hash of it, and
// a line closes the here-document when it begins with a name of that length and hash.
// Two different names alike in both are the price of a fixed-size state.
class TPHPHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Identifier,
        Number,
        Keyword,
        Space,
        String,     // strings and here-documents
        Symbol,
        Variable,
        EndOfLine,
    };
    // The low three bits of the state word; a here-document keeps its name above them.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
        ContinuedQuoteString = 2,       // "..." left open at the end of a line
        ContinuedApostropheString = 3,  // '...' left open at the end of a line
        HereDocument = 4,               // inside <<<NAME ... NAME
    };
    static constexpr TScanState StateMask = 7;

    TPHPHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("PHP"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The state word of a here-document closed by name.
    static TScanState hereDocumentState(QByteArrayView name);

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void variableRule();
    void stringRule();
    void hashRule();
    void slashRule();
    void lessRule();
    void questionRule();
    void symbolRule();

    void stringBody(char quote, State open);
    void continueBlockComment();
    void continueHereDocument();

    DispatchTable<TPHPHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Python highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

class TPythonHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Documentation,   // triple-quoted strings
        Float,
        Hexadecimal,
        Identifier,
        NonKeyword,      // built-in names, in "Non-reserved Keyword"
        Number,
        Octal,
        Keyword,
        Space,
        String,
        Symbol,
        SyntaxError,     // characters outside the language and malformed numbers
        SystemName,      // __name__ forms, in "System Functions and Variables"
        EndOfLine,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        ContinuedApostropheString = 1,   // '...' whose line ended in a backslash
        ContinuedQuoteString = 2,        // "..." whose line ended in a backslash
        TripleApostropheString = 3,      // inside '''...'''
        TripleQuoteString = 4,           // inside """..."""
    };

    TPythonHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Python"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void commentRule();
    void symbolRule();
    void illegalRule();

    // Opens the string whose quote is at run_.
    void openString();
    // Scans a one-quote string body up to and including the closing quote.
    void singleBody(char quote, State continued);
    // Scans a triple-quoted body up to and including the closing quotes.
    void tripleBody(char quote, State open);

    DispatchTable<TPythonHighlighter> rules_;
    KeywordHashEntryList keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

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
    void BeginLine(QByteArrayView text, int lineIndex) override;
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
    // match and case are keywords only where they begin a line's statement with a subject
    // or pattern after them and a ":" later on the line.
    bool softKeywordStartsStatement(qsizetype end) const;

    // An f-string of one line: its text up to a replacement field, the closing quote or
    // the line end. Its replacement fields ("{" ... "}") scan as code.
    void formattedBody();
    // Inside a replacement field: its code, the "!r" and ":format" that end it, its "}".
    void formattedField();
    // The f-string being scanned on this line (its quote, 0 when none), whether it is
    // raw, whether the scan is inside one of its replacement fields and how deeply
    // brackets nest there.
    char formattedQuote_ = 0;
    bool formattedRaw_ = false;
    bool inField_ = false;
    int fieldDepth_ = 0;

    DispatchTable<TPythonHighlighter> rules_;
    KeywordHashEntryList keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

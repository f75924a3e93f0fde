// The R highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/SortedWordList.h"
#include "highlight/TTableHighlighter.h"

// Nothing crosses a line, so the state word is always 0.
class TRHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        ComplexNumber,   // a number with the imaginary suffix i
        Constant,        // TRUE, NA, Inf and the other constant words
        Float,           // a number with a fraction or an exponent
        Identifier,
        Note,            // "#!" lines
        Number,          // integers, hexadecimal ones included
        Operator,
        Keyword,
        Space,
        String,
        Symbol,          // brackets, braces, commas and semicolons
        EndOfLine,
    };

    TRHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("R"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void dotRule();
    void numberRule();
    void stringRule();
    void backQuoteRule();
    void commentRule();
    void percentRule();
    void operatorRule();
    void symbolRule();

    DispatchTable<TRHighlighter> rules_;
    SortedWordList words_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

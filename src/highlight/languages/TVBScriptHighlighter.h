// The VBScript highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// Nothing crosses a line, so the state word is always 0. Unlike Visual Basic, Rem is
// only a reserved word here: the text after it is scanned as code.
class TVBScriptHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Identifier,
        Keyword,
        Number,
        Space,
        String,   // strings and "#" date literals
        Symbol,
        EndOfLine,
    };

    TVBScriptHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("MS VBScript"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void ampersandRule();
    void stringRule();
    void dateRule();
    void commentRule();
    void symbolRule();

    DispatchTable<TVBScriptHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The MS-DOS batch file highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// Nothing crosses a line, so the state word is always 0. The language has no strings
// or operators of its own: quotes, redirections and other punctuation are identifier
// text.
class TBatHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Identifier,
        Key,
        Number,
        Space,
        Variable,   // "%" variables and parameters, and ":" labels
        EndOfLine,
    };

    TBatHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("MS-DOS Batch"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void percentRule();
    void colonRule();
    void otherRule();

    DispatchTable<TBatHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keyAttribute_;
    THighlighterAttributes* spaceAttribute_;
};

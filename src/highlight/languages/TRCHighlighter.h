// The resource script highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TCPreprocessorHighlighter.h"

class TRCHighlighter final : public TCPreprocessorHighlighter {
public:
    enum Kind : int {
        Comment,
        Directive,
        Identifier,
        Keyword,
        Number,
        Space,
        String,
        Symbol,
        EndOfLine,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
        DirectiveComment = 2,     // a "/*" comment begun on a directive line
        ContinuedDirective = 3,   // a directive whose line ended in a backslash, or whose comment ended mid-line
    };

    TRCHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Resource"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void stringRule();
    void directiveRule();
    void slashRule();
    void symbolRule();

    DispatchTable<TRCHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

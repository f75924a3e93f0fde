// The Modelica highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

class TModelicaHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Directive,
        Identifier,
        Keyword,
        Number,
        Space,
        String,   // strings and apostrophe-quoted names
        Symbol,
        EndOfLine,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
        ContinuedString = 2,       // inside a double-quoted string
        ContinuedQuotedName = 3,   // inside an apostrophe-quoted name
    };

    TModelicaHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Modelica"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void stringRule();
    void quotedNameRule();
    void directiveRule();
    void slashRule();
    void symbolRule();

    // Scans up to and including the closing quote, or to the end of the line with the
    // matching continuation state.
    void quotedBody(char quote, State openState);
    void continueBlockComment();

    DispatchTable<TModelicaHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

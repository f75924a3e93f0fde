// The Progress 4GL highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

class TProgressHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        DataType,
        Event,
        Identifier,
        Include,        // "{" ... "}" include references
        NonReserved,    // in "Non-reserved Keyword"
        Number,
        Preprocessor,   // "&" names and directives
        Keyword,        // in "Reserved Word"
        Space,
        String,
        Symbol,
        EndOfLine,
    };
    // The low two bits of the state word say what is open; comments and include
    // references nest, and their depth is kept above those bits.
    enum State : TScanState {
        Normal = 0,
        InComment = 1,            // inside "/*" ... "*/", nested
        InInclude = 2,            // inside "{" ... "}", nested
        ContinuedDirective = 3,   // a directive whose line ended in "~"
    };
    static constexpr TScanState KindMask = 3;
    static constexpr int DepthShift = 2;
    // Deeper nesting than this is counted as this deep.
    static constexpr TScanState MaxDepth = 0x0FFFFFFF;

    TProgressHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Progress"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void stringRule();
    void ampersandRule();
    void braceRule();
    void slashRule();
    void symbolRule();

    // Scans the nested construct the state says is open, with its depth, from run_.
    void continueNested();
    void directiveBody();

    DispatchTable<TProgressHighlighter> rules_;
    KeywordHashEntryList keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

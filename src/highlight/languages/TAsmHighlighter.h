// The x86 assembly language highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

// Nothing crosses a line: the state word is always 0.
class TAsmHighlighter final : public TTableHighlighter {
public:
    // Token kinds for this language; Number is the only named kind besides EndOfLine with no
    // attribute pointer among the fields below.
    enum Kind : int { Comment, Identifier, Keyword, Number, Space, String, Symbol, EndOfLine };

    TAsmHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("x86 Assembly"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The number of instruction and register names.
    int keywordCount() const { return keywords_.count(); }

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void stringRule();
    void commentRule();
    void slashRule();
    void symbolRule();

    // Maps the first byte of each token to one of the rule methods declared above.
    DispatchTable<TAsmHighlighter> rules_;
    // Holds the instruction and register names that keywordCount reports on.
    KeywordHashEntryList keywords_;
    // Attribute pointers are kept so DefaultAttribute can hand them out for the shared roles.
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

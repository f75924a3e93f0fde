// The KiXtart script highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// Nothing crosses a line: comments and strings end with their line, so the state word
// is always 0.
class TKixHighlighter final : public TTableHighlighter {
public:
    // Token kinds; the constructor binds every kind to an attribute except EndOfLine, which it
    // passes to TTableHighlighter instead.
    enum Kind : int {
        Comment,
        Identifier,
        Key,            // commands and functions
        Miscellaneous,  // "@" macros
        Number,
        Space,
        String,
        Symbol,
        Variable,       // "$" variables
        EndOfLine,
    };

    TKixHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("KiXtart"); }
    bool isKeyword(QByteArrayView word) const override;
    // Picks a rule by the token's first byte through rules_; any byte without a rule goes to
    // symbolRule.
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void ampersandRule();
    void variableRule();
    void macroRule();
    void commentRule();
    void stringRule();
    void symbolRule();

    // Maps first bytes to the rule methods; the constructor fills it.
    DispatchTable<TKixHighlighter> rules_;
    // Holds the Keywords table; each hit is reported as Key.
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keyAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

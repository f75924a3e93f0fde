// The Fortran highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Nothing carries from one line to the next: the state word stays 0.
class TFortranHighlighter final : public TTableHighlighter {
public:
    // EndOfLine stays last and is the value handed to TTableHighlighter's constructor; each other
    // kind gets an attribute in the constructor.
    enum Kind : int {
        Comment,
        Identifier,
        Keyword,
        Number,
        Space,
        String,
        Symbol,
        EndOfLine,
    };

    TFortranHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Fortran"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 50 keywords, sorted; they match in any case.
    static std::span<const std::string_view> keywords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    // Takes '.' both as the start of a number such as ".5" and as a dotted operator such as ".EQ."
    // read as one token.
    void dotRule();
    void stringRule();
    void commentRule();
    void symbolRule();
    void textRule();

    // Indexed by the byte at run_; bytes without an entry use symbolRule.
    DispatchTable<TFortranHighlighter> rules_;
    KeywordHashTable keywords_;
    // Created in the constructor, bound to their kinds there, and returned by DefaultAttribute for
    // the generic roles.
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Foxpro highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Nothing carries from one line to the next: the state word stays 0.
class TFoxproHighlighter final : public TTableHighlighter {
public:
    // The same kinds in the same order as the Fortran highlighter; EndOfLine stays last and is
    // passed to TTableHighlighter's constructor.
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

    TFoxproHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Foxpro"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 256 command and function names, sorted; they match in any case.
    static std::span<const std::string_view> keywords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void stringRule();
    // starRule and ampersandRule choose between a comment and a symbol from the position or the
    // next byte; atRule always marks "@" as a keyword.
    void starRule();
    void ampersandRule();
    void atRule();
    void symbolRule();
    void textRule();

    // Indexed by the byte at run_; bytes without an entry use symbolRule.
    DispatchTable<TFoxproHighlighter> rules_;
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

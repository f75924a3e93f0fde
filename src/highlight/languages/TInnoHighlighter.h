// The Inno Setup script highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Nothing carries from one line to the next: the state word stays 0.
class TInnoHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Directive,
        Identifier,
        Invalid,
        Number,
        Preprocessor,
        Keyword,
        Section,
        Space,
        String,
        Symbol,
        EndOfLine,
    };

    TInnoHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Inno Setup Script"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The word lists, each sorted without regard to case and matched in any case: 117
    // names of section parameters and [Setup] directives ("Reserved Word") and 73 names
    // of constants and flags ("Directive").
    static std::span<const std::string_view> directivesAndParameters();
    static std::span<const std::string_view> constantsAndFlags();

private:
    void spaceRule();
    void wordRule();
    void highByteRule();
    void numberRule();
    void stringRule();
    void semicolonRule();
    void sectionRule();
    void hashRule();
    void braceRule();
    void symbolRule();
    void invalidRule();

    DispatchTable<TInnoHighlighter> rules_;
    KeywordHashEntryList keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

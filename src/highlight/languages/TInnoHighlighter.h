// The Inno Setup script highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// The [Code] section holds Pascal Script, scanned as Pascal: its words, "{ }", "(* *)"
// and "//" comments, apostrophe strings. Only the section and its block comments carry
// from one line to the next; the other sections keep the state word at 0.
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
    enum State : TScanState {
        Normal = 0,         // the sections of entries and directives
        Code = 1,           // the [Code] section
        BraceComment = 2,   // inside "{" ... "}" in the [Code] section
        ParenComment = 3,   // inside "(*" ... "*)" in the [Code] section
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
    // The reserved words of the [Code] section's Pascal Script ("Reserved Word" there).
    static std::span<const std::string_view> codeWords();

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
    // Whether the section header at run_ names [Code], as far as the line goes.
    bool sectionIsCode() const;

    // The rules of the [Code] section.
    void codeWordRule();
    void codeNumberRule();
    void codeHexRule();
    void codeStringRule();
    void codeHashRule();
    void codeBraceRule();
    void codeParenRule();
    void codeSlashRule();
    void codeSectionRule();
    void continueComment();

    DispatchTable<TInnoHighlighter> rules_;
    DispatchTable<TInnoHighlighter> codeRules_;
    KeywordHashEntryList keywords_;
    KeywordHashEntryList codeKeywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

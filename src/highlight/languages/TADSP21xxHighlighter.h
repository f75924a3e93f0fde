// The highlighter of ADSP-21xx digital signal processor assembler.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

class TADSP21xxHighlighter final : public TTableHighlighter {
public:
    // The order fixes each kind's number; EndOfLine is passed to the base constructor.
    enum Kind : int {
        Comment, Condition, Identifier,
        Null,   // no rule produces it; the attribute exists for the user's colours
        Number, Register, Keyword, Space, String, Symbol, UnknownWord, EndOfLine,
    };
    // Advance keeps BraceComment and SlashComment and turns any other value back into Normal.
    enum State : TScanState {
        Normal = 0,
        BraceComment = 1,   // inside "{" ... "}"
        SlashComment = 2,   // inside "/*" ... "*/"
    };

    TADSP21xxHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("ADSP21xx"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 179 words by kind, compared without regard to case; directives keep their dot.
    static std::span<const std::string_view> registers();
    static std::span<const std::string_view> conditions();
    static std::span<const std::string_view> reservedWords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dollarRule();
    void dotRule();
    void stringRule();
    void commentRule();
    void braceRule();
    void slashRule();
    void symbolRule();
    void unknownCharRule();
    void continueComment();

    // Picks the rule from the token's first byte and falls back to symbolRule.
    DispatchTable<TADSP21xxHighlighter> rules_;
    // Holds the registers, conditions and reserved words with their kinds in one lookup.
    KeywordHashTable keywords_;
    // These six pointers are what DefaultAttribute returns for its roles.
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

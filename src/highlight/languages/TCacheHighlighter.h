// The Cache Object Script highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

class TCacheHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Class, Comment, Direction, EmbeddedSql, EmbeddedText, Function, Identifier, Indirect, Label, Macro,
        Number, Keyword, Space, String, Symbol, UserFunction, EndOfLine,
    };
    // Outside embedded code the state is 0. Inside "&sql(" ... ")" or "&html<" ... ">"
    // the high byte names the block and the rest counts its open brackets.
    enum State : TScanState {
        Normal = 0,
        SqlBlock = 1 << 24,
        HtmlBlock = 2 << 24,
        BlockMask = 0xFF << 24,
        DepthMask = 0xFFFFFF,
    };

    TCacheHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Cache Object Script"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    // The 275 words, compared without regard to case: commands and class definition
    // keywords, and the "$" functions and special variables.
    static std::span<const std::string_view> reservedWords();
    static std::span<const std::string_view> functions();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void stringRule();
    void semicolonRule();
    void hashRule();
    void dollarRule();
    void indirectionRule();
    void ampersandRule();
    void symbolRule();
    void otherCharRule();
    void embeddedBody();
    // Where the line stops holding only blanks and "#": a "#" before it starts a direction.
    qsizetype directionPrefixEnd() const;

    DispatchTable<TCacheHighlighter> rules_;
    KeywordHashTable keywords_;
    mutable qsizetype directionPrefixEnd_ = -1;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

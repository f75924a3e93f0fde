// The COAS Product Manager report highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

class TCPMHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment, Identifier, Number, Keyword, Space, SpecialVariable, SqlKeyword, String, Symbol, SystemFunction,
        Variable, EndOfLine,
    };
    // The state word is the number of "{" comments open around the scan position: 0
    // outside any, n inside n nested ones.
    enum State : TScanState {
        Normal = 0,
        MaxCommentDepth = 0xFFFFFF,
    };

    TCPMHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("COAS Product Manager Report"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 146 words by kind, compared without regard to case.
    static std::span<const std::string_view> reservedWords();
    static std::span<const std::string_view> sqlKeywords();
    static std::span<const std::string_view> systemFunctions();
    static std::span<const std::string_view> specialVariables();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void stringRule();
    void commentRule();
    void symbolRule();
    void otherCharRule();
    void commentBody();

    DispatchTable<TCPMHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

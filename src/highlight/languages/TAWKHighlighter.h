// The AWK highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/SortedWordList.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Nothing crosses a line: the state word is always 0.
class TAWKHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment, Identifier, InternalFunction, Number, Keyword, Space, String, Symbol, SystemValue, EndOfLine,
    };

    TAWKHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("AWK"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 63 words by kind, each spelled the one way the language accepts.
    static std::span<const std::string_view> reservedWords();
    static std::span<const std::string_view> internalFunctions();
    static std::span<const std::string_view> systemValues();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void commentRule();
    void symbolRule();
    void otherCharRule();
    // The kind of the listed word spelled exactly as the token, or -1.
    int wordKind(const char* word, qsizetype length) const;
    // The end of "next file" when the word "next" at run_ starts that form, else -1.
    qsizetype nextFileEnd(qsizetype wordEnd) const;

    DispatchTable<TAWKHighlighter> rules_;
    SortedWordList words_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Eiffel highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Nothing carries from one line to the next: the state word stays 0.
class TEiffelHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        BasicType,
        Comment,
        Identifier,
        Lace,
        OperatorAndSymbol,
        Predefined,
        Keyword,
        ResultValue,
        Space,
        String,
        Number,   // shown as an identifier
        EndOfLine,
    };

    TEiffelHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Eiffel"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The word tables, each sorted without regard to case: 55 reserved words, 5 operator
    // words, 5 predefined entities, Result, 28 basic types and 25 words of Lace (the
    // system description language of .ace files); 119 words in all, matched in any case.
    static std::span<const std::string_view> reservedWords();
    static std::span<const std::string_view> operatorWords();
    static std::span<const std::string_view> predefinedWords();
    static std::span<const std::string_view> basicTypes();
    static std::span<const std::string_view> laceWords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void stringRule();
    void characterRule();
    void minusRule();
    void symbolRule();
    void textRule();

    DispatchTable<TEiffelHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Gembase DML highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Nothing carries from one line to the next: the state word stays 0.
class TDmlHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Block,
        Comment,
        Form,
        Function,
        Identifier,
        Key,
        Number,
        Qualifier,
        Space,
        SpecialVariable,
        String,
        Symbol,
        Variable,
        EndOfLine,
    };

    TDmlHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Gembase"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The word tables, each sorted and matched in any case: 16 form words, 12 block
    // words, 138 commands and keywords, 43 functions, 33 qualifiers (written after a
    // "/") and 22 special variables; 264 words in all.
    static std::span<const std::string_view> formWords();
    static std::span<const std::string_view> blockWords();
    static std::span<const std::string_view> keyWords();
    static std::span<const std::string_view> functionWords();
    static std::span<const std::string_view> qualifierWords();
    static std::span<const std::string_view> specialVariables();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void stringRule();
    void bangRule();
    void variableRule();
    void slashRule();
    void symbolRule();
    void textRule();
    // The kind of the word from start to end, or -1 when it is no keyword.
    int lookUp(qsizetype start, qsizetype end) const;

    DispatchTable<TDmlHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keyAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The JavaScript highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

class TJScriptHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Event,
        Identifier,
        NonReservedKeyword,
        Number,
        Keyword,
        Space,
        String,
        Symbol,
        EndOfLine,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
    };

    TJScriptHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("JavaScript"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The word tables, each sorted: 59 reserved words, 252 names of the built-in objects,
    // functions and properties, and 88 event handler names; 399 words in all.
    static std::span<const std::string_view> reservedWords();
    static std::span<const std::string_view> nonReservedKeywords();
    static std::span<const std::string_view> eventNames();

private:
    void spaceRule();
    void wordRule();
    void highByteRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void slashRule();
    void symbolRule();

    DispatchTable<TJScriptHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Haskell highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Nothing carries from one line to the next: the state word stays 0.
class THaskellHighlighter final : public TTableHighlighter {
public:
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

    THaskellHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Haskell"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 24 keywords, sorted.
    static std::span<const std::string_view> keywords();

private:
    void spaceRule();
    void wordRule();
    void highByteRule();
    void numberRule();
    void stringRule();
    void operatorRule();
    void symbolRule();

    DispatchTable<THaskellHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Haskell highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Only block comments carry from one line to the next: "{-" ... "-}" nest, and the state
// word is the depth of nesting at the end of the line (0 outside any comment).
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
    // Deeper nesting is counted as this deep; a document that nests further still scans
    // the same from every stored state.
    static constexpr TScanState MaxCommentDepth = 255;

    THaskellHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Haskell"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 33 keywords, sorted.
    static std::span<const std::string_view> keywords();

private:
    void spaceRule();
    void wordRule();
    void highByteRule();
    void numberRule();
    void stringRule();
    void operatorRule();
    void braceRule();
    void symbolRule();
    // Scans a block comment from run_ at the depth state_ holds, through the "-}" that
    // closes the outermost one or to the line end; searchFrom lies behind an opener that
    // is already counted.
    void blockComment(qsizetype searchFrom);

    DispatchTable<THaskellHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Java highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

class TJavaHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Documentation,
        Identifier,
        Invalid,
        Keyword,
        Number,
        Space,
        String,
        Symbol,
        EndOfLine,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
        DocComment = 2,   // a "/**" comment
        TextBlock = 3,    // a """ text block
    };

    TJavaHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Java"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 58 keywords, sorted: the 52 of the classic language, enum, and the var, record,
    // yield, sealed and permits of today's.
    static std::span<const std::string_view> keywords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void slashRule();
    void symbolRule();
    void invalidRule();
    void highByteRule();
    void commentBody();
    // From run_ through the """ that closes a text block (a backslash takes the byte
    // after it along), or to the line end, leaving the block open.
    void textBlockBody();

    DispatchTable<TJavaHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

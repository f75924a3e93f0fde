// The HTML highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/SortedWordList.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Text between tags, tags with their attributes and values, comments and entities. The
// state word says where the next line begins: in text, inside a comment, right after a
// "<", inside a tag, after an attribute's "=", or inside a quoted value.
class THTMLHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Entity,
        Identifier,
        Keyword,
        Space,
        Symbol,
        Text,
        UnknownWord,
        Value,
        EndOfLine,
    };
    enum State : TScanState {
        InComment = 1,
        TagName = 2,            // after "<": the tag's name comes next
        InTag = 3,              // attribute names, "=", ">"
        AfterEquals = 4,        // an attribute's value comes next
        InSingleQuoted = 5,     // a value in apostrophes
        InDoubleQuoted = 6,     // a value in double quotes
        InText = 7,             // between tags; the state a text begins in
    };

    THTMLHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("HTML"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 202 tag names, closing forms ("/a") included, sorted without regard to case;
    // and the 249 named entities, sorted and matched exactly.
    static std::span<const std::string_view> tagNames();
    static std::span<const std::string_view> entityNames();

private:
    void scanText();
    void scanTagName();
    void scanTag();
    void scanValue();
    void continueComment();
    void continueQuotedValue(char quote);
    void spaceRun();
    // The length of the entity reference at i ("&amp;", "&#38;", "&#x26;"), or 0.
    qsizetype entityLength(qsizetype i) const;

    KeywordHashTable tags_;
    SortedWordList entities_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* valueAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

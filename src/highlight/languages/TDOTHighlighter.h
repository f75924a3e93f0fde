// The DOT graph description highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// The lexer for DOT. It dispatches on the first byte of each token, and a three-value state lets
// comments and apostrophe strings run over line ends.
class TDOTHighlighter final : public TTableHighlighter {
public:
    // setKindAttribute pairs each kind with an attribute. EndOfLine comes last and is the kind the
    // constructor passes to the base.
    enum Kind : int {
        ArrowHead, Attribute, Comment, Directions, Identifier, Keyword, Shape, Space, String, Symbol, Value,
        EndOfLine,
    };
    // This is the whole of state_ between lines. Advance resets any value other than these two to
    // Normal.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
        ContinuedString = 2,   // inside an apostrophe string
    };

    TDOTHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("DOT Graph Drawing Description language"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 146 words by kind; compared without regard to case.
    static std::span<const std::string_view> reservedWords();
    static std::span<const std::string_view> attributeNames();
    static std::span<const std::string_view> shapes();
    static std::span<const std::string_view> arrowHeads();
    static std::span<const std::string_view> values();

private:
    void spaceRule();
    void wordRule();
    void numeralRule();
    void dotRule();
    void minusRule();
    void apostropheRule();
    void doubleQuoteRule();
    void slashRule();
    void symbolRule();
    void stringBody();
    void continueBlockComment();

    // Maps the first byte of a token to its rule, with symbolRule as the fallback.
    DispatchTable<TDOTHighlighter> rules_;
    KeywordHashTable keywords_;
    // These cached attributes are what DefaultAttribute returns for the general roles.
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Rust highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Strings, raw strings (r"...", r#"..."#) and block comments, which nest, may run over
// lines. The state word holds which: for a block comment its depth of nesting and
// whether it documents, for a raw string the number of "#" that close it.
class TRustHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Attribute, Character, Comment, Documentation, Identifier, Keyword, Lifetime, Macro, Number, Predeclared,
        Space, String, Symbol, EndOfLine,
    };
    enum State : TScanState {
        Normal = 0,
        QuotedString = 1,          // inside "..." (or b"...", c"...")
        BlockComment = 0x100,      // | the depth of nesting
        DocComment = 0x200,        // | the depth of nesting
        RawString = 0x400,         // | the number of "#"
    };
    static constexpr int MaxCount = 0xFF;

    TRustHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Rust"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 52 keywords (strict and reserved) and the 26 primitive types and prelude
    // names, each sorted.
    static std::span<const std::string_view> keywords();
    static std::span<const std::string_view> predeclaredNames();

private:
    void spaceRule();
    void wordRule();
    void highByteRule();
    void numberRule();
    void dotRule();
    void quoteRule();
    void apostropheRule();
    void hashRule();
    void slashRule();
    void symbolRule();

    // A string's text from run_ through its closing quote, a backslash escaping; open
    // at the line end.
    void stringBody();
    // A raw string's text from run_ through its quote and hashes; open at the line end.
    void rawStringBody(int hashes);
    // A block comment from run_ at the depth and kind state_ holds.
    void blockCommentBody(qsizetype searchFrom);

    DispatchTable<TRustHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

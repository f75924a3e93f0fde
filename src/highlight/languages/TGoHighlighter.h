// The Go highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Block comments and raw strings (in back quotes) run over lines; nothing else does.
class TGoHighlighter final : public TTableHighlighter {
public:
    // Each kind is tied to one attribute in the constructor; EndOfLine is the kind the base class
    // is given for the line end.
    enum Kind : int {
        Character, Comment, Identifier, Illegal, Keyword, Predeclared, Number, Space, String, Symbol, EndOfLine,
    };
    // The state word carries an open block comment or raw string into the next line; Normal is 0,
    // so a line that ends outside both carries nothing.
    enum State : TScanState { Normal = 0, BlockComment = 1, RawString = 2 };

    TGoHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Go"); }
    // True only for the reserved words; a predeclared name such as "len" gives false.
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 25 keywords and the 44 predeclared names, each sorted.
    static std::span<const std::string_view> keywords();
    static std::span<const std::string_view> predeclaredNames();

private:
    void spaceRule();
    void wordRule();
    void highByteRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void runeRule();
    void rawStringRule();
    void slashRule();
    void symbolRule();
    void illegalRule();

    // Maps the first byte of a token to its rule; bytes with no rule of their own go to
    // symbolRule.
    DispatchTable<TGoHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

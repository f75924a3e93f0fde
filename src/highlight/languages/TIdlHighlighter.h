// The CORBA IDL highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

class TIdlHighlighter final : public TTableHighlighter {
public:
    // Each value names a token type; DataType and Keyword are also the values keywords_ returns,
    // and EndOfLine is passed to the base constructor.
    enum Kind : int {
        Comment, DataType, Identifier, Number, Preprocessor, Keyword, Space, String, Symbol, EndOfLine,
    };
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
    };

    TIdlHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("CORBA IDL"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 48 words, data types and reserved words together, compared with case.
    static std::span<const std::string_view> dataTypes();
    // The 30 reserved words, strictly sorted.
    static std::span<const std::string_view> reservedWords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void quoteRule();
    void hashRule();
    void slashRule();
    void symbolRule();
    // Called by Advance, before any rule, whenever state_ is BlockComment.
    void continueBlockComment();

    // Chooses a rule by the current byte; symbolRule handles bytes with no entry.
    DispatchTable<TIdlHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

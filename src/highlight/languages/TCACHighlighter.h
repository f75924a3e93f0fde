// The CA-Clipper highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Only a block comment carries across lines, recorded in state_ as BlockComment; every other token
// ends on its own line.
class TCACHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment, Identifier, Number, Operator, Preprocessor, Keyword, Space, String, EndOfLine,
    };
    // These values are stored in state_ between lines. Advance tests only for BlockComment and
    // treats any other value as Normal.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
    };

    TCACHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("CA-Clipper"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 143 keywords (with the dotted logicals such as ".T."), compared without regard to case.
    static std::span<const std::string_view> keywords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void quoteRule();
    void hashRule();
    void slashRule();
    void starRule();
    void operatorRule();
    void otherCharRule();
    // Called directly by Advance, not through rules_, while state_ is BlockComment.
    void continueBlockComment();

    // Its default rule is operatorRule, so any byte no set call claims becomes an operator.
    DispatchTable<TCACHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    // Returned by DefaultAttribute for the symbol role.
    THighlighterAttributes* operatorAttribute_;
};

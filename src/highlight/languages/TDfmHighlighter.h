// The highlighter of Borland form files in their text form.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

// The lexer for Borland form text. It dispatches on the first byte of each token, and one state
// keeps binary "{...}" data open across lines.
class TDfmHighlighter final : public TTableHighlighter {
public:
    // EndOfLine comes last and is the kind the constructor passes to the base.
    enum Kind : int {
        Comment, Identifier, Key, Number, Space, String, Symbol, EndOfLine,
    };
    // Advance resets any value other than BinaryData to Normal.
    enum State : TScanState {
        Normal = 0,
        BinaryData = 1,   // inside a "{" ... "}" block of binary property data
    };

    TDfmHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Borland Forms"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void hexNumberRule();
    void stringRule();
    void characterCodeRule();
    void binaryRule();
    void symbolRule();
    void otherCharRule();
    void binaryBody();

    // Maps the first byte of a token to its rule, with symbolRule as the fallback.
    DispatchTable<TDfmHighlighter> rules_;
    // These cached attributes are what DefaultAttribute returns for the general roles.
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keyAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The UNIX shell script highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/SortedWordList.h"
#include "highlight/TTableHighlighter.h"

// Nothing crosses a line: the state word is always 0.
class TUNIXShellScriptHighlighter final : public TTableHighlighter {
public:
    // Rules store these values in tokenKind_; EndOfLine is passed to the base constructor as the
    // kind of the line-end token.
    enum Kind : int {
        Comment, Identifier, Number, Keyword, SecondKeyword, Space, String, Symbol, Variable, EndOfLine,
    };

    TUNIXShellScriptHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("UNIX Shell Script"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void variableRule();
    void stringRule();
    void hashRule();
    void symbolRule();

    // rules_ picks a scanning rule by the token's first byte.
    DispatchTable<TUNIXShellScriptHighlighter> rules_;
    // Both word lists are filled once in the constructor and only read afterwards, by wordRule and
    // isKeyword.
    SortedWordList keywords_;
    SortedWordList environmentNames_;
    // Set in the constructor and handed out by DefaultAttribute.
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

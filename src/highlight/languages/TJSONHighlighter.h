// The JSON highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

// Object member names are keys: a string followed, after blanks, by ":" on its line.
// Comments ("//" and "/* */", which many configuration files allow) are shown as
// comments; only a block comment carries from one line to the next. Anything JSON does
// not know (a bare word, a stray character) is an illegal character, so mistakes show.
class TJSONHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Comment, Illegal, Key, Keyword, Number, Space, String, Symbol, EndOfLine };
    enum State : TScanState { Normal = 0, BlockComment = 1 };

    TJSONHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("JSON"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void stringRule();
    void numberRule();
    void wordRule();
    void slashRule();
    void symbolRule();
    void illegalRule();

    DispatchTable<TJSONHighlighter> rules_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* keyAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

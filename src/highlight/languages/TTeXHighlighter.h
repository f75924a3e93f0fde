// The TeX highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

// TeX has no construct that crosses a line as far as colouring goes: the state word is
// always 0.
class TTeXHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Comment, MathMode, RoundBracket, Space, SquareBracket, Command, Text, EndOfLine };

    TTeXHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("TeX"); }
    void Advance() override;

private:
    void spaceRule();
    void commentRule();
    void commandRule();
    void mathRule();
    void roundBracketRule();
    void squareBracketRule();
    void textRule();

    DispatchTable<TTeXHighlighter> rules_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* commandAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* textAttribute_;
};

// The TOML highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

// A line is a table header ("[table]", "[[array of tables]]"), a key, "=" and a value,
// or a comment. Keys may be bare, quoted or dotted; inline tables ("{ a = 1 }") hold
// keys of their own. Multi-line strings (""" and ''') and arrays carry over: the state
// word holds the open string in its low byte and above it the depth of the arrays
// still open, whose lines hold values, not keys.
class TTOMLHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Comment, Illegal, Key, Keyword, Number, Section, Space, String, Symbol, EndOfLine };
    enum State : TScanState {
        Normal = 0,
        MultiLineBasic = 1,     // inside """ ... """
        MultiLineLiteral = 2,   // inside ''' ... '''
        // Arrays still open at the end of the line: their depth times this, up to MaxArrays.
        ArrayDepthUnit = 0x100,
    };
    static constexpr int MaxArrays = 0xFF;

    TTOMLHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("TOML"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

private:
    void spaceRule();
    void keyOrValueRule();
    void basicStringRule();
    void literalStringRule();
    void commentRule();
    void openBracketRule();
    void closeBracketRule();
    void openBraceRule();
    void closeBraceRule();
    void equalsRule();
    void commaRule();
    void symbolRule();
    void illegalRule();

    // The rest of a multi-line string from run_, through its closing quotes.
    void multiLineBody(char quote);
    int arrays() const { return int(state_ / ArrayDepthUnit); }
    TScanState openString() const { return state_ % ArrayDepthUnit; }
    void setArrays(int depth);
    void push(bool inlineTable);
    void pop();

    DispatchTable<TTOMLHighlighter> rules_;
    // Whether a key is expected at the scan position: at the start of a line outside
    // arrays, and after "{" or "," in an inline table.
    bool expectKey_ = true;
    // The arrays and inline tables opened on this line and still open, innermost in the
    // lowest bit (1 for an inline table); inline tables never cross a line.
    quint64 containers_ = 0;
    int nesting_ = 0;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* keyAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The YAML highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

// Keys are the scalars that ": " follows; plain scalars that read as numbers, booleans or
// null have attributes of their own. Three constructs carry over, each in the state
// word: quoted scalars, block scalars ("|" and ">", whose text is every following line
// indented more than the node that holds them, in the state word's second byte) and
// flow collections ("[" ... "]", "{" ... "}", whose depth is in its third byte).
class TYAMLHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Anchor, Comment, Directive, Key, Keyword, Number, Space, String, Symbol, Tag, Text, EndOfLine };
    enum State : TScanState {
        Normal = 0,
        DoubleQuoted = 1,
        SingleQuoted = 2,
        BlockScalar = 3,   // the node's indentation in bits 8-15
    };
    static constexpr int IndentShift = 8;
    static constexpr int FlowShift = 16;
    static constexpr int MaxIndent = 0xFF;
    static constexpr int MaxFlow = 0xFF;
    static TScanState composeState(State kind, int indent, int flowDepth)
    {
        return kind | (indent << IndentShift) | (flowDepth << FlowShift);
    }

    TYAMLHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("YAML"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

private:
    void spaceRule();
    void plainRule();
    void dashRule();
    void dotRule();
    void indicatorRule();   // "?" and ":"
    void doubleQuoteRule();
    void singleQuoteRule();
    void commentRule();
    void anchorRule();
    void tagRule();
    void blockScalarRule();
    void openFlowRule();
    void closeFlowRule();
    void commaRule();
    void percentRule();

    State kind() const { return State(state_ & 0xFF); }
    int flowDepth() const { return (state_ >> FlowShift) & MaxFlow; }
    void setFlowDepth(int depth);
    // Whether the byte at i ends a plain scalar's word: a blank, the line end, and in a
    // flow collection its punctuation.
    bool separatorAt(qsizetype i) const;
    // A quoted scalar from run_ (inside it) through its closing quote or the line end;
    // one opened and closed on this line and followed by ": " is a key.
    void quotedBody(char quote, bool opened);

    DispatchTable<TYAMLHighlighter> rules_;
    // This line is text of a block scalar.
    bool blockText_ = false;
    // The indentation of the node a block scalar opened on this line belongs to, or -1.
    int pendingBlockIndent_ = -1;
    // The column of the last key on this line, or -1.
    qsizetype lastKeyColumn_ = -1;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* keyAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

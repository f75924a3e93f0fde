// The Markdown highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

// Block structure is read at the start of each line: headings ("#" and the "===" and
// "---" lines under a heading), thematic breaks, block quote markers, list markers and
// fenced code blocks. Inside a line: code spans, emphasis and strong emphasis, links,
// images and automatic links, and HTML comments. Fenced code blocks and HTML comments
// carry over; the state word holds a fence's character and length, closed by a fence
// at least as long.
class TMarkdownHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { BlockQuote, Code, Comment, Emphasis, Heading, Link, ListMarker, Space, Strong, Text, EndOfLine };
    enum State : TScanState {
        Normal = 0,
        HtmlComment = 1,
        Fence = 0x100,           // | the fence's length (up to 0x7F)
        TildeFence = 0x80,       // with Fence: the fence is of "~"
    };
    static constexpr int MaxFence = 0x7F;

    TMarkdownHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Markdown"); }
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

private:
    void spaceRule();
    void textRule();
    void escapeRule();
    void backQuoteRule();
    void emphasisRule();
    void bracketRule();
    void bangRule();
    void lessRule();

    // The block markers at the start of a line, from position i: a heading, a fence, a
    // break, a quote marker, a list marker. False when none stands there.
    bool blockStart();
    // Whether the line from i holds only c, at least three times, blanks between.
    bool onlyRunOf(qsizetype i, char c) const;
    // "[text](target)" or "[text][label]" from the "[" at i: the end, or -1.
    qsizetype linkEnd(qsizetype i);
    // find() for the closers of inline markup, spending the line's budget: none (-1)
    // once it is spent.
    qsizetype findCloser(qsizetype from, std::string_view text);

    // Bytes that looking for the closers of inline markup may still read on this line:
    // a line of openers that close nothing stays linear to scan.
    qsizetype budget_ = 0;

    DispatchTable<TMarkdownHighlighter> rules_;
    // Block markers may still stand at the scan position (the line start, or after a
    // quote or list marker).
    bool atBlockStart_ = true;
    THighlighterAttributes* codeAttribute_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* headingAttribute_;
    THighlighterAttributes* linkAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* textAttribute_;
    THighlighterAttributes* listMarkerAttribute_;
};

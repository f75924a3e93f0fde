// The JavaScript highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <array>
#include <span>
#include <string_view>

// Template literals (`...${...}...`) may run over lines and nest: the state word holds,
// besides the block comment, the open templates innermost last, whether the innermost
// is in its text or in one of its ${...} expressions, and how many braces each open
// expression has open. Deeper nesting than the word holds scans the innermost template
// as a one-line string.
class TJScriptHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Event,
        Identifier,
        NonReservedKeyword,
        Number,
        Keyword,
        Space,
        String,
        Symbol,
        EndOfLine,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
    };
    static constexpr int MaxTemplateDepth = 6;
    static constexpr int MaxBraces = 15;
    // The state word of a scan that ends inside templates: braces holds, outermost first,
    // the open braces of each template's expression (the innermost's is ignored when it
    // is in its text).
    static TScanState templateState(TScanState base, int depth, bool inText, std::span<const int> braces);

    TJScriptHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("JavaScript"); }
    bool isKeyword(QByteArrayView word) const override;
    TScanState ScanState() const override;
    void RestoreScanState(TScanState state) override;
    void ClearScanState() override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    // The word tables, each sorted: 64 reserved words (the 59 of the classic language
    // and let, async, await, yield and of), 252 names of the built-in objects, functions
    // and properties, and 88 event handler names; 404 words in all.
    static std::span<const std::string_view> reservedWords();
    static std::span<const std::string_view> nonReservedKeywords();
    static std::span<const std::string_view> eventNames();

private:
    void spaceRule();
    void wordRule();
    void highByteRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void slashRule();
    void symbolRule();
    void backQuoteRule();
    void openBraceRule();
    void closeBraceRule();

    // Text of the innermost template, up to its ${, its closing back quote or the line end.
    void templateText();
    // A regular expression literal at the "/" at run_, to its closing "/" and its flags on
    // the same line: false, with nothing scanned, when the line holds no closing "/".
    bool regularExpression();
    // After a token: whether a "/" that follows starts a regular expression rather than
    // dividing.
    void noteToken();

    // The open templates (templateDepth_ of them), whether the innermost is in its text,
    // and the open braces of each one's expression.
    int templateDepth_ = 0;
    bool inTemplateText_ = false;
    std::array<int, MaxTemplateDepth> braces_{};
    // Where an operand is expected: at the line start, after an operator, an opening
    // bracket and most keywords.
    bool regexAllowed_ = true;
    // Bytes that looking for the ends of regular expressions may still read on this
    // line: a line of slashes that close nothing stays linear to scan.
    qsizetype regexBudget_ = 0;

    DispatchTable<TJScriptHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

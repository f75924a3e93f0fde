// The Dockerfile highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// A line begins with an instruction (FROM, RUN, COPY ..., in any case) or is a comment;
// the rest are its arguments: words, quoted strings, variables ($NAME, ${NAME:-x}), the
// brackets and commas of the JSON form and the shell's operators. A backslash at the
// end continues the arguments on the next line; "<<NAME" opens a here-document whose
// lines run to one holding NAME alone. The state word holds either.
class TDockerfileHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Comment, Keyword, Number, Space, String, Symbol, Text, Variable, EndOfLine };
    enum State : TScanState {
        Normal = 0,
        Continued = 1,                      // the arguments go on
        HereDocument = 0x40000000,          // with a 29-bit hash of the terminator
        StripTabs = 0x20000000,             // "<<-NAME": the terminator may be indented by tabs
    };
    static constexpr TScanState NameHashMask = 0x1FFFFFFF;
    static TScanState hereDocumentState(QByteArrayView name, bool stripTabs);

    TDockerfileHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Dockerfile"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    // The instructions, sorted.
    static std::span<const std::string_view> instructions();

private:
    void spaceRule();
    void wordRule();
    void stringRule();
    void variableRule();
    void commentRule();
    void lessRule();
    void symbolRule();
    void hereDocumentLine();

    DispatchTable<TDockerfileHighlighter> rules_;
    KeywordHashTable instructions_;
    // The line's first word is an instruction to look for (not a continuation).
    bool instructionExpected_ = true;
    // A here-document opened on this line, whose text begins on the next.
    TScanState pendingHereDocument_ = Normal;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
    THighlighterAttributes* textAttribute_;
};

// The NSIS installer script highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

// A backslash at the end of a line continues a line comment or a string on the next
// line; a line without one ends them (an empty line too). Block comments run to "*/".
class TNSISHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Callback,     // .onInit and the other callback functions, in "Callback function"
        Comment,
        Directive,    // !include, !define ...
        Function,     // the further instructions
        Identifier,
        Number,
        Parameter,    // parameter words and "/" switches
        PluginCall,   // plugin::function
        Keyword,      // the principal instructions, in "Reserved Word"
        Space,
        String,
        Variable,     // $NAME, ${NAME}, $(NAME)
        EndOfLine,
    };
    // The only states that carry from one line to the next. The string states also hold
    // while a string is interrupted by the variables shown inside it.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
        ContinuedComment = 2,      // a "#" or ";" comment whose line ended in a backslash
        QuoteString = 3,
        ApostropheString = 4,
        BackQuoteString = 5,
    };

    TNSISHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("NSIS Script"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // Whether "$" variables inside strings are shown as variables; off by default. A
    // change alters how text scans, so the listeners are told.
    bool HighlightVarsInsideStrings() const { return varsInsideStrings_; }
    void SetHighlightVarsInsideStrings(bool on);

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void variableRule();
    void callbackRule();
    void directiveRule();
    void slashRule();
    void commentRule();
    void stringRule();
    void otherRule();

    // The end of the variable reference at from ("$"), or from when there is none.
    qsizetype variableEnd(qsizetype from) const;
    // A keyword token from run_ to end, or an identifier; its kind when it is a keyword.
    void lookUp(qsizetype end);
    void stringBody();
    void continueBlockComment();
    void continueLineComment();

    DispatchTable<TNSISHighlighter> rules_;
    bool varsInsideStrings_ = false;
    KeywordHashEntryList keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
};

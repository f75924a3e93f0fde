// The Modula-3 highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

#include <string_view>

class TM3Highlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Identifier,
        Key,            // the reserved words
        Number,
        Pragma,         // "<*" ... "*>", in "Preprocessor"
        StandardName,   // the predeclared identifiers, in "Reserved Word"
        Space,
        String,
        Symbol,
        SyntaxError,    // characters outside the language and literals the line cuts off
        EndOfLine,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        InComment = 1,   // inside "(*" ... "*)"
        InPragma = 2,    // inside "<*" ... "*>"
    };

    TM3Highlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Modula 3"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void literalRule();
    void parenthesisRule();
    void lessRule();
    void symbolRule();
    void illegalRule();

    // Scans up to and including closer, or to the end of the line keeping the state:
    // from the opener at run_ (which sets state), and inside a block carried over.
    void openBlock(std::string_view closer, Kind kind, State state);
    void continueBlock(std::string_view closer, Kind kind);

    DispatchTable<TM3Highlighter> rules_;
    KeywordHashEntryList keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keyAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

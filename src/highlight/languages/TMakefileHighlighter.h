// The makefile highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// A line is read by its form: a recipe (it begins with a tab), a comment, a directive
// (include, ifeq, define ...), an assignment (NAME = value, :=, ?=, +=, !=) or a rule
// (targets: prerequisites ; recipe). References to variables and functions ("$(...)",
// "${...}", "$@") are variables wherever they stand. A backslash at the end of a line
// continues it: the state word says what the next line continues. The body of a
// define runs to its endef.
class TMakefileHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Command, Comment, Directive, Identifier, Space, Symbol, Target, Variable, EndOfLine };
    enum State : TScanState {
        Normal = 0,
        ContinuedComment = 1,
        ContinuedValue = 2,     // an assignment's value, a directive's or a function's text
        ContinuedRule = 3,      // a rule's prerequisites
        ContinuedRecipe = 4,
        Define = 5,             // the body of a define, up to its endef
    };

    TMakefileHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Makefile"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    // The directives, sorted.
    static std::span<const std::string_view> directives();

private:
    enum class LineForm { Recipe, Comment, Text };
    // Works out the form of a line that starts in the normal state, from position from
    // (behind a directive such as export or override, which an assignment may follow).
    void classify(qsizetype from);
    // The end of a "$(...)" or "${...}" reference at i, brackets nested; the line end
    // when it is not closed.
    qsizetype referenceEnd(qsizetype i) const;

    void variable();
    void valueToken();
    void commandToken();
    void headToken();

    LineForm form_ = LineForm::Text;
    // The directive word that begins the line ([directiveStart_, directiveEnd_)), or none
    // (-1).
    qsizetype directiveStart_ = -1;
    qsizetype directiveEnd_ = -1;
    bool defineLine_ = false;
    // The targets or the assigned names before the operator at [headEnd_, operatorEnd_).
    qsizetype headStart_ = 0;
    qsizetype headEnd_ = 0;
    qsizetype operatorEnd_ = 0;
    int headKind_ = Identifier;
    // A rule's ";" after which its recipe follows on the line, or -1.
    qsizetype recipeAt_ = -1;
    // The state the line's end hands on when a backslash ends the line.
    TScanState continuation_ = Normal;
    // The state the line began in (the body of a define keeps it).
    TScanState lineStart_ = Normal;

    KeywordHashTable directives_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* directiveAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
    THighlighterAttributes* commandAttribute_;
};

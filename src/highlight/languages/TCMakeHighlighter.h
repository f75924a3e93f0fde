// The CMake highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// Commands are words followed by their parenthesised arguments; the built-in commands
// (in any case) are reserved words. Variable references ("${NAME}", "$ENV{NAME}") and
// generator expressions ("$<...>") are variables, inside quoted arguments too. Quoted
// arguments, bracket arguments ("[[...]]", "[==[...]==]") and bracket comments
// ("#[[...]]") may run over lines; the state word holds which, and for the bracket
// forms the number of "=" that close them.
class TCMakeHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Comment, Identifier, Keyword, Number, Space, String, Symbol, Variable, EndOfLine };
    enum State : TScanState {
        Normal = 0,
        QuotedArgument = 1,
        BracketComment = 0x100,    // | the number of "="
        BracketArgument = 0x200,   // | the number of "="
    };
    static constexpr int MaxEquals = 0xFF;

    TCMakeHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("CMake"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The built-in commands, sorted.
    static std::span<const std::string_view> commands();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void quoteRule();
    void hashRule();
    void bracketRule();
    void dollarRule();
    void symbolRule();

    // The number of "=" of a bracket opener "[=*[" at i, or -1 when none stands there.
    int bracketOpener(qsizetype i) const;
    // A bracket form from run_ through "]=*]" with the given number of "=", or to the
    // line end, leaving state_ at open.
    void bracketBody(int equals, int kind, TScanState open);
    // A quoted argument's text from run_, up to a variable reference, the closing quote
    // or the line end.
    void quotedBody();
    // A reference at run_: "${...}", "$ENV{...}", "$CACHE{...}" or "$<...>", nested; none
    // (false) when no such form stands there.
    bool reference();

    DispatchTable<TCMakeHighlighter> rules_;
    KeywordHashTable commands_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

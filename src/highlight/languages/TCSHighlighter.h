// The C# highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TCPreprocessorHighlighter.h"

#include <span>
#include <string_view>

class TCSHighlighter final : public TCPreprocessorHighlighter {
public:
    enum Kind : int {
        Assembler = 0,   // no rule produces it; the attribute exists for the user's colours
        Comment,
        Directive,
        Identifier,
        Keyword,
        EndOfLine,
        Number,
        Space,
        String,
        Symbol,
        Invalid,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
        DirectiveComment = 2,     // a "/*" comment begun on a directive line
        ContinuedString = 3,      // a double-quoted string whose line ended in a backslash
        ContinuedCharacter = 4,   // the same for an apostrophe-quoted literal
        ContinuedDirective = 5,   // a directive whose line ended in a backslash, or whose comment ended mid-line
        // Inside a raw string literal ("""...""" over lines): this flag and, in the low
        // byte, the number of quotes that opened it and close it.
        RawString = 0x100,
    };

    TCSHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("C#"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 84 keywords, compared with case: the 75 of the classic language and async,
    // await, dynamic, init, nameof, record, var, when and yield.
    static std::span<const std::string_view> keywords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void quoteRule();
    void directiveRule();
    void slashRule();
    void symbolRule();
    void invalidRule();

    void quotedBody(char quote);
    void continueQuoted(char quote);
    // From run_ through the closing run of quotes of a raw string that n quotes opened,
    // or to the line end, leaving it open.
    void rawStringBody(int quotes);

    DispatchTable<TCSHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

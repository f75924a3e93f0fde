// The UnrealScript highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

class TUnrealHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment, Directive, Identifier, Invalid, Number, Keyword, SecondKeyword, SingleQuotedString,
        Space, String, Symbol, EndOfLine,
    };
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,       // inside "/*" ... "*/"
        DirectiveComment = 2,   // inside a "/*" comment begun on a directive line
        DirectiveRest = 3,      // a directive comment closed with more of the line to come
    };

    TUnrealHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Unreal"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    // Letters count 1..26 in either case; no keyword sums to more.
    static constexpr int MaxKeywordHash = 238;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void nameRule();
    void directiveRule();
    void slashRule();
    void symbolRule();
    void invalidRule();
    void continueComment();
    // Scans directive text up to a comment or the line end; false when it stopped at
    // once, leaving an empty token.
    bool directiveBody();

    DispatchTable<TUnrealHighlighter> rules_;
    KeywordHashTable keywords_;
    // A directive stopped in front of "/*": the comment must look for its end behind
    // that opener, so that "/*/" does not close itself.
    bool openerAhead_ = false;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

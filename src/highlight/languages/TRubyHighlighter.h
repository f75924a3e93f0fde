// The Ruby highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/SortedWordList.h"
#include "highlight/TTableHighlighter.h"

#include <QStringList>

#include <vector>

class TRubyHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Comment, Identifier, Number, Keyword, SecondKeyword, Space, String, Symbol, EndOfLine };
    // Inside a here-document the state word holds HereDocument, the flag for a
    // terminator that may be indented ("<<-NAME", "<<~NAME") and a 29-bit hash of the
    // terminator's name; a line whose text (less leading blanks where allowed and
    // trailing blanks) hashes the same ends the here-document.
    enum State : TScanState {
        Normal = 0,
        HereDocument = 0x40000000,
        IndentedTerminator = 0x20000000,
    };
    static constexpr TScanState NameHashMask = 0x1FFFFFFF;

    TRubyHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Ruby"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    // Words shown as "Second Reserved Word", compared without regard to case; empty
    // unless the owner sets them. A word that is also a keyword stays a keyword.
    QStringList SecondKeyWords() const { return secondWords_; }
    void SetSecondKeyWords(const QStringList& words);

    // The state a here-document with this terminator carries.
    static TScanState hereDocumentState(QByteArrayView name, bool indented);

private:
    void spaceRule();
    void wordRule();
    void sigilRule();
    void numberRule();
    void stringRule();
    void commentRule();
    void lessRule();
    void symbolRule();
    void hereDocumentLine();
    // Whether "<<" at run_ stands where an expression can start, so that it may open a
    // here-document rather than be an operator.
    bool expressionCanStart() const;
    // The length of the word at i: a letter or "_", then letters, digits and "_", and a
    // final "?" or "!" that is not the start of "!=" or "?=".
    qsizetype wordLength(qsizetype i) const;

    DispatchTable<TRubyHighlighter> rules_;
    SortedWordList keywords_;
    SortedWordList secondKeywords_;
    QStringList secondWords_;
    std::vector<QByteArray> secondStorage_;   // the bytes secondKeywords_ views
    // A here-document opened on this line starts on the next one.
    TScanState pendingHereDocument_ = Normal;
    // What the last token of the line other than blanks and comments was.
    enum class Previous {
        ExpressionStart,   // the line start, an operator, an opening bracket, most keywords
        Name,              // a name, which may be a method called with an argument
        Value,             // a number, string, closing bracket, self, nil, true, false or end
        ClassKeyword,      // "class", which "<<" follows in "class << object"
    };
    Previous previous_ = Previous::ExpressionStart;
    bool blankSincePrevious_ = false;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The Tcl/Tk highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/SortedWordList.h"
#include "highlight/TTableHighlighter.h"

#include <QStringList>

#include <vector>

// Nothing crosses a line: the state word is always 0.
class TTclTkHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Comment, Identifier, Number, Keyword, SecondKeyword, Space, String, Symbol, EndOfLine };

    TTclTkHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Tcl/Tk"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    // Words shown as "Second Reserved Word", compared without regard to case; empty
    // unless the owner sets them. A word that is also a keyword stays a keyword.
    QStringList SecondKeyWords() const { return secondWords_; }
    void SetSecondKeyWords(const QStringList& words);

private:
    void spaceRule();
    void wordRule();
    void variableRule();
    void pathRule();
    void numberRule();
    void stringRule();
    void commentRule();
    void symbolRule();

    DispatchTable<TTclTkHighlighter> rules_;
    // Whether a command starts at the scan position: at the line start and after ";" or
    // "[", blanks between allowed. Only there does "#" begin a comment.
    bool commandStart_ = true;
    SortedWordList keywords_;
    SortedWordList secondKeywords_;
    QStringList secondWords_;
    std::vector<QByteArray> secondStorage_;   // the bytes secondKeywords_ views
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

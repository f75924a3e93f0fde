// The general-purpose highlighter that its owner configures: comment styles, keywords, identifier characters, string quote.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

#include <QByteArrayList>

// A word starts with a letter or an underscore and runs while its bytes are in
// IdentifierChars; it is a keyword when KeyWords holds it (without regard to case).
// Block comments of the chosen styles carry over to the next line through the state word.
class TGeneralHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Identifier,
        Number,
        Preprocessor,
        Keyword,
        Space,
        String,
        Symbol,
        EndOfLine,
    };
    enum State : TScanState {
        Normal = 0,
        AnsiComment = 1,   // inside "(* ... *)"
        PasComment = 2,    // inside "{ ... }"
        CComment = 3,      // inside "/* ... */"
    };
    // Comment styles, combined as a set of flags.
    enum TCommentStyle : int {
        csAnsiStyle = 1,    // (* ... *)
        csPasStyle = 2,     // { ... }
        csCStyle = 4,       // /* ... */
        csAsmStyle = 8,     // ; to the end of the line
        csBasStyle = 16,    // ' to the end of the line
        csCPPStyle = 32,    // // to the end of the line
    };
    enum TStringDelim { sdSingleQuote, sdDoubleQuote };

    TGeneralHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override { return identifierChars_; }
    QString LanguageTitle() const override { return QStringLiteral("General"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // Each setter that changes the scanning notifies the listeners, so that editors
    // re-scan their text.
    int Comments() const { return comments_; }
    void SetComments(int styles);
    bool DetectPreprocessor() const { return detectPreprocessor_; }
    void SetDetectPreprocessor(bool detect);
    // Sorted without regard to case; a word given twice (in any case) is kept once, as
    // first spelled.
    const QByteArrayList& KeyWords() const { return keyWords_; }
    void SetKeyWords(const QByteArrayList& words);
    void SetIdentifierChars(const ByteSet& chars);
    TStringDelim StringDelim() const { return stringDelim_; }
    void SetStringDelim(TStringDelim delim);

private:
    void spaceRule();
    void wordRule();
    void highByteRule();
    void numberRule();
    void stringRule();
    void symbolRule();
    void roundBracketRule();
    void braceRule();
    void slashRule();
    void semicolonRule();
    void apostropheRule();
    void hashRule();
    // The rest of a block comment; closer ends it.
    void blockCommentBody(std::string_view closer);
    void rebuildRules();
    void changed();

    DispatchTable<TGeneralHighlighter> rules_;
    int comments_ = 0;
    bool detectPreprocessor_ = false;
    QByteArrayList keyWords_;   // sorted without regard to case, each word once
    ByteSet identifierChars_;
    TStringDelim stringDelim_ = sdSingleQuote;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

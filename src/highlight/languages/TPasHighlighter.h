// The Object Pascal highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// The language grew in six steps; a word introduced at a later step than the one set is
// an ordinary identifier, and at the oldest step "//" starts no comment.
enum TPasVersion : int {
    pvVersion1 = 0,   // the original language
    pvVersion2,       // classes, exceptions and properties
    pvVersion3,       // dispatch interfaces, resource strings, thread variables
    pvVersion4,       // overloading
    pvVersion5,
    pvVersion6,       // deprecation directives; the newest step, which enables everything
};

class TPasHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Assembler,    // the body of an asm block
        Character,    // #13, #$0D
        Comment,
        Float,
        Hexadecimal,  // $FF
        Identifier,
        Number,
        Directive,    // "{$" ... "}", in "Preprocessor"
        Keyword,
        Space,
        String,
        Symbol,
        EndOfLine,
    };
    // The state word: the open comment in the low two bits, and whether an asm block is
    // open; a comment inside an asm block keeps both.
    enum State : TScanState {
        Normal = 0,
        BraceComment = 1,      // inside "{" ... "}"
        ParenComment = 2,      // inside "(*" ... "*)"
        BraceDirective = 3,    // inside "{$" ... "}"
        CommentMask = 3,
        InAsm = 4,             // between asm and its end
    };

    TPasHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Object Pascal"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    TPasVersion PasVersion() const { return version_; }
    // A different version changes how text scans, so the listeners are told.
    void SetPasVersion(TPasVersion version);

    // The 107 keywords, by the step that introduced them.
    static std::span<const std::string_view> keywordsOf(TPasVersion version);

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void stringRule();
    void characterRule();
    void hexadecimalRule();
    void braceRule();
    void parenthesisRule();
    void slashRule();
    void symbolRule();
    void asmRule();

    // Scans the open comment up to and including its closer, or to the end of the line.
    // The search for the closer starts at searchFrom, which lies behind an opener still
    // at run_, so that "(*)" does not close itself.
    void continueComment(qsizetype searchFrom);

    DispatchTable<TPasHighlighter> rules_;
    DispatchTable<TPasHighlighter> asmRules_;
    TPasVersion version_ = pvVersion6;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

// The HP48 source highlighter: RPL with embedded Saturn assembler in two syntaxes.
#pragma once

#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Source is a sequence of words separated by blanks. The mode (RPL, the SASM assembler
// syntax or the Asm one) and an open block comment are carried from line to line in
// the state word; ClearScanState puts the highlighter in BaseRange with no comment open.
//
// Switching words: ASSEMBLE and CODE enter SASM, ASSEMBLEM and CODEM enter Asm; RPL, !RPL
// and ENDCODE return to RPL. The switch takes effect after the word, which is a key of
// the mode it stands in.
class THP48Highlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Null,          // blanks and the end of the line: nothing to show
        Rpl,
        RplKey,
        RplComment,
        Asm,
        AsmKey,
        AsmComment,
        SAsm,
        SAsmKey,
        SAsmComment,
        EndOfLine,
    };
    enum TRangeMode : TScanState { rsRpl = 0, rsAsm = 1, rsSAsm = 2 };
    // The block comment open at the end of a line, kept in the state word above the mode.
    enum OpenComment : TScanState {
        NoComment = 0,
        ParenComment = 1,   // RPL "( ... )"
        SlashComment = 2,   // assembler "/* ... */"
        StarComment = 3,    // assembler "(* ... *)"
    };
    static constexpr TScanState state(TRangeMode mode, OpenComment comment) { return mode | (comment << 2); }

    THP48Highlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("HP48"); }
    bool isKeyword(QByteArrayView word) const override;
    void ClearScanState() override { state_ = baseRange_; }
    void Advance() override;

    // The mode a text begins in. Changing it notifies the listeners, so that editors
    // re-scan their text.
    TRangeMode BaseRange() const { return baseRange_; }
    void SetBaseRange(TRangeMode mode);

    // The sorted word lists, matched exactly: 78 RPL words and 74 assembler words.
    static std::span<const std::string_view> rplWords();
    static std::span<const std::string_view> asmWords();

private:
    TRangeMode mode() const { return TRangeMode(state_ & 3); }
    OpenComment openComment() const { return OpenComment((state_ >> 2) & 3); }
    void setState(TRangeMode mode, OpenComment comment) { state_ = state(mode, comment); }
    // Kinds of the current mode: plain word, key, comment.
    int plainKind() const;
    // The end of the word at i: the next blank or the line end.
    qsizetype wordEnd(qsizetype i) const;
    bool standsAlone(std::string_view word) const;
    void scanComment(std::string_view closer);
    void scanWord();

    KeywordHashEntryList rplWords_;
    KeywordHashEntryList asmWords_;
    TRangeMode baseRange_ = rsRpl;
    THighlighterAttributes* nullAttribute_;
    THighlighterAttributes* rplAttribute_;
    THighlighterAttributes* rplKeyAttribute_;
    THighlighterAttributes* rplCommentAttribute_;
};

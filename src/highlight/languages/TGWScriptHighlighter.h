// The GW-TEL script highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

class TGWScriptHighlighter final : public TTableHighlighter {
public:
    // The same kinds as the Fortran highlighter plus Invalid, for bytes that begin no token;
    // EndOfLine stays last and is passed to the base constructor.
    enum Kind : int {
        Comment,
        Identifier,
        Invalid,
        Keyword,
        Number,
        Space,
        String,
        Symbol,
        EndOfLine,
    };
    // The only states that carry from one line to the next.
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,
    };

    TGWScriptHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("GW-TEL"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 13 keywords, sorted.
    static std::span<const std::string_view> keywords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void slashRule();
    void symbolRule();
    void invalidRule();

    // Indexed by the byte at run_; bytes without an entry use symbolRule.
    DispatchTable<TGWScriptHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

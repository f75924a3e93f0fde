// The Baan 4GL highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// Nothing crosses a line: the state word is always 0.
class TBaanHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment, Directive, Identifier, Number, Keyword, Space, String, Symbol, Variable, EndOfLine,
    };

    TBaanHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Baan 4GL"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 113 keywords, section names such as "before.program" among them, compared
    // without regard to case.
    static std::span<const std::string_view> keywords();

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void toLineEndRule();
    void symbolRule();
    void otherCharRule();

    DispatchTable<TBaanHighlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

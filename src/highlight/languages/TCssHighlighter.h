// The Cascading Style Sheet highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashEntryList.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// A style sheet alternates between selectors and the declaration blocks they head;
// inside a block each declaration is a property name, ":" and a value. The state word
// carries that part, whether a comment is open (the part resumes after it), and the
// "@media"-like group blocks that enclose whole rules.
class TCssHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        ColorValue, Comment, Number, Property, Keyword, Space, String, Symbol, Text, UndefinedProperty, Value,
        EndOfLine,
    };
    // Parts of a style sheet, in the two low bits of the state word.
    enum Part : TScanState {
        SelectorPart = 0,
        PropertyPart = 1,
        ValuePart = 2,
    };
    enum StateBits : TScanState {
        PartMask = 3,
        InComment = 4,        // inside "/*" ... "*/"; the part is the one around the comment
        GroupPending = 8,     // a group rule ("@media ...") awaits its "{"
        GroupDepthShift = 8,  // bits 8-15: group blocks open around the current rule
        MaxGroupDepth = 255,
    };

    TCssHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Cascading Style Sheet"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The 122 property names, compared without regard to case.
    static std::span<const std::string_view> properties();

private:
    Part part() const { return Part(state_ & PartMask); }
    void setPart(Part part) { state_ = (state_ & ~TScanState(PartMask)) | part; }
    int groupDepth() const { return (state_ >> GroupDepthShift) & MaxGroupDepth; }
    void setGroupDepth(int depth);

    // Rules shared by every part.
    void spaceRule();
    void stringRule();
    void slashRule();
    void openBraceRule();
    void closeBraceRule();
    void symbolRule();
    // Selectors.
    void atRule();
    void selectorTextRule();
    void selectorBreakRule();
    // Declarations.
    void propertyNameRule();
    void colonRule();
    void valueSignRule();
    void numberRule();
    void colorRule();
    void valueWordRule();
    void importantRule();
    void semicolonRule();

    void commentBody();

    DispatchTable<TCssHighlighter> selectorRules_;
    DispatchTable<TCssHighlighter> propertyRules_;
    DispatchTable<TCssHighlighter> valueRules_;
    KeywordHashEntryList properties_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* textAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

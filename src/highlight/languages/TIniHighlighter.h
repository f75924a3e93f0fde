// The INI file highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

// Lines are read on their own: the state word stays 0. A line is a comment (";" in the
// first column), a section header ("[" in the first column), or a key, "=" and a value;
// a line without "=" is all value.
class TIniHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment,
        Key,
        Number,
        Section,
        Space,
        String,
        Symbol,
        Text,
        EndOfLine,
    };

    TIniHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("INI"); }
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

private:
    void spaceRule();
    void textRule();
    void numberRule();
    void stringRule();
    void symbolRule();
    void keyRule();

    DispatchTable<TIniHighlighter> rules_;
    // The position of the "=" that ends the key, or -1 when the line has no key.
    qsizetype keyEnd_ = -1;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* keyAttribute_;
    THighlighterAttributes* sectionAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

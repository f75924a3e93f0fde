// The 68HC11 assembler highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/OpcodeTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// A line has the fields label, opcode, operand and comment. Where the comment starts
// depends on the opcode: after one without an operand the first blanks start it, after
// one with an operand the blanks behind the operand do. The fields restart with every
// line, so the state word is always 0.
class THC11Highlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment, Identifier, Invalid, Number, Directive, Keyword, Space, String, Symbol, EndOfLine,
    };

    THC11Highlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("68HC11 Assembler"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    // The 149 opcodes and 6 directives as the table holds them: a trailing "_" marks
    // one that takes an operand.
    static std::span<const std::string_view> opcodes();
    static std::span<const std::string_view> directives();

private:
    // Where the scan is among the fields of the line.
    enum class Field {
        BeforeOpcode,      // the label and the blanks up to the opcode
        OperandExpected,   // behind an opcode that takes an operand
        InOperand,
        AfterOpcode,       // behind an opcode that takes none
    };

    void spaceRule();
    void wordRule();
    void numberRule();
    void hexRule();
    void binaryRule();
    void stringRule();
    void starRule();
    void symbolRule();
    void invalidRule();

    DispatchTable<THC11Highlighter> rules_;
    OpcodeTable opcodes_;
    Field field_ = Field::BeforeOpcode;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

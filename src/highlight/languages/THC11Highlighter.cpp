// The 68HC11 assembler highlighter.
#include "highlight/languages/THC11Highlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Mnemonics as the assembler manual spells them, aliases included.
constexpr std::string_view Opcodes[] = {
    "ABA", "ABX", "ABY", "ADCA_", "ADCB_", "ADDA_", "ADDB_", "ADDD_", "ANDA_", "ANDB_", "ASLA",
    "ASLB", "ASLD", "ASL_", "ASRA", "ASRB", "ASR_", "BCC_", "BCLR_", "BCS_", "BEQ_", "BGE_", "BGT_",
    "BHI_", "BHS_", "BITA_", "BITB_", "BLE_", "BLO_", "BLS_", "BLT_", "BMI_", "BNE_", "BPL_",
    "BRA_", "BRCLR_", "BRN_", "BRSET_", "BSET_", "BSR_", "BVC_", "BVS_", "CBA", "CLC", "CLI",
    "CLRA", "CLRB", "CLR_", "CLV", "CMPA_", "CMPB_", "CMPX_", "CMPY_", "COMA", "COMB", "COM_",
    "CPD_", "CPX_", "CPY_", "DAA", "DECA", "DECB", "DEC_", "DES", "DEX", "DEY", "EORA_", "EORB_",
    "FDIV", "IDIV", "INCA", "INCB", "INC_", "INS", "INX", "INY", "JMP_", "JSR_", "LDAA_", "LDAB_",
    "LDAD_", "LDD_", "LDS_", "LDX_", "LDY_", "LSLA", "LSLB", "LSLD", "LSL_", "LSRA", "LSRB", "LSRD",
    "LSR_", "MUL", "NEGA", "NEGB", "NEG_", "NOP", "ORAA_", "ORAB_", "PSHA", "PSHB", "PSHX", "PSHY",
    "PULA", "PULB", "PULX", "PULY", "ROLA", "ROLB", "ROL_", "RORA", "RORB", "ROR_", "RTI", "RTS",
    "SBA", "SBCA_", "SBCB_", "SEC", "SEI", "SEV", "STAA_", "STAB_", "STAD_", "STD_", "STOP", "STS_",
    "STX_", "STY_", "SUBA_", "SUBB_", "SUBD_", "SWI", "TAB", "TAP", "TBA", "TEST", "TPA", "TSTA",
    "TSTB", "TST_", "TSX", "TSY", "TXS", "TYS", "WAI", "XGDX", "XGDY",
};
// Added with the Directive kind, which is shown with the "Preprocessor" attribute; the trailing
// "_" marks the same thing as for opcodes.
constexpr std::string_view Directives[] = {
    "EQU_", "FCB_", "FCC_", "FDB_", "ORG_", "RMB_",
};
// The counts are pinned so that the numbers given in the header stay true; a new mnemonic means
// raising the count here.
static_assert(std::size(Opcodes) == 149 && std::size(Directives) == 6);
static_assert(isStrictlySorted(Opcodes) && isStrictlySorted(Directives));

// "." is a word byte, so a word with a dot in it stays one token.
constexpr ByteSet WordChars = ByteSet::asciiIdentifier() | ByteSet::of(".");
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet BinaryDigits = ByteSet::of("01");
// Tab and space are in this range, so both separate the fields; NUL is left out and gets
// invalidRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Returned by SampleText: it shows labels, opcodes with and without operands, trailing comments,
// "$" and "%" numbers, and a "*" comment line.
constexpr char Sample[] =
    "* Copies a block of memory\n"
    "COUNT   EQU     $20\n"
    "        ORG     $C000\n"
    "START   LDX     #SOURCE     point at the source\n"
    "        LDY     #DEST\n"
    "        LDAB    #COUNT\n"
    "LOOP    LDAA    0,X         fetch a byte\n"
    "        STAA    0,Y\n"
    "        INX                 next source byte\n"
    "        INY\n"
    "        DECB\n"
    "        BNE     LOOP\n"
    "        SWI\n"
    "MASK    FCB     %00001111\n"
    "TEXT    FCC     'Done'\n";

} // namespace

// EndOfLine is the kind of the line end; rules_ sends any byte without a rule of its own to
// symbolRule.
THC11Highlighter::THC11Highlighter()
    : TTableHighlighter(EndOfLine), rules_(&THC11Highlighter::symbolRule), opcodes_(true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Invalid, addAttribute(QStringLiteral("Illegal Char")));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Directive, addAttribute(QStringLiteral("Preprocessor")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("68HC11 Assembler Files (*.hc11;*.asm;*.asc)|*.hc11;*.asm;*.asc"));

    // Both lists go into one table; the kind stored with each entry is what wordRule gives the
    // token.
    opcodes_.add(Opcodes, Keyword);
    opcodes_.add(Directives, Directive);

    rules_.set(Blanks, &THC11Highlighter::spaceRule);
    rules_.set(WordStart, &THC11Highlighter::wordRule);
    rules_.set(Digits, &THC11Highlighter::numberRule);
    rules_.set('$', &THC11Highlighter::hexRule);
    rules_.set('%', &THC11Highlighter::binaryRule);
    rules_.set("'\"", &THC11Highlighter::stringRule);
    rules_.set('*', &THC11Highlighter::starRule);
    rules_.set(uchar(0), &THC11Highlighter::invalidRule);
    rules_.set("`{}~\\", &THC11Highlighter::invalidRule);
    // Every byte from 0x7F up is marked invalid, so this assembler accepts only ASCII in its
    // source.
    rules_.setRange(0x7F, 0xFF, &THC11Highlighter::invalidRule);
}

std::span<const std::string_view> THC11Highlighter::opcodes() { return Opcodes; }
std::span<const std::string_view> THC11Highlighter::directives() { return Directives; }

THighlighterAttributes* THC11Highlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet THC11Highlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray THC11Highlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool THC11Highlighter::isKeyword(QByteArrayView word) const
{
    // Any entry counts, so directives such as "EQU" are keywords here as well.
    return opcodes_.find(word.data(), word.size()) != nullptr;
}

void THC11Highlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // Reset before the base class starts the line, so that every line begins in the label field no
    // matter where the last one stopped.
    field_ = Field::BeforeOpcode;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void THC11Highlighter::Advance()
{
    tokenStart_ = run_;
    // Nothing carries over between lines, so the state word stays 0 after every token.
    state_ = 0;
    if (atEnd()) {
        endOfLine();
        return;
    }
    // The first byte after the blanks that follow an opcode taking an operand starts the operand;
    // the blanks before it stay OperandExpected, so spaceRule scans them as Space.
    if (field_ == Field::OperandExpected && !Blanks.contains(current()))
        field_ = Field::InOperand;
    rules_.run(*this, current());
}

// Blanks separate the fields; behind a complete instruction they start the comment.
void THC11Highlighter::spaceRule()
{
    // For "        INX                 next source byte", INX takes no operand, so the blanks
    // after it start a comment that runs through "next source byte"; after "LDX     #SOURCE", the
    // blanks behind the operand do the same.
    if (field_ == Field::AfterOpcode || field_ == Field::InOperand) {
        toLineEnd(Comment);
        return;
    }
    runOf(Blanks, Space);
}

// A word in the first column is a label. The first word behind it is the opcode: a
// known one tells whether an operand follows; an unknown one (a macro) is taken to
// have one. Words of the operand are symbols of the program.
void THC11Highlighter::wordRule()
{
    const qsizetype end = skip(run_, WordChars);
    tokenKind_ = Identifier;
    // A word at column 0 is a label: it stays an Identifier and the field stays BeforeOpcode, so
    // in "COUNT   EQU     $20" only "EQU" is looked up.
    if (field_ == Field::BeforeOpcode && run_ > 0) {
        const OpcodeTable::Entry* entry = opcodes_.find(line_ + run_, end - run_);
        if (entry)
            tokenKind_ = entry->kind;
        // An unknown word is taken to have an operand, so the blanks after it are spaces and do
        // not start a comment.
        field_ = !entry || entry->takesOperand ? Field::OperandExpected : Field::AfterOpcode;
    }
    run_ = end;
}

void THC11Highlighter::numberRule()
{
    // Only decimal digits: in "0,X" the "0" is a Number, "," a Symbol and "X" an Identifier.
    run_ = skip(run_, Digits);
    tokenKind_ = Number;
}

void THC11Highlighter::hexRule()
{
    // "$C000" is a hexadecimal Number; a "$" that sigilRun does not take becomes a Symbol.
    if (!sigilRun(HexDigits, Number))
        symbolRule();
}

void THC11Highlighter::binaryRule()
{
    // "%00001111" is a binary Number; a "%" that sigilRun does not take becomes a Symbol.
    if (!sigilRun(BinaryDigits, Number))
        symbolRule();
}

void THC11Highlighter::stringRule()
{
    // The byte at the scan position, "'" or '"', is the quote that closes the string.
    delimited(line_[run_], String);
}

// In the operand "*" is the location counter or a product; anywhere else it starts a
// comment.
void THC11Highlighter::starRule()
{
    // Once in the operand, "*" is a symbol; in the label field, as in "* Copies a block of
    // memory", or right behind an opcode, it starts a comment.
    if (field_ == Field::InOperand)
        symbolRule();
    else
        toLineEnd(Comment);
}

void THC11Highlighter::symbolRule()
{
    oneByte(Symbol);
}

void THC11Highlighter::invalidRule()
{
    oneChar(Invalid);
}

// The registry builds the 68HC11 highlighter through this specialisation.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<THC11Highlighter>()
{
    return std::make_unique<THC11Highlighter>();
}

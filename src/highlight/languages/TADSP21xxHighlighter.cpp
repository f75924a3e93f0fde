// The highlighter of ADSP-21xx digital signal processor assembler.
#include "highlight/languages/TADSP21xxHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Each of the three tables goes into keywords_ with its own kind, so a word's colour depends on
// which table holds it.
constexpr std::string_view Registers[] = {
    "AF", "AR", "ASTAT", "AX0", "AX1", "AY0", "AY1", "CNTR", "DMOVLAY", "FL0", "FL1", "FL2",
    "FLAG_OUT", "I0", "I1", "I2", "I3", "I4", "I5", "I6", "I7", "ICNTL", "IFC", "IMASK", "L0", "L1",
    "L2", "L3", "L4", "L5", "L6", "L7", "LOOP", "M0", "M1", "M2", "M3", "M4", "M5", "M6", "M7",
    "MF", "MR", "MR0", "MR1", "MR2", "MSTAT", "MX0", "MX1", "MY0", "MY1", "OWRCNTR", "PC",
    "PMOVLAY", "PX", "RX0", "RX1", "SB", "SE", "SI", "SR", "SR0", "SR1", "SSTAT", "STS",
    "TOPPCSTACK", "TX0", "TX1",
};
// Condition codes get a kind and a colour apart from the registers, though both are looked up in
// the same table.
constexpr std::string_view Conditions[] = {
    "AC", "AV", "CE", "EQ", "FLAG_IN", "GE", "GT", "LE", "LT", "MV", "NE", "NEG", "POS",
};
// Directives are listed with their leading dot because dotRule looks up the token from the dot
// onward, so ".MODULE" is found here and "MODULE" alone is not.
constexpr std::string_view ReservedWords[] = {
    ".ADSP2100", ".ADSP2101", ".ADSP2181", ".CONST", ".DMSEG", ".ENDMACRO", ".ENDMOD", ".ENDSEG",
    ".ENDSYS", ".ENTRY", ".EXTERNAL", ".GLOBAL", ".INCLUDE", ".INIT", ".INIT24", ".LOCAL", ".MACRO",
    ".MMAP0", ".MODULE", ".NEWPAGE", ".PAGE", ".PAGELENGTH", ".PAGEWIDTH", ".PMSEG", ".PORT",
    ".SEG", ".SYSTEM", ".VAR", "ABS", "ADDRESS", "AND", "AR_SAT", "ASHIFT", "AV_LATCH", "BIT_REV",
    "BOOT", "BY", "CALL", "CIRC", "CLRBIT", "CLRINT", "CODE", "DATA", "DIS", "DIVQ", "DIVS", "DM",
    "DO", "ENA", "EXP", "EXPADJ", "FOREVER", "G_MODE", "HI", "HIX", "IDLE", "IF", "INTS", "IO",
    "JUMP", "LENGTH", "LO", "LSHIFT", "MODIFY", "M_MODE", "NOP", "NORM", "NOT", "OF", "OR", "PASS",
    "PM", "POP", "PUSH", "RAM", "RESET", "RND", "ROM", "RTI", "RTS", "SAT", "SEC_REG", "SEG", "SET",
    "SETBIT", "SETINT", "SS", "STATIC", "SU", "TESTBIT", "TGLBIT", "TIMER", "TOGGLE", "TRAP",
    "UNTIL", "US", "UU", "XOR",
};
// The total must match the 179 named in the header's comment on registers(), so adding or removing
// a word means changing both.
static_assert(std::size(Registers) + std::size(Conditions) + std::size(ReservedWords) == 179);
// Strict order also means no word appears twice within one table.
static_assert(isStrictlySorted(Registers) && isStrictlySorted(Conditions) && isStrictlySorted(ReservedWords));

// Handed to the keyword table's constructor; it is larger than the 179 words added to it.
constexpr int KeywordSlots = 192;
// IdentifierCharSet adds "." to this set, but wordRule scans words with this set alone.
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
// Digits are left out, so a token that starts with a digit goes to numberRule and never to
// wordRule.
constexpr ByteSet WordStart = Letters | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Every base letter is followed by this same hexadecimal set, so "B#19" is taken whole as one
// number, just as "H#1F" is.
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Covers the space and the control bytes from 1 upward; byte 0 is left to unknownCharRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// The letters of the base prefixes H#, B#, O# and D#.
constexpr ByteSet BaseLetters = ByteSet::of("HhBbOoDd");

// Returned by SampleText; it shows a brace comment, a "!" comment, directives, registers and a
// condition.
constexpr char Sample[] =
    "{ Multiplies two vectors element by element }\n"
    ".MODULE/RAM/BOOT=0   vecmul;\n"
    ".VAR/DM/CIRC         result[16];\n"
    ".INIT                result: 0x0000;\n"
    "        I0 = ^result; L0 = %result;   ! circular buffer\n"
    "        CNTR = 16;\n"
    "        DO loop UNTIL CE;\n"
    "            MR = MX0 * MY0 (SS), MX0 = DM(I1, M1);\n"
    "            IF MV SAT MR;\n"
    "loop:       DM(I0, M0) = MR1;\n"
    "        RTS;\n"
    ".ENDMOD;\n";

} // namespace

// Any byte not given a rule below falls to symbolRule, the default passed to rules_, and becomes a
// one-byte symbol.
TADSP21xxHighlighter::TADSP21xxHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TADSP21xxHighlighter::symbolRule),
      keywords_(KeywordSlots, KeywordHashTable::caseInsensitiveWeights(), true)
{
    // The attributes kept in members are the ones DefaultAttribute hands out; each kind gets its
    // attribute before finishAttributes runs.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x008080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Condition, addAttribute(QStringLiteral("Condition"), HtmlColor(0xFF00FF)));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    // No rule below ever sets tokenKind_ to Null, but the kind still gets an attribute.
    setKindAttribute(Null, addAttribute(QStringLiteral("Null")));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x808000)));
    setKindAttribute(Register, addAttribute(QStringLiteral("Register"), HtmlColor(0x0000FF)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(UnknownWord, addAttribute(QStringLiteral("Unknown Word")));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("DSP Files (*.dsp;*.inc)|*.dsp;*.inc"));

    // All three tables share one lookup, so registers and conditions also count in isKeyword.
    keywords_.add(Registers, Register);
    keywords_.add(Conditions, Condition);
    keywords_.add(ReservedWords, Keyword);

    // None of these byte sets overlap, so their order does not matter.
    rules_.set(Blanks, &TADSP21xxHighlighter::spaceRule);
    rules_.set(WordStart, &TADSP21xxHighlighter::wordRule);
    rules_.set(Digits, &TADSP21xxHighlighter::numberRule);
    rules_.set('$', &TADSP21xxHighlighter::dollarRule);
    rules_.set('.', &TADSP21xxHighlighter::dotRule);
    rules_.set('\'', &TADSP21xxHighlighter::stringRule);
    rules_.set('!', &TADSP21xxHighlighter::commentRule);
    rules_.set('{', &TADSP21xxHighlighter::braceRule);
    rules_.set('/', &TADSP21xxHighlighter::slashRule);
    // Byte 0 and the bytes from 0x7F up use oneChar instead of the oneByte of symbolRule.
    rules_.set(uchar(0), &TADSP21xxHighlighter::unknownCharRule);
    rules_.setRange(0x7F, 0xFF, &TADSP21xxHighlighter::unknownCharRule);
}

std::span<const std::string_view> TADSP21xxHighlighter::registers() { return Registers; }
std::span<const std::string_view> TADSP21xxHighlighter::conditions() { return Conditions; }
std::span<const std::string_view> TADSP21xxHighlighter::reservedWords() { return ReservedWords; }

// Only six roles have an attribute; any other role gets nullptr, and the Number, Register and
// Condition colours are not tied to a role.
THighlighterAttributes* TADSP21xxHighlighter::DefaultAttribute(int role) const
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

// Adds "." so that a directive such as ".MODULE" counts as one identifier to callers.
ByteSet TADSP21xxHighlighter::IdentifierCharSet() const
{
    return WordChars | ByteSet::of(".");
}

QByteArray TADSP21xxHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// True for a word from any of the three tables, registers and conditions included.
bool TADSP21xxHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TADSP21xxHighlighter::Advance()
{
    // Each token starts where the last one ended.
    tokenStart_ = run_;
    // A comment left open on an earlier line is continued before any rule runs; at the line's end
    // state_ is left as it is, so the comment carries into the next line as well.
    if (state_ == BraceComment || state_ == SlashComment) {
        if (atEnd())
            endOfLine();
        else
            continueComment();
        return;
    }
    // Any state other than the two comment states is cleared before the rules run.
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TADSP21xxHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A word is looked up among the registers, conditions and reserved words. A base
// prefix such as H# in front of digits makes a number instead.
void TADSP21xxHighlighter::wordRule()
{
    // For "H#1F" the letter is a base letter, run_+1 is "#" and run_+2 is "1", so the scan runs
    // from "1" over "1F" and the whole "H#1F" is one number; "H#" before a non-hex byte is scanned
    // as a word instead.
    if (BaseLetters.contains(current()) && at(run_ + 1) == '#' && HexDigits.contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, HexDigits);
        tokenKind_ = Number;
        return;
    }
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Decimal numbers with an optional fraction and the "r" of fixed-point fractions, and
// "0x" hexadecimal numbers.
void TADSP21xxHighlighter::numberRule()
{
    // The kind is set first, so every path out of this rule yields a number.
    tokenKind_ = Number;
    // "0x1F" takes the hexadecimal path and ends after "F".
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigits);
        return;
    }
    // After the digits, fractionEnd sets where the number ends, and an "r" or "R" right after that
    // is taken along, as in "0.5r".
    run_ = fractionEnd(skip(run_, Digits));
    if (current() == 'r' || current() == 'R')
        ++run_;
}

// "$" and hexadecimal digits: a hexadecimal number.
void TADSP21xxHighlighter::dollarRule()
{
    // "$" before a hexadecimal digit starts a number; when sigilRun reports no match, the lone "$"
    // becomes a symbol.
    if (!sigilRun(HexDigits, Number))
        symbolRule();
}

// A dot before letters starts a directive, which the assembler either knows or does not.
void TADSP21xxHighlighter::dotRule()
{
    // The directive runs from the dot over word bytes, so ".INIT24" is one token; it is looked up
    // with the dot included, so ".PAGE" has length 5, and a dot word missing from the tables
    // becomes UnknownWord.
    if (Letters.contains(at(run_ + 1))) {
        const qsizetype end = skip(run_ + 1, WordChars);
        tokenKind_ = keywords_.find(line_ + run_, end - run_) >= 0 ? Keyword : UnknownWord;
        run_ = end;
    } else if (Digits.contains(at(run_ + 1))) {
        numberRule();
    } else {
        symbolRule();
    }
}

void TADSP21xxHighlighter::stringRule()
{
    // Only the single quote opens a string here.
    delimited('\'', String);
}

void TADSP21xxHighlighter::commentRule()
{
    // "!" comments end with the line and set no state, so nothing carries into the next line.
    toLineEnd(Comment);
}

void TADSP21xxHighlighter::braceRule()
{
    // The one-byte opener, its closer and the state that Advance checks on later lines all go to
    // openSection.
    openSection(1, "}", Comment, BraceComment);
}

void TADSP21xxHighlighter::slashRule()
{
    // A "/" not followed by "*" is a plain symbol.
    if (at(run_ + 1) != '*') {
        symbolRule();
        return;
    }
    openSection(2, "*/", Comment, SlashComment);
}

// Up to and including the closer of the comment the state names, or to the end of the line.
void TADSP21xxHighlighter::continueComment()
{
    if (sectionThrough(state_ == BraceComment ? "}" : "*/", Comment))
        state_ = Normal;
}

void TADSP21xxHighlighter::symbolRule()
{
    // Also the default rule for every byte not given a rule in the constructor.
    oneByte(Symbol);
}

void TADSP21xxHighlighter::unknownCharRule()
{
    oneChar(UnknownWord);
}

// Builds the highlighter with no further defaults applied.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TADSP21xxHighlighter>()
{
    return std::make_unique<TADSP21xxHighlighter>();
}

// The Structured Text highlighter (the IEC 61131-3 programming language).
#include "highlight/languages/TSTHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Keywords are uppercase. The static_asserts require exactly 75 entries in strictly sorted order,
// so a new keyword needs its sorted place and an updated count.
constexpr std::string_view Keywords[] = {
    "ACTION", "AND", "ARRAY", "BOOL", "BY", "BYTE", "CASE", "CONFIGURATION", "CONSTANT", "DATE",
    "DATE_AND_TIME", "DINT", "DO", "DWORD", "ELSE", "ELSIF", "END_ACTION", "END_CASE",
    "END_CONFIGURATION", "END_FOR", "END_FUNCTION", "END_FUNCTION_BLOCK", "END_IF", "END_PROGRAM",
    "END_REPEAT", "END_RESOURCE", "END_STEP", "END_STRUCT", "END_TRANSITION", "END_TYPE", "END_VAR",
    "END_WHILE", "EXIT", "FALSE", "FOR", "FUNCTION", "FUNCTION_BLOCK", "IF", "INITIAL_STEP", "INT",
    "LREAL", "MOD", "NOT", "OF", "OR", "PROGRAM", "REAL", "REPEAT", "RESOURCE", "RETAIN", "RETURN",
    "SINT", "STEP", "STRING", "STRUCT", "TASK", "THEN", "TIME", "TO", "TRANSITION", "TRUE", "TYPE",
    "UDINT", "UINT", "UNTIL", "USINT", "VAR", "VAR_EXTERNAL", "VAR_GLOBAL", "VAR_INPUT",
    "VAR_IN_OUT", "VAR_OUTPUT", "WHILE", "WORD", "XOR",
};
static_assert(std::size(Keywords) == 75);
static_assert(isStrictlySorted(Keywords));

// The weights ignore case, so "end_if" finds END_IF. The table gets one bucket for each hash value
// from 0 to MaxKeywordHash.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// The digits allowed after '#' in a based number. The base before '#' is not checked, so "2#1019"
// is read as one number.
constexpr ByteSet BasedDigits = ByteSet::range('0', '9') | ByteSet::range('A', 'F') | ByteSet::range('a', 'f') | ByteSet::of("_");

constexpr char Sample[] =
    "(* Counts the parts that pass the gate *)\n"
    "FUNCTION_BLOCK PartCounter\n"
    "VAR_INPUT\n"
    "  Sensor : BOOL;   // light barrier\n"
    "END_VAR\n"
    "VAR\n"
    "  Count : DINT := 0;\n"
    "  Label : STRING := 'Parts: '#9;\n"
    "  Mask : WORD := 16#FF00; { all high bits }\n"
    "END_VAR\n"
    "IF Sensor AND Count < 1000 THEN\n"
    "  Count := Count + 1;\n"
    "END_IF;\n"
    "END_FUNCTION_BLOCK\n";

} // namespace

TSTHighlighter::TSTHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TSTHighlighter::symbolRule),
      keywords_(MaxKeywordHash + 1, HashWeights, true)
{
    // The Assembler kind gets an attribute, but no rule here assigns it.
    setKindAttribute(Assembler, addAttribute(QStringLiteral("Assembler")));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc"));

    // The keyword table is filled once here and never changes afterwards.
    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TSTHighlighter::spaceRule);
    rules_.set(ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_"), &TSTHighlighter::wordRule);
    rules_.set(Digits, &TSTHighlighter::numberRule);
    // '{' always opens a comment, while '(' opens one only when '*' follows.
    rules_.set('{', &TSTHighlighter::braceRule);
    rules_.set('(', &TSTHighlighter::parenRule);
    rules_.set('/', &TSTHighlighter::slashRule);
    rules_.set('\'', &TSTHighlighter::stringRule);
    rules_.set('#', &TSTHighlighter::charCodeRule);
}

THighlighterAttributes* TSTHighlighter::DefaultAttribute(int role) const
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

ByteSet TSTHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TSTHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TSTHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TSTHighlighter::Advance()
{
    tokenStart_ = run_;
    // The two comment states are the only ones carried across lines. A line ending inside a
    // comment keeps its state so the next line resumes in commentBody.
    if (state_ == BraceComment || state_ == ParenComment) {
        if (atEnd())
            endOfLine();
        else
            commentBody();
        return;
    }
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TSTHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TSTHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Decimal numbers with "_" separators, a fraction and an exponent, and based numbers
// such as 16#FF00 and 2#1010.
void TSTHighlighter::numberRule()
{
    tokenKind_ = Number;
    run_ = skip(run_, Digits | ByteSet::of("_"));
    // After the leading digits, '#' with a based digit after it makes a based number: "16#FF00"
    // takes everything through the last hex digit and skips the fraction and exponent checks.
    if (current() == '#' && BasedDigits.contains(at(run_ + 1))) {
        run_ = skip(run_ + 1, BasedDigits);
        return;
    }
    // A '.' counts as a fraction only when a digit follows. In "1..10" the number stops at 1 and
    // ".." becomes a symbol pair.
    if (current() == '.' && Digits.contains(at(run_ + 1)))
        run_ = skip(run_ + 1, Digits | ByteSet::of("_"));
    run_ = exponentEnd(run_);
}

void TSTHighlighter::braceRule()
{
    openSection(1, "}", Comment, BraceComment);
}

void TSTHighlighter::parenRule()
{
    if (at(run_ + 1) != '*') {
        symbolRule();
        return;
    }
    openSection(2, "*)", Comment, ParenComment);
}

void TSTHighlighter::commentBody()
{
    // The closer depends on which opener set the state, so "{ (* }" ends at '}' and "(* } *)" ends
    // at "*)".
    if (sectionThrough(state_ == BraceComment ? "}" : "*)", Comment))
        state_ = Normal;
}

void TSTHighlighter::slashRule()
{
    if (at(run_ + 1) == '/')
        toLineEnd(Comment);
    else
        symbolRule();
}

// Two apostrophes in a row stand for one inside the string; it ends at the line end
// when it is not closed.
void TSTHighlighter::stringRule()
{
    doubledQuoteLiteral(String);
}

// "#" and decimal digits give a character by its code ('a'#13#10).
void TSTHighlighter::charCodeRule()
{
    // When no digit follows '#', sigilRun fails and the '#' becomes a symbol. In 'Parts: '#9 the
    // "#9" is a String token of its own, following the quoted one.
    if (!sigilRun(Digits, String))
        symbolRule();
}

void TSTHighlighter::symbolRule()
{
    // These pairs are tried before a single byte, so ":=" and ".." each form one token.
    static constexpr std::string_view Pairs[] = {":=", "<=", ">=", "<>", "=>", "**", ".."};
    if (!operatorFrom(Pairs, Symbol))
        oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TSTHighlighter>()
{
    // The highlighter is returned with no frame colour defaults applied.
    return std::make_unique<TSTHighlighter>();
}

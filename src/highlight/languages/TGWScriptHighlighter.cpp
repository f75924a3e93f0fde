// The GW-TEL script highlighter.
#include "highlight/languages/TGWScriptHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Matched with case, so "While" is an identifier; kept sorted and counted by the static_asserts
// below.
constexpr std::string_view Keywords[] = {
    "bool", "break", "char", "do", "else", "false", "for", "if", "int", "return", "string", "true", "while",
};
static_assert(std::size(Keywords) == 13);
static_assert(isStrictlySorted(Keywords));

// Case-sensitive weights, with the table's flag set to false in the constructor to match;
// hashesFit checks the 13 words against 207 slots at compile time.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr int SlotCount = 207;

static_assert(hashesFit(Keywords, HashWeights, SlotCount));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Characters no GW-TEL token begins with.
constexpr ByteSet InvalidChars = ByteSet::of("#$@\\`\x7F") | ByteSet::range(0x80, 0xFF);

// Operators of more than one character, longest first; every other symbol is one character.
constexpr std::string_view Operators[] = {
    "<<=", ">>=", "!=", "%=", "&&", "&=", "*=", "++", "+=", "--", "-=", "/=", "<<", "<=", "==", ">=", ">>", "^=", "|=", "||",
};

// Shows a block comment over two lines, escaped quotes, a hex number, an exponent and an illegal
// "#".
constexpr char Sample[] =
    "// Dials the host and waits for the login prompt\n"
    "/* retries: the number of calls\n"
    "   before giving up */\n"
    "int retries = 3;\n"
    "string host = \"modem\\t\\\"1\\\"\";\n"
    "char sep = '\\'';\n"
    "bool done = false;\n"
    "while (retries > 0 && !done) {\n"
    "    done = dial(host, 0x1F, 2.5e1);\n"
    "    retries--;\n"
    "}\n"
    "return done ? 1 : 0; # an illegal character\n";

} // namespace

// symbolRule is the default, so operator bytes and punctuation without an entry become symbols.
TGWScriptHighlighter::TGWScriptHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TGWScriptHighlighter::symbolRule),
      keywords_(SlotCount, HashWeights, false)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Invalid, addAttribute(QStringLiteral("Illegal Char")));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"), ClWindow);
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("GW-TEL Scripts (*.gws)|*.gws"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TGWScriptHighlighter::spaceRule);
    rules_.set(WordStart, &TGWScriptHighlighter::wordRule);
    rules_.set(Digits, &TGWScriptHighlighter::numberRule);
    rules_.set('.', &TGWScriptHighlighter::dotRule);
    rules_.set("\"'", &TGWScriptHighlighter::stringRule);
    rules_.set('/', &TGWScriptHighlighter::slashRule);
    rules_.set(InvalidChars, &TGWScriptHighlighter::invalidRule);
    // Byte 0 is in neither Blanks (1 to 32) nor InvalidChars, so it is added here to be marked
    // invalid rather than taken as a symbol.
    rules_.set(uchar(0), &TGWScriptHighlighter::invalidRule);
}

std::span<const std::string_view> TGWScriptHighlighter::keywords()
{
    return Keywords;
}

THighlighterAttributes* TGWScriptHighlighter::DefaultAttribute(int role) const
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

ByteSet TGWScriptHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TGWScriptHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TGWScriptHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TGWScriptHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    if (state_ == BlockComment) {
        if (sectionThrough("*/", Comment))
            state_ = Normal;
        return;
    }
    state_ = Normal;
    rules_.run(*this, uchar(line_[run_]));
}

void TGWScriptHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TGWScriptHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Decimal numbers with an optional fraction and exponent, and "0x" hexadecimal numbers.
void TGWScriptHighlighter::numberRule()
{
    tokenKind_ = Number;
    // For "0x1F" the two prefix bytes are passed over and the hex digits after them are taken;
    // anything else, such as "2.5e1", goes to decimalEnd.
    run_ = hexPrefixAt(run_) ? skip(run_ + 2, HexDigits) : decimalEnd(run_);
}

void TGWScriptHighlighter::dotRule()
{
    // ".5" is read as a number; a dot not followed by a digit is a one-byte symbol.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        oneByte(Symbol);
}

// A string ends at the same quote that opened it, or at the line end; a backslash
// escapes the character after it.
void TGWScriptHighlighter::stringRule()
{
    escapedLiteral(String);
}

void TGWScriptHighlighter::slashRule()
{
    if (!slashComment(Comment, BlockComment))
        symbolRule();
}

void TGWScriptHighlighter::symbolRule()
{
    // "--" in "retries--" and "&&" are single tokens, while "?" and ":" match no operator and are
    // one byte each.
    if (!operatorFrom(Operators, Symbol))
        oneByte(Symbol);
}

void TGWScriptHighlighter::invalidRule()
{
    // oneChar rather than oneByte, as in the Fortran and Foxpro textRule for non-ASCII bytes.
    oneChar(Invalid);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TGWScriptHighlighter>()
{
    return std::make_unique<TGWScriptHighlighter>();
}

// The Go highlighter.
#include "highlight/languages/TGoHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Sorted with no duplicates, which the static_asserts below check; each word is stored with the
// Keyword kind, the only kind isKeyword accepts.
constexpr std::string_view Keywords[] = {
    "break", "case", "chan", "const", "continue", "default", "defer", "else", "fallthrough", "for", "func", "go",
    "goto", "if", "import", "interface", "map", "package", "range", "return", "select", "struct", "switch", "type",
    "var",
};
// Stored with the Predeclared kind, so these names get their own colour, yet isKeyword rejects
// them.
constexpr std::string_view PredeclaredNames[] = {
    "any", "append", "bool", "byte", "cap", "clear", "close", "comparable", "complex", "complex128", "complex64",
    "copy", "delete", "error", "false", "float32", "float64", "imag", "int", "int16", "int32", "int64", "int8",
    "iota", "len", "make", "max", "min", "new", "nil", "panic", "print", "println", "real", "recover", "rune",
    "string", "true", "uint", "uint16", "uint32", "uint64", "uint8", "uintptr",
};
// The counts are pinned so that the numbers the header promises stay true; adding a word means
// raising the count here too.
static_assert(std::size(Keywords) == 25);
static_assert(std::size(PredeclaredNames) == 44);
static_assert(isStrictlySorted(Keywords));
static_assert(isStrictlySorted(PredeclaredNames));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr int SlotCount = 140;
// Compilation fails if hashesFit rejects either list for 140 slots with these weights, so a new
// word may call for a different SlotCount.
static_assert(hashesFit(Keywords, HashWeights, SlotCount));
static_assert(hashesFit(PredeclaredNames, HashWeights, SlotCount));

// The range starts at 1, so NUL is not a blank and goes to illegalRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Digits are left out, so a leading digit goes to numberRule rather than to a word.
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// Hexadecimal digits, "_", and the "." and "p" exponent of hexadecimal floats.
constexpr ByteSet HexNumberChars = WordChars | ByteSet::of(".");
// An "_" may stand among the digits, as in "1_000".
constexpr ByteSet DigitRun = Digits | ByteSet::of("_");

// Operators of more than one character, longest first.
constexpr std::string_view Operators[] = {
    "&^=", "...", "<<=", ">>=", "!=", "%=", "&&", "&=", "&^", "*=", "++", "+=", "--", "-=", "/=", ":=", "<-", "<<",
    "<=", "==", ">=", ">>", "^=", "|=", "||",
};

// Returned by SampleText as the preview; it holds a line comment, an import block, strings with an
// escape, and the ":=" and "++" operators.
constexpr char Sample[] =
    "// Counts the words of the standard input\n"
    "package main\n"
    "\n"
    "import (\n"
    "\t\"bufio\"\n"
    "\t\"fmt\"\n"
    "\t\"os\"\n"
    ")\n"
    "\n"
    "func main() {\n"
    "\tscanner := bufio.NewScanner(os.Stdin)\n"
    "\tscanner.Split(bufio.ScanWords)\n"
    "\tcount := 0\n"
    "\tfor scanner.Scan() {\n"
    "\t\tcount++\n"
    "\t}\n"
    "\tfmt.Printf(\"%d words\\n\", count)\n"
    "}\n";

} // namespace

// EndOfLine is the kind the base class gives the line end; rules_ sends any byte that gets no rule
// below to symbolRule.
TGoHighlighter::TGoHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TGoHighlighter::symbolRule), keywords_(SlotCount, HashWeights, false)
{
    // Every attribute is added and tied to its kind before finishAttributes; only the ones that
    // DefaultAttribute returns are also kept in members.
    setKindAttribute(Character, addAttribute(QStringLiteral("Character"), HtmlColor(0x008080)));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Illegal, addAttribute(QStringLiteral("Illegal Char"), HtmlColor(0xFF0000)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Predeclared, addAttribute(QStringLiteral("Non-reserved Keyword"), HtmlColor(0x800080)));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x008000));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Go Files (*.go)|*.go"));

    // The two lists share no word, so each word is stored with exactly one kind.
    keywords_.add(Keywords, Keyword);
    keywords_.add(PredeclaredNames, Predeclared);

    // None of the byte sets given below overlap, so the order of these calls has no effect.
    rules_.set(Blanks, &TGoHighlighter::spaceRule);
    rules_.set(WordStart, &TGoHighlighter::wordRule);
    rules_.setRange(0x80, 0xFF, &TGoHighlighter::highByteRule);
    rules_.set(Digits, &TGoHighlighter::numberRule);
    rules_.set('.', &TGoHighlighter::dotRule);
    rules_.set('"', &TGoHighlighter::stringRule);
    rules_.set('\'', &TGoHighlighter::runeRule);
    rules_.set('`', &TGoHighlighter::rawStringRule);
    rules_.set('/', &TGoHighlighter::slashRule);
    // Go uses none of these bytes outside strings and comments, so they are shown as Illegal.
    rules_.set("#$?@\\", &TGoHighlighter::illegalRule);
    rules_.set(uchar(0), &TGoHighlighter::illegalRule);
}

std::span<const std::string_view> TGoHighlighter::keywords()
{
    return Keywords;
}

std::span<const std::string_view> TGoHighlighter::predeclaredNames()
{
    return PredeclaredNames;
}

THighlighterAttributes* TGoHighlighter::DefaultAttribute(int role) const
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

ByteSet TGoHighlighter::IdentifierCharSet() const
{
    return WordChars | ByteSet::range(0x80, 0xFF);
}

QByteArray TGoHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TGoHighlighter::isKeyword(QByteArrayView word) const
{
    // find yields the kind stored for the word; a predeclared name, or a word not in the table,
    // gives false.
    return keywords_.find(word.data(), word.size()) == Keyword;
}

void TGoHighlighter::Advance()
{
    // Set first so that every path below, the line end included, measures its token from here.
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    // A state carried over from the last line is resumed before any rule is tried.
    switch (state_) {
    case BlockComment:
        // Without the closer on this line the state stays BlockComment, and the whole rest of the
        // line is comment.
        if (sectionThrough("*/", Comment))
            state_ = Normal;
        return;
    case RawString:
        if (sectionThrough('`', String))
            state_ = Normal;
        return;
    default:
        // Outside a comment or raw string, the rule is picked by the first byte.
        rules_.run(*this, current());
    }
}

void TGoHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// Names may hold any Unicode letter: a whole UTF-8 character continues a word.
void TGoHighlighter::wordRule()
{
    unicodeWordOrKeyword(WordChars, keywords_, Identifier);
}

void TGoHighlighter::highByteRule()
{
    // A high byte that starts a UTF-8 character of more than one byte begins a word; a stray one
    // is Illegal.
    if (charLength(run_) > 1)
        wordRule();
    else
        illegalRule();
}

// Decimal, "0x", "0o" and "0b" integers with "_" between digits, decimal and hexadecimal
// floats, and an "i" that makes any of them imaginary.
void TGoHighlighter::numberRule()
{
    tokenKind_ = Number;
    // OR-ing with 0x20 lowers an ASCII capital, so "0X", "0O" and "0B" match too; for "0B101" base
    // becomes 'b'.
    const uchar base = at(run_ + 1) | 0x20;
    if (current() == '0' && (base == 'x' || base == 'o' || base == 'b')) {
        // Hexadecimal floats take "." and a "p" exponent with its sign.
        run_ += 2;
        while (run_ < length_) {
            const uchar c = uchar(line_[run_]);
            // "i" stops the loop so that the check after it takes the imaginary suffix.
            if (HexNumberChars.contains(c) && c != 'i') {
                ++run_;
            } else if ((c == '+' || c == '-') && (at(run_ - 1) | 0x20) == 'p' && base == 'x') {
                ++run_;
            } else {
                break;
            }
        }
    } else {
        // For "1_000.5e3i", this takes the digits and "_" up to the ".", then the fraction "5",
        // exponentEnd moves past "e3", and the check below adds the "i".
        run_ = skip(run_, DigitRun);
        if (current() == '.')
            run_ = skip(run_ + 1, DigitRun);
        run_ = exponentEnd(run_);
    }
    if (current() == 'i')
        ++run_;
}

void TGoHighlighter::dotRule()
{
    // ".5" is a number; a lone "." or "..." goes to symbolRule, which finds "..." among the
    // operators.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        symbolRule();
}

// An interpreted string ends at its quote or with its line; a backslash escapes.
void TGoHighlighter::stringRule()
{
    escapedLiteral(String);
}

void TGoHighlighter::runeRule()
{
    // A rune literal is scanned like an interpreted string but gets the Character kind.
    escapedLiteral(Character);
}

// A raw string keeps its text as it stands, over any number of lines.
void TGoHighlighter::rawStringRule()
{
    // The 1 skips the opening back quote; RawString is the state in which Advance resumes the
    // string on later lines.
    openSection(1, "`", String, RawString);
}

void TGoHighlighter::slashRule()
{
    // When slashComment opens no comment, "/" and "/=" are scanned as operators.
    if (!slashComment(Comment, BlockComment))
        symbolRule();
}

void TGoHighlighter::symbolRule()
{
    // The list is longest first, so "<<=" wins over "<<" and "<"; a byte that starts no listed
    // operator becomes a one-byte Symbol.
    if (!operatorFrom(Operators, Symbol))
        oneByte(Symbol);
}

void TGoHighlighter::illegalRule()
{
    oneChar(Illegal);
}

// The registry builds the Go highlighter through this specialisation.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TGoHighlighter>()
{
    return std::make_unique<TGoHighlighter>();
}

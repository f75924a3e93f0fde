// The C# highlighter.
#include "highlight/languages/TCSHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

#include <algorithm>

namespace {

// These are compared with case, as the table is built with case-sensitive weights: "class" is a
// keyword, "Class" an identifier.
constexpr std::string_view Keywords[] = {
    "abstract", "as", "base", "bool", "break", "byte", "case", "catch", "char", "checked", "class",
    "const", "continue", "decimal", "default", "delegate", "do", "double", "else", "enum", "event",
    "explicit", "extern", "false", "finally", "float", "for", "foreach", "goto", "if", "implicit",
    "in", "int", "interface", "internal", "is", "lock", "long", "namespace", "new", "null",
    "object", "operator", "out", "override", "params", "private", "protected", "public", "readonly",
    "ref", "return", "sbyte", "sealed", "short", "sizeof", "static", "string", "struct", "switch",
    "this", "throw", "true", "try", "typeof", "uint", "ulong", "unchecked", "unsafe", "ushort",
    "using", "virtual", "void", "volatile", "while",
};
static_assert(std::size(Keywords) == 75);
// The words later versions of the language gave a meaning where they stand.
constexpr std::string_view ContextualKeywords[] = {
    "async", "await", "dynamic", "init", "nameof", "record", "var", "when", "yield",
};
static_assert(isStrictlySorted(ContextualKeywords));
static_assert(isStrictlySorted(Keywords));

constexpr int KeywordSlots = 207;
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet IntegerSuffixes = ByteSet::of("uUlL");
// Underscores may stand between the digits of a number (1_000_000, 0xFF_FF).
constexpr ByteSet DigitRun = Digits | ByteSet::of("_");
constexpr ByteSet HexDigitRun = HexDigits | ByteSet::of("_");
constexpr ByteSet BinaryDigitRun = ByteSet::of("01_");
// The raw-string quote count lives in the state's low byte beside the RawString flag, so longer
// opening runs are clamped to this.
constexpr int MaxRawQuotes = 0xFF;
// Suffixes after a decimal or real literal include the integer ones, so "10L" and "7u" end on
// their letter.
constexpr ByteSet RealSuffixes = ByteSet::of("fFdDmMuUlL");
constexpr ByteSet Blanks = ByteSet::range(1, 32);

constexpr char Sample[] =
    "// Sums the even numbers of a list\n"
    "#region Helpers\n"
    "using System;\n"
    "\n"
    "public static class Sums\n"
    "{\n"
    "    /* only the even ones */\n"
    "    public static long Even(int[] values)\n"
    "    {\n"
    "        long total = 0L;\n"
    "        foreach (int v in values)\n"
    "            if (v % 2 == 0) total += v;\n"
    "        Console.WriteLine(\"total: {0}\", total * 1.5e3);\n"
    "        return total; @\n"
    "    }\n"
    "}\n"
    "#endregion\n";

} // namespace

// symbolRule is the default for bytes that no rule claims. Keywords are built case-sensitive.
TCSHighlighter::TCSHighlighter()
    : TCPreprocessorHighlighter(EndOfLine, {Directive, Comment, BlockComment, DirectiveComment, ContinuedDirective}),
      rules_(&TCSHighlighter::symbolRule),
      keywords_(KeywordSlots, KeywordHashTable::caseSensitiveWeights(), false)
{
    setKindAttribute(Assembler, addAttribute(QStringLiteral("Assembler")));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Invalid, addAttribute(QStringLiteral("Illegal Char")));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Directive, addAttribute(QStringLiteral("Preprocessor")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"), ClWindow);
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("C# Files (*.cs)|*.cs"));

    keywords_.add(Keywords, Keyword);
    // The contextual words share the Keyword kind, so isKeyword and the highlight treat them like
    // the others.
    keywords_.add(ContextualKeywords, Keyword);

    rules_.set(Blanks, &TCSHighlighter::spaceRule);
    rules_.set(WordStart, &TCSHighlighter::wordRule);
    rules_.set(Digits, &TCSHighlighter::numberRule);
    rules_.set('.', &TCSHighlighter::dotRule);
    // Both quote characters share quoteRule, which reads the byte to tell strings from character
    // literals.
    rules_.set("\"'", &TCSHighlighter::quoteRule);
    rules_.set('#', &TCSHighlighter::directiveRule);
    rules_.set('/', &TCSHighlighter::slashRule);
    rules_.set(uchar(0), &TCSHighlighter::invalidRule);
    // Bytes that are no C# token on their own are marked invalid, as are NUL and bytes from 0x80
    // up; "@" is among them, as the sample's last statement shows.
    rules_.set("@$`\\\x7F", &TCSHighlighter::invalidRule);
    rules_.setRange(0x80, 0xFF, &TCSHighlighter::invalidRule);
}

std::span<const std::string_view> TCSHighlighter::keywords()
{
    return Keywords;
}

THighlighterAttributes* TCSHighlighter::DefaultAttribute(int role) const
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

ByteSet TCSHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TCSHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TCSHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// Raw strings store a flag plus a count, so this test comes before the switch, whose plain values
// could never match a flagged state.
void TCSHighlighter::Advance()
{
    tokenStart_ = run_;
    if (state_ & RawString) {
        // The end of a line inside a raw string keeps state_, leaving the literal open for the
        // next line.
        if (atEnd()) {
            endOfLine();
            return;
        }
        tokenKind_ = String;
        // Masking off the flag recovers the number of quotes that must close the string.
        rawStringBody(state_ & MaxRawQuotes);
        return;
    }
    switch (state_) {
    case BlockComment:
    case DirectiveComment:
        continueBlockComment();
        return;
    case ContinuedString:
        continueQuoted('"');
        return;
    case ContinuedCharacter:
        continueQuoted('\'');
        return;
    case ContinuedDirective:
        continueDirective();
        return;
    // Any other value, an unknown one included, starts the rest of the line as Normal code.
    default:
        state_ = Normal;
    }
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TCSHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TCSHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Integer literals, "0x" hexadecimal and "0b" binary ones and real literals, each with
// its suffixes; underscores may separate the digits.
void TCSHighlighter::numberRule()
{
    // In "0xFF_FFu" the hex digits and underscores run up to "u", which is taken as a suffix. "0b"
    // opens a binary literal only when a digit or "_" follows the "b"; "0b" alone ends the number
    // after "0".
    tokenKind_ = Number;
    if (hexPrefixAt(run_)) {
        run_ = skip(skip(run_ + 2, HexDigitRun), IntegerSuffixes);
        return;
    }
    if (current() == '0' && (at(run_ + 1) == 'b' || at(run_ + 1) == 'B') && BinaryDigitRun.contains(at(run_ + 2))) {
        run_ = skip(skip(run_ + 2, BinaryDigitRun), IntegerSuffixes);
        return;
    }
    // On the decimal path, "1.5e3" takes "1", then ".5" because a digit follows the dot, then
    // exponentEnd takes "e3". In "1.ToString()" no digit follows the dot, so the dot stays out.
    run_ = skip(run_, DigitRun);
    if (current() == '.' && Digits.contains(at(run_ + 1)))
        run_ = skip(run_ + 1, DigitRun);
    run_ = skip(exponentEnd(run_), RealSuffixes);
}

void TCSHighlighter::dotRule()
{
    // A dot before a digit starts a real such as ".5", which numberRule scans from the dot: no
    // integer digits, then the fraction.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        oneByte(Symbol);
}

// Three or more double quotes open a raw string, closed by as many, on this line or a
// later one; its text knows no escapes.
void TCSHighlighter::quoteRule()
{
    const char quote = line_[run_];
    // With three quotes or more the whole run counts, so four quotes open a raw string that only
    // four quotes close. Two quotes stay an empty ordinary string.
    if (quote == '"' && matchAt(run_, "\"\"\"")) {
        const qsizetype open = run_;
        run_ = skip(run_, ByteSet::of("\""));
        tokenKind_ = String;
        rawStringBody(int(std::min<qsizetype>(run_ - open, MaxRawQuotes)));
        return;
    }
    // Step past the opening quote; quotedBody scans to the matching one.
    ++run_;
    quotedBody(quote);
}

void TCSHighlighter::rawStringBody(int quotes)
{
    // Each quote found starts a run counted up to the needed number. With 3 needed, a pair of
    // quotes in the text counts 2 and is passed over, and the next run of three closes the string
    // just after its third quote.
    for (qsizetype q = find(run_, '"'); q >= 0; q = find(q + 1, '"')) {
        qsizetype end = q;
        while (end < length_ && line_[end] == '"' && end - q < quotes) ++end;
        if (end - q == quotes) {
            run_ = end;
            state_ = Normal;
            return;
        }
        // Resume the search after the run just counted, so its quotes are not counted again.
        q = end - 1;
    }
    // With no closing run on this line the token takes the rest, and the count is kept in the
    // state's low byte for Advance to pass back in.
    run_ = length_;
    state_ = RawString | quotes;
}

// Up to and including the closing quote. A backslash takes the character after it
// along; a backslash that ends the line continues the literal on the next one.
void TCSHighlighter::quotedBody(char quote)
{
    tokenKind_ = String;
    // Only a backslash at the line end changes the state; a literal closed on this line leaves it
    // as it was.
    if (skipEscapedLiteral(quote) == LiteralEnd::EscapeAtLineEnd)
        state_ = quote == '"' ? ContinuedString : ContinuedCharacter;
}

// The literal goes on only on the line right after the backslash: an empty line ends
// it, as it ends the line continuation.
void TCSHighlighter::continueQuoted(char quote)
{
    // This is reached once at the end of the backslash's own line, where the state must survive,
    // and again at the next line's start; a zero length marks an empty next line, which drops the
    // literal.
    if (atEnd()) {
        if (length_ == 0)
            state_ = Normal;
        endOfLine();
        return;
    }
    // Reset first, so quotedBody sets a continued state again only if this line also ends in a
    // backslash.
    state_ = Normal;
    quotedBody(quote);
}

// A directive takes the whole line when "#" is its first non-blank character; anywhere
// else "#" is no C# character.
void TCSHighlighter::directiveRule()
{
    // "#" after other text, as in "x # y", is marked invalid one character at a time.
    if (firstNonBlank() != run_) {
        invalidRule();
        return;
    }
    directiveBody();
}

void TCSHighlighter::slashRule()
{
    // When slashComment finds no comment at the slash it returns false, and the slash becomes a
    // one-byte symbol.
    if (!slashComment(Comment, BlockComment))
        oneByte(Symbol);
}

void TCSHighlighter::symbolRule()
{
    oneByte(Symbol);
}

void TCSHighlighter::invalidRule()
{
    oneChar(Invalid);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TCSHighlighter>()
{
    // Frame defaults set colours by attribute name, so each name must match one given to
    // addAttribute in the constructor.
    auto highlighter = std::make_unique<TCSHighlighter>();
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x808080)},
        {"Preprocessor", HtmlColor(0x800000)},
        {"Illegal Char", HtmlColor(0xFF0000)},
        {"Number", HtmlColor(0x0000FF)},
        {"String", HtmlColor(0x008000)},
    });
    return highlighter;
}

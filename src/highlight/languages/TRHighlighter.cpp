// The R highlighter.
#include "highlight/languages/TRHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Control-flow words plus library and require, kept in strictly ascending order; the asserts stop
// the build on a wrong count or order.
constexpr std::string_view Keywords[] = {
    "break", "else", "for", "function", "if", "in", "library", "next", "repeat", "require",
    "return", "switch", "while",
};
static_assert(std::size(Keywords) == 13);
static_assert(isStrictlySorted(Keywords));

// Sorted by byte, so upper case comes before lower: NULL precedes NaN because 'U' is below 'a',
// and T precedes TRUE as its prefix.
constexpr std::string_view Constants[] = {
    "F", "FALSE", "Inf", "NA", "NA_character_", "NA_complex_", "NA_integer_", "NA_real_", "NULL",
    "NaN", "T", "TRUE",
};
static_assert(std::size(Constants) == 12);
static_assert(isStrictlySorted(Constants));

// WordChars adds digits, '.' and '_' so is.null, set.seed and NA_integer_ are each one name; a
// word starts on a letter or '_', while a leading '.' goes through dotRule.
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet WordChars = Letters | Digits | ByteSet::of("._");
// Bytes 1 to 32, tab included; byte 0 is left to symbolRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Only these show as Symbol; symbolRule shows any other unclaimed byte as Identifier.
constexpr ByteSet Symbols = ByteSet::of("()[]{},;");

// Preview text touching each kind: a #! note, a 42L integer, floats with a fraction and an
// exponent, %in%, a 2i complex number and both quote forms.
constexpr char Sample[] =
    "#! a note: fits a line through noisy points\n"
    "set.seed(42L)\n"
    "x <- seq(0, 10, by = 0.5)\n"
    "y <- 2.5 * x + rnorm(length(x), sd = 1e-1)\n"
    "fit <- lm(y ~ x)  # least squares\n"
    "if (!is.null(fit) && x[1] %in% c(0, NA)) {\n"
    "    print(\"slope\"); z <- 3+2i\n"
    "} else stop('no fit')\n";

} // namespace

// rules_ falls back to symbolRule for any byte that no set() call claims.
TRHighlighter::TRHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TRHighlighter::symbolRule), words_(false)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x008000), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(ComplexNumber, addAttribute(QStringLiteral("Complex Number")));
    setKindAttribute(Constant, addAttribute(QStringLiteral("Constant"), ClNone, ClNone, fsBold));
    setKindAttribute(Float, addAttribute(QStringLiteral("Float")));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Note, addAttribute(QStringLiteral("Note"), HtmlColor(0x008080), ClNone, fsItalic));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Operator, addAttribute(QStringLiteral("Operator")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x800000));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("R files (*.r, *q)|*.r;*.q"));

    // Keywords and constants share one list, so a single lookup in wordRule yields either kind;
    // isKeyword therefore also answers true for TRUE, NA and the other constants.
    words_.add(Keywords, Keyword);
    words_.add(Constants, Constant);

    // '_' starts a word like a letter; '.' is settled by dotRule, '%' by percentRule, and the
    // other operator bytes by operatorRule.
    rules_.set(Blanks, &TRHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TRHighlighter::wordRule);
    rules_.set('.', &TRHighlighter::dotRule);
    rules_.set(Digits, &TRHighlighter::numberRule);
    rules_.set("\"'", &TRHighlighter::stringRule);
    rules_.set('`', &TRHighlighter::backQuoteRule);
    rules_.set('#', &TRHighlighter::commentRule);
    rules_.set('%', &TRHighlighter::percentRule);
    rules_.set("+-*/^<>=!&|~$@:?", &TRHighlighter::operatorRule);
}

// Maps the generic roles to this language's attributes; any role not listed gives nullptr.
THighlighterAttributes* TRHighlighter::DefaultAttribute(int role) const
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

ByteSet TRHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TRHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TRHighlighter::isKeyword(QByteArrayView word) const
{
    return words_.find(word.data(), word.size()) != nullptr;
}

// No state is kept, so every token starts at run_ and only the byte under it picks the rule.
void TRHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TRHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// Names run over letters, digits, dots and underscores.
void TRHighlighter::wordRule()
{
    // For is.null( the scan stops at '(' and is.null, not in the list, is an Identifier;
    // NA_integer_ matches and becomes a Constant; TRUE.x runs on as one word and, unmatched, is an
    // Identifier.
    const qsizetype end = skip(run_, WordChars);
    const SortedWordList::Entry* entry = words_.find(line_ + run_, end - run_);
    tokenKind_ = entry ? entry->kind : Identifier;
    run_ = end;
}

// A dot followed by a digit starts a number (.5); otherwise it starts a name (.x, ...).
void TRHighlighter::dotRule()
{
    // For .5 numberRule sees no digits before the dot, so digitsEnd equals run_ and the fraction
    // makes a Float; for ... or .x the name runs over the dots.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        wordRule();
}

// 42 and 0x1F are numbers, 42L an integer; a fraction or an exponent makes a float; a
// trailing i makes any of them a complex number.
void TRHighlighter::numberRule()
{
    // Any advance past the integer digits makes a Float: for 0.5 the fraction does, and so does
    // the bare dot in 1., which leaves fractionEnd one past digitsEnd. L is checked after both
    // branches, so 0x1FL and 42L both keep it; a trailing i instead takes one more byte and turns
    // the token into ComplexNumber, as 2i in 3+2i.
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigits);
        tokenKind_ = Number;
    } else {
        const qsizetype digitsEnd = skip(run_, Digits);
        const qsizetype fractionEnd = at(digitsEnd) == '.' ? skip(digitsEnd + 1, Digits) : digitsEnd;
        run_ = exponentEnd(fractionEnd);
        tokenKind_ = run_ > digitsEnd ? Float : Number;
    }
    if (at(run_) == 'L') {
        ++run_;
    } else if (at(run_) == 'i') {
        oneByte(ComplexNumber);
    }
}

// To the same quote, a backslash taking the next character along; a string ends with
// its line.
void TRHighlighter::stringRule()
{
    escapedLiteral(String);
}

// `any name` quotes a name.
void TRHighlighter::backQuoteRule()
{
    delimited('`', Identifier);
}

void TRHighlighter::commentRule()
{
    // #! makes a Note wherever it stands on the line, not only at the line start; any other #
    // starts a Comment, and both run to the line end.
    toLineEnd(at(run_ + 1) == '!' ? Note : Comment);
}

// %in%, %%, %/% and other operators between percent signs; a lone "%" is an operator of
// one character.
void TRHighlighter::percentRule()
{
    // %in% finds its closing % three bytes on and takes four bytes; %% closes at once and takes
    // two; with no later % on the line only the lone % is taken.
    const qsizetype close = find(run_ + 1, '%');
    run_ = close < 0 ? run_ + 1 : close + 1;
    tokenKind_ = Operator;
}

// The longest of <<-, ->>, :::, <-, ->, <=, >=, ==, !=, &&, ||, ::, |>, else one character.
void TRHighlighter::operatorRule()
{
    // Three-byte forms are tested first so <<- and ->> are not cut to shorter ones. << without '-'
    // is no operator here, so it gives '<' alone; -1 gives '-' and leaves 1 to numberRule; x<-1
    // reads as x, <- and 1.
    const char c = line_[run_];
    const char next = at(run_ + 1);
    qsizetype length = 1;
    const bool assignment = (c == '<' && next == '-') || (c == '-' && next == '>');
    const bool comparison = next == '=' && (c == '<' || c == '>' || c == '=' || c == '!');
    const bool doubled = next == c && (c == '&' || c == '|' || c == ':');
    if ((c == '<' && next == '<' && at(run_ + 2) == '-') || (c == '-' && next == '>' && at(run_ + 2) == '>')
        || (c == ':' && next == ':' && at(run_ + 2) == ':'))
        length = 3;
    else if (assignment || comparison || doubled || (c == '|' && next == '>'))
        length = 2;
    run_ += length;
    tokenKind_ = Operator;
}

// Brackets, braces, commas and semicolons are symbols; a character that begins no token
// of the language is shown as identifier text.
void TRHighlighter::symbolRule()
{
    // Unclaimed bytes include byte 0, the backslash and every byte above 127.
    oneChar(Symbols.contains(uchar(line_[run_])) ? Symbol : Identifier);
}

// The registry calls this to create the R highlighter.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TRHighlighter>()
{
    return std::make_unique<TRHighlighter>();
}

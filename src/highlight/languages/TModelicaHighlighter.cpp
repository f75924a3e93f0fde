// The Modelica highlighter.
#include "highlight/languages/TModelicaHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Reserved words, entered into keywords_ with the Keyword kind. The two static_asserts below keep
// the list strictly ascending and its size at 48, so adding a word means placing it in order and
// raising the count.
constexpr std::string_view Keywords[] = {
    "algorithm", "and", "annotation", "block", "class", "connect", "connector", "constant",
    "discrete", "each", "else", "elseif", "elsewhen", "encapsulated", "end", "equation", "extends",
    "external", "false", "final", "flow", "for", "function", "if", "import", "in", "inner", "input",
    "loop", "model", "not", "or", "outer", "output", "package", "parameter", "partial", "protected",
    "public", "record", "redeclare", "replaceable", "then", "true", "type", "when", "while",
    "within",};
static_assert(std::size(Keywords) == 48);
static_assert(isStrictlySorted(Keywords));

constexpr int HashSlots = 138;
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// Only letters and underscore start a word. Digits go to numberRule, so "1x" scans as the Number
// "1" followed by the word "x".
constexpr ByteSet LetterOrUnderscore = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Every byte from 1 to 32 counts as blank, so tabs and stray control bytes join the same Space
// token as spaces.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {":=", "==", "<>", "<=", ">="};

// The preview text shows each rule at work: a line comment, a string, a real with an exponent, an
// apostrophe-quoted name, a block comment and the two-character operator ":=".
constexpr char Sample[] =
    "// A mass on a spring\n"
    "model Oscillator \"damped harmonic oscillator\"\n"
    "  parameter Real k = 1.5e3 \"spring constant\";\n"
    "  parameter Real 'mass [kg]' = 2;\n"
    "  Real x(start = 0.1), v;\n"
    "equation\n"
    "  der(x) = v;  /* Newton's law */\n"
    "  'mass [kg]' * der(v) = -k * x;\n"
    "end Oscillator;\n";

} // namespace

// symbolRule is the fallback for every byte that the rules_.set calls below leave without a rule.
// keywords_ is built with the case-sensitive weights.
TModelicaHighlighter::TModelicaHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TModelicaHighlighter::symbolRule),
      keywords_(HashSlots, HashWeights, false)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Directive, addAttribute(QStringLiteral("Directive")));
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
    SetDefaultFilter(QStringLiteral("Modelica Files (*.mo)|*.mo"));

    // Each listed word goes in with the Keyword kind. isKeyword and wordRule rely on this table
    // alone.
    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TModelicaHighlighter::spaceRule);
    rules_.set(LetterOrUnderscore, &TModelicaHighlighter::wordRule);
    rules_.set(Digits, &TModelicaHighlighter::numberRule);
    rules_.set('"', &TModelicaHighlighter::stringRule);
    rules_.set('\'', &TModelicaHighlighter::quotedNameRule);
    rules_.set('#', &TModelicaHighlighter::directiveRule);
    rules_.set('/', &TModelicaHighlighter::slashRule);
}

THighlighterAttributes* TModelicaHighlighter::DefaultAttribute(int role) const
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

ByteSet TModelicaHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TModelicaHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TModelicaHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// At the line end an open comment, string or quoted name keeps state_ through endOfLine, so the
// next line resumes it. Any other state is reset to Normal before the byte under run_ picks a
// rule.
void TModelicaHighlighter::Advance()
{
    tokenStart_ = run_;
    if (state_ != Normal && atEnd()) {
        endOfLine();
        return;
    }
    switch (state_) {
    case BlockComment:
        continueBlockComment();
        return;
    case ContinuedString:
        quotedBody('"', ContinuedString);
        return;
    case ContinuedQuotedName:
        quotedBody('\'', ContinuedQuotedName);
        return;
    default:
        state_ = Normal;
    }
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TModelicaHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TModelicaHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Unsigned integers and reals: digits, an optional fraction and an optional exponent.
void TModelicaHighlighter::numberRule()
{
    // Tracing "1.5e3": the digits stop at ".", the fraction takes "5", and exponentEnd then moves
    // past the exponent. "3." gives a Number with an empty fraction.
    run_ = skip(run_, Digits);
    if (at(run_) == '.')
        run_ = skip(run_ + 1, Digits);
    run_ = exponentEnd(run_);
    tokenKind_ = Number;
}

// A backslash takes the next character along, so an escaped quote does not close.
void TModelicaHighlighter::quotedBody(char quote, State openState)
{
    tokenKind_ = String;
    // Closed ends the token in Normal. Otherwise the line ran out inside the literal, and
    // openState makes Advance continue it with the same quote on the next line.
    state_ = skipEscapedLiteral(quote) == LiteralEnd::Closed ? Normal : openState;
}

void TModelicaHighlighter::stringRule()
{
    // The opening quote is stepped over first, so the search cannot take it as the closing quote.
    ++run_;
    quotedBody('"', ContinuedString);
}

void TModelicaHighlighter::quotedNameRule()
{
    ++run_;
    quotedBody('\'', ContinuedQuotedName);
}

void TModelicaHighlighter::directiveRule()
{
    toLineEnd(Directive);
}

void TModelicaHighlighter::slashRule()
{
    // slashComment deals with the comment forms. A "/" that opens neither form is a one-byte
    // Symbol, as in "a / b".
    if (!slashComment(Comment, BlockComment))
        oneByte(Symbol);
}

void TModelicaHighlighter::continueBlockComment()
{
    if (sectionThrough("*/", Comment))
        state_ = Normal;
}

void TModelicaHighlighter::symbolRule()
{
    // A two-character operator wins over its first character: "<=" is one Symbol, while "<"
    // followed by a space is a Symbol of one character.
    if (!operatorFrom(Operators, Symbol))
        oneChar(Symbol);
}

// The registry's factory gives each caller a new highlighter with its own scan state.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TModelicaHighlighter>()
{
    return std::make_unique<TModelicaHighlighter>();
}

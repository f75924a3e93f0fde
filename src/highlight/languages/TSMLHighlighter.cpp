// The Standard ML highlighter.
#include "highlight/languages/TSMLHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

constexpr std::string_view Keywords[] = {
    "abstype", "and", "andalso", "as", "case", "datatype", "do", "else", "end", "eqtype",
    "exception", "fn", "fun", "functor", "handle", "if", "in", "include", "infix", "infixr", "let",
    "local", "nonfix", "of", "op", "open", "orelse", "raise", "rec", "sharing", "sig", "signature",
    "struct", "structure", "then", "type", "val", "where", "while", "with", "withtype",
};
// 41 words in strictly ascending order; any change to the list must keep both asserts true.
static_assert(std::size(Keywords) == 41);
static_assert(isStrictlySorted(Keywords));

// Keywords compare with their case, but the hash folds it: "Structure" costs a comparison.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
// Words start only with a letter, so "_" alone is a symbol, and the prime starts a type variable.
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Alphanumeric identifiers: letters, digits, "_" and the prime.
constexpr ByteSet WordChars = Letters | Digits | ByteSet::of("_'");
// Symbolic identifiers are runs of these.
constexpr ByteSet OperatorChars = ByteSet::of("!%&$#+-/:<=>?@\\~`^|*");
// Control bytes and the space are blanks; byte 0 is a syntax error instead.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// The sample shows "~1", a negative number, and #"!", a character constant.
constexpr char Sample[] =
    "(* Sorting a list by insertion *)\n"
    "structure Sort = struct\n"
    "  fun insert (x : int, []) = [x]\n"
    "    | insert (x, y :: ys) = if x <= y then x :: y :: ys else y :: insert (x, ys)\n"
    "  fun sort xs = foldl insert [] xs\n"
    "  val sample = sort [3, ~1, 0x2A, 7]\n"
    "  val greeting = \"sorted: \\n\" ^ String.str #\"!\"\n"
    "end\n";

} // namespace

// Bytes with no rule below go to symbolRule.
TSMLHighlighter::TSMLHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TSMLHighlighter::symbolRule),
      keywords_(MaxKeywordHash + 1, HashWeights, false)
{
    setKindAttribute(Character, addAttribute(QStringLiteral("Character"), HtmlColor(0x0000FF)));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x000080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0xFF0000)));
    setKindAttribute(Operator, addAttribute(QStringLiteral("Operator"), HtmlColor(0x800000)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x008000), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x0000FF));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(SyntaxError, addAttribute(QStringLiteral("Syntax Error"), HtmlColor(0xFF0000), ClNone, fsBold));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Standard ML Files (*.sml)|*.sml"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TSMLHighlighter::spaceRule);
    rules_.set(Letters, &TSMLHighlighter::wordRule);
    rules_.set('\'', &TSMLHighlighter::typeVariableRule);
    rules_.set(Digits, &TSMLHighlighter::numberRule);
    rules_.set(OperatorChars, &TSMLHighlighter::operatorRule);
    // '~' and '#' are also operator characters; setting them after OperatorChars gives them their
    // own rules.
    rules_.set('~', &TSMLHighlighter::tildeRule);
    rules_.set('#', &TSMLHighlighter::hashRule);
    rules_.set('"', &TSMLHighlighter::stringRule);
    rules_.set('(', &TSMLHighlighter::parenRule);
    // Byte 0 and the bytes from 0x7F up are marked as syntax errors when they start a token.
    rules_.set(uchar(0), &TSMLHighlighter::invalidRule);
    rules_.setRange(0x7F, 0xFF, &TSMLHighlighter::invalidRule);
}

THighlighterAttributes* TSMLHighlighter::DefaultAttribute(int role) const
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

ByteSet TSMLHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TSMLHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TSMLHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TSMLHighlighter::Advance()
{
    tokenStart_ = run_;
    // A comment or a continued string resumes from the line start before any rule is tried.
    if (state_ == BlockComment || state_ == ContinuedString) {
        if (atEnd())
            endOfLine();
        else if (state_ == BlockComment)
            commentBody();
        else
            stringBody();
        return;
    }
    // Only BlockComment and ContinuedString outlive a token.
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TSMLHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TSMLHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// 'a, ''eq: type variables are identifiers.
void TSMLHighlighter::typeVariableRule()
{
    // The prime is in WordChars, so the skip starts at it, and ''eq is one token.
    run_ = skip(run_, WordChars);
    tokenKind_ = Identifier;
}

// Integers (decimal, 0x hexadecimal), words (0w, 0wx) and reals with a fraction and an
// exponent whose sign is "~".
void TSMLHighlighter::numberRule()
{
    tokenKind_ = Number;
    // tildeRule sends a "~" here only when a digit follows it, so the sign is part of the number.
    if (current() == '~')
        ++run_;
    if (current() == '0' && (at(run_ + 1) == 'x' || (at(run_ + 1) == 'w' && at(run_ + 2) == 'x'))) {
        const qsizetype digits = run_ + (at(run_ + 1) == 'x' ? 2 : 3);
        // A prefix needs a hex digit after it: in "0xg" the number is only "0", and "xg" is
        // scanned as a word next.
        if (HexDigits.contains(at(digits))) {
            run_ = skip(digits, HexDigits);
            return;
        }
    }
    // 0w followed by digits is a decimal word constant, such as 0w255.
    if (current() == '0' && at(run_ + 1) == 'w' && Digits.contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, Digits);
        return;
    }
    run_ = fractionEnd(skip(run_, Digits));
    if (current() == 'e' || current() == 'E') {
        // The exponent's sign is "~", so "1.5e~3" is one number, while "2e" with no digit after it
        // stays "2", and the "e" starts a word.
        const qsizetype exponent = run_ + (at(run_ + 1) == '~' ? 2 : 1);
        if (Digits.contains(at(exponent)))
            run_ = skip(exponent, Digits);
    }
}

void TSMLHighlighter::tildeRule()
{
    // A "~" before a digit belongs to a negative literal; otherwise it begins an operator.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        operatorRule();
}

void TSMLHighlighter::operatorRule()
{
    // A whole run of operator characters is one token, so ":=" and "::" are single operators.
    run_ = skip(run_, OperatorChars);
    tokenKind_ = Operator;
}

void TSMLHighlighter::stringRule()
{
    // Steps past the opening quote.
    ++run_;
    stringBody();
}

// A backslash escapes the next character; one that ends the line continues the string
// on the next line. A string the line ends in otherwise is a syntax error.
void TSMLHighlighter::stringBody()
{
    // Cleared first, so a string that closes or ends in error does not carry into the next line.
    state_ = Normal;
    tokenKind_ = String;
    switch (skipEscapedLiteral('"')) {
    case LiteralEnd::Closed:
        break;
    case LiteralEnd::EscapeAtLineEnd:
        state_ = ContinuedString;
        break;
    case LiteralEnd::LineEnd:
        // An unclosed string is marked as a syntax error, and the next line starts in Normal.
        tokenKind_ = SyntaxError;
        break;
    }
}

// #"c" is a character constant: exactly one character or one escape between the quotes.
void TSMLHighlighter::hashRule()
{
    if (at(run_ + 1) != '"') {
        operatorRule();
        return;
    }
    qsizetype i = run_ + 2;
    // After a backslash, either a run of digits, as in #"\065", or one character, as in #"\n",
    // makes the escape.
    if (at(i) == '\\' && !atEnd(i + 1)) {
        ++i;
        if (Digits.contains(at(i)))
            i = skip(i, Digits);
        else
            i += charLength(i);
    } else if (!atEnd(i) && at(i) != '"') {
        // Any one character other than the quote, counted whole by charLength.
        i += charLength(i);
    }
    // i > run_ + 2 rejects #"". For #"!", i stops at run_ + 3 on the quote, and the token is four
    // bytes long.
    if (at(i) == '"' && !atEnd(i) && i > run_ + 2) {
        run_ = i + 1;
        tokenKind_ = Character;
        return;
    }
    // Empty, too long or unclosed: up to the closing quote, or the line end.
    const qsizetype close = find(run_ + 2, '"');
    // For #"ab" the token is a syntax error through the quote after "b"; with no quote, it runs to
    // the line end.
    run_ = close < 0 ? length_ : close + 1;
    tokenKind_ = SyntaxError;
}

void TSMLHighlighter::parenRule()
{
    // Only "(*" opens a comment; a lone "(" is a symbol.
    if (at(run_ + 1) != '*') {
        symbolRule();
        return;
    }
    // The 2 is the length of "(*". An unclosed comment leaves BlockComment, and on later lines
    // commentBody ends it at the first "*)".
    openSection(2, "*)", Comment, BlockComment);
}

void TSMLHighlighter::commentBody()
{
    if (sectionThrough("*)", Comment))
        state_ = Normal;
}

void TSMLHighlighter::symbolRule()
{
    // Three dots make one symbol; any other byte that reaches here is a symbol on its own.
    run_ += matchAt(run_, "...") ? 3 : 1;
    tokenKind_ = Symbol;
}

// Control bytes and characters outside ASCII have no place in a program outside
// strings and comments.
void TSMLHighlighter::invalidRule()
{
    oneChar(SyntaxError);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TSMLHighlighter>()
{
    // Lets the registry create this highlighter by type.
    return std::make_unique<TSMLHighlighter>();
}

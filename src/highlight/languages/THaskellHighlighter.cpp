// The Haskell highlighter.
#include "highlight/languages/THaskellHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

constexpr std::string_view Keywords[] = {
    "Bool", "Char", "Double", "False", "Float", "IO", "Int", "Integer", "String", "True", "case", "class",
    "data", "default", "deriving", "do", "else", "foreign", "if", "import", "in", "infix", "infixl",
    "infixr", "instance", "let", "module", "newtype", "of", "otherwise", "then", "type", "where",
};
static_assert(std::size(Keywords) == 33);
static_assert(isStrictlySorted(Keywords));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr int SlotCount = 207;

static_assert(hashesFit(Keywords, HashWeights, SlotCount));

// A name may hold apostrophes after its first character (foldl', x'').
constexpr ByteSet WordChars = ByteSet::asciiIdentifier() | ByteSet::of("'");
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet OctalDigits = ByteSet::range('0', '7');
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Operators are runs of these characters; brackets, commas, semicolons and back quotes
// are symbols of one character.
constexpr ByteSet OperatorChars = ByteSet::of("!#$%&*+./<=>?@\\^|-~:");

constexpr char Sample[] =
    "-- Counts the words of a text\n"
    "module Main where\n"
    "\n"
    "import Data.Char (isSpace)\n"
    "\n"
    "data Count = Count Int deriving Show\n"
    "\n"
    "countWords :: String -> Int\n"
    "countWords s = length (words s)\n"
    "\n"
    "main :: IO ()\n"
    "main = do\n"
    "    let n = countWords \"one two\\tthree\"\n"
    "    if n > 0x10 then putStrLn \"many\" else print (n, 'x', 2.5e3)\n";

} // namespace

THaskellHighlighter::THaskellHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&THaskellHighlighter::symbolRule),
      keywords_(SlotCount, HashWeights, false)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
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
    // The member carries the C/C++ filter; C-C++ comes first in the catalogue and keeps
    // those extensions.
    SetDefaultFilter(QStringLiteral("C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &THaskellHighlighter::spaceRule);
    rules_.set(WordStart, &THaskellHighlighter::wordRule);
    rules_.setRange(0x80, 0xFF, &THaskellHighlighter::highByteRule);
    rules_.set(Digits, &THaskellHighlighter::numberRule);
    rules_.set("\"'", &THaskellHighlighter::stringRule);
    rules_.set(OperatorChars, &THaskellHighlighter::operatorRule);
    rules_.set('{', &THaskellHighlighter::braceRule);
}

std::span<const std::string_view> THaskellHighlighter::keywords()
{
    return Keywords;
}

THighlighterAttributes* THaskellHighlighter::DefaultAttribute(int role) const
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

ByteSet THaskellHighlighter::IdentifierCharSet() const
{
    return WordChars | ByteSet::range(0xC0, 0xD6) | ByteSet::range(0xD8, 0xF6) | ByteSet::range(0xF8, 0xFF);
}

QByteArray THaskellHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool THaskellHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void THaskellHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else if (state_ > 0)
        blockComment(run_);
    else
        rules_.run(*this, uchar(line_[run_]));
}

void THaskellHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// Names may hold any Unicode letter: a whole UTF-8 character continues a word.
void THaskellHighlighter::wordRule()
{
    unicodeWordOrKeyword(WordChars, keywords_, Identifier);
}

void THaskellHighlighter::highByteRule()
{
    if (charLength(run_) > 1)
        wordRule();
    else
        oneChar(Identifier);
}

// Decimal integers and floats with an optional exponent, "0x" hexadecimal and "0o"
// octal integers.
void THaskellHighlighter::numberRule()
{
    tokenKind_ = Number;
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigits);
        return;
    }
    if (line_[run_] == '0' && (at(run_ + 1) == 'o' || at(run_ + 1) == 'O') && OctalDigits.contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, OctalDigits);
        return;
    }
    // "1..10" is a range: the dots are an operator.
    run_ = decimalEnd(run_);
}

// A string or character literal ends at the same quote that opened it, or at the line
// end; a backslash escapes the character after it.
void THaskellHighlighter::stringRule()
{
    escapedLiteral(String);
}

// "--" starts a comment to the end of the line wherever it stands; other operator
// characters form one symbol up to the next "--".
void THaskellHighlighter::operatorRule()
{
    if (matchAt(run_, "--")) {
        toLineEnd(Comment);
        return;
    }
    oneByte(Symbol);
    while (run_ < length_ && OperatorChars.contains(uchar(line_[run_])) && !matchAt(run_, "--"))
        ++run_;
}

// "{-" opens a block comment ("{-#" ... "#-}" pragmas among them); any other "{" is a
// symbol.
void THaskellHighlighter::braceRule()
{
    if (at(run_ + 1) != '-') {
        symbolRule();
        return;
    }
    state_ = 1;
    blockComment(run_ + 2);
}

void THaskellHighlighter::blockComment(qsizetype searchFrom)
{
    tokenKind_ = Comment;
    qsizetype i = searchFrom;
    while (i + 1 < length_) {
        if (line_[i] == '{' && line_[i + 1] == '-') {
            if (state_ < MaxCommentDepth)
                ++state_;
            i += 2;
        } else if (line_[i] == '-' && line_[i + 1] == '}') {
            i += 2;
            if (--state_ == 0) {
                run_ = i;
                return;
            }
        } else {
            ++i;
        }
    }
    run_ = length_;
}

void THaskellHighlighter::symbolRule()
{
    oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<THaskellHighlighter>()
{
    auto highlighter = std::make_unique<THaskellHighlighter>();
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x808080)},
        {"Number", HtmlColor(0x800080)},
        {"String", HtmlColor(0x008000)},
    });
    return highlighter;
}

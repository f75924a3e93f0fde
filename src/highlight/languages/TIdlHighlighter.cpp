// The CORBA IDL highlighter.
#include "highlight/languages/TIdlHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Each word here goes into keywords_ with the DataType kind, so a match gets the Data Type
// attribute rather than Reserved Word.
constexpr std::string_view DataTypes[] = {
    "Object", "ValueBase", "any", "boolean", "char", "double", "fixed", "float", "long", "native",
    "octet", "sequence", "short", "string", "unsigned", "void", "wchar", "wstring",
};
// These go into the same keywords_ table with the Keyword kind, so one lookup serves both lists.
constexpr std::string_view ReservedWords[] = {
    "FALSE", "TRUE", "abstract", "attribute", "case", "const", "context", "custom", "default",
    "enum", "exception", "factory", "in", "inout", "interface", "local", "module", "oneway", "out",
    "private", "public", "raises", "readonly", "struct", "supports", "switch", "truncatable",
    "typedef", "union", "valuetype",
};
// The build fails if a word is added to or dropped from either list without changing this total:
// 18 data types plus 30 reserved words make 48.
static_assert(std::size(DataTypes) + std::size(ReservedWords) == 48);
// Strict order also rules out a word listed twice, so an edit that breaks the order or repeats a
// word stops the build.
static_assert(isStrictlySorted(DataTypes));
static_assert(isStrictlySorted(ReservedWords));

// Passed to keywords_ as its slot count, together with HashWeights.
constexpr int KeywordSlots = 153;
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// Letters and underscore only; digits are left out so that a leading digit dispatches to
// numberRule.
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Every byte from 1 up to the space counts as blank; byte 0 is not in the set and falls to the
// default symbolRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// The block comment spans two lines, so the preview carries the BlockComment state across a line
// break; it also shows both preprocessor words, a decimal literal and nested braces.
constexpr char Sample[] =
    "// Accounts kept by the bank's servers\n"
    "#include \"types.idl\"\n"
    "#pragma prefix \"example.org\"\n"
    "module Bank {\n"
    "    const double Rate = 0.05;\n"
    "    /* raised when the balance\n"
    "       would go below zero */\n"
    "    exception Overdrawn { unsigned long shortfall; };\n"
    "    interface Account {\n"
    "        readonly attribute string owner;\n"
    "        void deposit(in float amount);\n"
    "        void withdraw(in float amount) raises (Overdrawn);\n"
    "    };\n"
    "};\n";

} // namespace

// rules_ starts with symbolRule for every byte, and each set call below replaces that for the
// bytes it names; keywords_ is filled here, before any line is scanned.
TIdlHighlighter::TIdlHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TIdlHighlighter::symbolRule),
      keywords_(KeywordSlots, HashWeights, false)
{
    // The attributes kept in members are the ones DefaultAttribute hands out by role; the others
    // are reached only through their kind.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x000080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(DataType, addAttribute(QStringLiteral("Data Type"), HtmlColor(0x008080), ClNone, fsBold));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    setKindAttribute(Preprocessor, addAttribute(QStringLiteral("Preprocessor"), HtmlColor(0xFF0000)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x0000FF));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("CORBA IDL Files (*.idl)|*.idl"));

    // The kind stored with each word is what find returns, so a data-type word yields DataType and
    // a reserved word yields Keyword.
    keywords_.add(DataTypes, DataType);
    keywords_.add(ReservedWords, Keyword);

    rules_.set(Blanks, &TIdlHighlighter::spaceRule);
    rules_.set(WordStart, &TIdlHighlighter::wordRule);
    rules_.set(Digits, &TIdlHighlighter::numberRule);
    // A dot is ambiguous, so dotRule decides between a number and a symbol.
    rules_.set('.', &TIdlHighlighter::dotRule);
    // Both quote characters share one rule.
    rules_.set("\"'", &TIdlHighlighter::quoteRule);
    rules_.set('#', &TIdlHighlighter::hashRule);
    rules_.set('/', &TIdlHighlighter::slashRule);
}

std::span<const std::string_view> TIdlHighlighter::dataTypes()
{
    return DataTypes;
}

std::span<const std::string_view> TIdlHighlighter::reservedWords()
{
    return ReservedWords;
}

// DataType, Number and Preprocessor have no role here; any other role gets null.
THighlighterAttributes* TIdlHighlighter::DefaultAttribute(int role) const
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

ByteSet TIdlHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TIdlHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// Both lists live in keywords_, so data types count as keywords here too; find gives a negative
// result for a word it lacks.
bool TIdlHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TIdlHighlighter::Advance()
{
    // tokenStart_ is set before any rule runs, so each token begins where the previous one ended.
    tokenStart_ = run_;
    // An open block comment is resumed before any dispatch, even at the start of a line; otherwise
    // state_ goes back to Normal.
    if (state_ == BlockComment) {
        continueBlockComment();
        return;
    }
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TIdlHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TIdlHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Integers, "0x" hexadecimal integers, floating-point literals and fixed-point literals
// (a trailing d or D).
void TIdlHighlighter::numberRule()
{
    // 0x1F takes the two prefix bytes and then the hex digits; for 10d the d joins the token after
    // the digits.
    tokenKind_ = Number;
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigits);
        return;
    }
    run_ = decimalEnd(run_);
    if (current() == 'd' || current() == 'D')
        ++run_;
}

void TIdlHighlighter::dotRule()
{
    // In .5 a digit follows, so the number is scanned from the dot; a dot before anything else is
    // a one-byte symbol.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        oneByte(Symbol);
}

// Strings and character literals, to the closing quote or the end of the line; a
// backslash takes the character after it along.
void TIdlHighlighter::quoteRule()
{
    escapedLiteral(String);
}

// "#include" and "#pragma" are the preprocessor's; other "#" words are plain names.
void TIdlHighlighter::hashRule()
{
    const qsizetype end = skip(run_ + 1, WordChars);
    // end equal to run_ + 1 means no word byte follows the '#', so the '#' alone is a symbol.
    if (end == run_ + 1) {
        oneByte(Symbol);
        return;
    }
    const std::string_view word(line_ + run_, size_t(end - run_));
    tokenKind_ = word == "#include" || word == "#pragma" ? Preprocessor : Identifier;
    run_ = end;
}

void TIdlHighlighter::slashRule()
{
    // slashComment gets both the Comment kind and the BlockComment state; when the slash opens no
    // comment, it is a one-byte symbol.
    if (!slashComment(Comment, BlockComment))
        oneByte(Symbol);
}

void TIdlHighlighter::continueBlockComment()
{
    if (atEnd())
        endOfLine();
    else if (sectionThrough("*/", Comment))
        state_ = Normal;
}

void TIdlHighlighter::symbolRule()
{
    // The fallback for every byte no set call covers, including byte 0 and bytes above 0x7F.
    oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TIdlHighlighter>()
{
    return std::make_unique<TIdlHighlighter>();
}

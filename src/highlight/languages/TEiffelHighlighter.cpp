// The Eiffel highlighter.
#include "highlight/languages/TEiffelHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Six tables, each given its Kind in the constructor. Result has a table of its own so it gets
// ResultValue rather than Predefined.
constexpr std::string_view ReservedWords[] = {
    "agent", "alias", "all", "as", "assign", "attribute", "check", "class", "convert", "create",
    "creation", "debug", "deferred", "do", "else", "elseif", "end", "ensure", "expanded", "export",
    "external", "feature", "from", "frozen", "if", "indexing", "infix", "inherit", "inspect",
    "invariant", "is", "like", "local", "loop", "note", "obsolete", "old", "once", "only", "prefix",
    "redefine", "reference", "rename", "require", "rescue", "retry", "select", "separate", "strip",
    "then", "undefine", "unique", "until", "variant", "when",
};
constexpr std::string_view OperatorWords[] = {
    "and", "implies", "not", "or", "xor",
};
constexpr std::string_view PredefinedWords[] = {
    "Current", "False", "Precursor", "True", "Void",
};
constexpr std::string_view ResultWords[] = {
    "Result",
};
constexpr std::string_view BasicTypes[] = {
    "ANY", "ARRAY", "BIT", "BOOLEAN", "CHARACTER", "CHARACTER_32", "CHARACTER_8", "DOUBLE",
    "INTEGER", "INTEGER_16", "INTEGER_32", "INTEGER_64", "INTEGER_8", "NATURAL", "NATURAL_16",
    "NATURAL_32", "NATURAL_64", "NATURAL_8", "NONE", "POINTER", "REAL", "REAL_32", "REAL_64",
    "STRING", "STRING_32", "STRING_8", "TUPLE", "WIDE_CHARACTER",
};
constexpr std::string_view LaceWords[] = {
    "adapt", "assertion", "cluster", "dead_code_removal", "default", "exclude", "executable",
    "generate", "ignore", "include", "inlining", "library", "multithreaded", "no", "object",
    "optimize", "option", "precompiled", "profile", "root", "system", "trace", "use", "visible",
    "yes",
};
// Fixes the total at 119 words, so any edit to a table must change this number too. ResultWords,
// holding one word, is checked only by this count.
static_assert(std::size(ReservedWords) + std::size(OperatorWords) + std::size(PredefinedWords)
                  + std::size(ResultWords) + std::size(BasicTypes) + std::size(LaceWords)
              == 119);
static_assert(isStrictlySortedIgnoringCase(ReservedWords) && isStrictlySortedIgnoringCase(OperatorWords)
              && isStrictlySortedIgnoringCase(PredefinedWords) && isStrictlySortedIgnoringCase(BasicTypes)
              && isStrictlySortedIgnoringCase(LaceWords));

// The same weights and SlotCount are passed to keywords_ in the constructor, so the fit checks
// below describe the table actually built.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr int SlotCount = 145;

static_assert(hashesFit(ReservedWords, HashWeights, SlotCount));
static_assert(hashesFit(OperatorWords, HashWeights, SlotCount));
static_assert(hashesFit(PredefinedWords, HashWeights, SlotCount));
static_assert(hashesFit(BasicTypes, HashWeights, SlotCount));
static_assert(hashesFit(LaceWords, HashWeights, SlotCount));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Operators of more than one character, longest first; every other symbol is one character.
constexpr std::string_view Operators[] = {
    "\\\\", "->", "..", "/=", "//", ":=", "<<", "<=", ">=", ">>", "?=",
};

constexpr char Sample[] =
    "class ACCOUNT\n"
    "    -- A bank account that never goes below zero\n"
    "create\n"
    "    make\n"
    "feature\n"
    "    balance: INTEGER\n"
    "    owner: STRING\n"
    "\n"
    "    make (a_owner: STRING) is\n"
    "        require\n"
    "            owner_given: a_owner /= Void\n"
    "        do\n"
    "            owner := a_owner\n"
    "        end\n"
    "\n"
    "    can_withdraw (sum: INTEGER): BOOLEAN is\n"
    "        do\n"
    "            Result := sum >= 0 and then sum <= balance\n"
    "        end\n"
    "\n"
    "invariant\n"
    "    not_negative: balance >= 0\n"
    "end\n";

} // namespace

// Any first byte without a rule below goes to symbolRule, which tries the two-character operators
// before taking one byte.
TEiffelHighlighter::TEiffelHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TEiffelHighlighter::symbolRule),
      keywords_(SlotCount, HashWeights, true)
{
    setKindAttribute(BasicType, addAttribute(QStringLiteral("Basic Types"), HtmlColor(0x0000FF), ClNone, fsBold));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x008080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"), HtmlColor(0x800000));
    setKindAttribute(Identifier, identifierAttribute_);
    // Numbers share the identifier attribute, so they look like identifiers. OperatorWords such as
    // "and" get OperatorAndSymbol and are shown as symbols, not reserved words.
    setKindAttribute(Number, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Lace, addAttribute(QStringLiteral("Lace"), HtmlColor(0x000080), ClNone, fsBold));
    symbolAttribute_ = addAttribute(QStringLiteral("Operator And Symbols"), HtmlColor(0x808000), ClNone, fsBold);
    setKindAttribute(OperatorAndSymbol, symbolAttribute_);
    setKindAttribute(Predefined, addAttribute(QStringLiteral("Predefined"), HtmlColor(0xFF0000), ClNone, fsBold));
    setKindAttribute(ResultValue, addAttribute(QStringLiteral("Result Value"), HtmlColor(0x800080), ClNone, fsBold));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(String, stringAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Eiffel (*.e;*.ace)|*.e;*.ace"));

    keywords_.add(ReservedWords, Keyword);
    keywords_.add(OperatorWords, OperatorAndSymbol);
    keywords_.add(PredefinedWords, Predefined);
    keywords_.add(ResultWords, ResultValue);
    keywords_.add(BasicTypes, BasicType);
    keywords_.add(LaceWords, Lace);

    // Dispatch is on a token's first byte. "-" goes to minusRule so that "--" can open a comment,
    // digits go to numberRule, and "'" goes to characterRule.
    rules_.set(Blanks, &TEiffelHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TEiffelHighlighter::wordRule);
    rules_.set(Digits, &TEiffelHighlighter::numberRule);
    rules_.set('"', &TEiffelHighlighter::stringRule);
    rules_.set('\'', &TEiffelHighlighter::characterRule);
    rules_.set('-', &TEiffelHighlighter::minusRule);
    rules_.setRange(0x80, 0xFF, &TEiffelHighlighter::textRule);
}

std::span<const std::string_view> TEiffelHighlighter::reservedWords()
{
    return ReservedWords;
}

std::span<const std::string_view> TEiffelHighlighter::operatorWords()
{
    return OperatorWords;
}

std::span<const std::string_view> TEiffelHighlighter::predefinedWords()
{
    return PredefinedWords;
}

std::span<const std::string_view> TEiffelHighlighter::basicTypes()
{
    return BasicTypes;
}

std::span<const std::string_view> TEiffelHighlighter::laceWords()
{
    return LaceWords;
}

// Any role not listed here gets nullptr.
THighlighterAttributes* TEiffelHighlighter::DefaultAttribute(int role) const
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

ByteSet TEiffelHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TEiffelHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TEiffelHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TEiffelHighlighter::Advance()
{
    // State is never set here, so nothing carries over from one line to the next.
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TEiffelHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// The token's kind is that of the table the word is in.
void TEiffelHighlighter::wordRule()
{
    // The kind is taken from the table the word is found in: "Result" gives ResultValue, "and"
    // gives OperatorAndSymbol, "INTEGER" gives BasicType, and a word in no table is an Identifier.
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Integers with underscores between digit groups (1_000_000) and reals with a fraction
// and an exponent.
void TEiffelHighlighter::numberRule()
{
    // Trace of "1_000.5e3": digits and underscores give "1_000", the "." followed by "5" takes the
    // fraction, and exponentEnd decides on "e3". In "1..5" the "." is followed by another ".", so
    // the number stops at "1" and ".." goes to symbolRule.
    constexpr ByteSet DigitsOrUnderscore = Digits | ByteSet::of("_");
    tokenKind_ = Number;
    run_ = skip(run_, DigitsOrUnderscore);
    if (at(run_) == '.' && Digits.contains(at(run_ + 1)))
        run_ = skip(run_ + 1, DigitsOrUnderscore);
    run_ = exponentEnd(run_);
}

// A string ends at the next double quote or the line end; "%" escapes the character
// after it (%" is a quote inside the string, %% a percent sign).
void TEiffelHighlighter::stringRule()
{
    // The string runs from the opening quote; escapedLiteral treats "%" as the escape character.
    escapedLiteral(String, '%');
}

// A character constant ('A', '%N', '%'') is shown as a string; any other apostrophe is
// a symbol.
void TEiffelHighlighter::characterRule()
{
    // close starts just after the opening quote. A "%" with a byte after it takes two bytes;
    // otherwise one character is taken. "'A'" has close at offset 2, a quote, so the token is 3
    // bytes. "'%''" has close at offset 3, so the token is 4 bytes. In "'AB'" no quote follows, so
    // only "'" becomes a symbol.
    qsizetype close = run_ + 1;
    if (at(close) == '%' && !atEnd(close + 1))
        close += 2;
    else if (!atEnd(close))
        close += charLength(close);
    if (at(close) == '\'') {
        run_ = close + 1;
        tokenKind_ = String;
    } else {
        oneByte(OperatorAndSymbol);
    }
}

void TEiffelHighlighter::minusRule()
{
    // "--" opens a comment to the line end. A single "-" or "->" goes through symbolRule.
    if (at(run_ + 1) == '-')
        toLineEnd(Comment);
    else
        symbolRule();
}

void TEiffelHighlighter::symbolRule()
{
    if (!operatorFrom(Operators, OperatorAndSymbol))
        oneByte(OperatorAndSymbol);
}

// Letters beyond ASCII are text of the program, shown as identifiers.
void TEiffelHighlighter::textRule()
{
    // wordRule is only reached from an ASCII letter or "_", so a byte of 0x80 or more always
    // starts a token here and is shown as an identifier.
    oneChar(Identifier);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TEiffelHighlighter>()
{
    // Unlike the other factories here, the frame instance also gets applyFrameDefaults with a
    // Comment setting, on top of the constructor's attributes.
    auto highlighter = std::make_unique<TEiffelHighlighter>();
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x0000FF)}});
    return highlighter;
}

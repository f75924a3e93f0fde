// The Modula-3 highlighter.
#include "highlight/languages/TM3Highlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Each of these is reported as Key.
constexpr std::string_view ReservedWords[] = {
    "AND", "ANY", "ARRAY", "AS", "BEGIN", "BITS", "BRANDED", "BY", "CASE", "CONST", "DIV", "DO",
    "ELSE", "ELSIF", "END", "EVAL", "EXCEPT", "EXCEPTION", "EXIT", "EXPORTS", "FINALLY", "FOR",
    "FROM", "GENERIC", "IF", "IMPORT", "IN", "INTERFACE", "LOCK", "LOOP", "METHODS", "MOD",
    "MODULE", "NOT", "OBJECT", "OF", "OR", "OVERRIDES", "PROCEDURE", "RAISE", "RAISES", "READONLY",
    "RECORD", "REF", "REPEAT", "RETURN", "REVEAL", "ROOT", "SET", "THEN", "TO", "TRY", "TYPE",
    "TYPECASE", "UNSAFE", "UNTIL", "UNTRACED", "VALUE", "VAR", "WHILE", "WITH",};
static_assert(std::size(ReservedWords) == 61);
static_assert(isStrictlySorted(ReservedWords));

// Each of these is reported as StandardName, whose attribute has the name "Reserved Word".
constexpr std::string_view StandardNames[] = {
    "ABS", "ADDRESS", "ADR", "ADRSIZE", "BITSIZE", "BOOLEAN", "BYTESIZE", "CARDINAL", "CEILING",
    "CHAR", "DEC", "DISPOSE", "EXTENDED", "FALSE", "FIRST", "FLOAT", "FLOOR", "INC", "INTEGER",
    "ISTYPE", "LAST", "LONGREAL", "LOOPHOLE", "MAX", "MIN", "MUTEX", "NARROW", "NEW", "NIL", "NULL",
    "NUMBER", "ORD", "REAL", "REFANY", "ROUND", "SUBARRAY", "TEXT", "TRUE", "TRUNC", "TYPECODE",
    "VAL",};
static_assert(std::size(StandardNames) == 41);
static_assert(isStrictlySorted(StandardNames));

constexpr int BucketCount = 128;
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Exponent letters of REAL, LONGREAL and EXTENDED literals.
constexpr ByteSet ExponentLetters = ByteSet::of("EeDdXx");
// Printable characters that belong to no token of the language.
constexpr ByteSet IllegalChars = ByteSet::of("!$%?@\\`~") | ByteSet::range(0x7F, 0xFF);

// The same word hashes alike in either list, so one structure holds both.
quint32 wordHash(const char* word, qsizetype length)
{
    // Unsigned arithmetic wraps modulo 2^32 on long words. For "TO": 84 * 31 + 79 = 2683. Bytes
    // are used as they are, so "to" hashes apart from "TO".
    quint32 h = 0;
    for (qsizetype i = 0; i < length; ++i)
        h = h * 31 + uchar(word[i]);
    return h;
}

QByteArrayView view(std::string_view word)
{
    // Lets the string_view lists feed addWord.
    return QByteArrayView(word.data(), qsizetype(word.size()));
}

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {":=", ">=", "=>", ".."};

constexpr char Sample[] =
    "(* Sums the elements of an open array *)\n"
    "MODULE Sum EXPORTS Main;\n"
    "IMPORT IO, Fmt;\n"
    "<* FATAL ANY *>\n"
    "PROCEDURE Total (READONLY a: ARRAY OF INTEGER): INTEGER =\n"
    "  VAR s := 0;\n"
    "  BEGIN\n"
    "    FOR i := FIRST(a) TO LAST(a) DO INC(s, a[i]) END;\n"
    "    RETURN s\n"
    "  END Total;\n"
    "BEGIN\n"
    "  IO.Put(\"Total: \" & Fmt.Int(Total(ARRAY OF INTEGER{16_FF, 2, 3})) & \"\\n\")\n"
    "END Sum.\n";

} // namespace

// Bytes with no rule below, such as ":", ">", "=" and ".", reach symbolRule.
TM3Highlighter::TM3Highlighter()
    : TTableHighlighter(EndOfLine), rules_(&TM3Highlighter::symbolRule),
      keywords_(BucketCount, &wordHash, WordChars, false)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keyAttribute_ = addAttribute(QStringLiteral("Key"), ClNone, ClNone, fsBold);
    setKindAttribute(Key, keyAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Pragma, addAttribute(QStringLiteral("Preprocessor"), ClNone, ClNone, fsBold));
    setKindAttribute(StandardName, addAttribute(QStringLiteral("Reserved Word")));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(SyntaxError, addAttribute(QStringLiteral("Syntax Error"), HtmlColor(0xFF0000)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Modula-3 Files (*.m3)|*.m3"));

    // Both lists go into one table, each word tagged with its own kind.
    for (std::string_view w : ReservedWords)
        keywords_.addWord(view(w), Key);
    for (std::string_view w : StandardNames)
        keywords_.addWord(view(w), StandardName);

    rules_.set(Blanks, &TM3Highlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TM3Highlighter::wordRule);
    rules_.set(Digits, &TM3Highlighter::numberRule);
    rules_.set("\"'", &TM3Highlighter::literalRule);
    rules_.set('(', &TM3Highlighter::parenthesisRule);
    rules_.set('<', &TM3Highlighter::lessRule);
    // The set includes bytes 0x7F to 0xFF, so non-ASCII bytes start SyntaxError tokens.
    rules_.set(IllegalChars, &TM3Highlighter::illegalRule);
}

THighlighterAttributes* TM3Highlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keyAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TM3Highlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TM3Highlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TM3Highlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TM3Highlighter::Advance()
{
    tokenStart_ = run_;
    if (state_ != Normal && atEnd()) {
        endOfLine();
        return;
    }
    switch (state_) {
    case InComment:
        // continueBlock looks for the closer from run_, so a "*)" right at the start of the line
        // closes the comment.
        continueBlock("*)", Comment);
        return;
    case InPragma:
        continueBlock("*>", Pragma);
        return;
    default:
        // Any other state value is treated as Normal.
        state_ = Normal;
    }
    // Needed again for the Normal state, since the first test only covered open blocks.
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TM3Highlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TM3Highlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Integers (42), based integers (16_FF) and reals (1.5E3, 2.0D0, 3.0X-1). A ".." after
// the digits is a range, not a fraction.
void TM3Highlighter::numberRule()
{
    run_ = skip(run_, Digits);
    tokenKind_ = Number;
    // "16_FF" is one based number: the digits before the underscore give the base and the hex
    // digits follow it. "16_" with no hex digit after it stops at "16".
    if (at(run_) == '_' && HexDigits.contains(at(run_ + 1))) {
        run_ = skip(run_ + 1, HexDigits);
        return;
    }
    // A fraction needs a digit after the dot, so in "1..5" the number ends at "1" and ".." is left
    // to symbolRule.
    if (at(run_) == '.' && Digits.contains(at(run_ + 1)))
        run_ = exponentEnd(skip(run_ + 1, Digits), ExponentLetters);
}

// Text ("...") and character ('x') literals with backslash escapes. Neither may span
// lines: one the line cuts off is a syntax error.
void TM3Highlighter::literalRule()
{
    // The opening quote is consumed and also serves as the terminator the literal is scanned for.
    const char quote = line_[run_++];
    tokenKind_ = skipEscapedLiteral(quote) == LiteralEnd::Closed ? String : SyntaxError;
}

void TM3Highlighter::parenthesisRule()
{
    // "(*" opens a comment; any other "(" is a one-byte Symbol.
    if (at(run_ + 1) == '*')
        openBlock("*)", Comment, InComment);
    else
        oneByte(Symbol);
}

void TM3Highlighter::lessRule()
{
    const char next = at(run_ + 1);
    if (next == '*') {
        openBlock("*>", Pragma, InPragma);
        return;
    }
    run_ += next == ':' || next == '=' ? 2 : 1;
    tokenKind_ = Symbol;
}

// The block's closer is looked for behind its two-byte opener, so that "(*)" does not
// close itself.
void TM3Highlighter::openBlock(std::string_view closer, Kind kind, State state)
{
    // When the closer is found on this line, state_ returns to Normal; otherwise the block's own
    // state carries to the next line.
    state_ = sectionThrough(closer, kind, run_ + 2) ? Normal : state;
}

void TM3Highlighter::continueBlock(std::string_view closer, Kind kind)
{
    // Unlike openBlock, the search starts at run_, because no opener stands in front of it.
    if (sectionThrough(closer, kind))
        state_ = Normal;
}

// ":=", ">=", "=>" and ".." are single symbols.
void TM3Highlighter::symbolRule()
{
    if (!operatorFrom(Operators, Symbol))
        oneChar(Symbol);
}

void TM3Highlighter::illegalRule()
{
    // Used for the bytes of IllegalChars.
    oneChar(SyntaxError);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TM3Highlighter>()
{
    // Only the Comment colour changes from the constructor's settings.
    auto highlighter = std::make_unique<TM3Highlighter>();
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x0000FF)},
    });
    return highlighter;
}

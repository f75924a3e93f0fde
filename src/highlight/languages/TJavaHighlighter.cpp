// The Java highlighter.
#include "highlight/languages/TJavaHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The reserved words, the literals true, false and null, and the words today's Java
// gives a meaning where they stand (var, record, yield, sealed, permits).
constexpr std::string_view Keywords[] = {
    "abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
    "continue", "default", "do", "double", "else", "enum", "extends", "false", "final", "finally",
    "float", "for", "goto", "if", "implements", "import", "instanceof", "int", "interface", "long",
    "native", "new", "null", "package", "permits", "private", "protected", "public", "record", "return",
    "sealed", "short", "static", "strictfp", "super", "switch", "synchronized", "this", "throw",
    "throws", "transient", "true", "try", "var", "void", "volatile", "while", "yield",
};
// The count is pinned so that the header's figure of 58 keywords stays true; adding or removing a
// word means changing both this number and that comment.
static_assert(std::size(Keywords) == 58);
// Strictly sorted means ascending with no duplicates, so a new word must go in its place in the
// order or the build fails.
static_assert(isStrictlySorted(Keywords));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr int SlotCount = 173;

// Checked at compile time: every keyword must hash into one of the SlotCount slots under
// HashWeights, so any edit to Keywords, the weights or the slot count must keep this assertion
// passing.
static_assert(hashesFit(Keywords, HashWeights, SlotCount));

// "$" may continue a word, and WordStart below also lets it begin one; digits can continue a word
// but never start it, because a leading digit goes to numberRule.
constexpr ByteSet WordChars = ByteSet::asciiIdentifier() | ByteSet::of("$");
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_$");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Underscores may stand between the digits of a number (1_000_000, 0xFF_FF).
constexpr ByteSet DigitRun = Digits | ByteSet::of("_");
constexpr ByteSet HexDigitRun = HexDigits | ByteSet::of("_");
constexpr ByteSet BinaryDigitRun = ByteSet::of("01_");
// Every byte from 1 through the space counts as blank, so tabs and other control bytes join space
// runs; byte 0 is outside this range and gets its own rule in the constructor.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Characters that begin no Java token outside strings and comments.
constexpr ByteSet InvalidChars = ByteSet::of("#\\`\x7F");

// Operators of more than one character, longest first; every other symbol is one character.
constexpr std::string_view Operators[] = {
    ">>>=", "<<=", ">>=", ">>>", "!=", "%=", "&&", "&=", "*=", "++", "+=", "--", "-=", "/=",
    "<<", "<=", "==", ">=", ">>", "^=", "|=", "||",
};

// Shows each token kind once or more: documentation, block and line comments, a character and a
// string literal, a hexadecimal long, keywords, operators and an invalid "#".
constexpr char Sample[] =
    "/**\n"
    " * Counts the words of a line.\n"
    " */\n"
    "public final class WordCounter {\n"
    "    private static final long LIMIT = 0x7FFFL; // largest count\n"
    "    /* the separator */\n"
    "    private char separator = ' ';\n"
    "\n"
    "    public int count(String line) {\n"
    "        if (line == null) return 0;\n"
    "        int words = line.trim().split(\"\\\\s+\").length;\n"
    "        return words > LIMIT ? (int) LIMIT : words; # invalid\n"
    "    }\n"
    "}\n";

} // namespace

// Any byte that gets no rule below falls to symbolRule, the default given to rules_.
TJavaHighlighter::TJavaHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TJavaHighlighter::symbolRule),
      keywords_(SlotCount, HashWeights, false)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Documentation, addAttribute(QStringLiteral("Documentation"), ClNone, ClNone, fsItalic));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Invalid, addAttribute(QStringLiteral("Invalid Symbol")));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"), ClWindow);
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    // Documentation, Invalid Symbol and Number keep no member pointer, since DefaultAttribute has
    // no role that returns them.
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Java Files (*.java)|*.java"));

    // Each word of Keywords comes back from keywords_ with the Keyword kind, which wordRule then
    // gives the token.
    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TJavaHighlighter::spaceRule);
    rules_.set(WordStart, &TJavaHighlighter::wordRule);
    rules_.set(Digits, &TJavaHighlighter::numberRule);
    rules_.set('.', &TJavaHighlighter::dotRule);
    rules_.set("\"'", &TJavaHighlighter::stringRule);
    rules_.set('/', &TJavaHighlighter::slashRule);
    rules_.set(InvalidChars, &TJavaHighlighter::invalidRule);
    // Blanks starts at 1, so without this line NUL would fall to symbolRule.
    rules_.set(uchar(0), &TJavaHighlighter::invalidRule);
    // Bytes from 0x80 up occur in UTF-8 text; highByteRule decides whether one starts a word or is
    // invalid.
    rules_.setRange(0x80, 0xFF, &TJavaHighlighter::highByteRule);
}

std::span<const std::string_view> TJavaHighlighter::keywords()
{
    return Keywords;
}

// Roles with no attribute here, such as numbers, yield nullptr.
THighlighterAttributes* TJavaHighlighter::DefaultAttribute(int role) const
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

ByteSet TJavaHighlighter::IdentifierCharSet() const
{
    // Bytes 0x80 to 0xFF are added so that a word holding non-ASCII letters, which wordRule
    // accepts, is selected whole.
    return WordChars | ByteSet::range(0x80, 0xFF);
}

QByteArray TJavaHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TJavaHighlighter::isKeyword(QByteArrayView word) const
{
    // A hit gives a slot index of zero or more; a negative result means the word is no keyword.
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TJavaHighlighter::Advance()
{
    // atEnd is tested first, so a line that ends inside a comment or text block reports its end
    // and leaves state_ untouched for the next line.
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    if (state_ == BlockComment || state_ == DocComment) {
        commentBody();
        return;
    }
    if (state_ == TextBlock) {
        // textBlockBody sets no kind itself, so the String kind is set here for a block carried
        // over from an earlier line.
        tokenKind_ = String;
        textBlockBody();
        return;
    }
    // Any other state value falls back to Normal before the first byte picks a rule.
    state_ = Normal;
    rules_.run(*this, uchar(line_[run_]));
}

void TJavaHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// Java letters include every Unicode letter: a whole UTF-8 character continues a word.
void TJavaHighlighter::wordRule()
{
    unicodeWordOrKeyword(WordChars, keywords_, Identifier);
}

void TJavaHighlighter::highByteRule()
{
    // A byte that starts a character of more than one byte begins a word; a lone high byte is an
    // Invalid token.
    if (charLength(run_) > 1)
        wordRule();
    else
        invalidRule();
}

// Decimal, octal, "0x" hexadecimal and "0b" binary integers with an optional l or L;
// decimal floats with a fraction, an exponent and an f, F, d or D suffix. Underscores
// may separate the digits.
void TJavaHighlighter::numberRule()
{
    tokenKind_ = Number;
    // After the two prefix bytes the hex digits and underscores run on, and the l or L test at the
    // end still applies: "0xFF_FFL" is one eight-byte Number.
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigitRun);
    } else if (current() == '0' && (at(run_ + 1) == 'b' || at(run_ + 1) == 'B') && BinaryDigitRun.contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, BinaryDigitRun);
    } else {
        run_ = skip(run_, DigitRun);
        const uchar afterDot = at(run_ + 1);
        // A dot joins the number when no letter follows it, or when the letter may start an
        // exponent or suffix: "1.5" and "1.f" stay whole, while in "1.x" the number stops at "1"
        // and the dot becomes a symbol.
        if (at(run_) == '.' && (!WordStart.contains(afterDot) || ByteSet::of("eEfFdD").contains(afterDot)))
            run_ = skip(run_ + 1, DigitRun);
        run_ = exponentEnd(run_);
        switch (at(run_)) {
        // A float suffix ends the literal at once, so it returns before the l or L test below.
        case 'f': case 'F': case 'd': case 'D':
            ++run_;
            return;
        default:
            break;
        }
    }
    // Every integer form reaches this test: in "1_000L" the decimal branch stops at 'L' and takes
    // it here.
    if (at(run_) == 'l' || at(run_) == 'L')
        ++run_;
}

void TJavaHighlighter::dotRule()
{
    // ".5" is a number that starts at its dot; a dot before anything else is a one-byte symbol.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        oneByte(Symbol);
}

// A string or character literal ends at the same quote that opened it, or at the line
// end; a backslash escapes the character after it. Three double quotes open a text
// block, which runs over lines to the next three.
void TJavaHighlighter::stringRule()
{
    // The triple quote must be tested before escapedLiteral, which would end the literal at the
    // second quote and leave an empty string.
    if (matchAt(run_, "\"\"\"")) {
        run_ += 3;
        tokenKind_ = String;
        textBlockBody();
        return;
    }
    escapedLiteral(String);
}

void TJavaHighlighter::textBlockBody()
{
    while (run_ < length_) {
        const char c = line_[run_];
        if (c == '\\') {
            // A backslash takes the byte after it, so an escaped quote cannot close the block;
            // when the backslash is the last byte of the line, run_ passes length_ by one.
            run_ += 2;
            continue;
        }
        if (c == '"' && matchAt(run_, "\"\"\"")) {
            run_ += 3;
            state_ = Normal;
            return;
        }
        ++run_;
    }
    // Brings run_ back to the line end after that overshoot and marks the block as open, so
    // Advance resumes it on the next line.
    run_ = length_;
    state_ = TextBlock;
}

void TJavaHighlighter::slashRule()
{
    const char next = at(run_ + 1);
    if (next == '/') {
        toLineEnd(Comment);
    } else if (next == '*') {
        // "/**/" is an empty ordinary comment, not the start of documentation.
        const bool documentation = at(run_ + 2) == '*' && at(run_ + 3) != '/';
        state_ = documentation ? DocComment : BlockComment;
        run_ += documentation ? 3 : 2;
        commentBody();
    } else {
        // A lone "/" or "/=" goes to the operator table.
        symbolRule();
    }
}

void TJavaHighlighter::commentBody()
{
    if (sectionThrough("*/", state_ == DocComment ? Documentation : Comment))
        state_ = Normal;
}

void TJavaHighlighter::symbolRule()
{
    // Sequences listed in Operators, such as ">>>=", come out as one Symbol; any other symbol byte
    // stands alone.
    if (!operatorFrom(Operators, Symbol))
        oneByte(Symbol);
}

void TJavaHighlighter::invalidRule()
{
    // Reached for "#", the backslash, the backquote, DEL, NUL and high bytes that start no longer
    // character.
    oneChar(Invalid);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TJavaHighlighter>()
{
    // Builds a Java highlighter and changes the colours of three attributes, found by the names
    // the constructor gave them.
    auto highlighter = std::make_unique<TJavaHighlighter>();
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x808080)},
        {"Invalid Symbol", HtmlColor(0xFF0000)},
        {"Number", HtmlColor(0x008080)},
    });
    return highlighter;
}

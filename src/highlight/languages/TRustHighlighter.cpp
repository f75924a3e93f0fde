// The Rust highlighter.
#include "highlight/languages/TRustHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

#include <algorithm>

namespace {

// The strict keywords and those reserved for the future.
constexpr std::string_view Keywords[] = {
    "Self", "abstract", "as", "async", "await", "become", "box", "break", "const", "continue", "crate", "do", "dyn",
    "else", "enum", "extern", "false", "final", "fn", "for", "if", "impl", "in", "let", "loop", "macro", "match",
    "mod", "move", "mut", "override", "priv", "pub", "ref", "return", "self", "static", "struct", "super", "trait",
    "true", "try", "type", "typeof", "union", "unsafe", "unsized", "use", "virtual", "where", "while", "yield",
};
// The primitive types and the names of the prelude that read like them.
constexpr std::string_view PredeclaredNames[] = {
    "Box", "Err", "None", "Ok", "Option", "Result", "Some", "String", "Vec", "bool", "char", "f32", "f64", "i128",
    "i16", "i32", "i64", "i8", "isize", "str", "u128", "u16", "u32", "u64", "u8", "usize",
};
// These counts must match the ones the header's comment on keywords() and predeclaredNames()
// gives.
static_assert(std::size(Keywords) == 52);
static_assert(std::size(PredeclaredNames) == 26);
// Each list must stay in strict byte order with no repeats; capitals sort first, so "Self" leads
// the keywords.
static_assert(isStrictlySorted(Keywords));
static_assert(isStrictlySorted(PredeclaredNames));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
// keywords_ gets this many slots, and the asserts below fail the build if hashesFit rejects either
// list for it.
constexpr int SlotCount = 120;
static_assert(hashesFit(Keywords, HashWeights, SlotCount));
static_assert(hashesFit(PredeclaredNames, HashWeights, SlotCount));

// Control bytes and the space are blanks; byte 0 is not, so it falls to symbolRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();

// Operators of more than one character, longest first.
constexpr std::string_view Operators[] = {
    "...", "..=", "<<=", ">>=", "!=", "%=", "&&", "&=", "*=", "+=", "-=", "->", "..", "/=", "::", "<<", "<=", "==",
    "=>", ">=", ">>", "^=", "|=", "||",
};

// Has a documentation comment, an attribute, the lifetime 'a, a hexadecimal number, a macro call
// and a raw string whose inner quotes do not end it.
constexpr char Sample[] =
    "/// Counts the words of a text.\n"
    "fn count_words(text: &str) -> usize {\n"
    "    text.split_whitespace().count()\n"
    "}\n"
    "\n"
    "#[derive(Debug, Clone)]\n"
    "struct Note<'a> { title: &'a str, words: u32 }\n"
    "\n"
    "fn main() {\n"
    "    let note = Note { title: \"shopping\", words: 0x1F };\n"
    "    println!(\"{} has {} words\", note.title, count_words(r#\"one \"two\"\"#));\n"
    "}\n";

// wordRule asks this only for a word of at most two bytes that stands before a quote, an
// apostrophe or "#".
bool isPrefix(QByteArrayView word)
{
    return word == "b" || word == "c" || word == "r" || word == "br" || word == "cr";
}

} // namespace

// Bytes given no rule below go to symbolRule.
TRustHighlighter::TRustHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TRustHighlighter::symbolRule), keywords_(SlotCount, HashWeights, false)
{
    setKindAttribute(Attribute, addAttribute(QStringLiteral("Attribute"), HtmlColor(0x808000)));
    setKindAttribute(Character, addAttribute(QStringLiteral("Character"), HtmlColor(0x008080)));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Documentation, addAttribute(QStringLiteral("Documentation"), HtmlColor(0x008080), ClNone, fsItalic));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Lifetime, addAttribute(QStringLiteral("Lifetime"), HtmlColor(0x800000)));
    setKindAttribute(Macro, addAttribute(QStringLiteral("Macro"), HtmlColor(0x800080)));
    setKindAttribute(Predeclared, addAttribute(QStringLiteral("Non-reserved Keyword"), HtmlColor(0x800080)));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x008000));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Rust Files (*.rs)|*.rs"));

    // The two lists share no word, case counted: "box" is a keyword, while "Box" is predeclared.
    keywords_.add(Keywords, Keyword);
    keywords_.add(PredeclaredNames, Predeclared);

    rules_.set(Blanks, &TRustHighlighter::spaceRule);
    rules_.set(WordStart, &TRustHighlighter::wordRule);
    // A byte from 0x80 up begins a character outside ASCII; highByteRule decides whether it starts
    // a word.
    rules_.setRange(0x80, 0xFF, &TRustHighlighter::highByteRule);
    rules_.set(Digits, &TRustHighlighter::numberRule);
    rules_.set('.', &TRustHighlighter::dotRule);
    rules_.set('"', &TRustHighlighter::quoteRule);
    rules_.set('\'', &TRustHighlighter::apostropheRule);
    rules_.set('#', &TRustHighlighter::hashRule);
    rules_.set('/', &TRustHighlighter::slashRule);
}

std::span<const std::string_view> TRustHighlighter::keywords()
{
    return Keywords;
}

std::span<const std::string_view> TRustHighlighter::predeclaredNames()
{
    return PredeclaredNames;
}

THighlighterAttributes* TRustHighlighter::DefaultAttribute(int role) const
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

ByteSet TRustHighlighter::IdentifierCharSet() const
{
    // High bytes count as identifier characters, so a name written in UTF-8 letters is one word.
    return WordChars | ByteSet::range(0x80, 0xFF);
}

QByteArray TRustHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TRustHighlighter::isKeyword(QByteArrayView word) const
{
    // Only words added as Keyword answer true, so predeclared names such as "Vec" or "u8" are not
    // keywords here.
    return keywords_.find(word.data(), word.size()) == Keyword;
}

void TRustHighlighter::Advance()
{
    tokenStart_ = run_;
    // state_ is left as it is, so a string or comment still open at the line end carries into the
    // next line.
    if (atEnd()) {
        endOfLine();
        return;
    }
    // QuotedString holds no count, so an exact compare fits it; the other states carry a count in
    // the low byte and are tested by their flag bits.
    if (state_ == QuotedString) {
        tokenKind_ = String;
        stringBody();
    } else if (state_ & (BlockComment | DocComment)) {
        blockCommentBody(run_);
    } else if (state_ & RawString) {
        tokenKind_ = String;
        // The low byte is the number of closing hashes: RawString | 2 resumes a string opened as
        // r##" and waits for a quote and two hashes.
        rawStringBody(state_ & MaxCount);
    } else {
        rules_.run(*this, current());
    }
}

void TRustHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A word; one followed by "!" is a macro call (println!), the "!" with it. The prefixes
// b, c, r, br and cr belong to the literal they stand before; r# makes a raw identifier.
void TRustHighlighter::wordRule()
{
    unicodeWordOrKeyword(WordChars, keywords_, Identifier);
    const QByteArrayView word = tokenView();
    const uchar next = current();
    // b"x", br#"x"# and b'x' qualify; a longer word such as "bar" before a quote never does.
    if (word.size() <= 2 && (next == '"' || next == '#' || next == '\'') && isPrefix(word)) {
        const bool raw = word.endsWith('r');
        // "r#" then a letter or "_" is a raw identifier; "r#" then a quote is a raw string.
        if (word == "r" && next == '#' && WordStart.contains(at(run_ + 1))) {
            // A raw identifier: r#type names "type".
            run_ = skip(run_ + 1, WordChars);
            tokenKind_ = Identifier;
            return;
        }
        // In r##"a"## the quote is two bytes past run_, so hashes is 2.
        if (raw) {
            const qsizetype quote = skip(run_, ByteSet::of("#"));
            // With no quote after the hashes, the token is only the word, and the hashes are
            // scanned next.
            if (at(quote) == '"' && !atEnd(quote)) {
                // Capped at MaxCount so the count fits the state's low byte.
                const int hashes = int(std::min<qsizetype>(quote - run_, MaxCount));
                run_ = quote + 1;
                tokenKind_ = String;
                rawStringBody(hashes);
            }
            return;
        }
        if (next == '"') {
            ++run_;
            tokenKind_ = String;
            stringBody();
        } else if (next == '\'' && word == "b") {
            ++run_;
            tokenKind_ = Character;
            skipEscapedLiteral('\'');
        }
        return;
    }
    // println! is one Macro token, while in a!=b the a stays a name.
    if (next == '!' && at(run_ + 1) != '=' && tokenKind_ != Keyword) {
        ++run_;
        tokenKind_ = Macro;
    }
}

void TRustHighlighter::highByteRule()
{
    // A single high byte on its own becomes a Symbol.
    if (charLength(run_) > 1)
        wordRule();
    else
        oneChar(Symbol);
}

// Decimal, "0x", "0o" and "0b" integers with "_" between digits, floats (a "." that no
// second "." or name follows), exponents, and a type suffix (u8, i64, f32 ...).
void TRustHighlighter::numberRule()
{
    tokenKind_ = Number;
    const uchar base = at(run_ + 1);
    // Every word character after the prefix is taken, hex digits, "_" and suffix alike: 0x1F_u8 is
    // one token.
    if (current() == '0' && (base == 'x' || base == 'o' || base == 'b')) {
        run_ = skip(run_ + 2, WordChars);
        return;
    }
    run_ = skip(run_, Digits | ByteSet::of("_"));
    // The dot joins "1.5", but "1..2" and "1.max(2)" stop after the "1".
    if (current() == '.' && at(run_ + 1) != '.' && !WordStart.contains(at(run_ + 1)))
        run_ = skip(run_ + 1, Digits | ByteSet::of("_"));
    run_ = exponentEnd(run_);
    // The suffix, and letters run into the number.
    run_ = skip(run_, WordChars);
}

void TRustHighlighter::dotRule()
{
    // ".5" is a symbol and then a number; "..", "..." and "..=" come from the operator table.
    symbolRule();
}

void TRustHighlighter::quoteRule()
{
    ++run_;
    tokenKind_ = String;
    stringBody();
}

void TRustHighlighter::stringBody()
{
    // Anything but a closing quote keeps QuotedString, so the next line goes on with the string.
    state_ = skipEscapedLiteral('"') == LiteralEnd::Closed ? Normal : QuotedString;
}

void TRustHighlighter::rawStringBody(int hashes)
{
    // A quote closes the string only with exactly hashes "#" bytes after it; with hashes 2, a
    // quote and one "#" fails, and the search moves to the next quote.
    for (qsizetype quote = find(run_, '"'); quote >= 0; quote = find(quote + 1, '"')) {
        qsizetype end = quote + 1;
        while (end < length_ && line_[end] == '#' && end - quote - 1 < hashes) ++end;
        if (end - quote - 1 == hashes) {
            run_ = end;
            state_ = Normal;
            return;
        }
    }
    // With no close, the rest of the line is string, and the state keeps the count for the next
    // line.
    run_ = length_;
    state_ = RawString | hashes;
}

// A character literal ('a', '\n', '\u{1F600}') or a lifetime ('a, 'static).
void TRustHighlighter::apostropheRule()
{
    if (at(run_ + 1) == '\\') {
        oneByte(Character);
        skipEscapedLiteral('\'');
        return;
    }
    // This is where the closing apostrophe of a one-character literal would sit; charLength lets
    // 'é' count as one character.
    const qsizetype after = run_ + 1 + charLength(run_ + 1);
    // 'a' is a character; in 'a, or 'static the byte after the first character is no apostrophe,
    // so the lifetime test follows.
    if (!atEnd(run_ + 1) && at(after) == '\'' && !atEnd(after)) {
        run_ = after + 1;
        tokenKind_ = Character;
        return;
    }
    if (WordStart.contains(at(run_ + 1))) {
        run_ = skip(run_ + 1, WordChars);
        tokenKind_ = Lifetime;
        return;
    }
    oneByte(Symbol);
}

// "#[...]" and "#![...]" are attributes, through their matching "]" or to the line end.
void TRustHighlighter::hashRule()
{
    const qsizetype open = at(run_ + 1) == '!' ? run_ + 2 : run_ + 1;
    if (at(open) != '[') {
        oneByte(Symbol);
        return;
    }
    // Counting from the first "[", #[a[b]] goes through depths 1, 2, 1 and 0 and ends at its last
    // "]".
    int depth = 0;
    qsizetype i = open;
    for (; i < length_; ++i) {
        const char c = line_[i];
        if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            ++i;
            break;
        }
    }
    // An attribute with no matching "]" ends at the line end and does not carry into the next
    // line.
    run_ = std::min(i, length_);
    tokenKind_ = Attribute;
}

// "//" comments, "///" and "//!" documentation; "/*" comments and "/**" and "/*!"
// documentation, which nest.
void TRustHighlighter::slashRule()
{
    const uchar next = at(run_ + 1);
    if (next == '/') {
        // "///" and "//!" are documentation, but "////" is a plain comment.
        const bool doc = (at(run_ + 2) == '/' && at(run_ + 3) != '/') || at(run_ + 2) == '!';
        toLineEnd(doc ? Documentation : Comment);
        return;
    }
    if (next == '*') {
        const uchar third = at(run_ + 2);
        const bool doc = (third == '*' && at(run_ + 3) != '*' && at(run_ + 3) != '/') || third == '!';
        state_ = (doc ? DocComment : BlockComment) | 1;
        blockCommentBody(run_ + 2);
        return;
    }
    symbolRule();
}

void TRustHighlighter::blockCommentBody(qsizetype searchFrom)
{
    const bool doc = state_ & DocComment;
    tokenKind_ = doc ? Documentation : Comment;
    int depth = state_ & MaxCount;
    qsizetype i = searchFrom;
    while (i + 1 < length_) {
        if (line_[i] == '/' && line_[i + 1] == '*') {
            depth = std::min(depth + 1, MaxCount);
            i += 2;
        } else if (line_[i] == '*' && line_[i + 1] == '/') {
            i += 2;
            if (--depth == 0) {
                run_ = i;
                state_ = Normal;
                return;
            }
        } else {
            ++i;
        }
    }
    run_ = length_;
    // Still open at the line end, so the depth and kind go into the state for the next line.
    state_ = (doc ? DocComment : BlockComment) | depth;
}

void TRustHighlighter::symbolRule()
{
    // The longest operator at run_ wins, because the table lists the longest ones first.
    if (!operatorFrom(Operators, Symbol))
        oneChar(Symbol);
}

// Lets the registry create this highlighter by type.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TRustHighlighter>()
{
    return std::make_unique<TRustHighlighter>();
}

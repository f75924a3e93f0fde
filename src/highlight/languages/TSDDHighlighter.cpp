// The Semanta Data Dictionary highlighter.
#include "highlight/languages/TSDDHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

constexpr std::string_view ReservedWords[] = {
    "array", "block", "database", "end", "endblock", "keys", "object", "objects", "of", "owner",
    "partition", "partitions", "primary", "secondary", "spec", "superblock", "superspec", "var",
};
constexpr std::string_view DataTypes[] = {
    "binarydata", "byte", "date", "integer", "longint", "memotext", "real", "string", "time",
};
// The two lists together hold 27 words, each list in strictly ascending order.
static_assert(std::size(ReservedWords) + std::size(DataTypes) == 27);
static_assert(isStrictlySorted(ReservedWords));
static_assert(isStrictlySorted(DataTypes));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Control bytes and the space are blanks; byte 0 is not.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// The brace comment near the end runs over two lines, so it shows the BraceComment state carrying
// on.
constexpr char Sample[] =
    "{ Lending library: books and the members who borrow them }\n"
    "database Library of partitions 2\n"
    "  superblock Catalogue\n"
    "    block Book keys primary Isbn\n"
    "      spec Isbn string[13]; Title string[80]; Pages integer;\n"
    "      spec Added date; Cover binarydata; Notes memotext;\n"
    "    endblock\n"
    "  end\n"
    "  block Member owner Catalogue { one member,\n"
    "    many loans }\n"
    "    var Fine real = 2.50; Visits longint = 0;\n"
    "  endblock\n";

} // namespace

// Every byte without a rule goes to symbolRule, quotes included, since the language has no
// strings.
TSDDHighlighter::TSDDHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TSDDHighlighter::symbolRule),
      keywords_(MaxKeywordHash + 1, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x000080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(DataType, addAttribute(QStringLiteral("Data Type"), HtmlColor(0x008080), ClNone, fsBold));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x008000), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Semanta DD Files (*.sdd)|*.sdd"));

    // The two lists share no word, so each word has a single kind.
    keywords_.add(ReservedWords, Keyword);
    keywords_.add(DataTypes, DataType);

    rules_.set(Blanks, &TSDDHighlighter::spaceRule);
    // A word starts with a letter or "_"; digits can follow after the first byte because they are
    // in WordChars.
    rules_.set(ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_"), &TSDDHighlighter::wordRule);
    rules_.set(Digits, &TSDDHighlighter::numberRule);
    // Only "{" opens a comment; a "}" outside a comment is a plain symbol.
    rules_.set('{', &TSDDHighlighter::braceRule);
}

THighlighterAttributes* TSDDHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;   // the language has no strings
    }
}

ByteSet TSDDHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TSDDHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TSDDHighlighter::isKeyword(QByteArrayView word) const
{
    // find is non-negative for a word of either list, so data types such as "integer" count as
    // keywords too.
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TSDDHighlighter::Advance()
{
    tokenStart_ = run_;
    // Inside a brace comment, the comment goes on from the line start until its "}".
    if (state_ == BraceComment) {
        if (atEnd())
            endOfLine();
        else
            commentBody();
        return;
    }
    // Any other state is cleared here, so only BraceComment carries from one token to the next.
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TSDDHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TSDDHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Whole and decimal numbers; a "." belongs to the number only with a digit after it.
void TSDDHighlighter::numberRule()
{
    // "2.50" is one number, while in "2.;" the dot has no digit after it and becomes a separate
    // symbol.
    run_ = fractionEnd(skip(run_, Digits));
    tokenKind_ = Number;
}

void TSDDHighlighter::braceRule()
{
    // The 1 is the length of "{"; the comment runs through the first "}", or to the line end under
    // BraceComment.
    openSection(1, "}", Comment, BraceComment);
}

void TSDDHighlighter::commentBody()
{
    // Braces do not nest, so the first "}" ends the comment; without one, the state stays
    // BraceComment for the next line.
    if (sectionThrough("}", Comment))
        state_ = Normal;
}

void TSDDHighlighter::symbolRule()
{
    oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TSDDHighlighter>()
{
    // Lets the registry create this highlighter by type.
    return std::make_unique<TSDDHighlighter>();
}

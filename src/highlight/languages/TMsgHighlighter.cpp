// The highlighter for grammar message files (.msg).
#include "highlight/languages/TMsgHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The seven keywords are hashed with case-insensitive weights. MaxKeywordHash in the header is
// taken from the largest of them, so a new word may need that constant raised.
constexpr std::string_view Keywords[] = {
    "BeginProc", "CHARS", "ENCLOSEDBY", "EndProc", "KEYS", "SAMPLESOURCE", "TOKENTYPES",
};
static_assert(isStrictlySorted(Keywords));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// Every byte from 1 to 32 is blank, so tabs join spaces in one Space token.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// The preview text shows a brace comment, quoted strings, keywords and "|" terminators.
constexpr char Sample[] =
    "TSampleHighlighter   { the class to generate }\n"
    "tk                   { the prefix of its token kinds }\n"
    "IdentStart '_', 'a'..'z', 'A'..'Z':: '_', '0'..'9', 'a'..'z', 'A'..'Z'::\n"
    "\n"
    "TOKENTYPES\n"
    "Identifier\n"
    "Comment Style=[fsItalic]|Foreground=clNavy\n"
    "|><|\n"
    "\n"
    "KEYS\n"
    "begin\n"
    "end\n"
    "|><|\n"
    "\n"
    "CHARS\n"
    "'{': BeginProc\n"
    "  fTokenID := tkComment;\n"
    "EndProc\n"
    "|><|\n";

} // namespace

// Any byte without a rule becomes a single-character Symbol through symbolRule. The keyword table
// gets one slot more than MaxKeywordHash.
TMsgHighlighter::TMsgHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TMsgHighlighter::symbolRule),
      keywords_(MaxKeywordHash + 1, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x000080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Terminator, addAttribute(QStringLiteral("Terminator")));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Msg Files (*.msg)|*.msg"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TMsgHighlighter::spaceRule);
    // WordChars include digits, and this file has no number rule, so a digit starts an Identifier
    // token.
    rules_.set(WordChars, &TMsgHighlighter::wordRule);
    // Brace comments and apostrophe strings are the only tokens that can run past a line end.
    rules_.set('{', &TMsgHighlighter::braceRule);
    rules_.set('\'', &TMsgHighlighter::stringRule);
    rules_.set('|', &TMsgHighlighter::terminatorRule);
}

THighlighterAttributes* TMsgHighlighter::DefaultAttribute(int role) const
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

ByteSet TMsgHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TMsgHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TMsgHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// Only BraceComment and QuotedString survive. Either one, left open at the end of a line, keeps
// state_ through endOfLine so the next line resumes it. Every other state is reset to Normal.
void TMsgHighlighter::Advance()
{
    tokenStart_ = run_;
    if (state_ == BraceComment || state_ == QuotedString) {
        if (atEnd())
            endOfLine();
        else if (state_ == BraceComment)
            commentBody();
        else
            stringBody();
        return;
    }
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TMsgHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TMsgHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

void TMsgHighlighter::braceRule()
{
    // openSection gets the one-byte length of "{", the closer "}", and BraceComment as the state
    // to keep when no closer follows on this line.
    openSection(1, "}", Comment, BraceComment);
}

void TMsgHighlighter::commentBody()
{
    // state_ returns to Normal only once "}" has been found. Otherwise the comment carries on.
    if (sectionThrough("}", Comment))
        state_ = Normal;
}

void TMsgHighlighter::stringRule()
{
    openSection(1, "'", String, QuotedString);
}

void TMsgHighlighter::stringBody()
{
    // No escape is looked for, so the next apostrophe ends the string.
    if (sectionThrough('\'', String))
        state_ = Normal;
}

void TMsgHighlighter::terminatorRule()
{
    // Each "|" is its own Terminator token. In a line of "|><|", the "><" between the bars falls
    // to symbolRule.
    oneByte(Terminator);
}

void TMsgHighlighter::symbolRule()
{
    oneChar(Symbol);
}

// The registry's factory gives each caller a new highlighter with its own scan state.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TMsgHighlighter>()
{
    return std::make_unique<TMsgHighlighter>();
}

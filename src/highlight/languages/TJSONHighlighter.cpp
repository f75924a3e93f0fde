// The JSON highlighter.
#include "highlight/languages/TJSONHighlighter.h"

#include "highlight/HighlighterRegistry.h"

namespace {

// Scans JSON one token per Advance call, each rule moving run_ past its token and setting
// tokenKind_. The constructor registers one attribute per kind and fills a dispatch table keyed by
// first byte. Advance records where the token starts and ends the line when the text runs out. An
// open block comment is continued before any dispatch happens. Otherwise the table picks the rule
// for the current byte. Byte 0 is outside Blanks and every other set, so it falls to illegalRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();

constexpr char Sample[] =
    "{\n"
    "    // Settings of a build\n"
    "    \"name\": \"norvel\",\n"
    "    \"version\": 1.5e2,\n"
    "    \"debug\": false,\n"
    "    \"paths\": [\"src/\", \"tests/\"],\n"
    "    \"owner\": null\n"
    "}\n";

} // namespace

// illegalRule is the table's fallback, so any byte that no rules_.set call below claims becomes an
// Illegal token.
TJSONHighlighter::TJSONHighlighter() : TTableHighlighter(EndOfLine), rules_(&TJSONHighlighter::illegalRule)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Illegal, addAttribute(QStringLiteral("Illegal Char"), HtmlColor(0xFF0000)));
    keyAttribute_ = addAttribute(QStringLiteral("Key"), HtmlColor(0x000080));
    setKindAttribute(Key, keyAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x800080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x008000));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("JSON Files (*.json)|*.json"));

    rules_.set(Blanks, &TJSONHighlighter::spaceRule);
    rules_.set('"', &TJSONHighlighter::stringRule);
    // A "-" is claimed here too, so numberRule has to handle a minus that has no digit after it.
    rules_.set(Digits | ByteSet::of("-"), &TJSONHighlighter::numberRule);
    // Only letters start a word; digits and underscores may follow through WordChars in wordRule.
    rules_.set(Letters, &TJSONHighlighter::wordRule);
    rules_.set('/', &TJSONHighlighter::slashRule);
    rules_.set("{}[]:,", &TJSONHighlighter::symbolRule);
}

THighlighterAttributes* TJSONHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    // Member keys are what JSON has in place of identifiers, so the identifier role maps to the
    // key attribute.
    case darIdentifier: return keyAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TJSONHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TJSONHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TJSONHighlighter::isKeyword(QByteArrayView word) const
{
    return word == "true" || word == "false" || word == "null";
}

void TJSONHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    if (state_ == BlockComment) {
        if (sectionThrough("*/", Comment))
            state_ = Normal;
        return;
    }
    rules_.run(*this, current());
}

void TJSONHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// To the closing quote, a backslash taking the byte after it along, or to the line end.
// A string that a ":" follows names a member.
void TJSONHighlighter::stringRule()
{
    ++run_;
    const bool closed = skipEscapedLiteral('"') == LiteralEnd::Closed;
    // The ":" is looked for after blanks from the closing quote, on this line only. For "\"a\" :1"
    // the string is a Key. An unclosed string is always a String.
    tokenKind_ = closed && at(skip(run_, Blanks)) == ':' ? Key : String;
}

// "-", digits, a fraction and an exponent; digits run into letters are illegal.
void TJSONHighlighter::numberRule()
{
    const qsizetype start = run_;
    if (current() == '-')
        ++run_;
    // For "-x" the scan is reset to the "-", which becomes a one-character Illegal token; "x" is
    // then scanned by wordRule.
    if (!Digits.contains(current())) {
        run_ = start;
        illegalRule();
        return;
    }
    run_ = decimalEnd(run_);
    tokenKind_ = Number;
    // Word characters straight after the number, as in "1x", turn the whole run into one Illegal
    // token rather than a number and a word.
    if (WordChars.contains(current())) {
        run_ = skip(run_, WordChars);
        tokenKind_ = Illegal;
    }
}

// true, false and null; JSON has no other bare words.
void TJSONHighlighter::wordRule()
{
    run_ = skip(run_, WordChars);
    // The match is case-sensitive, so "True" or "NULL" is Illegal.
    tokenKind_ = isKeyword(tokenView()) ? Keyword : Illegal;
}

void TJSONHighlighter::slashRule()
{
    if (!slashComment(Comment, BlockComment))
        illegalRule();
}

void TJSONHighlighter::symbolRule()
{
    oneByte(Symbol);
}

void TJSONHighlighter::illegalRule()
{
    oneChar(Illegal);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TJSONHighlighter>()
{
    return std::make_unique<TJSONHighlighter>();
}

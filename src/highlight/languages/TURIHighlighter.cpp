// The highlighter that finds URIs in plain text.
#include "highlight/languages/TURIHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// How a scheme word must go on to start a URI.
enum Separator : int { SlashSlash, Colon, Dot };

constexpr std::string_view SlashSchemes[] = {
    "file", "ftp", "gopher", "http", "https", "nntp", "telnet", "wais",
};
constexpr std::string_view ColonSchemes[] = {"mailto", "news"};
constexpr std::string_view DotSchemes[] = {"www"};
static_assert(std::size(SlashSchemes) + std::size(ColonSchemes) + std::size(DotSchemes) == 11);
static_assert(isStrictlySorted(SlashSchemes));
static_assert(isStrictlySorted(ColonSchemes));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet LettersAndDigits = Letters | ByteSet::range('0', '9');
// Printable ASCII and every byte of a multi-byte character, less what delimits URIs in
// running text (quotes, angle brackets and the characters RFC 3986 excludes).
constexpr ByteSet UriChars = (ByteSet::range(0x21, 0x7E) | ByteSet::range(0x80, 0xFF)) - ByteSet::of("\"'<>`{}|\\^");
// Punctuation that ends a sentence rather than the URI in front of it.
constexpr ByteSet TrailingPunctuation = ByteSet::of(".,;:!?");

constexpr char Sample[] =
    "Release notes are at http://www.example.com/notes.html, mirrored on\n"
    "ftp://ftp.example.org/pub/ and www.example.net (no scheme).\n"
    "Mail the team at mailto:team@example.com or read news:comp.text.misc.\n"
    "Plain words such as http or www are no links.\n";

} // namespace

TURIHighlighter::TURIHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TURIHighlighter::otherRule),
      schemes_(MaxKeywordHash + 1, HashWeights, true)
{
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    setKindAttribute(Uri, addAttribute(QStringLiteral("URI"), HtmlColor(0x0000FF), ClNone, fsUnderline));
    setKindAttribute(VisitedUri, addAttribute(QStringLiteral("Visited URI"), HtmlColor(0x800080), ClNone, fsUnderline));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Text Files (*.txt)|*.txt"));

    schemes_.add(SlashSchemes, SlashSlash);
    schemes_.add(ColonSchemes, Colon);
    schemes_.add(DotSchemes, Dot);

    rules_.set(Blanks, &TURIHighlighter::spaceRule);
    rules_.set(Letters, &TURIHighlighter::wordRule);
}

THighlighterAttributes* TURIHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darIdentifier: return identifierAttribute_;
    case darWhitespace: return spaceAttribute_;
    default: return nullptr;
    }
}

ByteSet TURIHighlighter::IdentifierCharSet() const
{
    return ByteSet::asciiIdentifier() | ByteSet::range(0x80, 0xFF);
}

QByteArray TURIHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TURIHighlighter::isKeyword(QByteArrayView word) const
{
    return schemes_.find(word.data(), word.size()) >= 0;
}

void TURIHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TURIHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TURIHighlighter::wordRule()
{
    const qsizetype end = skip(run_, LettersAndDigits);
    const int scheme = schemes_.find(line_ + run_, end - run_);
    const qsizetype uri = scheme >= 0 ? uriEnd(end, scheme) : -1;
    if (uri < 0) {
        run_ = end;
        tokenKind_ = Identifier;
        return;
    }
    run_ = uri;
    tokenKind_ = visited_ && visited_(tokenView()) ? VisitedUri : Uri;
}

qsizetype TURIHighlighter::uriEnd(qsizetype schemeEnd, int scheme) const
{
    qsizetype rest = schemeEnd;
    switch (scheme) {
    case SlashSlash:
        if (!matchAt(rest, "://")) return -1;
        rest += 3;
        break;
    case Colon:
        if (at(rest) != ':') return -1;
        rest += 1;
        break;
    default:
        if (at(rest) != '.') return -1;
        rest += 1;
        break;
    }
    qsizetype end = skip(rest, UriChars);
    // "(see http://a.b/c_(d))": a closing bracket at the end belongs to the URI only
    // while the URI has an opener for it.
    int unmatched = 0;
    for (qsizetype i = rest; i < end; ++i)
        unmatched += line_[i] == ')' ? 1 : line_[i] == '(' ? -1 : 0;
    while (end > rest) {
        const uchar last = uchar(line_[end - 1]);
        if (last == ')' && unmatched > 0)
            --unmatched;
        else if (!TrailingPunctuation.contains(last))
            break;
        --end;
    }
    // A multi-byte character cut by the trailing trim is impossible: the trimmed bytes are ASCII.
    return end > rest ? end : -1;
}

// Everything that is neither blank nor a letter: digits, punctuation, other characters.
void TURIHighlighter::otherRule()
{
    ++run_;
    while (run_ < length_ && !Blanks.contains(uchar(line_[run_])) && !Letters.contains(uchar(line_[run_])))
        ++run_;
    tokenKind_ = Identifier;
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TURIHighlighter>()
{
    return std::make_unique<TURIHighlighter>();
}

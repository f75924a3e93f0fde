// The HTML highlighter.
#include "highlight/languages/THTMLHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Tag names are sorted without regard to case, and closing forms are separate entries, so "/h1" is
// looked up as one word. When you add a tag, keep the order and update the count in the assertion
// below.
constexpr std::string_view TagNames[] = {
    "!doctype", "/a", "/abbr", "/acronym", "/address", "/applet", "/b", "/bdo", "/big", "/blink",
    "/blockquote", "/body", "/button", "/caption", "/center", "/cite", "/code", "/colgroup",
    "/comment", "/dd", "/del", "/dfn", "/dir", "/div", "/dl", "/dt", "/em", "/fieldset", "/font",
    "/form", "/frameset", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6", "/head", "/html", "/i",
    "/iframe", "/ilayer", "/ins", "/kbd", "/label", "/layer", "/legend", "/li", "/listing", "/map",
    "/marquee", "/menu", "/multicol", "/nobr", "/noembed", "/noframes", "/nolayer", "/noscript",
    "/object", "/ol", "/optgroup", "/option", "/p", "/plaintext", "/pre", "/q", "/s", "/samp",
    "/script", "/select", "/server", "/small", "/span", "/strike", "/strong", "/style", "/sub",
    "/sup", "/table", "/tbody", "/td", "/textarea", "/tfoot", "/th", "/thead", "/title", "/tr",
    "/tt", "/u", "/ul", "/var", "/xmp", "a", "abbr", "acronym", "address", "applet", "area", "b",
    "base", "basefont", "bdo", "bgsound", "big", "blink", "blockquote", "body", "br", "button",
    "caption", "center", "cite", "code", "col", "colgroup", "comment", "dd", "del", "dfn", "dir",
    "div", "dl", "dt", "em", "embed", "fieldset", "font", "form", "frame", "frameset", "h1", "h2",
    "h3", "h4", "h5", "h6", "head", "hr", "html", "i", "iframe", "ilayer", "img", "input", "ins",
    "isindex", "kbd", "keygen", "label", "layer", "legend", "li", "link", "listing", "map",
    "marquee", "menu", "meta", "multicol", "nextid", "nobr", "noembed", "noframes", "nolayer",
    "noscript", "object", "ol", "optgroup", "option", "p", "param", "plaintext", "pre", "q", "s",
    "samp", "script", "select", "server", "small", "spacer", "span", "strike", "strong", "style",
    "sub", "sup", "table", "tbody", "td", "textarea", "tfoot", "th", "thead", "title", "tr", "tt",
    "u", "ul", "var", "wbr", "xmp",
};
// Entity names are compared exactly, so "Aacute" and "aacute" are distinct entries, and the order
// is case-sensitive.
constexpr std::string_view EntityNames[] = {
    "AElig", "Aacute", "Acirc", "Agrave", "Alpha", "Aring", "Atilde", "Auml", "Beta", "Ccedil",
    "Chi", "Dagger", "Delta", "ETH", "Eacute", "Ecirc", "Egrave", "Epsilon", "Eta", "Euml", "Gamma",
    "Iacute", "Icirc", "Igrave", "Iota", "Iuml", "Kappa", "Lambda", "Mu", "Ntilde", "Nu", "OElig",
    "Oacute", "Ocirc", "Ograve", "Omega", "Omicron", "Oslash", "Otilde", "Ouml", "Phi", "Pi",
    "Prime", "Psi", "Rho", "Scaron", "Sigma", "THORN", "Tau", "Theta", "Uacute", "Ucirc", "Ugrave",
    "Upsilon", "Uuml", "Xi", "Yacute", "Yuml", "Zeta", "aacute", "acirc", "acute", "aelig",
    "agrave", "alefsym", "alpha", "amp", "and", "ang", "aring", "asymp", "atilde", "auml", "bdquo",
    "beta", "brvbar", "bull", "cap", "ccedil", "cedil", "cent", "chi", "circ", "clubs", "cong",
    "copy", "crarr", "cup", "curren", "dArr", "dagger", "darr", "deg", "delta", "diams", "divide",
    "eacute", "ecirc", "egrave", "empty", "emsp", "ensp", "epsilon", "equiv", "eta", "eth", "euml",
    "euro", "exist", "fnof", "forall", "frac12", "frac14", "frac34", "frasl", "gamma", "ge", "gt",
    "hArr", "harr", "hearts", "hellip", "iacute", "icirc", "iexcl", "igrave", "image", "infin",
    "int", "iota", "iquest", "isin", "iuml", "kappa", "lArr", "lambda", "lang", "laquo", "larr",
    "lceil", "ldquo", "le", "lfloor", "lowast", "loz", "lsaquo", "lsquo", "lt", "macr", "mdash",
    "micro", "middot", "minus", "mu", "nabla", "nbsp", "ndash", "ne", "ni", "not", "notin", "nsub",
    "ntilde", "nu", "oacute", "ocirc", "oelig", "ograve", "oline", "omega", "omicron", "oplus",
    "or", "ordf", "ordm", "oslash", "otilde", "otimes", "ouml", "para", "part", "permil", "perp",
    "phi", "pi", "piv", "plusmn", "pound", "prime", "prod", "prop", "psi", "quot", "rArr", "radic",
    "rang", "raquo", "rarr", "rceil", "rdquo", "real", "reg", "rfloor", "rho", "rsaquo", "rsquo",
    "sbquo", "scaron", "sdot", "sect", "shy", "sigma", "sigmaf", "sim", "spades", "sub", "sube",
    "sum", "sup", "sup1", "sup2", "sup3", "supe", "szlig", "tau", "there4", "theta", "thetasym",
    "thinsp", "thorn", "tilde", "times", "trade", "uArr", "uacute", "uarr", "ucirc", "ugrave",
    "uml", "upsih", "upsilon", "uuml", "weierp", "xi", "yacute", "yen", "yuml", "zeta", "zwj",
};
// These counts must match the ones documented in the header; editing either list without updating
// them stops the build.
static_assert(std::size(TagNames) == 202);
static_assert(std::size(EntityNames) == 249);
static_assert(isStrictlySortedIgnoringCase(TagNames));
static_assert(isStrictlySorted(EntityNames));

// Case-insensitive weights let "DOCTYPE" and "HTML" in upper case hash like the lowercase entries.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr int SlotCount = 129;

// The build fails if the tag names' hashes do not fit the 129 slots. Adding a tag can therefore
// force a change to SlotCount rather than a run-time miss.
static_assert(hashesFit(TagNames, HashWeights, SlotCount));

// The range starts at 1, so a zero byte is not a blank.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// A tag's name may begin with "/" (closing tags), "!" (<!DOCTYPE>) or "?" (<?xml>).
constexpr ByteSet NameStart = Letters | ByteSet::of("/!?");
constexpr ByteSet NameChars = Letters | Digits | ByteSet::of("-_:.");
// An unquoted attribute value runs up to a blank or ">".
constexpr ByteSet ValueChars = ByteSet::range(0, 255) - Blanks - ByteSet::of(">");

constexpr char Sample[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
    "<html>\n"
    "<head>\n"
    "  <title>Norvel &amp; friends</title>\n"
    "  <!-- the page's colours -->\n"
    "  <link rel=stylesheet href=\"norvel.css\">\n"
    "</head>\n"
    "<body bgcolor='#FFFFFF'>\n"
    "  <h1 align=center>Caf&eacute; &#169; 2003 &#xA9;</h1>\n"
    "  <blink>An unknown tag</blink>\n"
    "</body>\n"
    "</html>\n";

} // namespace

// InText is the state a text begins in; EndOfLine is the kind reported at the line end.
THTMLHighlighter::THTMLHighlighter()
    : TTableHighlighter(EndOfLine, InText), tags_(SlotCount, HashWeights, true), entities_(false)
{
    // Each attribute is created, then bound to its token kind. The pointers kept in members also
    // serve DefaultAttribute, and finishAttributes runs once all of them are added.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"));
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Entity, addAttribute(QStringLiteral("Escape Ampersand"), HtmlColor(0x00FF00), ClNone, fsBold));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"), ClNone, ClNone, fsBold);
    setKindAttribute(Identifier, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), ClNone, ClNone, fsBold);
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Text, addAttribute(QStringLiteral("Text")));
    setKindAttribute(UnknownWord, addAttribute(QStringLiteral("Unknown Word"), ClNone, ClNone, fsBold));
    valueAttribute_ = addAttribute(QStringLiteral("Value"), HtmlColor(0x0080FF));
    setKindAttribute(Value, valueAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("HTML Documents (*.htm;*.html)|*.htm;*.html"));

    // Both lookups are filled only after their attributes exist; a found tag reports Keyword and a
    // found entity reports Entity.
    tags_.add(TagNames, Keyword);
    entities_.add(EntityNames, Entity);
}

std::span<const std::string_view> THTMLHighlighter::tagNames()
{
    return TagNames;
}

std::span<const std::string_view> THTMLHighlighter::entityNames()
{
    return EntityNames;
}

THighlighterAttributes* THTMLHighlighter::DefaultAttribute(int role) const
{
    // Entity, Text and UnknownWord have no default role; values stand in for strings.
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return valueAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet THTMLHighlighter::IdentifierCharSet() const
{
    // Beyond the ASCII name characters, bytes 0xC0 to 0xFF count as identifier characters, except
    // 0xD7 and 0xF7.
    return NameChars | ByteSet::range(0xC0, 0xD6) | ByteSet::range(0xD8, 0xF6) | ByteSet::range(0xF8, 0xFF);
}

QByteArray THTMLHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool THTMLHighlighter::isKeyword(QByteArrayView word) const
{
    // Only tag names count as keywords; entity names are not consulted.
    return tags_.find(word.data(), word.size()) >= 0;
}

// The construct the state word names goes on; an unknown state word is text.
void THTMLHighlighter::Advance()
{
    // The token starts where the last one ended, whichever scanner runs next.
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    switch (state_) {
    case InComment: continueComment(); break;
    case TagName: scanTagName(); break;
    case InTag: scanTag(); break;
    case AfterEquals: scanValue(); break;
    case InSingleQuoted: continueQuotedValue('\''); break;
    case InDoubleQuoted: continueQuotedValue('"'); break;
    // InText and any state not listed land here, so a stray state word is reset to text before
    // scanning.
    default:
        state_ = InText;
        scanText();
        break;
    }
}

void THTMLHighlighter::spaceRun()
{
    runOf(Blanks, Space);
}

qsizetype THTMLHighlighter::entityLength(qsizetype i) const
{
    qsizetype end;
    // Numeric references need at least one digit after "&#" or "&#x". For "&#x26;" at i, digits
    // starts at i+3, end stops at i+5 on the ";", and the length is 6.
    if (at(i + 1) == '#') {
        const bool hex = at(i + 2) == 'x' || at(i + 2) == 'X';
        const qsizetype digits = i + (hex ? 3 : 2);
        end = skip(digits, hex ? HexDigits : Digits);
        if (end == digits)
            return 0;
    } else {
        // A named reference must name a listed entity. For "&amp;" the name "amp" spans i+1 to i+4
        // and the result is 5.
        end = skip(i + 1, Letters | Digits);
        if (end == i + 1 || !entities_.find(line_ + i + 1, end - i - 1))
            return 0;
    }
    // Without a closing ";" the reference is rejected, so "&amp " stays text.
    return at(end) == ';' ? end + 1 - i : 0;
}

// Between tags: blanks, "<!--" comments, "<" opening a tag, entity references, and
// runs of text up to any of these. A "<" that no name follows and an "&" that starts no
// entity are text.
void THTMLHighlighter::scanText()
{
    const char c = line_[run_];
    if (Blanks.contains(uchar(c))) {
        spaceRun();
    } else if (c == '<' && matchAt(run_, "<!--")) {
        // If "-->" is not reached on this line, InComment makes continueComment pick the comment
        // up on the next one.
        openSection(4, "-->", Comment, InComment);
    } else if (c == '<' && NameStart.contains(at(run_ + 1))) {
        oneByte(Symbol);
        state_ = TagName;
    } else if (c == '&' && entityLength(run_) > 0) {
        run_ += entityLength(run_);
        tokenKind_ = Entity;
    } else {
        // At least one byte is taken, so a lone "<" or "&" that starts nothing still advances the
        // scan.
        oneByte(Text);
        while (run_ < length_) {
            const char d = line_[run_];
            // The run stops at exactly the bytes the branches above would treat differently, so
            // the next call starts a new token there.
            if (Blanks.contains(uchar(d)) || (d == '<' && NameStart.contains(at(run_ + 1)))
                || (d == '&' && entityLength(run_) > 0))
                break;
            ++run_;
        }
    }
}

// The name after "<": a known tag name is a keyword, any other name an unknown word.
// Whatever else comes first is scanned as the inside of the tag.
void THTMLHighlighter::scanTagName()
{
    const char c = line_[run_];
    if (Blanks.contains(uchar(c))) {
        spaceRun();
        return;
    }
    // The state moves to InTag before the name is read, so whatever follows the name is scanned as
    // attributes.
    state_ = InTag;
    if (!NameStart.contains(uchar(c))) {
        scanTag();
        return;
    }
    // The name runs over name characters after its first byte. For "</h1>" that gives "/h1", found
    // as a closing tag; "<?xml" gives "?xml", an unknown word.
    const qsizetype end = skip(run_ + 1, NameChars);
    tokenKind_ = tags_.find(line_ + run_, end - run_) >= 0 ? Keyword : UnknownWord;
    run_ = end;
}

// Inside a tag: attribute names, "=" before a value, quoted values, and ">" (or "/>")
// ending the tag.
void THTMLHighlighter::scanTag()
{
    const char c = line_[run_];
    if (Blanks.contains(uchar(c))) {
        spaceRun();
    } else if (c == '>' || matchAt(run_, "/>")) {
        // A self-closing "/>" is one two-byte Symbol token, and both forms return to text.
        run_ += c == '>' ? 1 : 2;
        tokenKind_ = Symbol;
        state_ = InText;
    } else if (c == '=') {
        oneByte(Symbol);
        state_ = AfterEquals;
    } else if (c == '"' || c == '\'') {
        // The opening quote is stepped over, so the quote belongs to the Value token that
        // continueQuotedValue finishes.
        ++run_;
        continueQuotedValue(c);
    } else if (NameChars.contains(uchar(c))) {
        runOf(NameChars, Identifier);
    } else {
        oneChar(Symbol);
    }
}

// After "=": a quoted value, or an unquoted one up to a blank or ">".
void THTMLHighlighter::scanValue()
{
    const char c = line_[run_];
    if (Blanks.contains(uchar(c))) {
        spaceRun();
    } else if (c == '>') {
        oneByte(Symbol);
        state_ = InText;
    } else if (c == '"' || c == '\'') {
        ++run_;
        continueQuotedValue(c);
    } else {
        runOf(ValueChars, Value);
        // An unquoted value is a single token. Returning to InTag lets the next attribute or ">"
        // follow; in align=center> the ">" is then read by scanTag.
        state_ = InTag;
    }
}

// A quoted value runs to its closing quote, which returns to the tag; without one it
// runs to the line end and goes on in the next line.
void THTMLHighlighter::continueQuotedValue(char quote)
{
    // This serves both a value begun in this line and one carried over through InSingleQuoted or
    // InDoubleQuoted. Without a closing quote, the quote kind is kept in the state so the right
    // one ends the value later.
    if (sectionThrough(quote, Value))
        state_ = InTag;
    else
        state_ = quote == '"' ? InDoubleQuoted : InSingleQuoted;
}

void THTMLHighlighter::continueComment()
{
    // Until "-->" appears, every whole line stays a Comment token.
    state_ = sectionThrough("-->", Comment) ? InText : InComment;
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<THTMLHighlighter>()
{
    auto highlighter = std::make_unique<THTMLHighlighter>();
    // The frame variant differs from the constructor's defaults only by what applyFrameDefaults
    // sets here, a Comment colour.
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x008080)}});
    return highlighter;
}

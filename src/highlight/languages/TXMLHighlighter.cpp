// The XML highlighter.
#include "highlight/languages/TXMLHighlighter.h"

#include "highlight/HighlighterRegistry.h"

namespace {

// Bytes 1 to 32 all count as blank, so a tab, a carriage return or another control byte ends a
// text run or an entity reference just as a space does.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Bytes 0x80 to 0xFF are name bytes, so a UTF-8 letter is taken byte by byte as part of an element
// or attribute name; ":" is a name byte too, so "dc:title" is a single name.
constexpr ByteSet NameStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_:")
                            | ByteSet::range(0x80, 0xFF);
constexpr ByteSet NameChars = NameStart | ByteSet::range('0', '9') | ByteSet::of(".-");
// An entity reference ends at ";" (included) or in front of one of these.
constexpr ByteSet EntityStops = Blanks | ByteSet::of("<&\"'");

constexpr char Sample[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE catalog SYSTEM \"catalog.dtd\">\n"
    "<!-- Books on the shelf -->\n"
    "<catalog xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
    "  <book id=\"b1\" available='yes'>\n"
    "    <dc:title>Fish &amp; Chips</dc:title>\n"
    "    <note><![CDATA[Prices < 10 are <b>not</b> shown]]></note>\n"
    "  </book>\n"
    "</catalog>\n";

} // namespace

// Any byte not set below goes to textRule between tags and to tagSymbolRule inside a tag; scanning
// starts in TextState.
TXMLHighlighter::TXMLHighlighter()
    : TTableHighlighter(EndOfLine, TextState), textRules_(&TXMLHighlighter::textRule),
      tagRules_(&TXMLHighlighter::tagSymbolRule)
{
    // The attributes kept in members are the ones DefaultAttribute hands out for the generic
    // roles; the others are only bound to their token kind.
    attributeNameAttribute_ = addAttribute(QStringLiteral("Attribute Name"), HtmlColor(0x800000));
    setKindAttribute(AttributeName, attributeNameAttribute_);
    attributeValueAttribute_ = addAttribute(QStringLiteral("Attribute Value"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(AttributeValue, attributeValueAttribute_);
    setKindAttribute(CData, addAttribute(QStringLiteral("CDATA Section"), HtmlColor(0x808000), ClNone, fsItalic));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), HtmlColor(0xC0C0C0), fsBold | fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Doctype, addAttribute(QStringLiteral("DOCTYPE Section"), HtmlColor(0x0000FF), ClNone, fsItalic));
    elementNameAttribute_ = addAttribute(QStringLiteral("Element Name"), HtmlColor(0x800000), ClNone, fsBold);
    setKindAttribute(ElementName, elementNameAttribute_);
    setKindAttribute(EntityReference, addAttribute(QStringLiteral("Entity Reference"), HtmlColor(0x0000FF), ClNone, fsBold));
    setKindAttribute(NamespaceAttributeName, addAttribute(QStringLiteral("Namespace Attribute Name"), HtmlColor(0xFF0000)));
    setKindAttribute(NamespaceAttributeValue,
                     addAttribute(QStringLiteral("Namespace Attribute Value"), HtmlColor(0xFF0000), ClNone, fsBold));
    setKindAttribute(ProcessingInstruction, addAttribute(QStringLiteral("Processing Instruction"), HtmlColor(0x0000FF)));
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), HtmlColor(0x0000FF));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Text, addAttribute(QStringLiteral("Text"), HtmlColor(0x000000), ClNone, fsBold));
    whitespaceAttribute_ = addAttribute(QStringLiteral("Whitespace"));
    setKindAttribute(Whitespace, whitespaceAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("XML Files (*.xml;*.xsd;*.xsl;*.xslt;*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd"));

    // The brace entry is set whether or not braces are parsed; braceRule checks the option itself
    // and falls back to textRule.
    textRules_.set(Blanks, &TXMLHighlighter::whitespaceRule);
    textRules_.set('<', &TXMLHighlighter::lessRule);
    textRules_.set('&', &TXMLHighlighter::entityRule);
    textRules_.set("{}", &TXMLHighlighter::braceRule);
    // Inside a tag, ">", "/", "=" and "<" have no entry, so they all reach tagSymbolRule.
    tagRules_.set(Blanks, &TXMLHighlighter::tagWhitespaceRule);
    tagRules_.set(NameStart, &TXMLHighlighter::nameRule);
    tagRules_.set("\"'", &TXMLHighlighter::valueRule);
}

// Element names stand for keywords and attribute names for identifiers; any other role has no
// attribute and gets nullptr.
THighlighterAttributes* TXMLHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return attributeNameAttribute_;
    case darKeyword: return elementNameAttribute_;
    case darString: return attributeValueAttribute_;
    case darWhitespace: return whitespaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TXMLHighlighter::IdentifierCharSet() const
{
    return NameChars;
}

QByteArray TXMLHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// Each call scans one token from run_; state_ outlives the line, so a tag, value, comment or
// DOCTYPE left open at a line end is resumed by the branch for its state on the next line.
void TXMLHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    switch (state_) {
    case TagOpen:
        tagOpen();
        return;
    case InTag:
    case InTagNamespace:
        tagRules_.run(*this, current());
        return;
    case ValueDouble:
    case ValueSingle:
    case NamespaceValueDouble:
    case NamespaceValueSingle:
        // valueBody stops in front of "&" and, when braces are parsed, "{" or "}", so the next
        // call lands here and scans that entity or brace as a token of its own before the value
        // goes on.
        if (current() == '&')
            entityRule();
        else if (wantBracesParsed_ && (current() == '{' || current() == '}'))
            braceRule();
        else
            valueBody();
        return;
    case CommentState:
        sectionBody("-->", Comment);
        return;
    case CDataState:
        sectionBody("]]>", CData);
        return;
    case ProcessingState:
        sectionBody("?>", ProcessingInstruction);
        return;
    case DoctypeState:
    case DoctypeSubset:
    case DoctypeDouble:
    case DoctypeSingle:
    case SubsetDouble:
    case SubsetSingle:
        doctypeBody();
        return;
    // Unlike sectionBody, finding "-->" here returns to the internal subset, not to text, so the
    // rest of the DOCTYPE declaration is still scanned by doctypeBody.
    case SubsetComment:
        if (sectionThrough("-->", Comment))
            state_ = DoctypeSubset;
        return;
    default:
        // TextState and any state value not listed above land here; the value is reset to
        // TextState first.
        state_ = TextState;
        textRules_.run(*this, current());
    }
}

void TXMLHighlighter::whitespaceRule()
{
    runOf(Blanks, Whitespace);
}

// The byte that dispatched here is always taken, so the token is never empty; for "Fish &amp;
// Chips" the first token is "Fish", ending in front of the blank.
void TXMLHighlighter::textRule()
{
    ++run_;
    while (run_ < length_) {
        const uchar c = uchar(line_[run_]);
        if (c == '<' || c == '&' || Blanks.contains(c) || (wantBracesParsed_ && (c == '{' || c == '}')))
            break;
        ++run_;
    }
    // The stops are ASCII, so a multi-byte character is never split.
    tokenKind_ = Text;
}

// Reached from textRules_ for "{" or "}" and from the value states; with braces off the brace is
// scanned as text.
void TXMLHighlighter::braceRule()
{
    if (!wantBracesParsed_) {
        textRule();
        return;
    }
    oneByte(Symbol);
}

// "<!--", "<![CDATA[", "<!DOCTYPE" and "<?" open their sections (the opener is part
// of the section's token); "<" and "</" open a tag.
void TXMLHighlighter::lessRule()
{
    // A "<!" that opens none of these sections, as "<!ELEMENT" outside a DOCTYPE, falls to the
    // last branch: "<" becomes a symbol and tagOpen then finds no name.
    if (matchAt(run_, "<!--")) {
        openSection(4, "-->", Comment, CommentState);
    } else if (matchAt(run_, "<![CDATA[")) {
        openSection(9, "]]>", CData, CDataState);
    } else if (matchAtIgnoringCase(run_, "<!doctype")) {
        run_ += 9;
        state_ = DoctypeState;
        doctypeBody();
    } else if (matchAt(run_, "<?")) {
        openSection(2, "?>", ProcessingInstruction, ProcessingState);
    } else {
        run_ += at(run_ + 1) == '/' ? 2 : 1;
        state_ = TagOpen;
        tokenKind_ = Symbol;
    }
}

// &name; &#38; &#x26;: up to ";" or in front of a blank, a quote, "<" or "&".
void TXMLHighlighter::entityRule()
{
    // The "&" is taken first; ";" is taken and ends the reference, a stop byte ends it in front of
    // itself, so "&amp; Chips" yields "&amp;" and "& x" yields "&" alone.
    ++run_;
    while (run_ < length_ && !EntityStops.contains(uchar(line_[run_]))) {
        if (line_[run_++] == ';')
            break;
    }
    tokenKind_ = EntityReference;
}

// When the closer is not on this line, state_ keeps the section's state and the next line resumes
// here.
void TXMLHighlighter::sectionBody(std::string_view close, int kind)
{
    if (sectionThrough(close, kind))
        state_ = TextState;
}

// The declaration ends at the first ">" outside its internal subset and outside quoted
// literals, which may hold "]" and ">" ("<!ENTITY a \"]>\">"). A comment in the subset is
// a comment token of its own.
void TXMLHighlighter::doctypeBody()
{
    tokenKind_ = Doctype;
    while (run_ < length_) {
        // States 13 to 16 are the four quoted-literal states; this range test relies on their
        // numbering staying contiguous.
        if (state_ >= DoctypeDouble && state_ <= SubsetSingle) {
            const bool subset = state_ == SubsetDouble || state_ == SubsetSingle;
            const char quote = state_ == DoctypeDouble || state_ == SubsetDouble ? '"' : '\'';
            const qsizetype close = find(run_, quote);
            // With no closing quote on the line, the rest of the line joins the token and the
            // quoted state carries to the next line.
            if (close < 0) {
                run_ = length_;
                return;
            }
            run_ = close + 1;
            // A literal returns to where it was opened: one opened in the subset returns to
            // DoctypeSubset, others to DoctypeState.
            state_ = subset ? DoctypeSubset : DoctypeState;
            continue;
        }
        const char c = line_[run_];
        // If Doctype bytes already precede the comment, the token ends in front of "<!--"; the
        // state is still DoctypeSubset, so the next call comes back here with the comment at
        // tokenStart_ and scans it as a Comment token.
        if (c == '<' && state_ == DoctypeSubset && matchAt(run_, "<!--")) {
            if (run_ > tokenStart_)
                return;
            // The search for "-->" starts after the four-byte opener; if the line ends first,
            // SubsetComment carries the comment to the next line.
            if (!sectionThrough("-->", Comment, run_ + 4))
                state_ = SubsetComment;
            return;
        }
        ++run_;
        const bool subset = state_ == DoctypeSubset;
        if (c == '"') {
            state_ = subset ? SubsetDouble : DoctypeDouble;
        } else if (c == '\'') {
            state_ = subset ? SubsetSingle : DoctypeSingle;
        } else if (c == '[') {
            state_ = DoctypeSubset;
        } else if (c == ']') {
            state_ = DoctypeState;
        } else if (c == '>' && !subset) {
            state_ = TextState;
            return;
        }
    }
}

void TXMLHighlighter::tagOpen()
{
    // The name is taken whole, ":" included, and the tag moves on to its attributes.
    if (NameStart.contains(current())) {
        run_ = skip(run_, NameChars);
        tokenKind_ = ElementName;
        state_ = InTag;
        return;
    }
    // Blanks (a line break among them) may stand before the name; anything else means
    // no name follows, and the rest belongs to the tag ("<>", "</>").
    if (Blanks.contains(current())) {
        tagWhitespaceRule();
        return;
    }
    // Neither a name nor a blank, as in "<>" or "</>": the byte is dispatched with the tag rules,
    // so ">" closes the tag at once.
    state_ = InTag;
    tagRules_.run(*this, current());
}

void TXMLHighlighter::tagWhitespaceRule()
{
    runOf(Blanks, Whitespace);
}

// An attribute name; one that contains "xmlns" declares a namespace, and so does the
// value that follows it.
void TXMLHighlighter::nameRule()
{
    // Any name containing "xmlns", such as "xmlns:dc", marks a namespace declaration;
    // InTagNamespace makes the quoted value after it a namespace value.
    run_ = skip(run_, NameChars);
    const bool xmlns = tokenView().contains("xmlns");
    tokenKind_ = xmlns ? NamespaceAttributeName : AttributeName;
    state_ = xmlns ? InTagNamespace : InTag;
}

// The opening quote picks one of four value states, so valueBody later knows both which quote
// closes the value and which kind to give it; the quote is part of the value token.
void TXMLHighlighter::valueRule()
{
    const bool single = current() == '\'';
    if (state_ == InTagNamespace)
        state_ = single ? NamespaceValueSingle : NamespaceValueDouble;
    else
        state_ = single ? ValueSingle : ValueDouble;
    ++run_;
    valueBody();
}

// Up to and including the closing quote, stopping in front of an entity reference (and
// of a brace when braces are parsed); the value goes on on the next line when the
// line ends inside it.
void TXMLHighlighter::valueBody()
{
    const bool single = state_ == ValueSingle || state_ == NamespaceValueSingle;
    const bool ns = state_ == NamespaceValueDouble || state_ == NamespaceValueSingle;
    const char quote = single ? '\'' : '"';
    tokenKind_ = ns ? NamespaceAttributeValue : AttributeValue;
    while (run_ < length_) {
        const char c = line_[run_];
        if (c == quote) {
            ++run_;
            state_ = InTag;
            return;
        }
        // The test keeps the value token non-empty: the value is cut only when bytes are already
        // in it, and the entity or brace is then scanned by the next call.
        if (c == '&' || (wantBracesParsed_ && (c == '{' || c == '}'))) {
            if (run_ > tokenStart_)
                return;
        }
        ++run_;
    }
}

// "/>" and ">" close the tag; "=" and anything else inside it are symbols, and a "<"
// inside a tag starts a new one.
void TXMLHighlighter::tagSymbolRule()
{
    // "/>" is two bytes and ">" one, both returning to text; a "<" inside a tag abandons the tag
    // and lessRule scans the new construct within this token.
    const char c = line_[run_];
    tokenKind_ = Symbol;
    if (c == '>' || (c == '/' && at(run_ + 1) == '>')) {
        run_ += c == '>' ? 1 : 2;
        state_ = TextState;
    } else if (c == '<') {
        state_ = TextState;
        lessRule();
    } else {
        // "=" keeps the namespace state so that in xmlns:dc="..." the value still counts as a
        // namespace value; any other symbol ends it.
        if (state_ == InTagNamespace && c != '=')
            state_ = InTag;
        oneChar(Symbol);
    }
}

// The frame variant turns brace parsing off, so "{" and "}" stay inside text and values, and gives
// the Comment attribute its own colour through applyFrameDefaults.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TXMLHighlighter>()
{
    auto highlighter = std::make_unique<TXMLHighlighter>();
    highlighter->SetWantBracesParsed(false);
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x008080)}});
    return highlighter;
}

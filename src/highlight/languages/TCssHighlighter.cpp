// The Cascading Style Sheet highlighter.
#include "highlight/languages/TCssHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The property names the table knows; any other name in a declaration is scanned as
// UndefinedProperty.
constexpr std::string_view Properties[] = {
    "azimuth", "background", "background-attachment", "background-color", "background-image",
    "background-position", "background-repeat", "border", "border-bottom", "border-bottom-color",
    "border-bottom-style", "border-bottom-width", "border-collapse", "border-color", "border-left",
    "border-left-color", "border-left-style", "border-left-width", "border-radius", "border-right",
    "border-right-color", "border-right-style", "border-right-width", "border-spacing",
    "border-style", "border-top", "border-top-color", "border-top-style", "border-top-width",
    "border-width", "bottom", "caption-side", "clear", "clip", "color", "content",
    "counter-increment", "counter-reset", "cue", "cue-after", "cue-before", "cursor", "direction",
    "display", "elevation", "empty-cells", "float", "font", "font-family", "font-size",
    "font-size-adjust", "font-stretch", "font-style", "font-variant", "font-weight", "height",
    "left", "letter-spacing", "line-height", "list-style", "list-style-image",
    "list-style-position", "list-style-type", "margin", "margin-bottom", "margin-left",
    "margin-right", "margin-top", "max-height", "max-width", "min-height", "min-width", "opacity",
    "orphans", "outline", "outline-color", "outline-style", "outline-width", "overflow", "padding",
    "padding-bottom", "padding-left", "padding-right", "padding-top", "page", "page-break-after",
    "page-break-before", "page-break-inside", "pause", "pause-after", "pause-before", "pitch",
    "pitch-range", "play-during", "position", "quotes", "richness", "right", "size", "speak",
    "speak-header", "speak-numeral", "speak-punctuation", "speech-rate", "stress", "table-layout",
    "text-align", "text-decoration", "text-indent", "text-shadow", "text-transform", "top",
    "unicode-bidi", "vertical-align", "visibility", "voice-family", "volume", "white-space",
    "widows", "width", "word-spacing", "z-index",
};
static_assert(std::size(Properties) == 122);
static_assert(isStrictlySorted(Properties));

constexpr int PropertyBuckets = 64;
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Names of properties, values and at-rules; bytes of multi-byte characters included.
constexpr ByteSet NameChars = Letters | Digits | ByteSet::of("-_") | ByteSet::range(0x80, 0xFF);
// A name may start with '-' or '_' but not with a digit, so a vendor name such as -moz-box starts
// a word.
constexpr ByteSet NameStart = Letters | ByteSet::of("-_") | ByteSet::range(0x80, 0xFF);
// Every control byte and the space count as blanks. Byte 0 does not, so it falls to the current
// part's default rule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Where a run of selector text ends.
constexpr ByteSet SelectorBreaks = Blanks | ByteSet::of("{}\",;>+~[]()=/@");
// Group rules hold whole rules in their block rather than declarations.
constexpr std::string_view GroupRules[] = {"container", "document", "keyframes", "layer", "media", "supports"};

// Preview text for the settings. It shows an import, a compound selector, a comment between a
// selector and its brace, a colour, numbers with units, !important and a @media block that holds a
// rule.
constexpr char Sample[] =
    "/* Colours of the page */\n"
    "@import \"print.css\";\n"
    "body, p.note {\n"
    "    font-family: Verdana, sans-serif;\n"
    "    color: #336699;\n"
    "    margin: 0 auto 1.5em;\n"
    "}\n"
    "a:hover /* only links */ {\n"
    "    text-decoration: underline !important;\n"
    "}\n"
    "@media print {\n"
    "    body { background: white; }\n"
    "}\n";

// Matches the name, without its '@', against each group rule as a case-insensitive suffix that is
// either the whole name or preceded by '-'. For -webkit-keyframes the last 9 bytes match keyframes
// and byte 7 is '-', so it counts as a group; mykeyframes fails on the 'y'.
bool isGroupRule(std::string_view name)
{
    for (std::string_view rule : GroupRules) {
        // Vendor forms such as "-webkit-keyframes" count as well.
        if (name.size() >= rule.size()
            && compareIgnoringCase(name.substr(name.size() - rule.size()), rule) == 0
            && (name.size() == rule.size() || name[name.size() - rule.size() - 1] == '-'))
            return true;
    }
    return false;
}

} // namespace

// There is one dispatch table for each part of the state. Selector text is the fallback between
// rules, and inside declarations a byte without a rule becomes a single Symbol.
TCssHighlighter::TCssHighlighter()
    : TTableHighlighter(EndOfLine), selectorRules_(&TCssHighlighter::selectorTextRule),
      propertyRules_(&TCssHighlighter::symbolRule), valueRules_(&TCssHighlighter::symbolRule),
      properties_(PropertyBuckets, &KeywordHashEntryList::foldedHash, NameChars, true)
{
    setKindAttribute(ColorValue, addAttribute(QStringLiteral("Color Value")));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"));
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Property, addAttribute(QStringLiteral("Property"), ClNone, ClNone, fsBold));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x8000FF), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    textAttribute_ = addAttribute(QStringLiteral("Text"));
    setKindAttribute(Text, textAttribute_);
    setKindAttribute(UndefinedProperty,
                     addAttribute(QStringLiteral("Undefined Property"), HtmlColor(0x8000FF), ClNone, fsBold));
    setKindAttribute(Value, addAttribute(QStringLiteral("Value"), HtmlColor(0x0080FF)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Cascading Stylesheets (*.css)|*.css"));

    // Every listed name goes into the hash table as Property. A lookup in it decides between
    // Property and UndefinedProperty, and it also serves isKeyword.
    for (std::string_view name : Properties)
        properties_.addWord(QByteArrayView(name.data(), qsizetype(name.size())), Property);

    // Blanks, strings, comments and braces are scanned the same way in every part.
    for (DispatchTable<TCssHighlighter>* rules : {&selectorRules_, &propertyRules_, &valueRules_}) {
        rules->set(Blanks, &TCssHighlighter::spaceRule);
        rules->set('"', &TCssHighlighter::stringRule);
        rules->set('/', &TCssHighlighter::slashRule);
        rules->set('{', &TCssHighlighter::openBraceRule);
        rules->set('}', &TCssHighlighter::closeBraceRule);
    }
    // The remaining selector breaks , ; > + ~ [ ] ( ) = become single Symbols, while '@' gets
    // atRule.
    selectorRules_.set(SelectorBreaks - Blanks - ByteSet::of("{}\"/@"), &TCssHighlighter::selectorBreakRule);
    selectorRules_.set('@', &TCssHighlighter::atRule);

    propertyRules_.set(NameStart, &TCssHighlighter::propertyNameRule);
    // ':' in a declaration switches to the value part; ';' has no rule here and stays a plain
    // Symbol.
    propertyRules_.set(':', &TCssHighlighter::colonRule);

    valueRules_.set(NameStart, &TCssHighlighter::valueWordRule);
    // This is set after NameStart so that '-' reaches valueSignRule, which still hands -moz-box to
    // valueWordRule.
    valueRules_.set("+-", &TCssHighlighter::valueSignRule);
    valueRules_.set(Digits, &TCssHighlighter::numberRule);
    valueRules_.set('.', &TCssHighlighter::numberRule);
    valueRules_.set('#', &TCssHighlighter::colorRule);
    valueRules_.set('!', &TCssHighlighter::importantRule);
    valueRules_.set(';', &TCssHighlighter::semicolonRule);
}

std::span<const std::string_view> TCssHighlighter::properties()
{
    return Properties;
}

THighlighterAttributes* TCssHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return textAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TCssHighlighter::IdentifierCharSet() const
{
    return Letters | Digits | ByteSet::of("-_");
}

QByteArray TCssHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TCssHighlighter::isKeyword(QByteArrayView word) const
{
    return properties_.find(word.data(), word.size()) >= 0;
}

// Clamps the depth to 0..MaxGroupDepth, so a stray '}' at depth 0 stays at 0. Only the depth bits
// are rewritten, cleared first with MaxGroupDepth shifted as a mask.
void TCssHighlighter::setGroupDepth(int depth)
{
    depth = qBound(0, depth, int(MaxGroupDepth));
    state_ = (state_ & ~(TScanState(MaxGroupDepth) << GroupDepthShift)) | (TScanState(depth) << GroupDepthShift);
}

// Bits the state word does not use are dropped and an unknown part reads as a
// selector, so that any stored value scans.
void TCssHighlighter::Advance()
{
    tokenStart_ = run_;
    state_ &= PartMask | InComment | GroupPending | (TScanState(MaxGroupDepth) << GroupDepthShift);
    if (part() > ValuePart)
        setPart(SelectorPart);
    // The end test comes first, so the EndOfLine token carries an open comment, the part and the
    // depth on to the next line.
    if (atEnd()) {
        endOfLine();
        return;
    }
    if (state_ & InComment) {
        commentBody();
        return;
    }
    switch (part()) {
    case PropertyPart: propertyRules_.run(*this, current()); break;
    case ValuePart: valueRules_.run(*this, current()); break;
    default: selectorRules_.run(*this, current()); break;
    }
}

void TCssHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// To the closing quote or the end of the line; a backslash takes the character after
// it along.
void TCssHighlighter::stringRule()
{
    escapedLiteral(String);
}

void TCssHighlighter::slashRule()
{
    if (at(run_ + 1) != '*') {
        symbolRule();
        return;
    }
    run_ += 2;
    state_ |= InComment;
    commentBody();
}

// Up to and including "*/", after which the part around the comment goes on.
void TCssHighlighter::commentBody()
{
    if (sectionThrough("*/", Comment))
        state_ &= ~TScanState(InComment);
}

// "{" opens the declarations of a rule, or the block of a group rule, whose content is
// rules again.
void TCssHighlighter::openBraceRule()
{
    oneByte(Symbol);
    // After @media print, the pending flag makes "{" raise the depth from 0 to 1 and stay in the
    // selector part, so the following body { opens declarations. A '{' in the property or value
    // part also leads to PropertyPart.
    if (part() == SelectorPart && (state_ & GroupPending)) {
        state_ &= ~TScanState(GroupPending);
        setGroupDepth(groupDepth() + 1);
    } else {
        setPart(PropertyPart);
    }
}

// "}" ends a declaration block, or, between rules, the innermost group block.
void TCssHighlighter::closeBraceRule()
{
    oneByte(Symbol);
    // In the sample, the "}" after "white;" leaves PropertyPart for SelectorPart, and the last "}"
    // then lowers the depth from 1 to 0.
    if (part() == SelectorPart)
        setGroupDepth(groupDepth() - 1);
    else
        setPart(SelectorPart);
}

void TCssHighlighter::symbolRule()
{
    oneChar(Symbol);
}

void TCssHighlighter::atRule()
{
    // An '@' not followed by a name start is a Symbol. Otherwise the '@' and the name form one
    // Keyword token, and a group name sets GroupPending for the next '{'.
    if (!NameStart.contains(at(run_ + 1))) {
        selectorBreakRule();
        return;
    }
    const qsizetype end = skip(run_ + 1, NameChars);
    tokenKind_ = Keyword;
    if (isGroupRule(std::string_view(line_ + run_ + 1, size_t(end - run_ - 1))))
        state_ |= GroupPending;
    run_ = end;
}

// Element names, classes, ids and pseudo-classes run together up to a combinator,
// a bracket, a blank or a brace.
void TCssHighlighter::selectorTextRule()
{
    // Every selector-break byte has its own rule, so this fallback is reached only on a non-break
    // byte and always consumes at least one byte. "p.note" and "a:hover" are one Text token each.
    while (run_ < length_ && !SelectorBreaks.contains(uchar(line_[run_])))
        ++run_;
    tokenKind_ = Text;
}

void TCssHighlighter::selectorBreakRule()
{
    // A ';' at selector level ends a statement such as @layer base;, so GroupPending is dropped
    // before any later '{' can use it.
    if (current() == ';')
        state_ &= ~TScanState(GroupPending);
    symbolRule();
}

void TCssHighlighter::propertyNameRule()
{
    const qsizetype end = skip(run_ + 1, NameChars);
    // The name runs over NameChars, so "font-family" is looked up as one word.
    tokenKind_ = properties_.find(line_ + run_, end - run_) >= 0 ? Property : UndefinedProperty;
    run_ = end;
}

void TCssHighlighter::colonRule()
{
    oneByte(Symbol);
    setPart(ValuePart);
}

// A sign belongs to the number behind it; "-" before a letter starts a word instead.
void TCssHighlighter::valueSignRule()
{
    // -1.5em, -.5 and +2 become numbers, -moz-box becomes a word, and a lone sign is a Symbol.
    const uchar next = at(run_ + 1);
    if (Digits.contains(next) || (next == '.' && Digits.contains(at(run_ + 2))))
        numberRule();
    else if (current() == '-' && NameStart.contains(next))
        valueWordRule();
    else
        symbolRule();
}

// A number with its sign, fraction and unit ("-1.5em", "50%").
void TCssHighlighter::numberRule()
{
    qsizetype i = run_;
    if (line_[i] == '+' || line_[i] == '-')
        ++i;
    // This rule is also reached straight from '.', so a dot without a digit behind it goes back to
    // symbolRule.
    if (!Digits.contains(at(i)) && !(at(i) == '.' && Digits.contains(at(i + 1)))) {
        symbolRule();
        return;
    }
    // After the digits and the fraction comes either '%' or a run of unit letters, never both: 50%
    // and 1.5em are one Number token each.
    i = fractionEnd(skip(i, Digits));
    if (at(i) == '%')
        ++i;
    else
        i = skip(i, Letters);
    run_ = i;
    tokenKind_ = Number;
}

void TCssHighlighter::colorRule()
{
    runOf(NameChars, ColorValue);
}

void TCssHighlighter::valueWordRule()
{
    runOf(NameChars, Value);
}

void TCssHighlighter::importantRule()
{
    // Blanks may stand between '!' and the word, as in "! important". The word matches without
    // regard to case, and the token ends after its 9 letters.
    const qsizetype word = skip(run_ + 1, Blanks);
    if (!matchAtIgnoringCase(word, "important")) {
        symbolRule();
        return;
    }
    run_ = word + 9;
    tokenKind_ = Keyword;
}

void TCssHighlighter::semicolonRule()
{
    // ';' ends a declaration, so the next name is read as a property.
    oneByte(Symbol);
    setPart(PropertyPart);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TCssHighlighter>()
{
    auto highlighter = std::make_unique<TCssHighlighter>();
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x008080)}});
    return highlighter;
}

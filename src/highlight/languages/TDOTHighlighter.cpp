// The DOT graph description highlighter.
#include "highlight/languages/TDOTHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The five lists are kept apart so that each word can be entered into keywords_ with its own kind.
// These reserved words take the Keyword kind.
constexpr std::string_view ReservedWords[] = {
    "digraph", "edge", "graph", "node", "strict", "subgraph",
};
constexpr std::string_view Attributes[] = {
    "URL", "arrowhead", "arrowsize", "arrowtail", "bgcolor", "center", "charset", "color",
    "colorscheme", "comment", "compound", "concentrate", "constraint", "decorate", "dir",
    "distortion", "fillcolor", "fixedsize", "fontcolor", "fontname", "fontsize", "group",
    "headclip", "headlabel", "headport", "height", "label", "labelangle", "labeldistance",
    "labelfontcolor", "labelfontname", "labelfontsize", "labeljust", "labelloc", "layer", "layers",
    "margin", "minlen", "nodesep", "ordering", "orientation", "page", "pagedir", "penwidth",
    "peripheries", "rank", "rankdir", "ranksep", "ratio", "regular", "rotate", "samehead",
    "sametail", "shape", "sides", "size", "skew", "splines", "style", "tailclip", "taillabel",
    "tailport", "weight", "width",
};
constexpr std::string_view Shapes[] = {
    "Mcircle", "Mdiamond", "Mrecord", "Msquare", "box", "box3d", "circle", "component", "diamond",
    "doublecircle", "doubleoctagon", "egg", "ellipse", "folder", "hexagon", "house", "invhouse",
    "invtrapezium", "invtriangle", "note", "octagon", "oval", "parallelogram", "pentagon", "plain",
    "plaintext", "point", "polygon", "record", "rect", "rectangle", "septagon", "square", "tab",
    "trapezium", "triangle", "tripleoctagon",
};
constexpr std::string_view ArrowHeads[] = {
    "crow", "dot", "ediamond", "empty", "halfopen", "inv", "invdot", "invempty", "invodot", "none",
    "normal", "odot", "open", "tee", "vee",
};
constexpr std::string_view Values[] = {
    "BT", "LR", "RL", "TB", "auto", "back", "bold", "both", "dashed", "diagonals", "dotted",
    "false", "fill", "filled", "forward", "invis", "max", "min", "rounded", "same", "sink", "solid",
    "source", "true",
};
// The sizes are 6 + 64 + 37 + 15 + 24 = 146, the count the header states. Adding or removing a
// word means changing this number and that comment together.
static_assert(std::size(ReservedWords) + std::size(Attributes) + std::size(Shapes) + std::size(ArrowHeads)
              + std::size(Values) == 146);
// Each list must stay strictly ascending. "URL", "Mcircle" and "BT" lead their lists, so the order
// is by byte, with uppercase before lowercase.
static_assert(isStrictlySorted(ReservedWords) && isStrictlySorted(Attributes) && isStrictlySorted(Shapes)
              && isStrictlySorted(ArrowHeads) && isStrictlySorted(Values));

// This is the slot count handed to keywords_. It stays above the 146 words the lists hold.
constexpr int KeywordSlots = 175;
// Names take letters, digits, the underscore and every byte of a multi-byte character.
constexpr ByteSet WordChars = ByteSet::asciiIdentifier() | ByteSet::range(0x80, 0xFF);
// This is WordChars without the digits, so a token that begins with a digit goes to numeralRule
// instead of wordRule.
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_")
                            | ByteSet::range(0x80, 0xFF);
constexpr ByteSet Digits = ByteSet::range('0', '9');
// A numeral takes in every digit and dot in a row, so "1.2.3" becomes a single token.
constexpr ByteSet NumeralChars = Digits | ByteSet::of(".");
// This covers space, tab and the other control bytes. Byte 0 is not included.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// The sample shows each kind. "rankdir" is an Attribute and "LR" a Value. "box" and "diamond" are
// Shapes, even after "arrowhead". "->" and "--" are Directions, and 'dark green' is a String.
constexpr char Sample[] =
    "// Build steps and what they depend on\n"
    "digraph build {\n"
    "    rankdir = LR; node [shape = box, style = filled];\n"
    "    /* the sources */\n"
    "    parser -> lexer -> tokens;\n"
    "    edge [arrowhead = diamond, color = 'dark green'];\n"
    "    parser -> tree [label = 'builds', weight = 2];\n"
    "    subgraph cluster0 { a -- b }\n"
    "}\n";

} // namespace

// rules_ starts with symbolRule for bytes that the set calls below leave without a rule. The
// keyword table compares words with case-insensitive weights.
TDOTHighlighter::TDOTHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TDOTHighlighter::symbolRule),
      keywords_(KeywordSlots, KeywordHashTable::caseInsensitiveWeights(), true)
{
    setKindAttribute(ArrowHead, addAttribute(QStringLiteral("ArrowHead"), HtmlColor(0xFF0000)));
    setKindAttribute(Attribute, addAttribute(QStringLiteral("Attribute")));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x000080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Directions, addAttribute(QStringLiteral("Directions"), HtmlColor(0xFFFF00), ClNone, fsBold));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Shape, addAttribute(QStringLiteral("Shape"), HtmlColor(0xFF0000), ClNone, fsBold));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), HtmlColor(0x008000), ClNone, fsBold);
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Value, addAttribute(QStringLiteral("Value"), HtmlColor(0xFF0000), ClNone, fsItalic));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("DOT Graph Drawing Description (*.dot)|*.dot"));

    // Each list is added with its own kind, so a word found by wordRule takes that kind: "shape"
    // is an Attribute, "box" a Shape and "none" an ArrowHead.
    keywords_.add(ReservedWords, Keyword);
    keywords_.add(Attributes, Attribute);
    keywords_.add(Shapes, Shape);
    keywords_.add(ArrowHeads, ArrowHead);
    keywords_.add(Values, Value);

    // Rules are chosen by the first byte of a token. Bytes such as "{", ";", "=" and "[" are given
    // no rule here and fall to symbolRule.
    rules_.set(Blanks, &TDOTHighlighter::spaceRule);
    rules_.set(WordStart, &TDOTHighlighter::wordRule);
    rules_.set(Digits, &TDOTHighlighter::numeralRule);
    rules_.set('.', &TDOTHighlighter::dotRule);
    rules_.set('-', &TDOTHighlighter::minusRule);
    rules_.set('\'', &TDOTHighlighter::apostropheRule);
    rules_.set('"', &TDOTHighlighter::doubleQuoteRule);
    rules_.set('/', &TDOTHighlighter::slashRule);
}

// These spans cover the same arrays loaded into keywords_, so they list exactly the words that are
// highlighted.
std::span<const std::string_view> TDOTHighlighter::reservedWords() { return ReservedWords; }
std::span<const std::string_view> TDOTHighlighter::attributeNames() { return Attributes; }
std::span<const std::string_view> TDOTHighlighter::shapes() { return Shapes; }
std::span<const std::string_view> TDOTHighlighter::arrowHeads() { return ArrowHeads; }
std::span<const std::string_view> TDOTHighlighter::values() { return Values; }

THighlighterAttributes* TDOTHighlighter::DefaultAttribute(int role) const
{
    // Only kinds with a cached pointer answer a role. ArrowHead, Attribute, Directions, Shape and
    // Value have none, and unknown roles get nullptr.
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

ByteSet TDOTHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TDOTHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TDOTHighlighter::isKeyword(QByteArrayView word) const
{
    // find returns a nonnegative slot for a word from any of the five lists, whatever its case, so
    // "DIGRAPH" counts as a keyword.
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TDOTHighlighter::Advance()
{
    tokenStart_ = run_;
    // Only BlockComment and ContinuedString carry over a line end. At the end of a line, endOfLine
    // runs with state_ untouched, so an unclosed string or comment resumes on the next line.
    switch (state_) {
    case BlockComment:
        continueBlockComment();
        return;
    case ContinuedString:
        if (atEnd())
            endOfLine();
        else
            stringBody();
        return;
    default:
        // Any other state value is treated as Normal.
        state_ = Normal;
    }
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TDOTHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TDOTHighlighter::wordRule()
{
    // A word not found in keywords_ takes Identifier, the last argument.
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// A numeral is a name like any other.
void TDOTHighlighter::numeralRule()
{
    // For example, "2.5" and "1.2.3" each become a single Identifier token.
    runOf(NumeralChars, Identifier);
}

void TDOTHighlighter::dotRule()
{
    // ".5" is scanned as a numeral, while a lone "." is one Symbol byte.
    if (Digits.contains(at(run_ + 1)))
        numeralRule();
    else
        oneByte(Symbol);
}

// "->" and "--" join the ends of an edge; a minus in front of a digit signs a numeral.
void TDOTHighlighter::minusRule()
{
    const char next = at(run_ + 1);
    // Both pairs take two bytes as one Directions token, as in "parser -> lexer" and "a -- b".
    if (next == '>' || next == '-') {
        run_ += 2;
        tokenKind_ = Directions;
    } else if (Digits.contains(uchar(next)) || (next == '.' && Digits.contains(at(run_ + 2)))) {
        numeralRule();
    } else {
        oneByte(Symbol);
    }
}

void TDOTHighlighter::apostropheRule()
{
    // This steps past the opening apostrophe. stringBody therefore always starts inside the
    // string, which also lets it resume one on a later line.
    ++run_;
    stringBody();
}

// Up to and including the closing apostrophe; a backslash takes the character after it
// along. A string the line does not close goes on on the next line.
void TDOTHighlighter::stringBody()
{
    tokenKind_ = String;
    // A closed string returns the state to Normal. Otherwise ContinuedString makes Advance call
    // this again at the start of the next line.
    state_ = skipEscapedLiteral('\'') == LiteralEnd::Closed ? Normal : ContinuedString;
}

void TDOTHighlighter::doubleQuoteRule()
{
    // A double quote is only one Identifier byte. The text after it goes through the usual rules,
    // not a string scan.
    oneByte(Identifier);
}

void TDOTHighlighter::slashRule()
{
    // If slashComment does not take the slash as a comment, the slash is one Symbol byte.
    // BlockComment is the state it is given for a comment the line leaves open.
    if (!slashComment(Comment, BlockComment))
        oneByte(Symbol);
}

void TDOTHighlighter::continueBlockComment()
{
    if (atEnd())
        endOfLine();
    else if (sectionThrough("*/", Comment))
        state_ = Normal;
}

void TDOTHighlighter::symbolRule()
{
    // This is the fallback for every byte without a rule of its own.
    oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TDOTHighlighter>()
{
    return std::make_unique<TDOTHighlighter>();
}

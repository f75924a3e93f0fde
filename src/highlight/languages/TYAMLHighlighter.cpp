// The YAML highlighter.
#include "highlight/languages/TYAMLHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

#include <algorithm>

namespace {

// Bytes 1 to 32 all count as blank, tabs and control bytes included.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Inside a flow collection these end a plain scalar; anchor, alias and tag names stop at them at
// any depth.
constexpr ByteSet FlowIndicators = ByteSet::of(",[]{}");
// Anchor and alias names, and tags, run to a blank or a flow indicator.
constexpr ByteSet NameStops = Blanks | FlowIndicators;

constexpr char Sample[] =
    "# The settings of a build\n"
    "name: norvel\n"
    "version: 1.5\n"
    "debug: false\n"
    "paths: [src, tests]\n"
    "steps:\n"
    "  - run: make -j2\n"
    "  - note: |\n"
    "      Runs the tests\n"
    "      on every push.\n";

// Whether a plain scalar reads as a number: an integer, a fraction, an exponent, a
// hexadecimal or octal number, or an infinity or not-a-number.
bool isNumber(QByteArrayView word)
{
    // An optional sign comes first; ".inf" may carry it but ".nan" only counts unsigned. An empty
    // word passes no test below and reads as no number.
    qsizetype i = 0;
    if (!word.isEmpty() && (word[0] == '-' || word[0] == '+'))
        ++i;
    const QByteArrayView rest = word.sliced(i);
    if (rest.compare(".inf", Qt::CaseInsensitive) == 0 || (i == 0 && rest.compare(".nan", Qt::CaseInsensitive) == 0))
        return true;
    // "0x" or "0o" needs at least one digit after it: "0x1F" is a number, "0o18" is not, and "0x"
    // alone goes on to the decimal test and fails there.
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'o')) {
        for (qsizetype k = 2; k < rest.size(); ++k) {
            const char c = rest[k];
            const bool digit = rest[1] == 'x' ? std::isxdigit(uchar(c)) != 0 : c >= '0' && c <= '7';
            if (!digit) return false;
        }
        return true;
    }
    // digits counts the bytes taken before and after the point, so "1.5", "-.5" and "1_000" pass,
    // while "." alone has none and fails.
    qsizetype k = 0, digits = 0;
    while (k < rest.size() && (Digits.contains(uchar(rest[k])) || rest[k] == '_')) ++k, ++digits;
    if (k < rest.size() && rest[k] == '.') {
        ++k;
        while (k < rest.size() && Digits.contains(uchar(rest[k]))) ++k, ++digits;
    }
    if (digits == 0)
        return false;
    // An exponent needs a digit: "1e5" and "2E-3" pass, "1e" and "1e+" fail; any byte left over at
    // the end also fails, as in "1.5x".
    if (k < rest.size() && (rest[k] == 'e' || rest[k] == 'E')) {
        ++k;
        if (k < rest.size() && (rest[k] == '+' || rest[k] == '-')) ++k;
        const qsizetype exponent = k;
        while (k < rest.size() && Digits.contains(uchar(rest[k]))) ++k;
        if (k == exponent) return false;
    }
    return k == rest.size();
}

} // namespace

// Any byte without its own rule starts a plain scalar; most of the rules below also fall back to
// plainRule when their indicator does not apply where it stands.
TYAMLHighlighter::TYAMLHighlighter() : TTableHighlighter(EndOfLine), rules_(&TYAMLHighlighter::plainRule)
{
    setKindAttribute(Anchor, addAttribute(QStringLiteral("Anchor"), HtmlColor(0x808000)));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Directive, addAttribute(QStringLiteral("Directive"), HtmlColor(0x800080), ClNone, fsBold));
    keyAttribute_ = addAttribute(QStringLiteral("Key"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Key, keyAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x800080));
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x008000));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), HtmlColor(0x800000));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Tag, addAttribute(QStringLiteral("Tag"), HtmlColor(0x008080)));
    setKindAttribute(Text, addAttribute(QStringLiteral("Text")));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("YAML Files (*.yaml;*.yml)|*.yaml;*.yml"));

    // Blanks come first so that the rules set after them override nothing that a blank would
    // reach.
    rules_.set(Blanks, &TYAMLHighlighter::spaceRule);
    rules_.set('-', &TYAMLHighlighter::dashRule);
    rules_.set('.', &TYAMLHighlighter::dotRule);
    rules_.set("?:", &TYAMLHighlighter::indicatorRule);
    rules_.set('"', &TYAMLHighlighter::doubleQuoteRule);
    rules_.set('\'', &TYAMLHighlighter::singleQuoteRule);
    rules_.set('#', &TYAMLHighlighter::commentRule);
    rules_.set("&*", &TYAMLHighlighter::anchorRule);
    rules_.set('!', &TYAMLHighlighter::tagRule);
    rules_.set("|>", &TYAMLHighlighter::blockScalarRule);
    rules_.set("[{", &TYAMLHighlighter::openFlowRule);
    rules_.set("]}", &TYAMLHighlighter::closeFlowRule);
    rules_.set(',', &TYAMLHighlighter::commaRule);
    rules_.set('%', &TYAMLHighlighter::percentRule);
}

THighlighterAttributes* TYAMLHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return keyAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TYAMLHighlighter::IdentifierCharSet() const
{
    return ByteSet::asciiIdentifier() | ByteSet::of("-.");
}

QByteArray TYAMLHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// Compared without regard to case, so "True", "NULL" and "Yes" are reserved words too, and "~"
// counts as null.
bool TYAMLHighlighter::isKeyword(QByteArrayView word) const
{
    static constexpr std::string_view Words[] = {"false", "no", "null", "off", "on", "true", "yes", "~"};
    for (std::string_view w : Words)
        if (word.compare(QByteArrayView(w.data(), qsizetype(w.size())), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The per-line flags reset first; state_ packs the kind, an indent and the flow depth, and only a
// BlockScalar state carries an indent here.
void TYAMLHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    blockText_ = false;
    pendingBlockIndent_ = -1;
    lastKeyColumn_ = -1;
    if (kind() == BlockScalar) {
        // Blank lines belong to the text; so does every line indented more than the node.
        qsizetype indent = 0;
        while (indent < text.size() && text[indent] == ' ') ++indent;
        qsizetype blank = indent;
        while (blank < text.size() && Blanks.contains(uchar(text[blank]))) ++blank;
        // Only spaces count as indent. With "  - note: |" the key "note" stores indent 4; the line
        // "      Runs the tests" has 6 and is text, a blank line is text and keeps the state, and
        // "x: 1" with 0 ends the block.
        blockText_ = blank == text.size() || indent > ((state_ >> IndentShift) & MaxIndent);
        if (!blockText_)
            state_ = composeState(Normal, 0, flowDepth());
    }
    TTableHighlighter::BeginLine(text, lineIndex);
}

// A block scalar opened on this line takes effect only at its end, stored as state with its indent
// capped at MaxIndent, so BeginLine of the next line can test it.
void TYAMLHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        if (pendingBlockIndent_ >= 0)
            state_ = composeState(BlockScalar, std::min(pendingBlockIndent_, MaxIndent), flowDepth());
        pendingBlockIndent_ = -1;
        endOfLine();
        return;
    }
    // A whole line of block text is one String token; no rule looks inside it.
    if (blockText_) {
        toLineEnd(String);
        return;
    }
    // A quoted scalar left open at the end of a line resumes here without its opening quote, so
    // the continued part is never taken as a key.
    switch (kind()) {
    case DoubleQuoted:
        quotedBody('"', false);
        return;
    case SingleQuoted:
        quotedBody('\'', false);
        return;
    default:
        rules_.run(*this, current());
    }
}

// The kind and indent are kept; the depth is clamped to 0..MaxFlow, so nesting deeper than MaxFlow
// is recorded as MaxFlow.
void TYAMLHighlighter::setFlowDepth(int depth)
{
    state_ = composeState(kind(), (state_ >> IndentShift) & MaxIndent, std::clamp(depth, 0, MaxFlow));
}

bool TYAMLHighlighter::separatorAt(qsizetype i) const
{
    return atEnd(i) || Blanks.contains(at(i)) || (flowDepth() > 0 && FlowIndicators.contains(at(i)));
}

void TYAMLHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A plain scalar runs to the line end, to a comment (" #") or to a ": " that makes it a
// key; in a flow collection also to its punctuation. Its text decides its kind.
void TYAMLHighlighter::plainRule()
{
    // For "name: norvel" the loop meets ":" before a blank and makes "name" a Key token; the ":"
    // is then scanned by indicatorRule on the next call.
    const bool flow = flowDepth() > 0;
    qsizetype end = run_;
    qsizetype lastWord = run_;   // the end of the scalar's last non-blank byte
    while (end < length_) {
        const uchar c = uchar(line_[end]);
        // end > run_ keeps a ":" at the scalar's first byte, reached from indicatorRule's
        // fallback, inside the scalar rather than ending it empty.
        if (c == ':' && separatorAt(end + 1) && end > run_) {
            run_ = lastWord;
            tokenKind_ = Key;
            // A "|" or ">" later on this line attaches its block scalar to the column of this key.
            lastKeyColumn_ = tokenStart_;
            return;
        }
        // "a b # c" breaks at "#" after the blank, and lastWord drops the trailing blank, so the
        // scalar is "a b"; "a#b" stays one scalar.
        if (c == '#' && end > run_ && Blanks.contains(uchar(line_[end - 1])))
            break;
        if (flow && FlowIndicators.contains(c))
            break;
        ++end;
        if (!Blanks.contains(c))
            lastWord = end;
    }
    // The max makes the token at least one whole character, charLength(run_) bytes, so scanning
    // always moves on.
    run_ = std::max(lastWord, run_ + charLength(run_));
    const QByteArrayView word = tokenView();
    // Reserved words are tested before numbers; anything else is plain text.
    tokenKind_ = isKeyword(word) ? Keyword : isNumber(word) ? Number : Text;
}

// "- " begins a sequence entry; "---" in the first column a document.
void TYAMLHighlighter::dashRule()
{
    // Only in the first column and followed by a separator: "---" marks a document, "---x" is a
    // plain scalar.
    if (run_ == 0 && matchAt(0, "---") && separatorAt(3)) {
        run_ = 3;
        tokenKind_ = Directive;
        return;
    }
    // "- " or a "-" at the line end is a sequence entry; "-1" falls to plainRule and reads as a
    // number.
    if (separatorAt(run_ + 1)) {
        oneByte(Symbol);
        return;
    }
    plainRule();
}

// "..." in the first column ends a document.
void TYAMLHighlighter::dotRule()
{
    if (run_ == 0 && matchAt(0, "...") && separatorAt(3)) {
        run_ = 3;
        tokenKind_ = Directive;
        return;
    }
    plainRule();
}

// "? " marks a complex key, ": " a value.
void TYAMLHighlighter::indicatorRule()
{
    // "a:b" has no separator after ":", so it is scanned as part of a plain scalar.
    if (separatorAt(run_ + 1))
        oneByte(Symbol);
    else
        plainRule();
}

void TYAMLHighlighter::doubleQuoteRule()
{
    ++run_;
    quotedBody('"', true);
}

void TYAMLHighlighter::singleQuoteRule()
{
    ++run_;
    quotedBody('\'', true);
}

void TYAMLHighlighter::quotedBody(char quote, bool opened)
{
    // Double quotes allow backslash escapes and single quotes a doubled quote; when the closing
    // quote is not on this line, the state remembers the quote and the indent drops to 0.
    const bool closed = quote == '"' ? skipEscapedLiteral('"') == LiteralEnd::Closed : skipDoubledQuoteLiteral('\'');
    state_ = composeState(closed ? Normal : quote == '"' ? DoubleQuoted : SingleQuoted, 0, flowDepth());
    tokenKind_ = String;
    // A key stands on one line.
    const qsizetype colon = skip(run_, ByteSet::of(" \t"));
    // Only a quoted scalar opened and closed on this line and followed by ":" and a separator, as
    // in "\"a b\": 1", becomes a key.
    if (opened && closed && at(colon) == ':' && separatorAt(colon + 1)) {
        tokenKind_ = Key;
        lastKeyColumn_ = tokenStart_;
    }
}

// A comment begins at "#" after a blank or at the line start.
void TYAMLHighlighter::commentRule()
{
    // "a#b" has no blank before "#", so it is not a comment but part of a plain scalar.
    if (run_ == 0 || Blanks.contains(uchar(line_[run_ - 1])))
        toLineEnd(Comment);
    else
        plainRule();
}

// "&name" sets an anchor, "*name" refers to one.
void TYAMLHighlighter::anchorRule()
{
    // "&" or "*" followed by a separator is no anchor and reads as plain text; otherwise the name
    // runs to a blank or flow indicator, so "*ref," yields "*ref".
    if (separatorAt(run_ + 1)) {
        plainRule();
        return;
    }
    const qsizetype end = run_ + 1;
    run_ = end;
    while (run_ < length_ && !NameStops.contains(uchar(line_[run_]))) ++run_;
    tokenKind_ = Anchor;
}

// "!tag", "!!str", "!<uri>".
void TYAMLHighlighter::tagRule()
{
    // "!<uri>" runs to ">" or, when there is none, to the line end; "!!str" and "!tag" run to a
    // blank or flow indicator.
    ++run_;
    if (current() == '<') {
        const qsizetype close = find(run_, '>');
        run_ = close < 0 ? length_ : close + 1;
    } else {
        while (run_ < length_ && !NameStops.contains(uchar(line_[run_]))) ++run_;
    }
    tokenKind_ = Tag;
}

// "|" or ">" with its indicators ("|-", ">+2") opens a block scalar whose text begins on
// the next line; the node it belongs to is the last key of the line, or the line itself.
void TYAMLHighlighter::blockScalarRule()
{
    // Indicators are digits, "+" and "-", as in "|-" or ">+2"; outside flow, with a separator
    // after them and nothing but blanks or a comment to the line end. "| text" falls back to a
    // plain scalar.
    qsizetype end = skip(run_ + 1, Digits | ByteSet::of("+-"));
    if (flowDepth() > 0 || !separatorAt(end) || (!atEnd(skip(end, Blanks)) && at(skip(end, Blanks)) != '#')) {
        plainRule();
        return;
    }
    run_ = end;
    tokenKind_ = Symbol;
    // The block's node is the last key on the line ("note" in "  - note: |") or, with no key, the
    // line's first non-blank byte; Advance applies it at the line end.
    pendingBlockIndent_ = int(lastKeyColumn_ >= 0 ? lastKeyColumn_ : firstNonBlank());
}

void TYAMLHighlighter::openFlowRule()
{
    // Each opening bracket or brace raises the depth by one; closing lowers it, and a closing one
    // at depth 0 reads as plain text.
    setFlowDepth(flowDepth() + 1);
    oneByte(Symbol);
}

void TYAMLHighlighter::closeFlowRule()
{
    if (flowDepth() == 0) {
        plainRule();
        return;
    }
    setFlowDepth(flowDepth() - 1);
    oneByte(Symbol);
}

void TYAMLHighlighter::commaRule()
{
    // Outside a flow collection "a, b" is a single plain scalar, comma included.
    if (flowDepth() > 0)
        oneByte(Symbol);
    else
        plainRule();
}

// "%YAML" and "%TAG" directives begin in the first column.
void TYAMLHighlighter::percentRule()
{
    // "%" only starts a directive in the first column; elsewhere it is plain text.
    if (run_ == 0)
        toLineEnd(Directive);
    else
        plainRule();
}

// The frame variant is built with the default settings and no overrides.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TYAMLHighlighter>()
{
    return std::make_unique<TYAMLHighlighter>();
}

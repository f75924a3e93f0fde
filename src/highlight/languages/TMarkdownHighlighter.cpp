// The Markdown highlighter.
#include "highlight/languages/TMarkdownHighlighter.h"

#include "highlight/HighlighterRegistry.h"

#include <algorithm>

namespace {

constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet Alphanumeric = ByteSet::asciiIdentifier() - ByteSet::of("_");
// Bytes that end a run of plain text: blanks and the characters that may begin markup.
constexpr ByteSet TextStops = Blanks | ByteSet::of("\\`*_[!<");
// Characters a backslash makes literal.
constexpr ByteSet Punctuation = ByteSet::range(0x21, 0x2F) | ByteSet::range(0x3A, 0x40) | ByteSet::range(0x5B, 0x60)
                              | ByteSet::range(0x7B, 0x7E);

constexpr char Sample[] =
    "# Norvel\n"
    "\n"
    "A **fast** editor for *text* and `code`; see [the manual](docs/manual.md).\n"
    "\n"
    "## Building\n"
    "\n"
    "1. Install the packages.\n"
    "2. Run the build:\n"
    "\n"
    "```sh\n"
    "scripts/configure && ninja -C build\n"
    "```\n"
    "\n"
    "> Every write of a file is atomic.\n";

} // namespace

TMarkdownHighlighter::TMarkdownHighlighter() : TTableHighlighter(EndOfLine), rules_(&TMarkdownHighlighter::textRule)
{
    setKindAttribute(BlockQuote, addAttribute(QStringLiteral("Block Quote"), HtmlColor(0x808080), ClNone, fsBold));
    codeAttribute_ = addAttribute(QStringLiteral("Code"), HtmlColor(0x800000));
    setKindAttribute(Code, codeAttribute_);
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Emphasis, addAttribute(QStringLiteral("Emphasis"), ClNone, ClNone, fsItalic));
    headingAttribute_ = addAttribute(QStringLiteral("Heading"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Heading, headingAttribute_);
    linkAttribute_ = addAttribute(QStringLiteral("Link"), HtmlColor(0x0000FF), ClNone, fsUnderline);
    setKindAttribute(Link, linkAttribute_);
    listMarkerAttribute_ = addAttribute(QStringLiteral("List Marker"), HtmlColor(0x800080), ClNone, fsBold);
    setKindAttribute(ListMarker, listMarkerAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    setKindAttribute(Strong, addAttribute(QStringLiteral("Strong"), ClNone, ClNone, fsBold));
    textAttribute_ = addAttribute(QStringLiteral("Text"));
    setKindAttribute(Text, textAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Markdown Files (*.md;*.markdown)|*.md;*.markdown"));

    rules_.set(Blanks, &TMarkdownHighlighter::spaceRule);
    rules_.set('\\', &TMarkdownHighlighter::escapeRule);
    rules_.set('`', &TMarkdownHighlighter::backQuoteRule);
    rules_.set("*_", &TMarkdownHighlighter::emphasisRule);
    rules_.set('[', &TMarkdownHighlighter::bracketRule);
    rules_.set('!', &TMarkdownHighlighter::bangRule);
    rules_.set('<', &TMarkdownHighlighter::lessRule);
}

THighlighterAttributes* TMarkdownHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return textAttribute_;
    case darKeyword: return headingAttribute_;
    case darString: return codeAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return listMarkerAttribute_;
    default: return nullptr;
    }
}

ByteSet TMarkdownHighlighter::IdentifierCharSet() const
{
    return ByteSet::asciiIdentifier() | ByteSet::range(0x80, 0xFF);
}

QByteArray TMarkdownHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

void TMarkdownHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    atBlockStart_ = true;
    budget_ = 4 * text.size() + 4096;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TMarkdownHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    if (state_ & Fence) {
        // A closing fence: up to three blanks, the fence's character at least as often
        // as the opening fence, then only blanks.
        const char c = (state_ & TildeFence) ? '~' : '`';
        const qsizetype first = skip(0, ByteSet::of(" "));
        const qsizetype end = skip(first, ByteSet::of(std::string_view(&c, 1)));
        if (run_ == 0 && first <= 3 && end - first >= (state_ & MaxFence) && skip(end, Blanks) == length_)
            state_ = Normal;
        toLineEnd(Code);
        return;
    }
    if (state_ == HtmlComment) {
        if (sectionThrough("-->", Comment))
            state_ = Normal;
        atBlockStart_ = false;
        return;
    }
    if (atBlockStart_) {
        if (Blanks.contains(current()) && skip(run_, Blanks) - run_ < 4 && !atEnd(skip(run_, Blanks))) {
            runOf(Blanks, Space);
            return;
        }
        if (blockStart())
            return;
        atBlockStart_ = false;
    }
    rules_.run(*this, current());
}

bool TMarkdownHighlighter::onlyRunOf(qsizetype i, char c) const
{
    int count = 0;
    for (; i < length_; ++i) {
        if (line_[i] == c)
            ++count;
        else if (!Blanks.contains(uchar(line_[i])))
            return false;
    }
    return count >= 3;
}

bool TMarkdownHighlighter::blockStart()
{
    const char c = line_[run_];
    // A heading: one to six "#", then a blank or the line end.
    if (c == '#') {
        const qsizetype end = skip(run_, ByteSet::of("#"));
        if (end - run_ <= 6 && (atEnd(end) || Blanks.contains(at(end)))) {
            toLineEnd(Heading);
            return true;
        }
        return false;
    }
    // A fence opens a code block; its info string may not hold a back quote.
    if ((c == '`' || c == '~') && matchAt(run_, c == '`' ? "```" : "~~~")) {
        const qsizetype end = skip(run_, ByteSet::of(std::string_view(&c, 1)));
        if (c == '~' || find(end, '`') < 0) {
            state_ = Fence | (c == '~' ? TildeFence : 0) | TScanState(std::min<qsizetype>(end - run_, MaxFence));
            toLineEnd(Code);
            return true;
        }
        return false;
    }
    // A thematic break, or the line under a heading: a line of its own.
    if ((c == '-' || c == '*' || c == '_' || c == '=') && run_ == firstNonBlank() && onlyRunOf(run_, c)) {
        toLineEnd(Heading);
        return true;
    }
    if (c == '>') {
        oneByte(BlockQuote);
        if (current() == ' ')
            ++run_;
        return true;
    }
    // List markers: "-", "*" or "+", or up to nine digits and "." or ")", each followed
    // by a blank; a task list's box after them.
    qsizetype marker = -1;
    if ((c == '-' || c == '*' || c == '+') && (atEnd(run_ + 1) || Blanks.contains(at(run_ + 1)))) {
        marker = run_ + 1;
    } else if (Digits.contains(uchar(c))) {
        const qsizetype end = skip(run_, Digits);
        if (end - run_ <= 9 && (at(end) == '.' || at(end) == ')') && (atEnd(end + 1) || Blanks.contains(at(end + 1))))
            marker = end + 1;
    } else if (c == '[' && (matchAt(run_, "[ ]") || matchAt(run_, "[x]") || matchAt(run_, "[X]"))
               && (atEnd(run_ + 3) || Blanks.contains(at(run_ + 3)))) {
        run_ += 3;
        tokenKind_ = ListMarker;
        atBlockStart_ = false;
        return true;
    }
    if (marker < 0)
        return false;
    run_ = marker;
    tokenKind_ = ListMarker;
    return true;
}

void TMarkdownHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A word of text; one that begins an address (http://, https://, www.) is a link to the
// next blank.
void TMarkdownHighlighter::textRule()
{
    if (matchAt(run_, "http://") || matchAt(run_, "https://") || matchAt(run_, "www.")) {
        while (run_ < length_ && !Blanks.contains(uchar(line_[run_])) && line_[run_] != '<') ++run_;
        tokenKind_ = Link;
        return;
    }
    tokenKind_ = Text;
    run_ += charLength(run_);
    while (run_ < length_ && !TextStops.contains(uchar(line_[run_]))) ++run_;
}

// A backslash makes the punctuation after it literal text.
void TMarkdownHighlighter::escapeRule()
{
    tokenKind_ = Text;
    run_ += Punctuation.contains(at(run_ + 1)) ? 2 : 1;
}

// A code span runs from a run of back quotes to the next run of the same length on the
// line; without one the back quotes are text.
void TMarkdownHighlighter::backQuoteRule()
{
    const qsizetype open = skip(run_, ByteSet::of("`"));
    const qsizetype width = open - run_;
    for (qsizetype close = findCloser(open, "`"); close >= 0;) {
        const qsizetype end = skip(close, ByteSet::of("`"));
        budget_ -= end - close;
        if (end - close == width) {
            run_ = end;
            tokenKind_ = Code;
            return;
        }
        close = findCloser(end, "`");
    }
    run_ = open;
    tokenKind_ = Text;
}

// "*x*" and "_x_" emphasise, "**x**" and "__x__" emphasise strongly, on one line. An
// opener needs a non-blank after it and a closer a non-blank before it; "_" inside a
// word (snake_case) marks nothing.
void TMarkdownHighlighter::emphasisRule()
{
    const char c = line_[run_];
    const qsizetype open = skip(run_, ByteSet::of(std::string_view(&c, 1)));
    const qsizetype width = std::min<qsizetype>(open - run_, 3);
    const bool intraword = c == '_' && run_ > 0 && Alphanumeric.contains(uchar(line_[run_ - 1]));
    if (open - run_ <= 3 && !intraword && !atEnd(open) && !Blanks.contains(at(open))) {
        const std::string_view closer(line_ + run_, size_t(width));
        for (qsizetype close = findCloser(open + 1, closer); close >= 0; close = findCloser(close + 1, closer)) {
            const qsizetype after = close + width;
            if (Blanks.contains(uchar(line_[close - 1])) || at(after) == uchar(c))
                continue;
            if (c == '_' && Alphanumeric.contains(at(after)))
                continue;
            run_ = after;
            tokenKind_ = width == 1 ? Emphasis : Strong;
            return;
        }
    }
    run_ = open;
    tokenKind_ = Text;
}

qsizetype TMarkdownHighlighter::findCloser(qsizetype from, std::string_view text)
{
    if (budget_ <= 0 || from >= length_)
        return -1;
    const qsizetype limit = std::min(length_, from + budget_);
    const qsizetype hit = text.size() == 1 ? find(from, text[0]) : find(from, text);
    if (hit < 0 || hit + qsizetype(text.size()) > limit) {
        budget_ -= limit - from;
        return -1;
    }
    budget_ -= hit + qsizetype(text.size()) - from;
    return hit;
}

qsizetype TMarkdownHighlighter::linkEnd(qsizetype i)
{
    int depth = 0;
    qsizetype k = i;
    const qsizetype limit = std::min(length_, i + std::max<qsizetype>(budget_, 0));
    for (; k < limit; ++k) {
        if (line_[k] == '\\') {
            ++k;
        } else if (line_[k] == '[') {
            ++depth;
        } else if (line_[k] == ']' && --depth == 0) {
            break;
        }
    }
    budget_ -= k - i;
    if (k >= limit)
        return -1;
    const uchar next = at(k + 1);
    if (next == '(' || next == '[') {
        const qsizetype close = findCloser(k + 2, next == '(' ? ")" : "]");
        return close < 0 ? -1 : close + 1;
    }
    // A reference definition: "[label]: target" at the start of the line.
    if (next == ':' && i == skip(0, ByteSet::of(" ")))
        return length_;
    return -1;
}

// "[text](target)", "[text][label]" and "[label]: target"; a "[" that begins none of
// them is text.
void TMarkdownHighlighter::bracketRule()
{
    const qsizetype end = linkEnd(run_);
    if (end < 0) {
        oneByte(Text);
        return;
    }
    run_ = end;
    tokenKind_ = Link;
}

// "![alt](source)" is an image, shown as a link.
void TMarkdownHighlighter::bangRule()
{
    const qsizetype end = at(run_ + 1) == '[' ? linkEnd(run_ + 1) : -1;
    if (end < 0) {
        oneByte(Text);
        return;
    }
    run_ = end;
    tokenKind_ = Link;
}

// "<!--" opens an HTML comment, which may run over lines; "<scheme:...>" and
// "<name@host>" are automatic links; any other "<" is text.
void TMarkdownHighlighter::lessRule()
{
    if (matchAt(run_, "<!--")) {
        openSection(4, "-->", Comment, HtmlComment);
        return;
    }
    const qsizetype close = findCloser(run_ + 1, ">");
    if (close > run_ + 1) {
        const QByteArrayView inside(line_ + run_ + 1, close - run_ - 1);
        const bool blank = std::any_of(inside.begin(), inside.end(), [](char b) { return Blanks.contains(uchar(b)); });
        if (!blank && (inside.contains(':') || inside.contains('@'))) {
            run_ = close + 1;
            tokenKind_ = Link;
            return;
        }
    }
    oneByte(Text);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TMarkdownHighlighter>()
{
    return std::make_unique<TMarkdownHighlighter>();
}

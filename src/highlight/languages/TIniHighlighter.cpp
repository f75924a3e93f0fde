// The INI file highlighter.
#include "highlight/languages/TIniHighlighter.h"

#include "highlight/HighlighterRegistry.h"

namespace {

// Bytes 1 to 32 are blanks; byte 0 is not one and goes to textRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Bytes that end a run of value text.
constexpr ByteSet TextStops = Blanks | ByteSet::of("\"';=");

// Shows each kind of line: a comment, section headers, keys with text, numeric and quoted values,
// and an empty line.
constexpr char Sample[] =
    "; Settings of the editor\n"
    "[General]\n"
    "Font.Name=Courier New\n"
    "Font.Size=10\n"
    "Title=\"Norvel\"\n"
    "\n"
    "[Gutter]\n"
    "Visible=1\n"
    "GutterDigits=4\n";

} // namespace

// rules_ defaults to textRule, so any byte not set below starts text; a ';' or '=' past the first
// column is only a symbol.
TIniHighlighter::TIniHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TIniHighlighter::textRule)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x008000), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    keyAttribute_ = addAttribute(QStringLiteral("Key"));
    setKindAttribute(Key, keyAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    sectionAttribute_ = addAttribute(QStringLiteral("Section"), ClNone, ClNone, fsBold);
    setKindAttribute(Section, sectionAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Text, addAttribute(QStringLiteral("Text")));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("INI Files (*.ini)|*.ini"));

    rules_.set(Blanks, &TIniHighlighter::spaceRule);
    rules_.set(Digits, &TIniHighlighter::numberRule);
    rules_.set("\"'", &TIniHighlighter::stringRule);
    rules_.set(";=", &TIniHighlighter::symbolRule);
}

THighlighterAttributes* TIniHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return keyAttribute_;
    case darKeyword: return sectionAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

QByteArray TIniHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

void TIniHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // keyEnd_ is found before the base class takes the line. For Font.Size=10 it is 9, so bytes 0
    // to 8 are key; a comment or section line gets -1 even with an '=' in it, and indexOf gives -1
    // when there is none.
    const char first = text.isEmpty() ? 0 : text[0];
    keyEnd_ = first == ';' || first == '[' ? -1 : text.indexOf('=');
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TIniHighlighter::Advance()
{
    // The order matters: the line end first, then the first-column comment and section cases, then
    // key bytes; blanks inside the key fall through to spaceRule.
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
    } else if (run_ == 0 && line_[0] == ';') {
        toLineEnd(Comment);
    } else if (run_ == 0 && line_[0] == '[') {
        // The section name runs to its "]"; what follows it is ordinary text.
        const qsizetype close = find(1, ']');
        // [General] has its ']' at 8, so the Section token covers 9 bytes; an unclosed header runs
        // to the line end.
        run_ = close < 0 ? length_ : close + 1;
        tokenKind_ = Section;
    } else if (run_ < keyEnd_ && !Blanks.contains(uchar(line_[run_]))) {
        keyRule();
    } else {
        rules_.run(*this, uchar(line_[run_]));
    }
}

void TIniHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A key is the text before the line's first "="; blanks inside it separate its words.
void TIniHighlighter::keyRule()
{
    // The loop stops at keyEnd_, so the '=' itself is dispatched to symbolRule next.
    while (run_ < keyEnd_ && !Blanks.contains(uchar(line_[run_])))
        ++run_;
    tokenKind_ = Key;
}

void TIniHighlighter::textRule()
{
    // The first byte is taken without a check, so the token always advances, even when numberRule
    // hands over at a digit.
    ++run_;
    while (run_ < length_ && !TextStops.contains(uchar(line_[run_])))
        ++run_;
    tokenKind_ = Text;
}

// A value word made of digits and dots only is a number; 12abc is text.
void TIniHighlighter::numberRule()
{
    // 10 and 1.5 end at the line end and become numbers; in 12abc the skip stops at a, which is no
    // stop byte, so textRule takes all of 12abc.
    const qsizetype end = skip(run_, Digits | ByteSet::of("."));
    if (end == length_ || TextStops.contains(uchar(line_[end]))) {
        run_ = end;
        tokenKind_ = Number;
    } else {
        textRule();
    }
}

void TIniHighlighter::stringRule()
{
    // The opening quote byte is the delimiter, so a double quote closes only on a double quote and
    // an apostrophe only on an apostrophe.
    delimited(line_[run_], String);
}

void TIniHighlighter::symbolRule()
{
    oneByte(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TIniHighlighter>()
{
    auto highlighter = std::make_unique<TIniHighlighter>();
    // The colors are keyed by the attribute names given to addAttribute in the constructor.
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x808080)},
        {"Text", HtmlColor(0x008080)},
        {"Section", ClHighlight},
        {"Key", HtmlColor(0x000080)},
        {"Number", HtmlColor(0xBB00BB)},
        {"String", HtmlColor(0x008000)},
        {"Symbol", HtmlColor(0x808000)},
    });
    return highlighter;
}

// The TeX highlighter.
#include "highlight/languages/TTeXHighlighter.h"

#include "highlight/HighlighterRegistry.h"

namespace {

constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
// Bytes that end a run of text: each starts a token of its own.
constexpr ByteSet TextStops = Blanks | ByteSet::of("%\\$[]{}");

constexpr char Sample[] =
    "% A short letter\n"
    "\\documentclass[11pt]{letter}\n"
    "\\begin{document}\n"
    "\\section*{Results}\n"
    "The mean is $\\bar{x} = \\frac{1}{n}\\sum x_i$, see [3].\n"
    "$$ e^{i\\pi} + 1 = 0 $$ % Euler\n"
    "Costs rose by 5\\% this year.\\\\\n"
    "\\end{document}\n";

} // namespace

// The default rule is textRule, so letters, digits, parentheses and bytes of 0x80 and above all
// start a text run.
TTeXHighlighter::TTeXHighlighter() : TTableHighlighter(EndOfLine), rules_(&TTeXHighlighter::textRule)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x008080));
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(MathMode, addAttribute(QStringLiteral("Math Mode"), HtmlColor(0x808000), ClNone, fsBold));
    setKindAttribute(RoundBracket, addAttribute(QStringLiteral("Round Bracket"), HtmlColor(0xFF0000), ClNone, fsBold));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"), ClNone, HtmlColor(0xFFFFFF));
    setKindAttribute(Space, spaceAttribute_);
    setKindAttribute(SquareBracket, addAttribute(QStringLiteral("Square Bracket"), HtmlColor(0x800080)));
    commandAttribute_ = addAttribute(QStringLiteral("TeX Command"), HtmlColor(0x0000FF), HtmlColor(0xFFFFFF), fsBold);
    setKindAttribute(Command, commandAttribute_);
    textAttribute_ = addAttribute(QStringLiteral("Text"), HtmlColor(0x000000));
    setKindAttribute(Text, textAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("TeX Files (*.tex)|*.tex"));

    rules_.set(Blanks, &TTeXHighlighter::spaceRule);
    rules_.set('%', &TTeXHighlighter::commentRule);
    rules_.set('\\', &TTeXHighlighter::commandRule);
    rules_.set('$', &TTeXHighlighter::mathRule);
    // The kind named RoundBracket goes to "{" and "}", and SquareBracket to "[" and "]";
    // parentheses have no rule and stay in text.
    rules_.set("{}", &TTeXHighlighter::roundBracketRule);
    rules_.set("[]", &TTeXHighlighter::squareBracketRule);
}

// Text serves as the identifier role and commands as the keyword role; any other role yields
// nullptr.
THighlighterAttributes* TTeXHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return textAttribute_;
    case darKeyword: return commandAttribute_;
    case darWhitespace: return spaceAttribute_;
    default: return nullptr;
    }
}

ByteSet TTeXHighlighter::IdentifierCharSet() const
{
    // Bytes from 0x80 up count as word bytes, so UTF-8 letters join a word.
    return ByteSet::asciiIdentifier() | ByteSet::range(0x80, 0xFF);
}

QByteArray TTeXHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

void TTeXHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TTeXHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TTeXHighlighter::commentRule()
{
    toLineEnd(Comment);
}

// A control word is the backslash and the letters after it; any other character after
// the backslash makes a one-character control symbol ("\%", "\\").
void TTeXHighlighter::commandRule()
{
    // The backslash is stepped past first. "\frac{" gives "\frac", "\%" gives a two-byte command,
    // and a backslash at the line end is a one-byte command; charLength keeps a multi-byte
    // character after the backslash whole.
    ++run_;
    if (Letters.contains(current()))
        run_ = skip(run_, Letters);
    else if (!atEnd())
        run_ += charLength(run_);
    tokenKind_ = Command;
}

// "$" and "$$" open or close inline and display math alike.
void TTeXHighlighter::mathRule()
{
    // Only the dollar signs are MathMode: "$$" is one two-byte token, "$$$" gives "$$" then "$",
    // and the formula between them is scanned by the other rules, since no state is kept.
    run_ += at(run_ + 1) == '$' ? 2 : 1;
    tokenKind_ = MathMode;
}

void TTeXHighlighter::roundBracketRule()
{
    oneByte(RoundBracket);
}

void TTeXHighlighter::squareBracketRule()
{
    oneByte(SquareBracket);
}

void TTeXHighlighter::textRule()
{
    // The first byte is taken without a check so each call moves forward; it is never a stop, as
    // every stop byte has a rule of its own. "The mean" yields "The", then a space run.
    ++run_;
    while (run_ < length_ && !TextStops.contains(uchar(line_[run_])))
        ++run_;
    // A multi-byte character is never split at the end of the run: TextStops are ASCII.
    tokenKind_ = Text;
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TTeXHighlighter>()
{
    return std::make_unique<TTeXHighlighter>();
}

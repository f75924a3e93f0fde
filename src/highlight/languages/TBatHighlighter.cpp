// The MS-DOS batch file highlighter.
#include "highlight/languages/TBatHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

constexpr std::string_view Keywords[] = {
    "call", "cd", "cls", "copy", "del", "do", "echo", "errorlevel", "exist", "for", "goto", "if",
    "in", "not", "off", "on", "pause", "set", "shift", "start", "title",
};
static_assert(std::size(Keywords) == 21);
static_assert(isStrictlySorted(Keywords));

// The largest keyword hash is that of errorlevel, 130.
constexpr int HashSlots = 131;
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// The modifiers of a parameter reference such as %~dp0.
constexpr ByteSet ParameterModifiers = ByteSet::of("fdpnxsatz");

constexpr char Sample[] =
    "@echo off\n"
    "rem Copies every text file to the backup folder given as %1\n"
    "if not exist \"%1\" goto usage\n"
    "for %%f in (*.txt) do copy %%f %1\n"
    "echo Copied from %CD% & goto :eof\n"
    ":usage\n"
    ":: explains the parameters\n"
    "echo Usage: %~n0 folder\n"
    "if errorlevel 1 pause\n";

} // namespace

TBatHighlighter::TBatHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TBatHighlighter::otherRule),
      keywords_(HashSlots, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x000080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keyAttribute_ = addAttribute(QStringLiteral("Key"), ClNone, ClNone, fsBold);
    setKindAttribute(Key, keyAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable"), HtmlColor(0x008000)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd"));

    keywords_.add(Keywords, Key);

    rules_.set(Blanks, &TBatHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TBatHighlighter::wordRule);
    rules_.set(Digits, &TBatHighlighter::numberRule);
    rules_.set('%', &TBatHighlighter::percentRule);
    rules_.set(':', &TBatHighlighter::colonRule);
}

THighlighterAttributes* TBatHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keyAttribute_;
    case darWhitespace: return spaceAttribute_;
    default: return nullptr;
    }
}

ByteSet TBatHighlighter::IdentifierCharSet() const
{
    return WordChars | ByteSet::of("%");
}

QByteArray TBatHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TBatHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TBatHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TBatHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// "rem" followed by a blank, a control character or the line end comments out the rest
// of the line; "remark" and "rem." are ordinary words.
void TBatHighlighter::wordRule()
{
    const qsizetype end = skip(run_, WordChars);
    if (end - run_ == 3 && matchAtIgnoringCase(run_, "rem") && (atEnd(end) || uchar(line_[end]) <= 32)) {
        toLineEnd(Comment);
        return;
    }
    wordOrKeyword(WordChars, keywords_, Identifier);
}

void TBatHighlighter::numberRule()
{
    run_ = skip(run_, Digits);
    tokenKind_ = Number;
}

// %%x (a loop variable), %0-%9 and %* (parameters), %~dp0 (a modified parameter), and
// %NAME% (an environment variable, up to the next "%" of the line). A "%" that starts
// none of these is plain text.
void TBatHighlighter::percentRule()
{
    const uchar next = at(run_ + 1);
    tokenKind_ = Variable;
    if (next == '%') {
        qsizetype end = run_ + 2;
        if (at(end) == '~')
            end = skip(end + 1, ParameterModifiers);
        if (Letters.contains(at(end)))
            ++end;
        run_ = end;
        return;
    }
    if (Digits.contains(next) || next == '*') {
        run_ += 2;
        return;
    }
    if (next == '~') {
        const qsizetype end = skip(run_ + 2, ParameterModifiers);
        if (Digits.contains(at(end))) {
            run_ = end + 1;
            return;
        }
    }
    const qsizetype close = find(run_ + 1, '%');
    if (close > run_ + 1) {
        run_ = close + 1;
        return;
    }
    oneByte(Identifier);
}

// "::" comments out the rest of the line. A ":" that begins a line defines a label, and
// one that begins a word (goto :eof, call :usage) names one; a ":" inside a word, as in
// c:\ or "Usage:", is plain text.
void TBatHighlighter::colonRule()
{
    if (at(run_ + 1) == ':') {
        toLineEnd(Comment);
        return;
    }
    const bool beginsWord = run_ == 0 || uchar(line_[run_ - 1]) <= 32;
    if (run_ == firstNonBlank() || (beginsWord && (Letters.contains(at(run_ + 1)) || at(run_ + 1) == '_'))) {
        runOf(WordChars, Variable);
        return;
    }
    oneByte(Identifier);
}

void TBatHighlighter::otherRule()
{
    oneChar(Identifier);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TBatHighlighter>()
{
    auto highlighter = std::make_unique<TBatHighlighter>();
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x808080)},
    });
    return highlighter;
}

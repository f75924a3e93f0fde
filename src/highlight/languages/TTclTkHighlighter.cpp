// The Tcl/Tk highlighter.
#include "highlight/languages/TTclTkHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The Tcl commands and the Tk widgets and commands.
constexpr std::string_view Keywords[] = {
    "after", "append", "array", "auto_execok", "auto_import", "auto_load", "auto_mkindex",
    "auto_qualify", "auto_reset", "bell", "bgerror", "binary", "bind", "bindtags", "break",
    "button", "canvas", "catch", "cd", "checkbutton", "clipboard", "clock", "close", "concat",
    "continue", "destroy", "dict", "else", "elseif", "encoding", "entry", "eof", "error", "eval",
    "event", "exec", "exit", "expr", "fblocked", "fconfigure", "fcopy", "file", "fileevent",
    "flush", "focus", "font", "for", "foreach", "format", "frame", "gets", "glob", "global", "grab",
    "grid", "history", "if", "image", "incr", "info", "interp", "join", "label", "labelframe",
    "lappend", "lassign", "lindex", "linsert", "list", "listbox", "llength", "load", "lower",
    "lrange", "lreplace", "lsearch", "lset", "lsort", "menu", "menubutton", "message", "namespace",
    "open", "option", "pack", "package", "panedwindow", "pid", "place", "proc", "puts", "pwd",
    "radiobutton", "raise", "read", "regexp", "regsub", "rename", "return", "scale", "scan",
    "scrollbar", "seek", "selection", "send", "set", "socket", "source", "spinbox", "split",
    "string", "subst", "switch", "tell", "text", "then", "time", "tk", "tk_bisque",
    "tk_chooseColor", "tk_chooseDirectory", "tk_dialog", "tk_focusFollowsMouse", "tk_focusNext",
    "tk_focusPrev", "tk_getOpenFile", "tk_getSaveFile", "tk_messageBox", "tk_optionMenu",
    "tk_popup", "tk_setPalette", "tk_textCopy", "tk_textCut", "tk_textPaste", "tkwait", "toplevel",
    "trace", "unknown", "unset", "update", "uplevel", "upvar", "variable", "vwait", "while",
    "winfo", "wm",
};
// Both checks run at compile time, so adding a word out of alphabetical order, twice, or without
// updating the count fails the build.
static_assert(std::size(Keywords) == 147);
static_assert(isStrictlySorted(Keywords));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
// Letters decide where a word may start; a leading digit dispatches to numberRule instead, and
// WordChars decides how far a word runs.
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// SampleText returns it: a comment line, a proc, variable references, widget paths, strings and a
// hex number.
constexpr char Sample[] =
    "#!/usr/bin/wish\n"
    "# A counter with a button\n"
    "set count 0\n"
    "proc bump {step} {\n"
    "    global count\n"
    "    incr count $step\n"
    "    .label configure -text \"Pressed $count times\"\n"
    "}\n"
    "label .label -text \"Not pressed yet\"\n"
    "button .button -text Press -command {bump 1}\n"
    "pack .label .button -padx 10 -pady 0x0A\n";

} // namespace

// The default rule is symbolRule, so braces, brackets, ";" and any other byte without a rule
// become one-character Symbol tokens, which Advance inspects to track where commands start.
TTclTkHighlighter::TTclTkHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TTclTkHighlighter::symbolRule), keywords_(true), secondKeywords_(true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(SecondKeyword, addAttribute(QStringLiteral("Second Reserved Word"), ClNone, ClNone, fsBold));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Tcl/Tk Files (*.tcl)|*.tcl"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TTclTkHighlighter::spaceRule);
    rules_.set(Letters, &TTclTkHighlighter::wordRule);
    rules_.set('$', &TTclTkHighlighter::variableRule);
    rules_.set('.', &TTclTkHighlighter::pathRule);
    rules_.set(Digits, &TTclTkHighlighter::numberRule);
    rules_.set('"', &TTclTkHighlighter::stringRule);
    rules_.set('#', &TTclTkHighlighter::commentRule);
}

void TTclTkHighlighter::SetSecondKeyWords(const QStringList& words)
{
    secondWords_ = words;
    // A fresh list replaces the old one before secondStorage_ is cleared, so no list is left
    // holding views into freed bytes.
    secondKeywords_ = SortedWordList(true);
    secondStorage_.clear();
    for (const QString& w : words) {
        // Entries are trimmed and converted to Latin-1, and one that is empty after trimming is
        // dropped; " bind ", "" and "Foo" leave "bind" and "Foo".
        const QByteArray word = w.trimmed().toLatin1();
        if (!word.isEmpty())
            secondStorage_.push_back(word);
    }
    // The storage is complete before any view of it is taken; a repeated word is
    // entered once.
    for (const QByteArray& word : secondStorage_) {
        const std::string_view view(word.constData(), size_t(word.size()));
        if (!secondKeywords_.find(word.constData(), word.size()))
            secondKeywords_.add(std::span(&view, 1), SecondKeyword);
    }
}

THighlighterAttributes* TTclTkHighlighter::DefaultAttribute(int role) const
{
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

ByteSet TTclTkHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TTclTkHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TTclTkHighlighter::isKeyword(QByteArrayView word) const
{
    // Only the built-in list counts here; second keywords are not reported as keywords.
    return keywords_.find(word.data(), word.size()) != nullptr;
}

void TTclTkHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // Every line starts a new command, so a "#" at its first non-blank byte is a comment.
    commandStart_ = true;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TTclTkHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    rules_.run(*this, current());
    // Only ";" and "[" begin a command. Other symbols such as "{" end the command position, spaces
    // keep it, and any other token ends it. In "set x 1; # note" the "#" follows ";" and a space,
    // so it starts a comment, while in "puts a#b" it does not.
    if (tokenKind_ == Symbol)
        commandStart_ = line_[tokenStart_] == ';' || line_[tokenStart_] == '[';
    else if (tokenKind_ != Space)
        commandStart_ = false;
}

void TTclTkHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TTclTkHighlighter::wordRule()
{
    // Keywords are looked up first, so a word in both lists stays a Keyword; tk_popup, for
    // example, matches the built-in list.
    const qsizetype end = skip(run_, WordChars);
    if (keywords_.find(line_ + run_, end - run_))
        tokenKind_ = Keyword;
    else if (secondKeywords_.find(line_ + run_, end - run_))
        tokenKind_ = SecondKeyword;
    else
        tokenKind_ = Identifier;
    run_ = end;
}

// $name, ${name} and $ns::name are variable references, shown as identifiers.
void TTclTkHighlighter::variableRule()
{
    // The "$" is consumed and the token typed as Identifier first; a braced name then runs to "}"
    // or to the line end.
    oneByte(Identifier);
    if (current() == '{') {
        const qsizetype close = find(run_, '}');
        run_ = close < 0 ? length_ : close + 1;
        return;
    }
    const qsizetype start = run_;
    // A ":" counts only in pairs, so $ns::count is one token while $a:b stops after $a; a "$" with
    // no name after it becomes a Symbol.
    while (WordChars.contains(current()) || (current() == ':' && at(run_ + 1) == ':'))
        run_ += current() == ':' ? 2 : 1;
    if (run_ == start)
        tokenKind_ = Symbol;
}

// A widget path name (.frame.button) is one identifier.
void TTclTkHighlighter::pathRule()
{
    // Only a letter or "_" after the dot makes a path, so .frame.button is one Identifier while ".
    // " or ".5" gives a one-character Symbol.
    if (!Letters.contains(at(run_ + 1))) {
        symbolRule();
        return;
    }
    run_ = skip(run_ + 1, WordChars | ByteSet::of("."));
    tokenKind_ = Identifier;
}

void TTclTkHighlighter::numberRule()
{
    tokenKind_ = Number;
    // 0x0A takes the hex digits after the two-byte prefix; any other number ends where decimalEnd
    // says.
    run_ = hexPrefixAt(run_) ? skip(run_ + 2, HexDigits) : decimalEnd(run_);
}

// To the next double quote that no backslash escapes, or to the line end.
void TTclTkHighlighter::stringRule()
{
    escapedLiteral(String);
}

// Where no command starts, "#" is an ordinary character of a word (a colour such as
// #e6ceb1, or a#b).
void TTclTkHighlighter::commentRule()
{
    // commandStart_ is set by Advance from the tokens before this one on the line.
    if (commandStart_)
        toLineEnd(Comment);
    else
        runOf(WordChars, Identifier);
}

void TTclTkHighlighter::symbolRule()
{
    oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TTclTkHighlighter>()
{
    // Returns a new highlighter, owned by the caller through unique_ptr.
    return std::make_unique<TTclTkHighlighter>();
}

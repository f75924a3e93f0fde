// The UNIX shell script highlighter.
#include "highlight/languages/TUNIXShellScriptHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The shell's reserved words and built-in commands, and the common utilities.
constexpr std::string_view Keywords[] = {
    "alias", "awk", "basename", "bg", "break", "builtin", "case", "cat", "cd", "chmod", "chown",
    "cmp", "command", "continue", "cp", "cut", "date", "dd", "declare", "df", "diff", "dirname",
    "dirs", "do", "done", "du", "echo", "elif", "else", "env", "esac", "eval", "exec", "exit",
    "export", "expr", "false", "fg", "fi", "file", "find", "for", "function", "getopts", "grep",
    "gunzip", "gzip", "hash", "head", "history", "hostname", "id", "if", "in", "jobs", "kill",
    "let", "ln", "local", "ls", "mkdir", "more", "mv", "nice", "nohup", "paste", "popd", "printf",
    "ps", "pushd", "pwd", "read", "readonly", "return", "rm", "rmdir", "sed", "select", "set",
    "shift", "sleep", "sort", "source", "split", "su", "tail", "tar", "tee", "test", "then", "time",
    "touch", "tr", "trap", "true", "type", "typeset", "ulimit", "umask", "unalias", "uname", "uniq",
    "unset", "until", "wait", "wc", "which", "while", "who", "xargs",
};
// Both checks run at compile time: adding or removing a word without changing the count stops the
// build, and so does a word out of order, because the list must be strictly sorted and so also
// free of duplicates.
static_assert(std::size(Keywords) == 110);
static_assert(isStrictlySorted(Keywords));

// Variables the shell or the environment define.
constexpr std::string_view EnvironmentNames[] = {
    "EDITOR", "EUID", "HISTSIZE", "HOME", "HOSTNAME", "IFS", "LANG", "LINENO", "LOGNAME", "MAIL",
    "OLDPWD", "OPTARG", "OPTIND", "PATH", "PPID", "PS1", "PS2", "RANDOM", "SHELL", "TERM", "TMPDIR",
    "UID", "USER",
};
// The 23 names are kept apart from Keywords so that wordRule can give them their own kind,
// SecondKeyword, while isKeyword still answers false for them.
static_assert(std::size(EnvironmentNames) == 23);
static_assert(isStrictlySorted(EnvironmentNames));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// Letters decide which byte can start a word, and WordChars extend it afterwards, so a word
// beginning with a digit is never scanned by wordRule.
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Byte 0 lies outside this range, so it gets no space rule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// "$?", "$#", "$1" and the like: the shell's special parameters.
constexpr ByteSet SpecialParameters = Digits | ByteSet::of("?#@*$!-");
// A "#" after one of these (or at the start of the line) begins a comment; inside a
// word it is an ordinary character.
constexpr ByteSet CommentLeaders = Blanks | ByteSet::of(";&|()");

// Shown as the preview text. It reaches every rule: the shebang and the first line are comments
// from column 0, "# keep every copy" is a comment after blanks, and ${...}, $HOME, $@ and $$ are
// variables. "$(" is a symbol, and both quote kinds appear.
constexpr char Sample[] =
    "#!/bin/sh\n"
    "# Back up the files named on the command line\n"
    "target=${BACKUP_DIR:-$HOME/backup}\n"
    "mkdir -p \"$target\" || exit 1\n"
    "for f in \"$@\"; do\n"
    "    if [ -f \"$f\" ]; then\n"
    "        cp \"$f\" \"$target/$(basename $f).$$\"   # keep every copy\n"
    "    else\n"
    "        echo 'skipped:' $f >&2\n"
    "    fi\n"
    "done\n"
    "exit 0\n";

} // namespace

TUNIXShellScriptHighlighter::TUNIXShellScriptHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TUNIXShellScriptHighlighter::symbolRule), keywords_(true),
      environmentNames_(true)
{
    // Six attributes are kept in members because DefaultAttribute hands them out by role; Number,
    // SecondKeyword and Variable are only tied to their kinds.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x008000));
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(SecondKeyword, addAttribute(QStringLiteral("Second Reserved Word")));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x800000));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), HtmlColor(0xFF0000));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable"), HtmlColor(0x800080)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("UNIX ShellScript|*.sh"));

    // wordRule looks in keywords_ before environmentNames_, so a word in both lists would come out
    // as a Keyword.
    keywords_.add(Keywords, Keyword);
    environmentNames_.add(EnvironmentNames, SecondKeyword);

    // Each set call ties the first byte of a token to the rule that scans it.
    rules_.set(Blanks, &TUNIXShellScriptHighlighter::spaceRule);
    rules_.set(Letters, &TUNIXShellScriptHighlighter::wordRule);
    rules_.set(Digits, &TUNIXShellScriptHighlighter::numberRule);
    rules_.set('$', &TUNIXShellScriptHighlighter::variableRule);
    // Both quote bytes share one rule, and stringRule tells them apart by the byte under run_.
    rules_.set("\"'", &TUNIXShellScriptHighlighter::stringRule);
    rules_.set('#', &TUNIXShellScriptHighlighter::hashRule);
}

// Roles with no attribute of their own, such as numbers and variables, get nullptr.
THighlighterAttributes* TUNIXShellScriptHighlighter::DefaultAttribute(int role) const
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

ByteSet TUNIXShellScriptHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TUNIXShellScriptHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// Only keywords_ is asked, so "PATH" is no keyword here even though wordRule colours it as
// SecondKeyword.
bool TUNIXShellScriptHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) != nullptr;
}

// tokenStart_ is set before any rule moves run_, so the token covers exactly the bytes the chosen
// rule consumes.
void TUNIXShellScriptHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TUNIXShellScriptHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TUNIXShellScriptHighlighter::wordRule()
{
    // The whole run of word characters is looked up as one word: "echo2" is in neither list and
    // becomes an Identifier, not "echo" followed by a number.
    const qsizetype end = skip(run_, WordChars);
    if (keywords_.find(line_ + run_, end - run_))
        tokenKind_ = Keyword;
    else if (environmentNames_.find(line_ + run_, end - run_))
        tokenKind_ = SecondKeyword;
    else
        tokenKind_ = Identifier;
    // run_ moves only after both lookups, because they read the word from line_ + run_.
    run_ = end;
}

void TUNIXShellScriptHighlighter::numberRule()
{
    // Only decimal digits: for "10.5" the token is "10", and the "." starts a new token.
    run_ = skip(run_, Digits);
    tokenKind_ = Number;
}

// $name, ${...} and the special parameters; a "$" before anything else ("$(", a lone
// "$") is a symbol.
void TUNIXShellScriptHighlighter::variableRule()
{
    const uchar next = at(run_ + 1);
    tokenKind_ = Variable;
    // For "$HOME" the next byte is 'H', so the token spans "$HOME" as a Variable, not the
    // SecondKeyword that wordRule would give "HOME" alone.
    if (Letters.contains(next)) {
        run_ = skip(run_ + 1, WordChars);
    } else if (next == '{') {
        // For "${BACKUP_DIR:-$HOME/backup}" the search starts behind the '{', and the token ends
        // just after the first '}' found. With no '}' on the line, the token runs to length_.
        const qsizetype close = find(run_ + 2, '}');
        run_ = close < 0 ? length_ : close + 1;
    } else if (SpecialParameters.contains(next) && !atEnd(run_ + 1)) {
        run_ += 2;
    } else {
        // "$(" and a lone "$" end here: the token shrinks to one byte, and its kind changes from
        // the Variable set above to Symbol.
        oneByte(Symbol);
    }
}

// Closed by the same quote; inside double quotes a backslash escapes the next
// character, inside apostrophes nothing is special.
void TUNIXShellScriptHighlighter::stringRule()
{
    if (line_[run_] == '"')
        escapedLiteral(String);
    else
        delimited(line_[run_], String);
}

void TUNIXShellScriptHighlighter::hashRule()
{
    // run_ == 0 is tested first so that line_[run_ - 1] is never read before the line start.
    // "#!/bin/sh" at column 0 and "   # keep" are comments, while in "a#b" the '#' follows 'a' and
    // stays a Symbol.
    if (run_ == 0 || CommentLeaders.contains(uchar(line_[run_ - 1])))
        toLineEnd(Comment);
    else
        symbolRule();
}

void TUNIXShellScriptHighlighter::symbolRule()
{
    // This is also the rule given to rules_ in the constructor, and hashRule falls back on it.
    oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TUNIXShellScriptHighlighter>()
{
    // Unlike the Visual Basic factory, this one applies no frame defaults and returns the
    // highlighter as the constructor left it.
    return std::make_unique<TUNIXShellScriptHighlighter>();
}

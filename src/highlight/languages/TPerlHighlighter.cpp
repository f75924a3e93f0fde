// The Perl highlighter.
#include "highlight/languages/TPerlHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Functions, statements and the other reserved names.
constexpr std::string_view Words[] = {
    "BEGIN", "CHECK", "END", "INIT", "__DATA__", "__END__", "__FILE__", "__LINE__", "__PACKAGE__",
    "abs", "accept", "alarm", "atan2", "bind", "binmode", "bless", "caller", "chdir", "chmod",
    "chomp", "chop", "chown", "chr", "chroot", "close", "closedir", "connect", "continue", "cos",
    "crypt", "dbmclose", "dbmopen", "defined", "delete", "die", "do", "dump", "each", "else",
    "elsif", "eof", "eval", "exec", "exists", "exit", "exp", "fcntl", "fileno", "flock", "for",
    "foreach", "fork", "format", "formline", "getc", "getgrnam", "gethostbyname", "getlogin",
    "getpeername", "getpgrp", "getppid", "getpriority", "getprotobyname", "getpwnam",
    "getservbyname", "getsockname", "getsockopt", "glob", "gmtime", "goto", "grep", "hex", "if",
    "index", "int", "ioctl", "join", "keys", "kill", "last", "lc", "lcfirst", "length", "link",
    "listen", "local", "localtime", "lock", "log", "lstat", "map", "mkdir", "msgctl", "msgget",
    "msgrcv", "msgsnd", "my", "next", "no", "oct", "open", "opendir", "ord", "our", "pack",
    "package", "pipe", "pop", "pos", "print", "printf", "prototype", "push", "quotemeta", "rand",
    "read", "readdir", "readline", "readlink", "readpipe", "recv", "redo", "rename", "require",
    "reset", "return", "reverse", "rewinddir", "rindex", "rmdir", "scalar", "seek", "seekdir",
    "select", "semctl", "semget", "semop", "send", "setpgrp", "setpriority", "setsockopt", "shift",
    "shmctl", "shmget", "shmread", "shmwrite", "shutdown", "sin", "sleep", "socket", "socketpair",
    "sort", "splice", "split", "sprintf", "sqrt", "srand", "stat", "study", "sub", "substr",
    "symlink", "syscall", "sysopen", "sysread", "sysseek", "system", "syswrite", "tell", "telldir",
    "tie", "tied", "time", "times", "truncate", "uc", "ucfirst", "umask", "undef", "unless",
    "unlink", "unpack", "unshift", "untie", "until", "use", "utime", "values", "vec", "wait",
    "waitpid", "wantarray", "warn", "while", "write",};
// The assertion fails the build if an entry is out of order or appears twice, because the order
// must rise strictly; each of the four lists carries the same check.
static_assert(isStrictlySorted(Words));

constexpr std::string_view WordOperators[] = {
    "and", "cmp", "eq", "ge", "gt", "le", "lt", "ne", "not", "or", "x", "xor",};
static_assert(isStrictlySorted(WordOperators));

constexpr std::string_view SpecialVariables[] = {
    "$!", "$$", "$&", "$'", "$(", "$)", "$*", "$+", "$,", "$-", "$.", "$/", "$0", "$1", "$2", "$3",
    "$4", "$5", "$6", "$7", "$8", "$9", "$:", "$;", "$<", "$=", "$>", "$?", "$@", "$ARGV", "$[",
    "$\\", "$]", "$^", "$^D", "$^E", "$^I", "$^O", "$^T", "$^W", "$^X", "$_", "$`", "$|", "$~",
    "%ENV", "%INC", "%SIG", "@ARGV", "@INC", "@_", "ARGV", "ARGVOUT", "DATA", "STDERR", "STDIN",
    "STDOUT",};
static_assert(isStrictlySorted(SpecialVariables));

constexpr std::string_view Pragmas[] = {
    "base", "bigint", "bignum", "bytes", "constant", "diagnostics", "fields", "integer", "less",
    "lib", "locale", "overload", "sigtrap", "strict", "subs", "utf8", "vars", "warnings",};
static_assert(isStrictlySorted(Pragmas));
// The total is fixed at compile time, so adding or removing a word in any of the four lists also
// means updating this count.
static_assert(std::size(Words) + std::size(WordOperators) + std::size(SpecialVariables) + std::size(Pragmas) == 282);

// A keyword's hash is the sum of its printable bytes, which keeps the sigils and
// punctuation of the special variables apart.
constexpr KeywordHashTable::Weights byteValueWeights()
{
    // Bytes outside the printable range keep weight 0 and add nothing to a hash.
    KeywordHashTable::Weights w{};
    // Each printable byte weighs its own code, so "my" hashes to 109 + 121 = 230 and "$_" to 36 +
    // 95 = 131.
    for (int c = 0x21; c <= 0x7E; ++c) w[size_t(c)] = quint8(c);
    return w;
}
// The weights are built once at compile time and handed to keywords_ in the constructor.
constexpr KeywordHashTable::Weights HashWeights = byteValueWeights();

constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Every control byte from 1 up to the space counts as blank, so tabs join a Space token.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// The punctuation that follows "$" in a special variable such as $_ or $!.
constexpr ByteSet SpecialPunctuation = ByteSet::of("!$&'()*+,-./:;<=>?@[\\]`|~");
// These are the bytes that start an operator token; "$" and "@" are absent because they begin
// variables.
constexpr ByteSet Operators = ByteSet::of("+-*/=<>!~\\?:.&|^%");

constexpr char Sample[] =
    "#!/usr/bin/perl\n"
    "use strict;\n"
    "# Counts the words of the files named on the command line\n"
    "my %count;\n"
    "while (my $line = <>) {\n"
    "    foreach my $word (split /\\s+/, $line) {\n"
    "        $count{lc $word}++ if length($word) > 0x2;\n"
    "    }\n"
    "}\n"
    "for my $w (sort keys %count) {\n"
    "    printf \"%-20s %d\\n\", $w, $count{$w} unless $w eq 'the';\n"
    "}\n"
    "print STDERR \"Done: $0 read @ARGV\\n\";\n";

} // namespace

// Any byte that no rule below claims falls to symbolRule. keywords_ gets one bucket for every hash
// from 0 to MaxKeywordHash, with the byte-value weights above.
TPerlHighlighter::TPerlHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TPerlHighlighter::symbolRule),
      keywords_(MaxKeywordHash + 1, HashWeights, false)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Invalid, addAttribute(QStringLiteral("Illegal Char")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Operator, addAttribute(QStringLiteral("Operator")));
    setKindAttribute(Pragma, addAttribute(QStringLiteral("Pragma"), ClNone, ClNone, fsBold));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"), ClWindow);
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable"), ClNone, ClNone, fsBold));
    // The attribute names given above are the ones createFrameHighlighter looks up when it sets
    // colours.
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Perl Files (*.pl;*.pm;*.cgi)|*.pl;*.pm;*.cgi"));

    // Each list is stored with the kind that wordRule and variableToken report; the special
    // variables share Keyword, which variableToken tests for.
    keywords_.add(Words, Keyword);
    keywords_.add(WordOperators, Operator);
    keywords_.add(SpecialVariables, Keyword);
    keywords_.add(Pragmas, Pragma);

    rules_.set(Blanks, &TPerlHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TPerlHighlighter::wordRule);
    rules_.set(Digits, &TPerlHighlighter::numberRule);
    rules_.set('.', &TPerlHighlighter::dotRule);
    rules_.set('$', &TPerlHighlighter::scalarRule);
    rules_.set('@', &TPerlHighlighter::arrayRule);
    rules_.set('%', &TPerlHighlighter::hashRule);
    rules_.set("\"'", &TPerlHighlighter::stringRule);
    rules_.set('#', &TPerlHighlighter::commentRule);
    // "." and "%" are taken out so that these bytes keep dotRule and hashRule, set just above,
    // which tell numbers and hashes apart from operators.
    rules_.set(Operators - ByteSet::of(".%"), &TPerlHighlighter::operatorRule);
    // Bytes 0x7F to 0xFF start Invalid tokens.
    rules_.setRange(0x7F, 0xFF, &TPerlHighlighter::invalidRule);
}

THighlighterAttributes* TPerlHighlighter::DefaultAttribute(int role) const
{
    // Roles other than these six have no attribute and give nullptr.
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

ByteSet TPerlHighlighter::IdentifierCharSet() const
{
    // The sigils join the word characters, so "$count" or "@ARGV" counts as one word.
    return WordChars | ByteSet::of("$@%");
}

QByteArray TPerlHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TPerlHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TPerlHighlighter::Advance()
{
    // tokenStart_ is recorded before any rule moves run_, so the token spans from here to wherever
    // the rule leaves run_; nothing here reads a saved state, so each line starts afresh.
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TPerlHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

qsizetype TPerlHighlighter::nameEnd(qsizetype from) const
{
    qsizetype end = skip(from, WordChars);
    // A "::" continues the name only when a word character follows it: "Foo::Bar::baz" is one
    // name, while in "Foo::" the name stops before the colons, which operatorRule then takes as
    // one "::" token.
    while (matchAt(end, "::") && WordChars.contains(at(end + 2)))
        end = skip(end + 2, WordChars);
    return end;
}

void TPerlHighlighter::wordRule()
{
    const qsizetype end = nameEnd(run_);
    // The whole name, package part included, is looked up, so "CORE::print" finds no keyword and
    // shows as an identifier.
    const int kind = keywords_.find(line_ + run_, end - run_);
    tokenKind_ = kind >= 0 ? kind : Identifier;
    run_ = end;
}

// Decimal numbers with "_" separators, fractions and exponents; 0x hexadecimal and 0b
// binary integers.
void TPerlHighlighter::numberRule()
{
    tokenKind_ = Number;
    // Underscores are allowed anywhere after the prefix.
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigits | ByteSet::of("_"));
        return;
    }
    // OR-ing 0x20 makes "0B" match like "0b"; a binary digit must follow, or the number is read as
    // decimal below.
    if (line_[run_] == '0' && (at(run_ + 1) | 0x20) == 'b' && (at(run_ + 2) == '0' || at(run_ + 2) == '1')) {
        run_ = skip(run_ + 2, ByteSet::of("01_"));
        return;
    }
    // For "1_000.25e3", digits and underscores reach ".", the fraction is taken because a digit
    // follows, and exponentEnd goes on from "e". In "1..5" the dot has no digit behind it, so "1"
    // ends and ".." is left to dotRule.
    run_ = skip(run_, Digits | ByteSet::of("_"));
    if (at(run_) == '.' && Digits.contains(at(run_ + 1)))
        run_ = skip(run_ + 1, Digits | ByteSet::of("_"));
    run_ = exponentEnd(run_);
}

// ".5" is a number; "." "..", "..." and ".=" are operators.
void TPerlHighlighter::dotRule()
{
    // For ".5", numberRule skips no digits at ".", sees a digit after it and takes ".5" as the
    // fraction.
    if (Digits.contains(at(run_ + 1))) {
        numberRule();
        return;
    }
    // The 3-byte check comes first so "..." is not split into ".." and "."; "..=" scans as ".."
    // and then "=".
    run_ += matchAt(run_, "...") ? 3 : at(run_ + 1) == '.' || at(run_ + 1) == '=' ? 2 : 1;
    tokenKind_ = Operator;
}

void TPerlHighlighter::variableToken(qsizetype end)
{
    // The lookup covers the sigil, so only listed spellings such as "$_" or "%ENV" become Keyword;
    // any other result gives Variable.
    tokenKind_ = keywords_.find(line_ + run_, end - run_) == Keyword ? Keyword : Variable;
    run_ = end;
}

// $name, $Package::name, $1, $$ and $$name, $#name and $#, $^W, and the punctuation
// variables ($_, $!, $/ ...). A "$" before "{" is a dereference and stands alone.
void TPerlHighlighter::scalarRule()
{
    const uchar next = at(run_ + 1);
    // "$_" enters here too, since "_" is a name start, and so does "$_foo"; a package name such as
    // "$Foo::x" stays one token.
    if (Letters.contains(next) || next == '_') {
        variableToken(nameEnd(run_ + 1));
    } else if (Digits.contains(next)) {
        // All following digits are taken, so "$10" is one token, looked up as a whole and shown as
        // a Variable.
        variableToken(skip(run_ + 1, Digits));
    } else if (next == '$' || next == '#') {
        const uchar third = at(run_ + 2);
        // "$$" and "$#" alone are two bytes; with a name start behind them, "$$pid" and "$#list"
        // run to the name's end.
        variableToken(Letters.contains(third) || third == '_' ? nameEnd(run_ + 2) : run_ + 2);
    } else if (next == '^' && ByteSet::range('A', 'Z').contains(at(run_ + 2))) {
        // "$^W" is three bytes; "$^" before anything but a capital letter falls to the next branch
        // and is two bytes.
        variableToken(run_ + 3);
    } else if (SpecialPunctuation.contains(next) || next == '^') {
        variableToken(run_ + 2);
    } else {
        // In "${" and before a blank or the line end, "$" is a one-byte Variable, and the brace is
        // scanned next as a Symbol.
        variableToken(run_ + 1);
    }
}

// @name and @_; "@" before "$" or "{" is a dereference and stands alone. Any other "@"
// is no part of the language.
void TPerlHighlighter::arrayRule()
{
    const uchar next = at(run_ + 1);
    if (Letters.contains(next) || next == '_') {
        // "@_" and "@ARGV" are found as Keyword; "@Foo::list" stays one token.
        variableToken(nameEnd(run_ + 1));
    } else if (next == '$' || next == '{') {
        // In "@$ref" or "@{...}" only "@" is the token; scalarRule or symbolRule takes what
        // follows.
        variableToken(run_ + 1);
    } else {
        oneByte(Invalid);
    }
}

// %name is a hash; any other "%" is the remainder operator ("%", "%=").
void TPerlHighlighter::hashRule()
{
    const uchar next = at(run_ + 1);
    if (Letters.contains(next) || next == '_') {
        variableToken(nameEnd(run_ + 1));
        return;
    }
    // "%=" is two bytes; "%" before anything else, as in "% 2", is one.
    run_ += next == '=' ? 2 : 1;
    tokenKind_ = Operator;
}

// A quote closes the string unless an odd run of backslashes precedes it: in "a\\"
// the backslashes escape each other and the quote closes, in "a\\\"" it does not. A
// string ends with its line.
void TPerlHighlighter::stringRule()
{
    escapedLiteral(String);
}

void TPerlHighlighter::commentRule()
{
    // The comment runs to the line's end, so a "#!" line at the top of a script is a comment too.
    toLineEnd(Comment);
}

// The longest of <=>, **=, ||=, &&=, //=, <<=, >>=, =~, !~, ->, =>, ==, !=, <=, >=, **,
// ++, --, &&, ||, //, <<, >>, ::, and the assignments +=, -=, *=, /=, |=, &=, ^=;
// else one character.
void TPerlHighlighter::operatorRule()
{
    const char c = line_[run_];
    const char next = at(run_ + 1);
    qsizetype length = 1;
    // "<=>" is tested first, before "<=" could match in the last branch.
    if (c == '<' && next == '=' && at(run_ + 2) == '>') {
        length = 3;
    } else if (next == c && (c == '*' || c == '|' || c == '&' || c == '/' || c == '<' || c == '>')) {
        // A doubled "*", "|", "&", "/", "<" or ">" takes a following "=" too: "**=" and "//=" are
        // 3 bytes, "||" is 2.
        length = at(run_ + 2) == '=' ? 3 : 2;
    } else if (next == c && (c == '+' || c == '-' || c == ':')) {
        // "++", "--" and "::" never take a third byte.
        length = 2;
    } else if ((c == '=' && (next == '~' || next == '>' || next == '=')) || (c == '!' && (next == '~' || next == '='))
               || (c == '-' && next == '>')) {
        // "=~", "=>", "==", "!~", "!=" and "->" are 2 bytes.
        length = 2;
    } else if (next == '=' && c != '\\' && c != '?' && c != ':' && c != '~') {
        // Any other operator byte before "=" makes a 2-byte token ("+=", "<=", "^="); "\", "?",
        // ":" and "~" stay one byte, so "?=" is two tokens.
        length = 2;
    }
    run_ += length;
    tokenKind_ = Operator;
}

void TPerlHighlighter::symbolRule()
{
    // This is the table's default, so brackets, braces, commas, semicolons and any other ASCII
    // byte without a rule become one-character Symbol tokens.
    oneChar(Symbol);
}

void TPerlHighlighter::invalidRule()
{
    oneChar(Invalid);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TPerlHighlighter>()
{
    auto highlighter = std::make_unique<TPerlHighlighter>();
    // Colours are matched by attribute name, so each name here must equal one given to
    // addAttribute in the constructor.
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x808080)},
        {"Illegal Char", HtmlColor(0xFF0000)},
        {"Reserved Word", HtmlColor(0x000000)},
        {"Number", HtmlColor(0x808000)},
        {"Operator", HtmlColor(0x0000FF)},
        {"Pragma", HtmlColor(0xFF00FF)},
        {"String", HtmlColor(0x008000)},
    });
    return highlighter;
}

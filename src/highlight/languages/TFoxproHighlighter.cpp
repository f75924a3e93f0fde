// The Foxpro highlighter.
#include "highlight/languages/TFoxproHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Sorted and counted by the static_asserts below; a new word must keep the order and the count of
// 256 or the build fails.
constexpr std::string_view Keywords[] = {
    "accept", "activate", "additive", "alias", "all", "alltrim", "and", "append", "array", "asc",
    "ascending", "at", "average", "between", "blank", "bof", "bottom", "box", "browse", "build",
    "calculate", "call", "cancel", "case", "cdow", "cdx", "century", "chr", "class", "clear",
    "close", "cmonth", "col", "color", "compile", "confirm", "continue", "copy", "count", "create",
    "ctod", "curdir", "cursor", "database", "date", "day", "dbf", "deactivate", "debug", "declare",
    "default", "define", "delete", "deleted", "descending", "dimension", "dir", "directory",
    "display", "do", "dow", "dtoc", "dtos", "each", "edit", "else", "empty", "endcase", "enddefine",
    "enddo", "endfor", "endfunc", "endif", "endproc", "endscan", "endtext", "endwith", "eof",
    "erase", "error", "eval", "exact", "exclusive", "exit", "exp", "export", "extended", "external",
    "fcount", "field", "fields", "file", "filter", "find", "flock", "flush", "for", "form",
    "format", "found", "from", "function", "gather", "get", "getenv", "go", "goto", "help", "hide",
    "hour", "if", "iif", "import", "in", "index", "inkey", "input", "insert", "int", "into",
    "isalpha", "isdigit", "islower", "isupper", "join", "key", "keyboard", "label", "last", "len",
    "like", "list", "local", "locate", "lock", "log", "loop", "lower", "ltrim", "macro", "max",
    "memo", "memory", "memvar", "menu", "message", "min", "mod", "modify", "month", "move", "next",
    "not", "note", "nowait", "null", "off", "on", "or", "order", "otherwise", "pack", "pad",
    "parameters", "pcount", "pict", "picture", "pop", "popup", "prg", "private", "procedure",
    "prompt", "protected", "public", "push", "quit", "random", "range", "read", "recall",
    "reccount", "recno", "record", "refresh", "reindex", "relation", "release", "rename", "replace",
    "report", "restore", "resume", "retry", "return", "right", "rlock", "round", "row", "rtrim",
    "run", "safety", "save", "say", "scan", "scatter", "screen", "seek", "select", "set", "shared",
    "show", "skip", "sort", "space", "sql", "sqrt", "store", "str", "structure", "stuff", "substr",
    "sum", "summary", "suspend", "sys", "table", "tag", "talk", "text", "this", "thisform", "time",
    "to", "top", "total", "transform", "trim", "type", "unique", "unlock", "update", "upper", "use",
    "val", "valid", "values", "view", "wait", "when", "where", "while", "window", "with", "year",
    "zap",
};
static_assert(std::size(Keywords) == 256);
static_assert(isStrictlySorted(Keywords));

// The weights ignore case, so "USE", "Use" and "use" reach the same entry; hashesFit checks the
// 256 words against 161 slots at compile time.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr int SlotCount = 161;

static_assert(hashesFit(Keywords, HashWeights, SlotCount));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {"!=", "**", "<=", "<>", "==", ">="};

// Shows the "*" line comment, the "&&" comment, the "@" command, the dotted ".AND." operator and
// all three string openers.
constexpr char Sample[] =
    "* Lists the customers of one city\n"
    "PROCEDURE ListCity\n"
    "PARAMETERS lcCity\n"
    "LOCAL lnCount\n"
    "USE customer IN 0 SHARED\n"
    "lnCount = 0\n"
    "SCAN FOR UPPER(city) == UPPER(lcCity) .AND. !DELETED()\n"
    "    @ 1, 1 SAY name   && show the name\n"
    "    lnCount = lnCount + 1\n"
    "ENDSCAN\n"
    "? \"Found:\", lnCount, 'since', {^2001-01-01}\n"
    "RETURN lnCount * 1.5\n";

} // namespace

// symbolRule is the default, so bytes without an entry, such as '!', '<', '=' or '?', become
// symbols.
TFoxproHighlighter::TFoxproHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TFoxproHighlighter::symbolRule),
      keywords_(SlotCount, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"));
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"));
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Foxpro Files (*.prg)|*.prg"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TFoxproHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TFoxproHighlighter::wordRule);
    rules_.set(Digits, &TFoxproHighlighter::numberRule);
    rules_.set('.', &TFoxproHighlighter::dotRule);
    // Quotes and '{' share stringRule, which picks the closer from the opening byte.
    rules_.set("\"'{", &TFoxproHighlighter::stringRule);
    // '*' and '&' can each start a comment, so they route to rules that fall back to symbolRule
    // when they do not.
    rules_.set('*', &TFoxproHighlighter::starRule);
    rules_.set('&', &TFoxproHighlighter::ampersandRule);
    rules_.set('@', &TFoxproHighlighter::atRule);
    rules_.setRange(0x80, 0xFF, &TFoxproHighlighter::textRule);
}

std::span<const std::string_view> TFoxproHighlighter::keywords()
{
    return Keywords;
}

// Maps the generic roles to this highlighter's attributes; Number has no role here, and any other
// role gets nullptr.
THighlighterAttributes* TFoxproHighlighter::DefaultAttribute(int role) const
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

ByteSet TFoxproHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TFoxproHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TFoxproHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TFoxproHighlighter::Advance()
{
    // No scan state is read and nothing tests the line start here; line comments come only through
    // starRule and ampersandRule.
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TFoxproHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TFoxproHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

void TFoxproHighlighter::numberRule()
{
    // Digits, then an optional fraction through fractionEnd; unlike the Fortran rule there is no
    // exponent step here.
    tokenKind_ = Number;
    run_ = fractionEnd(skip(run_, Digits));
}

// ".5" is a number; ".T.", ".AND." and the like are one symbol.
void TFoxproHighlighter::dotRule()
{
    // On ".5" numberRule runs from the dot: skipping digits does not move, and fractionEnd is
    // given the dot's position.
    if (Digits.contains(at(run_ + 1))) {
        numberRule();
        return;
    }
    tokenKind_ = Symbol;
    const qsizetype end = skip(run_ + 1, Letters);
    // For ".T." the letters stop at the second dot, so run_ becomes end + 1 and the token is three
    // bytes; ".F" with no closing dot leaves only the dot as a symbol.
    run_ = end > run_ + 1 && at(end) == '.' ? end + 1 : run_ + 1;
}

// Double quotes, apostrophes and braces (date and time literals) all delimit strings,
// closed by the same quote or by "}"; an unclosed one runs to the line end.
void TFoxproHighlighter::stringRule()
{
    // A token opened by "{" runs to "}", while one opened by a quote runs to the same quote.
    const char open = line_[run_];
    delimited(open == '{' ? '}' : open, String);
}

// A "*" that is the first thing on its line (after indentation) makes the line a
// comment; anywhere else it multiplies.
void TFoxproHighlighter::starRule()
{
    // In "   * note" the star sits at firstNonBlank(), so the line is a comment; in "x = a * b" it
    // does not, and symbolRule takes it, with "**" read as one symbol.
    if (run_ == firstNonBlank())
        toLineEnd(Comment);
    else
        symbolRule();
}

void TFoxproHighlighter::ampersandRule()
{
    // In "SAY name   && show the name" the tail from "&&" is a comment; a single '&' goes to
    // symbolRule, and since no operator starts with it, it is a one-byte symbol.
    if (at(run_ + 1) == '&')
        toLineEnd(Comment);
    else
        symbolRule();
}

// "@" opens the screen commands (@ row, col SAY ...) and counts as a keyword.
void TFoxproHighlighter::atRule()
{
    // The byte is taken alone; the row and column after it are scanned as numbers and symbols.
    oneByte(Keyword);
}

void TFoxproHighlighter::symbolRule()
{
    // Two-character operators such as "<>" or "==" are tried first; in "!DELETED()" the "!" is not
    // followed by "=", so it is a one-byte symbol.
    if (!operatorFrom(Operators, Symbol))
        oneByte(Symbol);
}

// Letters beyond ASCII are text of the program, shown as identifiers.
void TFoxproHighlighter::textRule()
{
    oneChar(Identifier);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TFoxproHighlighter>()
{
    // Unlike the Fortran and general highlighters, no frame defaults are applied.
    return std::make_unique<TFoxproHighlighter>();
}

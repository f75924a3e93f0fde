// The KiXtart script highlighter.
#include "highlight/languages/TKixHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Commands, functions and operator words in upper case; the asserts below hold the table to 169
// entries in strictly ascending order, so a new word needs both its place in the order and a
// raised count.
constexpr std::string_view Keywords[] = {
    "ABS", "ADDKEY", "ADDPRINTERCONNECTION", "ADDPROGRAMGROUP", "ADDPROGRAMITEM", "AND", "ASC",
    "ASCAN", "AT", "BACKUPEVENTLOG", "BEEP", "BIG", "BOX", "BREAK", "CALL", "CASE", "CD", "CDBL",
    "CHR", "CINT", "CLEAREVENTLOG", "CLOSE", "CLS", "COLOR", "COMPAREFILETIMES", "COOKIE1", "COPY",
    "CREATEOBJECT", "CSTR", "DEBUG", "DECTOHEX", "DEL", "DELKEY", "DELPRINTERCONNECTION",
    "DELPROGRAMGROUP", "DELPROGRAMITEM", "DELTREE", "DELVALUE", "DIM", "DIR", "DISPLAY", "DO",
    "EACH", "ELSE", "ENDFUNCTION", "ENDIF", "ENDSELECT", "ENUMGROUP", "ENUMINI", "ENUMIPINFO",
    "ENUMKEY", "ENUMLOCALGROUP", "ENUMVALUE", "EXECUTE", "EXIST", "EXISTKEY", "EXIT",
    "EXPANDENVIRONMENTVARS", "FIX", "FLUSHKB", "FOR", "FORMATNUMBER", "FREEFILEHANDLE", "FUNCTION",
    "GET", "GETCOMMANDLINE", "GETDISKSPACE", "GETFILEATTR", "GETFILESIZE", "GETFILETIME",
    "GETFILEVERSION", "GETOBJECT", "GETS", "GLOBAL", "GO", "GOSUB", "GOTO", "IF", "IIF", "IN",
    "INGROUP", "INSTR", "INSTRREV", "INT", "ISDECLARED", "JOIN", "KBHIT", "KEYEXIST", "LCASE",
    "LEFT", "LEN", "LIST", "LOADHIVE", "LOADKEY", "LOGEVENT", "LOGOFF", "LOOP", "LTRIM", "MD",
    "MEMORYSIZE", "MESSAGEBOX", "MOD", "MOVE", "NEXT", "NOT", "OFF", "ON", "OPEN", "OR", "PASSWORD",
    "PERSISTENT", "PLAY", "PRESERVE", "QUIT", "RD", "READLINE", "READPROFILESTRING", "READTYPE",
    "READVALUE", "REDIM", "REDIRECTOUTPUT", "REPLACE", "RETURN", "RIGHT", "RND", "ROUND", "RTRIM",
    "RUN", "SAVEKEY", "SELECT", "SENDKEYS", "SENDMESSAGE", "SET", "SETASCII", "SETCONSOLE",
    "SETDEFAULTPRINTER", "SETFILEATTR", "SETFOCUS", "SETL", "SETM", "SETOPTION", "SETSYSTEMSTATE",
    "SETTIME", "SETTITLE", "SETWALLPAPER", "SHELL", "SHOWPROGRAMGROUP", "SHUTDOWN", "SIDTONAME",
    "SLEEP", "SMALL", "SPLIT", "SRND", "STEP", "SUBSTR", "TO", "TRIM", "UBOUND", "UCASE",
    "UNLOADHIVE", "UNTIL", "USE", "VAL", "VARTYPE", "VARTYPENAME", "WHILE", "WRITELINE",
    "WRITEPROFILESTRING", "WRITEVALUE",};
static_assert(std::size(Keywords) == 169);
static_assert(isStrictlySorted(Keywords));

constexpr int HashSlots = 274;
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// Words start with a letter or underscore; digits start numbers, and "$" and "@" have rules of
// their own.
constexpr ByteSet LetterOrUnderscore = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Every byte from 1 through the space is blank; NUL and bytes from 0x80 up get no rule and go to
// symbolRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {"<>", "<=", ">=", "=="};

// Covers a comment, variables, macros, keywords in mixed case, both quote styles, a fraction and
// an "&" hexadecimal constant.
constexpr char Sample[] =
    "; Maps the team share and greets the user\n"
    "$Share = \"\\\\server\\team\"\n"
    "If InGroup('Developers') AND @DAY <> 'Sunday'\n"
    "    USE T: $Share\n"
    "    ? \"Hello \" + @USERID + \", \" + (1.5 * 2) + \" drives mapped\"\n"
    "EndIf\n"
    "$Mask = &FF  ; a hexadecimal constant\n"
    "Sleep 2\n";

} // namespace

// symbolRule is the default for every byte that gets no rule below.
TKixHighlighter::TKixHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TKixHighlighter::symbolRule),
      keywords_(HashSlots, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keyAttribute_ = addAttribute(QStringLiteral("Key"), ClNone, ClNone, fsBold);
    setKindAttribute(Key, keyAttribute_);
    setKindAttribute(Miscellaneous, addAttribute(QStringLiteral("Miscellaneous")));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable")));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("KiXtart Scripts (*.kix)|*.kix"));

    // Every table word is reported with the Key kind.
    keywords_.add(Keywords, Key);

    rules_.set(Blanks, &TKixHighlighter::spaceRule);
    rules_.set(LetterOrUnderscore, &TKixHighlighter::wordRule);
    rules_.set(Digits, &TKixHighlighter::numberRule);
    rules_.set('&', &TKixHighlighter::ampersandRule);
    rules_.set('$', &TKixHighlighter::variableRule);
    rules_.set('@', &TKixHighlighter::macroRule);
    rules_.set(';', &TKixHighlighter::commentRule);
    rules_.set("\"'", &TKixHighlighter::stringRule);
}

// The Key attribute serves the keyword role; roles with no attribute here, such as numbers and
// variables, yield nullptr.
THighlighterAttributes* TKixHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keyAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TKixHighlighter::IdentifierCharSet() const
{
    // The sigils belong to the word, so that a variable or macro is selected whole.
    return WordChars | ByteSet::of("$@");
}

QByteArray TKixHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TKixHighlighter::isKeyword(QByteArrayView word) const
{
    // A slot index of zero or more means the word is in the table.
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TKixHighlighter::Advance()
{
    // No state carries between tokens or lines, so each token is chosen by its first byte alone.
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TKixHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TKixHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Decimal integers and fractions; a letter right behind them starts a word of its own.
void TKixHighlighter::numberRule()
{
    // "12.5" is one Number: the digits are skipped first, then fractionEnd extends the token over
    // ".5".
    run_ = fractionEnd(skip(run_, Digits));
    tokenKind_ = Number;
}

// "&" followed by hexadecimal digits is a hexadecimal constant, otherwise an operator.
void TKixHighlighter::ampersandRule()
{
    // "&FF" becomes one Number; an "&" followed by no hex digit is a one-byte Symbol.
    if (!sigilRun(HexDigits, Number))
        oneByte(Symbol);
}

void TKixHighlighter::variableRule()
{
    // "$Share" becomes one Variable; a "$" followed by no word character is a one-byte Symbol.
    if (!sigilRun(WordChars, Variable))
        oneByte(Symbol);
}

void TKixHighlighter::macroRule()
{
    // "@USERID" becomes Miscellaneous, the macro kind; a bare "@" is a one-byte Symbol.
    if (!sigilRun(WordChars, Miscellaneous))
        oneByte(Symbol);
}

void TKixHighlighter::commentRule()
{
    // A ";" comment stops at the line end, so no comment state has to carry to the next line.
    toLineEnd(Comment);
}

// Runs to the same quote character, or to the end of the line when it is missing.
void TKixHighlighter::stringRule()
{
    // The opening byte is passed as the terminator, so a double quote inside a single-quoted
    // string does not end it.
    delimited(line_[run_], String);
}

void TKixHighlighter::symbolRule()
{
    if (!operatorFrom(Operators, Symbol))
        oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TKixHighlighter>()
{
    // Only the Comment colour changes from the constructor's settings.
    auto highlighter = std::make_unique<TKixHighlighter>();
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x008080)},
    });
    return highlighter;
}

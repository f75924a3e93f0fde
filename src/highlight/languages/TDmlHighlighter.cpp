// The Gembase DML highlighter.
#include "highlight/languages/TDmlHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Six word tables, one per Kind. Each word's Kind comes from the table it is added to in the
// constructor. Each table must stay sorted, ignoring case, with no repeats, and the static_assert
// below checks this when compiling.
constexpr std::string_view FormWords[] = {
    "BATCH_FORM", "CALL_FORM", "DISPLAY_FORM", "END_FORM", "ENTRY_FORM", "EXIT_FORM", "FORM",
    "INPUT_FORM", "LIST_FORM", "MENU_FORM", "OUTPUT_FORM", "PROCEDURE_FORM", "QUERY_FORM",
    "REPORT_FORM", "SCREEN_FORM", "UPDATE_FORM",
};
constexpr std::string_view BlockWords[] = {
    "AFTER_BLOCK", "BEFORE_BLOCK", "BLOCK", "BREAK_BLOCK", "DETAIL_BLOCK", "END_BLOCK",
    "FOOTER_BLOCK", "HEADER_BLOCK", "REPEAT_BLOCK", "SUMMARY_BLOCK", "TITLE_BLOCK", "TOTAL_BLOCK",
};
constexpr std::string_view KeyWords[] = {
    "ABORT", "ACCEPT", "ACTION", "ADD", "ALL", "ALLOCATE", "AND", "APPLY", "AS", "ASCENDING", "ASK",
    "AT", "BEGIN", "BEGIN_TRANSACTION", "BETWEEN", "BREAK", "BY", "CALL", "CANCEL", "CASE", "CHECK",
    "CLEAR", "CLOSE", "COLUMN", "COMMIT", "COMPUTE", "CONTINUE", "COPY", "CREATE", "DEBUG",
    "DECLARE", "DEFER", "DEFINE", "DELETE", "DESCENDING", "DESTROY", "DISABLE", "DISPLAY", "DO",
    "EDIT", "ELSE", "ELSE_IF", "EMPTY", "ENABLE", "END", "END_CASE", "END_FOR", "END_IF",
    "END_PROCEDURE", "END_WHILE", "ERASE", "EXECUTE", "EXIT", "EXPORT", "FETCH", "FIELD", "FILE",
    "FIND", "FINISH", "FLUSH", "FOR", "FROM", "GOTO", "GROUP", "HELP", "HIDE", "IF", "IMPORT", "IN",
    "INCLUDE", "INPUT", "INSERT", "INTO", "IS", "KEY", "LET", "LIKE", "LOAD", "LOCK", "LOOP",
    "MESSAGE", "MODIFY", "MOVE", "NEXT", "NOT", "NULL", "OF", "ON", "OPEN", "OPTIONS", "OR",
    "ORDER", "OTHERWISE", "OUTPUT", "PAUSE", "PERFORM", "POSITION", "PREVIOUS", "PRINT",
    "PROCEDURE", "PROMPT", "QUIT", "READ", "RECORD", "RELEASE", "REPEAT", "RESET", "RESTORE",
    "RETRIEVE", "RETURN", "ROLLBACK", "ROW", "RUN", "SAVE", "SCROLL", "SELECT", "SET", "SHOW",
    "SIGNAL", "SKIP", "SORT", "STEP", "STOP", "TABLE", "THEN", "TO", "TRANSACTION", "UNLOCK",
    "UNTIL", "UPDATE", "USING", "VALUE", "VARIABLE", "WHEN", "WHERE", "WHILE", "WITH", "WRITE",
};
constexpr std::string_view FunctionWords[] = {
    "ABS", "ASCII", "AVERAGE", "CHAR", "CONCAT", "CONVERT", "DATE", "DATE_ADD", "DATE_DIFF", "DAY",
    "DECODE", "EXP", "FIND_STRING", "FORMAT", "INDEX", "INT", "LEFT", "LENGTH", "LOG", "LOWER",
    "LTRIM", "MAX", "MIN", "MOD", "MONTH", "NUMBER", "PAD", "RIGHT", "ROUND", "RTRIM", "SIGN",
    "SQRT", "STRING", "SUBSTRING", "SUM", "TIME", "TRANSLATE", "TRIM", "TRUNC", "UPPER", "VAL",
    "WEEKDAY", "YEAR",
};
constexpr std::string_view QualifierWords[] = {
    "APPEND", "BELL", "BLINK", "BOLD", "CENTER", "CONFIRM", "DEFAULT", "EXCLUSIVE", "HIDDEN",
    "INVERSE", "JUSTIFY", "LEFT_JUSTIFY", "LOWERCASE", "MANDATORY", "NOBELL", "NOCONFIRM",
    "NODISPLAY", "NOECHO", "NOERASE", "NOHEADER", "NOLOCK", "NOPROMPT", "NOWAIT", "OPTIONAL",
    "PROTECTED", "READ_ONLY", "REVERSE", "RIGHT_JUSTIFY", "SHARED", "UNDERLINE", "UPPERCASE",
    "WAIT", "ZERO_FILL",
};
constexpr std::string_view SpecialVariables[] = {
    "BLOCK_NAME", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_USER", "EOF", "ERROR_CODE",
    "ERROR_MESSAGE", "FALSE", "FIELD_NAME", "FORM_NAME", "KEY_PRESSED", "LAST_KEY", "LINE_NUMBER",
    "NODE_NAME", "PAGE_NUMBER", "PROCESS_ID", "RECORD_COUNT", "ROW_COUNT", "STATUS", "TERMINAL",
    "TODAY", "TRUE",
};
// Pins the total word count: adding or removing a word in any table must also change this number,
// or the build fails.
static_assert(std::size(FormWords) + std::size(BlockWords) + std::size(KeyWords) + std::size(FunctionWords)
                  + std::size(QualifierWords) + std::size(SpecialVariables)
              == 264);
static_assert(isStrictlySortedIgnoringCase(FormWords) && isStrictlySortedIgnoringCase(BlockWords)
              && isStrictlySortedIgnoringCase(KeyWords) && isStrictlySortedIgnoringCase(FunctionWords)
              && isStrictlySortedIgnoringCase(QualifierWords) && isStrictlySortedIgnoringCase(SpecialVariables));

// The same weights and SlotCount are passed to keywords_ in the constructor, so the compile-time
// checks below are about the table actually built.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr int SlotCount = 328;

// A table that hashesFit rejects for these weights and this SlotCount fails the build, so a new
// word is checked here rather than at run time.
static_assert(hashesFit(FormWords, HashWeights, SlotCount));
static_assert(hashesFit(BlockWords, HashWeights, SlotCount));
static_assert(hashesFit(KeyWords, HashWeights, SlotCount));
static_assert(hashesFit(FunctionWords, HashWeights, SlotCount));
static_assert(hashesFit(QualifierWords, HashWeights, SlotCount));
static_assert(hashesFit(SpecialVariables, HashWeights, SlotCount));

// Bytes that continue a word, a "#" variable's name or a qualifier after "/". A word can only
// start with a letter, "_" or "$" (see the rules set in the constructor), so a leading digit goes
// to numberRule instead.
constexpr ByteSet WordChars = ByteSet::asciiIdentifier() | ByteSet::of("$");
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Every control byte and the space count as blanks, and a run of them is one Space token. This is
// wider than Indent below.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Blanks and tabs only may stand before a "!" that opens a comment line.
constexpr ByteSet Indent = ByteSet::of(" \t");

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {"<=", "<>", ">="};

// Returned by SampleText(). It covers a "!" comment line, form and block words, "#" variables, the
// "<>" operator, a function call, a "/BOLD" qualifier and a special variable.
constexpr char Sample[] =
    "! Lists the open orders of one customer\n"
    "PROCEDURE_FORM LIST_ORDERS (#CUSTOMER)\n"
    "    BEFORE_BLOCK\n"
    "        LET #COUNT = 0\n"
    "    END_BLOCK\n"
    "    FOR ORDERS WHERE CUSTOMER = #CUSTOMER AND STATUS <> \"CLOSED\"\n"
    "        DISPLAY ORDER_NO, UPPER(NAME) /BOLD\n"
    "        LET #COUNT = #COUNT + 1\n"
    "    END_FOR\n"
    "    PRINT \"Orders:\", #COUNT, CURRENT_DATE\n"
    "END_FORM\n";

} // namespace

// rules_ falls back to symbolRule for any first byte that no rule below claims, including byte 0
// and all unlisted punctuation.
TDmlHighlighter::TDmlHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TDmlHighlighter::symbolRule),
      keywords_(SlotCount, HashWeights, true)
{
    // Every Kind except EndOfLine gets an attribute. The six kept in members are the ones
    // DefaultAttribute hands out by role; the others are reached only through their Kind.
    setKindAttribute(Block, addAttribute(QStringLiteral("Block"), ClNone, ClNone, fsBold));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0xFF0000), ClNone, fsBold);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Form, addAttribute(QStringLiteral("Form"), HtmlColor(0x0000FF), ClNone, fsBold));
    setKindAttribute(Function, addAttribute(QStringLiteral("Function"), ClNone, ClNone, fsItalic));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keyAttribute_ = addAttribute(QStringLiteral("Key"), ClNone, ClNone, fsBold);
    setKindAttribute(Key, keyAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Qualifier, addAttribute(QStringLiteral("Qualifier"), ClNone, ClNone, fsItalic));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    setKindAttribute(SpecialVariable, addAttribute(QStringLiteral("Special Variable"), ClNone, ClNone, fsItalic));
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable"), HtmlColor(0x000000), ClNone,
                                            fsBold | fsItalic));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("GEMBASE Files (*.dml;*.gem)|*.dml;*.gem"));

    // Each table is added with the Kind its words will carry. lookUp returns that Kind, or a
    // negative value for a word found in no table.
    keywords_.add(FormWords, Form);
    keywords_.add(BlockWords, Block);
    keywords_.add(KeyWords, Key);
    keywords_.add(FunctionWords, Function);
    keywords_.add(QualifierWords, Qualifier);
    keywords_.add(SpecialVariables, SpecialVariable);

    // Dispatch is on a token's first byte. "IF" goes to wordRule, "2" to numberRule, "#" to
    // variableRule, "/" to slashRule, an unlisted "<" to the default symbolRule, and bytes 0x80 to
    // 0xFF to textRule.
    rules_.set(Blanks, &TDmlHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_$"), &TDmlHighlighter::wordRule);
    rules_.set(Digits, &TDmlHighlighter::numberRule);
    rules_.set('"', &TDmlHighlighter::stringRule);
    rules_.set('!', &TDmlHighlighter::bangRule);
    rules_.set('#', &TDmlHighlighter::variableRule);
    rules_.set('/', &TDmlHighlighter::slashRule);
    rules_.setRange(0x80, 0xFF, &TDmlHighlighter::textRule);
}

// Each of these returns a view of a static table that lives as long as the program, in the sorted
// order checked above.
std::span<const std::string_view> TDmlHighlighter::formWords()
{
    return FormWords;
}

std::span<const std::string_view> TDmlHighlighter::blockWords()
{
    return BlockWords;
}

std::span<const std::string_view> TDmlHighlighter::keyWords()
{
    return KeyWords;
}

std::span<const std::string_view> TDmlHighlighter::functionWords()
{
    return FunctionWords;
}

std::span<const std::string_view> TDmlHighlighter::qualifierWords()
{
    return QualifierWords;
}

std::span<const std::string_view> TDmlHighlighter::specialVariables()
{
    return SpecialVariables;
}

// Any role not listed here gets nullptr.
THighlighterAttributes* TDmlHighlighter::DefaultAttribute(int role) const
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

// The same set that wordRule uses to continue a word, so "$" counts as part of an identifier.
ByteSet TDmlHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TDmlHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// True for a word in any of the six tables, qualifiers included, even though wordRule shows a bare
// qualifier name as an identifier.
bool TDmlHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// tokenStart_ marks where this token begins. Each rule reads from run_ and must leave run_ at the
// token's end with tokenKind_ set. At the line end, endOfLine() runs instead of a rule. State is
// never set here, so nothing carries over to the next line.
void TDmlHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TDmlHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// end is exclusive: lookUp(2, 6) looks up the four bytes at offsets 2 to 5.
int TDmlHighlighter::lookUp(qsizetype start, qsizetype end) const
{
    return keywords_.find(line_ + start, end - start);
}

// A qualifier's name counts as one only after its "/"; on its own it is an identifier.
void TDmlHighlighter::wordRule()
{
    // Example: "END_FORM x" gives END_FORM with kind Form. "BOLD" on its own is found as Qualifier
    // but shown as Identifier; only slashRule makes it a qualifier.
    const qsizetype end = skip(run_, WordChars);
    const int kind = lookUp(run_, end);
    tokenKind_ = kind >= 0 && kind != Qualifier ? kind : Identifier;
    run_ = end;
}

void TDmlHighlighter::numberRule()
{
    // decimalEnd decides how far the number runs; any byte it leaves starts the next token.
    tokenKind_ = Number;
    run_ = decimalEnd(run_);
}

void TDmlHighlighter::stringRule()
{
    // From the opening quote to the next one. No escape character is given, so a quote cannot
    // appear inside a string.
    delimited('"', String);
}

// "!" opens a comment when only blanks or tabs stand before it on the line; elsewhere
// it is a symbol.
void TDmlHighlighter::bangRule()
{
    // skip(0, Indent) gives the first position that is not a space or tab, so equality with run_
    // means only spaces and tabs come before "!". "    ! note" is a comment, while "A ! B" is a
    // symbol. A form feed before "!" also makes it a symbol, because Indent is narrower than
    // Blanks.
    if (skip(0, Indent) == run_)
        toLineEnd(Comment);
    else
        symbolRule();
}

// "#" and the name after it form a variable; a "#" without a name is a symbol.
void TDmlHighlighter::variableRule()
{
    // "#COUNT" is one Variable token, while "# " gives a "#" symbol followed by a Space token.
    if (!sigilRun(WordChars, Variable))
        symbolRule();
}

// "/" and a qualifier's name form one qualifier token (DISPLAY NAME /BOLD).
void TDmlHighlighter::slashRule()
{
    // The name starts after the "/", and end > run_ + 1 rejects an empty name. "/BOLD" is one
    // Qualifier token. "/ 2" or "/LET" gives "/" as a symbol, because only the Qualifier kind is
    // accepted; the word after it is scanned on the next call.
    const qsizetype end = skip(run_ + 1, WordChars);
    if (end > run_ + 1 && lookUp(run_ + 1, end) == Qualifier) {
        run_ = end;
        tokenKind_ = Qualifier;
    } else {
        symbolRule();
    }
}

void TDmlHighlighter::symbolRule()
{
    // The two-byte operators are tried first, so "<>" or ">=" is one token, while a lone "<" or
    // "=" falls through to oneByte.
    if (!operatorFrom(Operators, Symbol))
        oneByte(Symbol);
}

// Letters beyond ASCII are text of the program, shown as identifiers.
void TDmlHighlighter::textRule()
{
    // wordRule is only reached from an ASCII letter, "_" or "$", so a byte of 0x80 or more always
    // starts a token here and is shown as an identifier.
    oneChar(Identifier);
}

// Makes a plain instance for frame use, with no extra defaults applied.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TDmlHighlighter>()
{
    return std::make_unique<TDmlHighlighter>();
}

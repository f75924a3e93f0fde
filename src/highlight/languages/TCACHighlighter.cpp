// The CA-Clipper highlighter.
#include "highlight/languages/TCACHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The dotted logicals are looked up by dotRule with both dots included, so ".NOT." is a five-byte
// lookup.
constexpr std::string_view Keywords[] = {
    ".AND.", ".F.", ".NOT.", ".OR.", ".T.", "AADD", "ABS", "ACCEPT", "AEVAL", "ALIAS", "ALL",
    "ALLTRIM", "ANNOUNCE", "APPEND", "ARRAY", "ASC", "ASCAN", "ASORT", "AT", "BEGIN", "BOF",
    "BREAK", "CALL", "CASE", "CHR", "CLEAR", "CLOSE", "COLOR", "COMMIT", "CONTINUE", "COPY",
    "COUNT", "CREATE", "CTOD", "DATE", "DAY", "DELETE", "DELETED", "DISPLAY", "DO", "DTOC", "DTOS",
    "ELSE", "ELSEIF", "EMPTY", "END", "ENDCASE", "ENDDO", "ENDIF", "EOF", "EVAL", "EXIT",
    "EXTERNAL", "FIELD", "FIND", "FOR", "FOUND", "FUNCTION", "GET", "GO", "GOTO", "IF", "IIF", "IN",
    "INDEX", "INPUT", "INT", "KEYBOARD", "LABEL", "LEN", "LIST", "LOCAL", "LOCATE", "LOOP", "LOWER",
    "LTRIM", "MAX", "MEMVAR", "MENU", "MIN", "MONTH", "NEW", "NEXT", "NIL", "OFF", "ON",
    "OTHERWISE", "PACK", "PADL", "PADR", "PARAMETERS", "PICTURE", "PRIVATE", "PROCEDURE", "PUBLIC",
    "QUIT", "READ", "RECNO", "RECOVER", "REINDEX", "RELEASE", "REPLACE", "REPORT", "REQUEST",
    "RESTORE", "RETURN", "ROUND", "RTRIM", "RUN", "SAVE", "SAY", "SEEK", "SELECT", "SEQUENCE",
    "SET", "SKIP", "SORT", "SPACE", "STATIC", "STEP", "STORE", "STR", "STRTRAN", "SUBSTR", "SUM",
    "TEXT", "TIME", "TO", "TRIM", "TYPE", "UNLOCK", "UPPER", "USE", "USING", "VAL", "VALID",
    "VALTYPE", "WAIT", "WHEN", "WHILE", "WITH", "YEAR", "ZAP",
};
static_assert(std::size(Keywords) == 143);
static_assert(isStrictlySorted(Keywords));

constexpr int KeywordSlots = 125;
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet WordStart = Letters | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Exercises each rule: a "*" line comment, a "#" directive, "//" and a block comment spanning two
// lines, the dotted ".NOT.", "->" and the decimal 1.5.
constexpr char Sample[] =
    "* Lists the customers who owe money\n"
    "#include \"inkey.ch\"\n"
    "FUNCTION ListOwing( nLimit )\n"
    "   LOCAL nCount := 0   // how many were listed\n"
    "   /* the table is opened\n"
    "      shared */\n"
    "   USE Customer SHARED NEW\n"
    "   DO WHILE .NOT. EOF()\n"
    "      IF Customer->Balance > nLimit * 1.5\n"
    "         ? Customer->Name, 'owes', Customer->Balance\n"
    "         nCount++\n"
    "      ENDIF\n"
    "      SKIP\n"
    "   ENDDO\n"
    "RETURN nCount\n";

} // namespace

// operatorRule handles any byte that no set call claims, so "(", ">" or "-" becomes a one-byte
// operator.
TCACHighlighter::TCACHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TCACHighlighter::operatorRule),
      keywords_(KeywordSlots, KeywordHashTable::caseInsensitiveWeights(), true)
{
    // Number and Preprocessor are reached only through their kinds; the other attributes are also
    // kept in fields for DefaultAttribute.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    operatorAttribute_ = addAttribute(QStringLiteral("Operator"));
    setKindAttribute(Operator, operatorAttribute_);
    setKindAttribute(Preprocessor, addAttribute(QStringLiteral("Preprocessor")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("CA-Clipper Files (*.prg;*.ch;*.inc)|*.prg;*.ch;*.inc"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TCACHighlighter::spaceRule);
    rules_.set(WordStart, &TCACHighlighter::wordRule);
    rules_.set(Digits, &TCACHighlighter::numberRule);
    rules_.set('.', &TCACHighlighter::dotRule);
    // Both quote characters share one rule, which closes on whichever quote opened the string.
    rules_.set("\"'", &TCACHighlighter::quoteRule);
    rules_.set('#', &TCACHighlighter::hashRule);
    rules_.set('/', &TCACHighlighter::slashRule);
    // "*" gets its own rule because in column 0 it starts a line comment.
    rules_.set('*', &TCACHighlighter::starRule);
    rules_.setRange(0x80, 0xFF, &TCACHighlighter::otherCharRule);
}

std::span<const std::string_view> TCACHighlighter::keywords()
{
    return Keywords;
}

THighlighterAttributes* TCACHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    // Operators answer for the symbol role.
    case darSymbol: return operatorAttribute_;
    default: return nullptr;
    }
}

ByteSet TCACHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TCACHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TCACHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TCACHighlighter::Advance()
{
    tokenStart_ = run_;
    // A block comment left open by an earlier line is continued before any rule runs; state_ is
    // what carries it across the line break.
    if (state_ == BlockComment) {
        continueBlockComment();
        return;
    }
    // Any other state is reset, so no stale value reaches the next token.
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TCACHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TCACHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

void TCACHighlighter::numberRule()
{
    // Reads the digits, then any fraction via fractionEnd, so "1.5" becomes one Number.
    run_ = fractionEnd(skip(run_, Digits));
    tokenKind_ = Number;
}

// ".T.", ".AND." and the other dotted words are keywords; a dot before a digit starts a
// number; any other dot is an operator.
void TCACHighlighter::dotRule()
{
    // end stops at the first byte after the letters that follow the dot. For ".AND.", end lands on
    // the second dot, and a five-byte span is looked up.
    const qsizetype end = skip(run_ + 1, Letters);
    // A closing dot is required and the word must be a keyword, so ".x." and ".T" without its
    // closing dot fall through.
    if (end > run_ + 1 && at(end) == '.' && keywords_.find(line_ + run_, end + 1 - run_) >= 0) {
        run_ = end + 1;
        tokenKind_ = Keyword;
    } else if (Digits.contains(at(run_ + 1))) {
        numberRule();
    } else {
        oneByte(Operator);
    }
}

// Closed by the same quote, or running to the end of the line.
void TCACHighlighter::quoteRule()
{
    // line_[run_] is the opening quote, so the other quote character may appear inside the string.
    delimited(line_[run_], String);
}

// A "#" that opens the line starts a directive, which runs to the end of the line or
// to a comment; elsewhere "#" is the not-equal operator.
void TCACHighlighter::hashRule()
{
    // Only blanks may come before a directive's "#"; in "a # b" it is the not-equal operator.
    if (firstNonBlank() != run_) {
        oneByte(Operator);
        return;
    }
    oneByte(Preprocessor);
    while (run_ < length_ && !(line_[run_] == '/' && (at(run_ + 1) == '/' || at(run_ + 1) == '*')))
        ++run_;
}

void TCACHighlighter::slashRule()
{
    // slashComment receives both the comment kind and the BlockComment state; when the slash
    // starts no comment, it is a one-byte operator.
    if (!slashComment(Comment, BlockComment))
        oneByte(Operator);
}

// A "*" in the first column makes the line a comment; elsewhere it multiplies.
void TCACHighlighter::starRule()
{
    // Only column 0 counts, not the first non-blank byte, so an indented "*" multiplies.
    if (run_ == 0)
        toLineEnd(Comment);
    else
        operatorRule();
}

void TCACHighlighter::continueBlockComment()
{
    // A line inside the comment that has nothing left ends here, and state_ stays BlockComment.
    if (atEnd())
        endOfLine();
    else if (sectionThrough("*/", Comment))
        state_ = Normal;
}

void TCACHighlighter::operatorRule()
{
    oneByte(Operator);
}

// Characters beyond ASCII belong to names written in the local code page.
void TCACHighlighter::otherCharRule()
{
    oneChar(Identifier);
}

// Registers how a frame builds this highlighter, with no frame defaults applied.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TCACHighlighter>()
{
    return std::make_unique<TCACHighlighter>();
}

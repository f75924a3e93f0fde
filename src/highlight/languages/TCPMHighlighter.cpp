// The COAS Product Manager report highlighter.
#include "highlight/languages/TCPMHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Each of the four tables is added to keywords_ under its own kind, so a word's highlight comes
// from the table that lists it. Lookups ignore case, so "select" matches SELECT.
constexpr std::string_view ReservedWords[] = {
    "AND", "ARRAY", "AT", "BOOLEAN", "BREAK", "CALL", "CASE", "CLOSE", "COLUMN", "CONST", "DATE",
    "DEFINE", "DETAIL", "DO", "ELSE", "ELSEIF", "ENDCASE", "ENDDEFINE", "ENDFUNCTION", "ENDIF",
    "ENDPROCEDURE", "ENDREPORT", "ENDSECTION", "ENDWHILE", "EXIT", "FALSE", "FILE", "FOOTER", "FOR",
    "FORMAT", "FUNCTION", "GLOBAL", "GROUPFOOTER", "GROUPHEADER", "HEADER", "IF", "INCLUDE",
    "INPUT", "INTEGER", "LINE", "LOCAL", "NEWPAGE", "NEXT", "NOT", "NUMERIC", "OF", "ON", "OPEN",
    "OR", "OTHERWISE", "OUTPUT", "PAGEFOOTER", "PAGEHEADER", "PARAMETER", "PRINT", "PRINTLN",
    "PROCEDURE", "READ", "REPEAT", "REPORT", "RETURN", "SECTION", "SKIP", "STEP", "STRING", "THEN",
    "TO", "TRUE", "UNTIL", "VAR", "WHILE", "WIDTH", "WRITE",
};
constexpr std::string_view SqlKeywords[] = {
    "AS", "ASC", "BETWEEN", "BY", "COMMIT", "CURSOR", "DELETE", "DESC", "DISTINCT", "EXISTS",
    "FETCH", "FROM", "GROUP", "HAVING", "IN", "INNER", "INSERT", "INTO", "IS", "JOIN", "LEFT",
    "LIKE", "NULL", "ORDER", "OUTER", "RIGHT", "ROLLBACK", "SELECT", "SET", "UNION", "UPDATE",
    "VALUES", "WHERE",
};
constexpr std::string_view SystemFunctions[] = {
    "ABS", "AVG", "CHR", "COUNT", "DATEADD", "DATEDIFF", "FORMATDATE", "IIF", "INSTR", "INT",
    "LENGTH", "LOWER", "LTRIM", "MAX", "MIN", "MOD", "NOW", "NVL", "REPLACE", "ROUND", "RTRIM",
    "STR", "SUBSTR", "SUM", "SYSDATE", "TODAY", "TRIM", "UPPER", "VAL",
};
constexpr std::string_view SpecialVariables[] = {
    "COMPANYNAME", "CURRENTRECORD", "ERRORCODE", "ERRORTEXT", "LINENO", "PAGENO", "PRINTERNAME",
    "RECORDCOUNT", "REPORTNAME", "TOTALPAGES", "USERNAME",
};
// The total is held to the 146 words that the header's spans document, so adding or removing a
// word needs this count changed too.
static_assert(std::size(ReservedWords) + std::size(SqlKeywords) + std::size(SystemFunctions)
              + std::size(SpecialVariables) == 146);
// Each table must be strictly ascending, which also rules out a word listed twice within one
// table.
static_assert(isStrictlySorted(ReservedWords) && isStrictlySorted(SqlKeywords) && isStrictlySorted(SystemFunctions)
              && isStrictlySorted(SpecialVariables));

constexpr int KeywordSlots = 292;
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Every control byte and the space count as blank. Byte 0 is outside the set and falls to the
// default symbol rule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// The first letters of variable names: S_ for report settings, V_ for values.
constexpr ByteSet VariableInitials = ByteSet::of("SsVv");

// The sample shows each kind: a nested brace comment, reserved, SQL and system words, a special
// variable, a V_ variable, strings and a fraction.
constexpr char Sample[] =
    "{ Open orders per customer { with totals } }\n"
    "REPORT OpenOrders\n"
    "DEFINE\n"
    "    VAR V_Total NUMERIC\n"
    "ENDDEFINE\n"
    "SELECT cust_no, order_no, amount FROM orders WHERE status = \"OPEN\" ORDER BY cust_no\n"
    "HEADER\n"
    "    PRINT \"Open orders of \", TODAY, \" page \", PAGENO\n"
    "DETAIL\n"
    "    V_Total = V_Total + amount\n"
    "    PRINT cust_no, order_no, ROUND(amount, 2)\n"
    "FOOTER\n"
    "    PRINT \"Total: \", V_Total * 1.0\n"
    "ENDREPORT\n";

} // namespace

// Bytes that no rule claims fall to symbolRule, the table's default. The keyword table is built
// with case-insensitive weights.
TCPMHighlighter::TCPMHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TCPMHighlighter::symbolRule),
      keywords_(KeywordSlots, KeywordHashTable::caseInsensitiveWeights(), true)
{
    // All attributes are added before finishAttributes is called. The ones kept in members also
    // answer DefaultAttribute.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x000080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x008000), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    setKindAttribute(SpecialVariable, addAttribute(QStringLiteral("Special Variable"), ClNone, ClNone, fsBold));
    setKindAttribute(SqlKeyword, addAttribute(QStringLiteral("SQL Keyword"), HtmlColor(0x008080)));
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(SystemFunction,
                     addAttribute(QStringLiteral("System Functions and Variables"), HtmlColor(0xFF8000)));
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable"), HtmlColor(0x800000)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("CPM Reports (*.rdf;*.rif;*.rmf;*.rxf)|*.rdf;*.rif;*.rmf;*.rxf"));

    // The keyword table is filled only after the attributes, and each word carries the kind it is
    // reported with.
    keywords_.add(ReservedWords, Keyword);
    keywords_.add(SqlKeywords, SqlKeyword);
    keywords_.add(SystemFunctions, SystemFunction);
    keywords_.add(SpecialVariables, SpecialVariable);

    rules_.set(Blanks, &TCPMHighlighter::spaceRule);
    rules_.set(WordStart, &TCPMHighlighter::wordRule);
    rules_.set(Digits, &TCPMHighlighter::numberRule);
    rules_.set('"', &TCPMHighlighter::stringRule);
    rules_.set('{', &TCPMHighlighter::commentRule);
    // Bytes from 0x80 up are scanned with oneChar as identifier text rather than as one-byte
    // symbols.
    rules_.setRange(0x80, 0xFF, &TCPMHighlighter::otherCharRule);
}

std::span<const std::string_view> TCPMHighlighter::reservedWords() { return ReservedWords; }
std::span<const std::string_view> TCPMHighlighter::sqlKeywords() { return SqlKeywords; }
std::span<const std::string_view> TCPMHighlighter::systemFunctions() { return SystemFunctions; }
std::span<const std::string_view> TCPMHighlighter::specialVariables() { return SpecialVariables; }

// Maps the editor's generic roles onto this language's attributes. Roles without one, such as
// numbers, give nullptr.
THighlighterAttributes* TCPMHighlighter::DefaultAttribute(int role) const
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

ByteSet TCPMHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TCPMHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// A word counts as a keyword when any of the four tables holds it, whatever its kind.
bool TCPMHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// The state word is the comment depth. A value outside Normal..MaxCommentDepth is reset to Normal.
// Any non-zero depth means the line starts inside a brace comment, so the scan resumes in
// commentBody instead of dispatching on the first byte.
void TCPMHighlighter::Advance()
{
    tokenStart_ = run_;
    if (state_ < Normal || state_ > MaxCommentDepth)
        state_ = Normal;
    // At an empty rest of line the end-of-line token leaves state_ untouched, so an open comment's
    // depth carries to the next line.
    if (atEnd())
        endOfLine();
    else if (state_ != Normal)
        commentBody();
    else
        rules_.run(*this, current());
}

void TCPMHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A word that is no keyword but begins with S_ or V_ names a report variable.
void TCPMHighlighter::wordRule()
{
    // The lookup spans the whole word. "today" finds TODAY and is a system function. "V_Total"
    // finds nothing, starts with V and has "_" second, so it is a variable. "Value" is an
    // identifier because its second byte is not "_".
    const qsizetype end = skip(run_, WordChars);
    const int kind = keywords_.find(line_ + run_, end - run_);
    if (kind >= 0)
        tokenKind_ = kind;
    else if (VariableInitials.contains(current()) && at(run_ + 1) == '_')
        tokenKind_ = Variable;
    else
        tokenKind_ = Identifier;
    run_ = end;
}

void TCPMHighlighter::numberRule()
{
    // The integer digits come first, then fractionEnd takes any fraction that follows them, as in
    // "1.0".
    run_ = fractionEnd(skip(run_, Digits));
    tokenKind_ = Number;
}

void TCPMHighlighter::stringRule()
{
    delimited('"', String);
}

void TCPMHighlighter::commentRule()
{
    commentBody();
}

// Counts the braces: the comment ends at the "}" that closes the outermost "{". The
// depth reached at the end of the line carries over.
void TCPMHighlighter::commentBody()
{
    // This runs on "{" with state_ at 0, or at a line start with the depth carried over. For "{ a
    // { b } }" the depth goes 1, 2, 1, 0 and the token stops just after the last brace.
    tokenKind_ = Comment;
    TScanState depth = state_;
    while (run_ < length_) {
        const char c = line_[run_++];
        if (c == '{') {
            // At MaxCommentDepth further "{" are not counted, so the depth never leaves the range
            // Advance accepts.
            if (depth < MaxCommentDepth)
                ++depth;
        } else if (c == '}' && --depth == 0) {
            break;
        }
    }
    // The depth is 0 when the comment closed on this line; otherwise the open depth, which Advance
    // reads on the next line.
    state_ = depth;
}

void TCPMHighlighter::symbolRule()
{
    oneByte(Symbol);
}

void TCPMHighlighter::otherCharRule()
{
    oneChar(Identifier);
}

// Specialises createFrameHighlighter for this language, returning a highlighter with only the
// constructor's attribute settings.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TCPMHighlighter>()
{
    return std::make_unique<TCPMHighlighter>();
}

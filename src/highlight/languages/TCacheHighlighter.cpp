// The Cache Object Script highlighter.
#include "highlight/languages/TCacheHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Class-definition keywords sit beside commands and their abbreviations. Lookups ignore case, so
// "set" and "Set" both match SET.
constexpr std::string_view ReservedWords[] = {
    "Abstract", "Aggregate", "And", "As", "BREAK", "ByRef", "ByVal", "CATCH", "CLOSE", "CONTINUE",
    "Calculated", "Cardinality", "Class", "ClassMethod", "ClassType", "ClientName", "CodeMode",
    "Collection", "CompileAfter", "Condition", "Constraint", "Contains", "DO", "Data", "DependsOn",
    "Deprecated", "Description", "ELSE", "ELSEIF", "Event", "Extends", "Extent", "FOR", "False",
    "Final", "Follows", "Foreach", "ForeignKey", "GOTO", "GeneratedBy", "HALT", "HANG", "Hidden",
    "IF", "IdKey", "Import", "Include", "Index", "Inheritance", "Internal", "Inverse", "JOB",
    "KILL", "LOCK", "Language", "MERGE", "Method", "Mime", "MultiValue", "NEW", "NoExtent", "Not",
    "Null", "OPEN", "OdbcType", "Of", "On", "Or", "Order", "Output", "Owner", "PRINT", "Parameter",
    "Pattern", "PlaceAfter", "PrimaryKey", "Private", "ProcedureBlock", "Projection", "Property",
    "Public", "QUIT", "Query", "READ", "RETURN", "ReadOnly", "Relationship", "Required", "SET",
    "SchemaSpec", "SoapAction", "Sorts", "SqlCategory", "SqlComputed", "SqlFieldName", "SqlName",
    "SqlProc", "SqlRowIdName", "SqlTableName", "Storage", "TC", "TCOMMIT", "THROW", "TRO",
    "TROLLBACK", "TRY", "TS", "TSTART", "Time", "Timing", "Transient", "Trigger", "True", "Type",
    "USE", "Unique", "VIEW", "Var", "WHILE", "WRITE", "WebMethod", "XData", "XECUTE",
    "XMLNamespace", "ZB", "ZBREAK", "ZI", "ZINSERT", "ZK", "ZKILL", "ZL", "ZLOAD", "ZN", "ZNSPACE",
    "ZP", "ZPRINT", "ZR", "ZREMOVE", "ZS", "ZSAVE", "ZSYNC", "ZT", "ZTRAP", "ZW", "ZWRITE", "ZZD",
    "ZZDUMP", "ZZWRITE", "ZenMethod",
};
// Functions keep their leading "$", matching dollarRule, whose lookup includes it; a bare "piece"
// matches none of them.
constexpr std::string_view Functions[] = {
    "$ASCII", "$BIT", "$BITCOUNT", "$BITFIND", "$BITLOGIC", "$CASE", "$CHANGE", "$CHAR",
    "$CLASSMETHOD", "$CLASSNAME", "$DATA", "$DECIMAL", "$DEVICE", "$DOUBLE", "$ECODE", "$ESTACK",
    "$ETRAP", "$EXTRACT", "$FACTOR", "$FIND", "$FNUMBER", "$GET", "$HOROLOG", "$INCREMENT",
    "$INUMBER", "$IO", "$ISOBJECT", "$ISVALIDNUM", "$JOB", "$JUSTIFY", "$KEY", "$LENGTH", "$LIST",
    "$LISTBUILD", "$LISTDATA", "$LISTFIND", "$LISTGET", "$LISTLENGTH", "$LISTNEXT", "$LISTSAME",
    "$LISTVALID", "$LOCATE", "$MATCH", "$METHOD", "$NAME", "$NAMESPACE", "$NEXT", "$NORMALIZE",
    "$NOW", "$NUMBER", "$ORDER", "$PARAMETER", "$PIECE", "$PRINCIPAL", "$PROPERTY", "$QLENGTH",
    "$QSUBSCRIPT", "$QUERY", "$QUIT", "$RANDOM", "$REPLACE", "$REVERSE", "$SELECT", "$SEQUENCE",
    "$SORTBEGIN", "$SORTEND", "$STACK", "$STORAGE", "$SYSTEM", "$TEST", "$TEXT", "$THIS", "$TLEVEL",
    "$TRANSLATE", "$USERNAME", "$VIEW", "$X", "$Y", "$ZA", "$ZABS", "$ZB", "$ZBOOLEAN", "$ZCHILD",
    "$ZCONVERT", "$ZCOS", "$ZCRC", "$ZCYC", "$ZDATE", "$ZDATEH", "$ZDATETIME", "$ZDATETIMEH",
    "$ZEOF", "$ZERROR", "$ZEXP", "$ZF", "$ZHEX", "$ZHOROLOG", "$ZISWIDE", "$ZJOB", "$ZLASCII",
    "$ZLCHAR", "$ZLN", "$ZLOG", "$ZNAME", "$ZNSPACE", "$ZPARENT", "$ZPI", "$ZPOSITION", "$ZPOWER",
    "$ZREFERENCE", "$ZSEARCH", "$ZSEEK", "$ZSIN", "$ZSQR", "$ZSTORAGE", "$ZSTRIP", "$ZTAN",
    "$ZTIME", "$ZTIMEH", "$ZTIMESTAMP", "$ZTRAP", "$ZUTIL", "$ZVERSION", "$ZWASCII", "$ZWCHAR",
    "$ZWIDTH",
};
// This is the combined count of both tables, so a word added or removed needs it changed.
static_assert(std::size(ReservedWords) + std::size(Functions) == 275);
static_assert(isStrictlySorted(ReservedWords) && isStrictlySorted(Functions));

constexpr int KeywordSlots = 152;
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Names may begin with "%" (system classes and routines such as %Persistent).
constexpr ByteSet NameChars = Letters | Digits | ByteSet::of("%");
// A name may not begin with a digit, so digits at a line's start go to numberRule, which treats
// them as a label.
constexpr ByteSet NameStart = Letters | ByteSet::of("%");
// Extrinsic function references: label, "^" and routine.
constexpr ByteSet ReferenceChars = NameChars | ByteSet::of("^.");
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// These may precede "#" for it to open a preprocessor direction: blanks and further "#".
constexpr ByteSet BlanksAndHashes = Blanks | ByteSet::of("#");

constexpr char Sample[] =
    "#include %occStatus\n"
    "Report(from,to) ; lists the orders between two dates\n"
    "    new id,total\n"
    "    set total=0\n"
    "    &sql(declare c cursor for select ID into :id from Orders\n"
    "         where OrderDate between :from and :to)\n"
    "    for  quit:$$$ISERR($$Next^Orders(.id))  do\n"
    "    . set total=total+$piece(^Orders(id),\"^\",3)\n"
    "    write \"Total: \",$justify(total,10,2),!\n"
    "    set obj=##class(Sample.Person).%New(), x=@name\n"
    "    quit total\n"
    "    ;; the listing format is fixed\n";

} // namespace

// symbolRule is the default for bytes with no rule, such as "^", "(" and NUL.
TCacheHighlighter::TCacheHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TCacheHighlighter::symbolRule),
      keywords_(KeywordSlots, KeywordHashTable::caseInsensitiveWeights(), true)
{
    // All attributes come before finishAttributes. The six kept in members also answer
    // DefaultAttribute.
    setKindAttribute(Class, addAttribute(QStringLiteral("Class")));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Direction, addAttribute(QStringLiteral("Direction")));
    setKindAttribute(EmbeddedSql, addAttribute(QStringLiteral("Embedded SQL")));
    setKindAttribute(EmbeddedText, addAttribute(QStringLiteral("Embedded Text")));
    setKindAttribute(Function, addAttribute(QStringLiteral("Function")));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Indirect, addAttribute(QStringLiteral("Indirect")));
    setKindAttribute(Label, addAttribute(QStringLiteral("Label")));
    setKindAttribute(Macro, addAttribute(QStringLiteral("Macro")));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(UserFunction, addAttribute(QStringLiteral("User Functions")));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Cache Files (*.mac;*.inc;*.int)|*.mac;*.inc;*.int"));

    // Both tables share one hash table, and the kind stored with each word is what wordRule and
    // dollarRule report.
    keywords_.add(ReservedWords, Keyword);
    keywords_.add(Functions, Function);

    rules_.set(Blanks, &TCacheHighlighter::spaceRule);
    rules_.set(NameStart, &TCacheHighlighter::wordRule);
    rules_.set(Digits, &TCacheHighlighter::numberRule);
    rules_.set('"', &TCacheHighlighter::stringRule);
    rules_.set(';', &TCacheHighlighter::semicolonRule);
    rules_.set('#', &TCacheHighlighter::hashRule);
    rules_.set('$', &TCacheHighlighter::dollarRule);
    rules_.set('@', &TCacheHighlighter::indirectionRule);
    rules_.set('&', &TCacheHighlighter::ampersandRule);
    // Bytes from 0x80 up are scanned with oneChar as identifier text.
    rules_.setRange(0x80, 0xFF, &TCacheHighlighter::otherCharRule);
}

std::span<const std::string_view> TCacheHighlighter::reservedWords() { return ReservedWords; }
std::span<const std::string_view> TCacheHighlighter::functions() { return Functions; }

// Generic roles map to the six stored attributes; any other role gives nullptr.
THighlighterAttributes* TCacheHighlighter::DefaultAttribute(int role) const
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

ByteSet TCacheHighlighter::IdentifierCharSet() const
{
    return NameChars;
}

QByteArray TCacheHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// True for a word of either table; a function name matches only with its "$".
bool TCacheHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// The cached prefix end belongs to one line, so it is cleared before the base starts the new line.
void TCacheHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    directionPrefixEnd_ = -1;
    TTableHighlighter::BeginLine(text, lineIndex);
}

// A block state without a depth, or an unknown block, is no block.
void TCacheHighlighter::Advance()
{
    // The state word splits into a block kind and a bracket depth. A known block with a non-zero
    // depth means embedded code goes on from the previous line, and the line resumes in
    // embeddedBody.
    tokenStart_ = run_;
    const TScanState block = state_ & BlockMask;
    if ((block != SqlBlock && block != HtmlBlock) || (state_ & DepthMask) == 0)
        state_ = Normal;
    // At an empty rest of line endOfLine keeps state_, so an open block reaches the next line.
    if (atEnd())
        endOfLine();
    else if (state_ != Normal)
        embeddedBody();
    else
        rules_.run(*this, current());
}

// Computed on first use within a line as the offset after the leading blanks and "#"; for
// "#include x" that is 1, for "  # define" 4.
qsizetype TCacheHighlighter::directionPrefixEnd() const
{
    if (directionPrefixEnd_ < 0)
        directionPrefixEnd_ = skip(0, BlanksAndHashes);
    return directionPrefixEnd_;
}

void TCacheHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A name in the first column is a label; elsewhere names are looked up.
void TCacheHighlighter::wordRule()
{
    // A name at column 0 is a label even when it spells a keyword, as "Report" in
    // "Report(from,to)". Indented, "new" and "set" match NEW and SET.
    const qsizetype end = skip(run_, NameChars);
    if (run_ == 0) {
        tokenKind_ = Label;
    } else {
        const int kind = keywords_.find(line_ + run_, end - run_);
        tokenKind_ = kind >= 0 ? kind : Identifier;
    }
    run_ = end;
}

// Labels may be numbers too.
void TCacheHighlighter::numberRule()
{
    // At column 0 the whole run of name characters, digits and letters alike, is a label, as in
    // "10abc".
    if (run_ == 0) {
        run_ = skip(run_, NameChars);
        tokenKind_ = Label;
        return;
    }
    // Elsewhere decimalEnd gives the number's end.
    run_ = decimalEnd(run_);
    tokenKind_ = Number;
}

// To the closing quote or the end of the line; two quotes in a row stand for one.
void TCacheHighlighter::stringRule()
{
    doubledQuoteLiteral(String);
}

// ";;" keeps its text in the compiled routine; ";" is a plain comment.
void TCacheHighlighter::semicolonRule()
{
    // The rest of the line is one token either way.
    toLineEnd(at(run_ + 1) == ';' ? EmbeddedText : Comment);
}

// "##class", "##super": class syntax. "#" where only blanks and "#" precede it: a
// preprocessor direction such as "#include". Elsewhere "#" is the modulo operator.
void TCacheHighlighter::hashRule()
{
    // For "##class(Sample.Person)" the token is "##class"; the name run stops at "(".
    if (at(run_ + 1) == '#') {
        run_ = skip(run_ + 2, NameChars);
        tokenKind_ = Class;
    } else if (run_ < directionPrefixEnd()) {
        runOf(NameChars, Direction);
    } else {
        symbolRule();
    }
}

// "$$$name" is a macro, "$$label^routine" a call of a user function, "$name" an
// intrinsic function or special variable.
void TCacheHighlighter::dollarRule()
{
    // The forms are tried longest first, so "$$$ISERR" is a macro rather than a user function.
    // "$$Next^Orders(.id)" takes "^" as a reference character and stops at "("; "$$^Routine" is
    // also a user call.
    if (matchAt(run_, "$$$") && NameStart.contains(at(run_ + 3))) {
        run_ = skip(run_ + 3, NameChars);
        tokenKind_ = Macro;
    } else if (matchAt(run_, "$$") && (NameStart.contains(at(run_ + 2)) || at(run_ + 2) == '^')) {
        run_ = skip(run_ + 2, ReferenceChars);
        tokenKind_ = UserFunction;
    } else if (Letters.contains(at(run_ + 1))) {
        // The lookup includes the "$", so "$piece" finds "$PIECE". A word not among the functions,
        // such as "$foo", is an identifier.
        const qsizetype end = skip(run_ + 1, NameChars);
        tokenKind_ = keywords_.find(line_ + run_, end - run_) == Function ? Function : Identifier;
        run_ = end;
    } else {
        // A "$" with no letter or valid prefix after it, as in "$1" or "$$$1", is a one-byte
        // symbol.
        symbolRule();
    }
}

// "@" and the name whose value is evaluated in its place.
void TCacheHighlighter::indirectionRule()
{
    runOf(NameChars, Indirect);
}

void TCacheHighlighter::ampersandRule()
{
    // Case is ignored, so "&SQL(" also opens a block. The opening bracket is consumed, so the
    // depth starts at 1, and the body is scanned at once within the same token.
    if (matchAtIgnoringCase(run_, "&sql(")) {
        run_ += 5;
        state_ = SqlBlock | 1;
        embeddedBody();
    } else if (matchAtIgnoringCase(run_, "&html<")) {
        run_ += 6;
        state_ = HtmlBlock | 1;
        embeddedBody();
    } else {
        // A plain "&" is a one-byte symbol.
        symbolRule();
    }
}

// Embedded code up to the bracket that closes the one after "&sql" or "&html",
// counting the brackets of that kind in between; the count carries over.
void TCacheHighlighter::embeddedBody()
{
    // SQL and HTML bodies both get the EmbeddedSql kind.
    tokenKind_ = EmbeddedSql;
    const bool sql = (state_ & BlockMask) == SqlBlock;
    const char open = sql ? '(' : '<';
    const char close = sql ? ')' : '>';
    // In "&sql(select max(x) from t)" the depth goes 1, 2, 1, 0, and the token ends just after the
    // last ")".
    TScanState depth = state_ & DepthMask;
    while (run_ < length_) {
        const char c = line_[run_++];
        if (c == open) {
            // The depth stops at DepthMask, so the count always fits within the depth bits.
            if (depth < DepthMask)
                ++depth;
        } else if (c == close && --depth == 0) {
            // Closed on this line, so the block and its depth are dropped and scanning returns to
            // the rules.
            state_ = Normal;
            return;
        }
    }
    // When the block is unclosed, its kind and current depth are stored. In the sample,
    // "&sql(declare c cursor" leaves depth 1, and the next line closes it.
    state_ = (state_ & BlockMask) | depth;
}

void TCacheHighlighter::symbolRule()
{
    oneByte(Symbol);
}

void TCacheHighlighter::otherCharRule()
{
    oneChar(Identifier);
}

// No frame colour defaults are applied here, unlike the C# highlighter.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TCacheHighlighter>()
{
    return std::make_unique<TCacheHighlighter>();
}

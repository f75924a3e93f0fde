// The Baan 4GL highlighter.
#include "highlight/languages/TBaanHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Dotted entries such as "after.field" are single keywords, because wordRule reads a whole dotted
// name before it looks the name up.
constexpr std::string_view Keywords[] = {
    "after.choice", "after.delete", "after.display", "after.field", "after.form", "after.input",
    "after.program", "after.read", "after.rewrite", "after.write", "after.zoom", "and", "as", "asc",
    "based", "before.checks", "before.choice", "before.delete", "before.display", "before.field",
    "before.form", "before.input", "before.print", "before.program", "before.read",
    "before.rewrite", "before.write", "before.zoom", "between", "boolean", "break", "by", "case",
    "check.input", "continue", "count", "db.delete", "db.first", "db.insert", "db.last", "db.next",
    "db.prev", "db.retry.point", "db.update", "declaration", "default", "desc", "display",
    "distinct", "domain", "double", "else", "empty", "end", "endcase", "endfor", "endif",
    "endselect", "endwhile", "extern", "false", "field.all", "field.other", "fixed", "for", "from",
    "function", "global", "goto", "group", "having", "if", "import", "in", "include", "input",
    "inrange", "like", "long", "main.table.io", "mb", "not", "on", "on.choice", "on.entry",
    "on.exit", "on.input", "or", "order", "read.view", "ref", "refers", "repeat", "return",
    "select", "selectdo", "selectempty", "selecteos", "selecterror", "set", "skip", "static",
    "step", "string", "table", "then", "to", "true", "until", "where", "while", "with",
    "zoom.from.all",
};
static_assert(std::size(Keywords) == 113);
static_assert(isStrictlySorted(Keywords));

constexpr int KeywordSlots = 184;
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// A word must start with a letter or "_"; digits may follow only through WordChars and the dot
// loop in wordRule.
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
// The space and every control byte count as blanks; byte 0 is left out, so it falls to the default
// symbol rule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

constexpr char Sample[] =
    "|* Shows the customer's name when the field is left\n"
    "#include <bic_global>\n"
    "table ttccom010\n"
    "extern domain tcmcs.str30 cust.name\n"
    "field.tccom010.cuno:\n"
    "after.field:\n"
    "    select tccom010.nama from tccom010\n"
    "    where tccom010.cuno = :tccom010.cuno\n"
    "    selectdo\n"
    "        cust.name = strip$(tccom010.nama)\n"
    "    selectempty\n"
    "        message(\"Customer %s not found\", tccom010.cuno)\n"
    "    endselect\n";

} // namespace

// symbolRule handles every first byte that no set call below claims.
TBaanHighlighter::TBaanHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TBaanHighlighter::symbolRule),
      keywords_(KeywordSlots, KeywordHashTable::caseInsensitiveWeights(), true)
{
    // Each attribute is tied to its token kind; the six kept in fields also serve
    // DefaultAttribute, while Directive, Number and Variable are reached only through their kinds.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Directive, addAttribute(QStringLiteral("Directive")));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable")));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Baan 4GL Files (*.cln)|*.cln"));

    // Every keyword gets the Keyword kind, but wordRule uses the lookup only as a found or not
    // found test and sets the kind itself.
    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TBaanHighlighter::spaceRule);
    rules_.set(WordStart, &TBaanHighlighter::wordRule);
    rules_.set(Digits, &TBaanHighlighter::numberRule);
    // "." is not in WordStart, so a leading dot goes to dotRule, which decides between a number
    // such as .5 and a symbol.
    rules_.set('.', &TBaanHighlighter::dotRule);
    rules_.set('"', &TBaanHighlighter::stringRule);
    // "|" and "#" share one rule, which picks the kind from the byte it stands on.
    rules_.set("|#", &TBaanHighlighter::toLineEndRule);
    // Bytes above ASCII go to otherCharRule, so they read as identifier text rather than symbols.
    rules_.setRange(0x80, 0xFF, &TBaanHighlighter::otherCharRule);
}

std::span<const std::string_view> TBaanHighlighter::keywords()
{
    return Keywords;
}

// Roles with no field here, such as numbers, get nullptr.
THighlighterAttributes* TBaanHighlighter::DefaultAttribute(int role) const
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

ByteSet TBaanHighlighter::IdentifierCharSet() const
{
    // Adds "." and "$", so dotted names such as cust.name and names such as strip$ are taken as
    // one word.
    return WordChars | ByteSet::of(".$");
}

QByteArray TBaanHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TBaanHighlighter::isKeyword(QByteArrayView word) const
{
    // Uses the same table as wordRule, so the case-insensitive comparison applies here too and
    // "ENDIF" counts as a keyword.
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TBaanHighlighter::Advance()
{
    // The new token begins where the last one ended.
    tokenStart_ = run_;
    // The state is reset on every call, since no Baan token carries over to the next line.
    state_ = 0;
    // At the line end, the line's closing token is produced; otherwise the current byte picks the
    // rule.
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TBaanHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// Names are joined by dots ("before.program", "tccom010.cuno"), and the names of
// string functions end in "$". A dotted name that is no keyword refers to a table
// field or a program variable.
void TBaanHighlighter::wordRule()
{
    qsizetype end = skip(run_, WordChars);
    bool dotted = false;
    // A dot joins the name only when a word byte follows it. So "tccom010.cuno" is read whole and
    // sets dotted, while "after.field:" stops before the ":" and "x." stops at the x.
    while (at(end) == '.' && WordChars.contains(at(end + 1))) {
        dotted = true;
        end = skip(end + 1, WordChars);
    }
    // One "$" may end the name, as in strip$.
    if (at(end) == '$')
        ++end;
    // The whole span, dots and "$" included, is looked up. "before.program" becomes a Keyword,
    // "tccom010.cuno" becomes a Variable, and "cuno" becomes an Identifier.
    if (keywords_.find(line_ + run_, end - run_) >= 0)
        tokenKind_ = Keyword;
    else
        tokenKind_ = dotted ? Variable : Identifier;
    run_ = end;
}

void TBaanHighlighter::numberRule()
{
    run_ = decimalEnd(run_);
    tokenKind_ = Number;
}

void TBaanHighlighter::dotRule()
{
    // ".5" is read as a number; a "." before anything else is a lone symbol.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        oneByte(Symbol);
}

void TBaanHighlighter::stringRule()
{
    delimited('"', String);
}

// A vertical bar starts a comment, "#" a directive; both run to the end of the line.
void TBaanHighlighter::toLineEndRule()
{
    toLineEnd(current() == '|' ? Comment : Directive);
}

void TBaanHighlighter::symbolRule()
{
    oneByte(Symbol);
}

void TBaanHighlighter::otherCharRule()
{
    // A byte above 0x7F is treated as part of a name rather than as a symbol.
    oneChar(Identifier);
}

// Registers how a frame builds this highlighter; no frame defaults are applied, unlike for the
// batch highlighter.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TBaanHighlighter>()
{
    return std::make_unique<TBaanHighlighter>();
}

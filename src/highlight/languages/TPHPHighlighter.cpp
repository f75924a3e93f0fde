// The PHP highlighter.
#include "highlight/languages/TPHPHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

constexpr std::string_view Keywords[] = {
    "and", "array", "as", "break", "case", "catch", "class", "const", "continue", "declare",
    "default", "die", "do", "echo", "else", "elseif", "empty", "enddeclare", "endfor", "endforeach",
    "endif", "endswitch", "endwhile", "eval", "exit", "extends", "false", "for", "foreach",
    "function", "global", "if", "include", "include_once", "isset", "list", "new", "null", "or",
    "print", "private", "protected", "public", "require", "require_once", "return", "static",
    "switch", "throw", "true", "try", "unset", "use", "var", "while", "xor",};
static_assert(std::size(Keywords) == 56);
static_assert(isStrictlySorted(Keywords));

constexpr int HashSlots = 207;
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
// Names may hold any byte past ASCII.
constexpr ByteSet NameStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_")
                            | ByteSet::range(0x80, 0xFF);
constexpr ByteSet NameChars = NameStart | ByteSet::range('0', '9');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// The state word packs three fields: bits 0 to 2 hold the State, bits 3 to 7 hold the name length
// (five bits, hence the cap of 31), and bits 8 and up hold the low 24 bits of the name hash.
constexpr TScanState NameShift = 3;
constexpr TScanState HashShift = 8;

constexpr char Sample[] =
    "<?php\n"
    "// Lists the users older than a limit\n"
    "$limit = 0x12;\n"
    "foreach ($users as $name => $age) {\n"
    "    if ($age > $limit && !empty($name)) {\n"
    "        echo \"$name is {$age}\\n\";   # a shell-style comment\n"
    "    }\n"
    "}\n"
    "/* a here-document follows */\n"
    "print <<<EOT\n"
    "Total: 1.5e3 users\n"
    "EOT;\n"
    "?>\n";

} // namespace

// The name's bytes are hashed by xor and multiply, and the result packs HereDocument, the clamped
// length and the hash's low 24 bits. For "EOT" the low byte is 4 | (3 << 3) = 28, with the hash
// above it. Names of 31 bytes or more all store 31, so only their hashes tell them apart. The
// opener and continueHereDocument both build their state words here, so they must pass the same
// bytes.
TScanState TPHPHighlighter::hereDocumentState(QByteArrayView name)
{
    quint32 h = 2166136261u;
    for (char c : name) {
        h ^= uchar(c);
        h *= 16777619u;
    }
    const TScanState length = TScanState(qMin<qsizetype>(name.size(), 31));
    return HereDocument | (length << NameShift) | TScanState((h & 0xFFFFFF) << HashShift);
}

// Every attribute is added and bound to its kind before finishAttributes. symbolRule is the rule
// for any byte that gets no rule of its own below.
TPHPHighlighter::TPHPHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TPHPHighlighter::symbolRule),
      keywords_(HashSlots, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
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
    SetDefaultFilter(QStringLiteral("PHP Files (*.php;*.php3;*.phtml;*.inc)|*.php;*.php3;*.phtml;*.inc"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TPHPHighlighter::spaceRule);
    // NameStart holds the bytes 0x80 to 0xFF, so text past ASCII starts a word rather than a
    // symbol.
    rules_.set(NameStart, &TPHPHighlighter::wordRule);
    rules_.set(Digits, &TPHPHighlighter::numberRule);
    rules_.set('$', &TPHPHighlighter::variableRule);
    rules_.set("\"'", &TPHPHighlighter::stringRule);
    rules_.set('#', &TPHPHighlighter::hashRule);
    rules_.set('/', &TPHPHighlighter::slashRule);
    rules_.set('<', &TPHPHighlighter::lessRule);
    rules_.set('?', &TPHPHighlighter::questionRule);
}

THighlighterAttributes* TPHPHighlighter::DefaultAttribute(int role) const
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

// The "$" added here lets word selection take a variable together with its sigil, although the
// scanner never treats "$" as a name byte.
ByteSet TPHPHighlighter::IdentifierCharSet() const
{
    return NameChars | ByteSet::of("$");
}

QByteArray TPHPHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// find gives a negative value for a word that is not in the table, and otherwise the word's kind.
bool TPHPHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// When a comment, string or here-document is open and the line has no text left, endOfLine ends it
// and the state word is kept, so the state carries into the next line. Only the low three bits
// choose the case, because a here-document's word holds its name above them. Any other value is
// reset to Normal before the first byte picks a rule.
void TPHPHighlighter::Advance()
{
    tokenStart_ = run_;
    const TScanState open = state_ & StateMask;
    if (open != Normal && atEnd()) {
        endOfLine();
        return;
    }
    switch (open) {
    case BlockComment:
        continueBlockComment();
        return;
    case ContinuedQuoteString:
        stringBody('"', ContinuedQuoteString);
        return;
    case ContinuedApostropheString:
        stringBody('\'', ContinuedApostropheString);
        return;
    case HereDocument:
        continueHereDocument();
        return;
    default:
        state_ = Normal;
    }
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TPHPHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TPHPHighlighter::wordRule()
{
    wordOrKeyword(NameChars, keywords_, Identifier);
}

// Decimal and 0x hexadecimal integers, and floats with a fraction or an exponent.
void TPHPHighlighter::numberRule()
{
    // When hexPrefixAt finds the prefix, the digits are read from two bytes on; otherwise
    // decimalEnd decides where the number ends.
    tokenKind_ = Number;
    run_ = hexPrefixAt(run_) ? skip(run_ + 2, HexDigits) : decimalEnd(run_);
}

// $name, and $$name for a variable variable; a "$" before anything else is a symbol.
void TPHPHighlighter::variableRule()
{
    // Extra "$" signs are skipped, so "$$x" is one Variable token from the first "$" through "x".
    // If no name follows, as in "$ " or "$$1", only the first "$" becomes a Symbol, and the next
    // "$" is scanned again.
    qsizetype start = run_ + 1;
    while (at(start) == '$')
        ++start;
    if (!NameStart.contains(at(start))) {
        oneByte(Symbol);
        return;
    }
    run_ = skip(start, NameChars);
    tokenKind_ = Variable;
}

void TPHPHighlighter::stringRule()
{
    // The opening quote is consumed first so that it is not taken as the closing one. Its kind
    // picks the state that is kept if the line ends before the string closes.
    const char quote = line_[run_];
    ++run_;
    stringBody(quote, quote == '"' ? ContinuedQuoteString : ContinuedApostropheString);
}

// A backslash takes the next character along. A string left open at the end of the line
// goes on in the next.
void TPHPHighlighter::stringBody(char quote, State open)
{
    tokenKind_ = String;
    // The state is Normal once the closing quote is found. Otherwise it is the given continued
    // state, which Advance hands back to stringBody on the next line with the same quote.
    state_ = skipEscapedLiteral(quote) == LiteralEnd::Closed ? Normal : open;
}

void TPHPHighlighter::hashRule()
{
    toLineEnd(Comment);
}

void TPHPHighlighter::slashRule()
{
    if (slashComment(Comment, BlockComment))
        return;
    // When slashComment takes no comment, "/=" is a two-byte symbol and a lone "/" is one byte.
    run_ += at(run_ + 1) == '=' ? 2 : 1;
    tokenKind_ = Symbol;
}

void TPHPHighlighter::continueBlockComment()
{
    if (sectionThrough("*/", Comment))
        state_ = Normal;
}

// "<<<" and a name, bare or quoted, open a here-document; its text begins on the next
// line, so the opener takes the rest of its line. "<?php", "<?=" and "<?" open code.
void TPHPHighlighter::lessRule()
{
    if (matchAt(run_, "<<<")) {
        qsizetype start = skip(run_ + 3, ByteSet::of(" \t"));
        const uchar quote = at(start);
        const bool quoted = quote == '"' || quote == '\'';
        if (quoted)
            ++start;
        // A name must start with a NameStart byte, so "<<<1" has an empty name.
        const qsizetype end = NameStart.contains(at(start)) ? skip(start, NameChars) : start;
        // A quoted name must end in the same quote. "<<<'EOT'" opens a here-document, while
        // "<<<'EOT" and a bare "<<<" fall through to a three-byte symbol.
        if (end > start && (!quoted || at(end) == quote)) {
            const TScanState hereDocument = hereDocumentState(QByteArrayView(line_ + start, end - start));
            // The opener and the rest of its line become one String token. The state is stored
            // after that token, so the next line starts in continueHereDocument.
            toLineEnd(String);
            state_ = hereDocument;
            return;
        }
        run_ += 3;
        tokenKind_ = Symbol;
        return;
    }
    // After "<?php" in any case and "<?=", the two-byte cases are "<?", "<=", "<<" and "<>"; any
    // other "<" is one byte.
    if (matchAtIgnoringCase(run_, "<?php"))
        run_ += 5;
    else if (matchAt(run_, "<?="))
        run_ += 3;
    else if (at(run_ + 1) == '?' || at(run_ + 1) == '=' || at(run_ + 1) == '<' || at(run_ + 1) == '>')
        run_ += 2;
    else
        ++run_;
    tokenKind_ = Symbol;
}

void TPHPHighlighter::questionRule()
{
    // "?>" is one two-byte symbol; any other "?" is one byte.
    run_ += at(run_ + 1) == '>' ? 2 : 1;
    tokenKind_ = Symbol;
}

// The line that begins with the closing name (blanks before it allowed) ends the
// here-document; the code after the name is scanned as usual.
void TPHPHighlighter::continueHereDocument()
{
    tokenKind_ = String;
    const qsizetype start = skip(run_, Blanks);
    const qsizetype end = NameStart.contains(at(start)) ? skip(start, NameChars) : start;
    // The whole state word, hash and length included, must equal the one this name would give.
    // With "EOT" open, the line "  EOT;" closes it through "EOT" and leaves ";" to the usual
    // rules, while "EOTX" differs in length and stays text.
    if (end > start && hereDocumentState(QByteArrayView(line_ + start, end - start)) == state_) {
        run_ = end;
        state_ = Normal;
        return;
    }
    // A line that does not close the here-document is one String token to its end, and the state
    // stays as it is.
    run_ = length_;
}

// The longest of ===, !==, ==, !=, <>, >=, ->, =>, ::, ++, --, &&, ||, >>, and the
// assignments +=, -=, *=, .=, %=, &=, |=, ^=; else one character.
void TPHPHighlighter::symbolRule()
{
    // For example, "===" takes 3 bytes, "!=" and "=>" take 2, but "!>" takes 1 because the ">"
    // pair applies only after "=". Bytes without a case here go to oneChar.
    const char c = line_[run_];
    const char next = at(run_ + 1);
    qsizetype length = 1;
    switch (c) {
    case '=': case '!':
        if (next == '=') length = at(run_ + 2) == '=' ? 3 : 2;
        else if (c == '=' && next == '>') length = 2;
        break;
    case '-':
        if (next == '>' || next == '-' || next == '=') length = 2;
        break;
    case '+': case '&': case '|':
        if (next == c || next == '=') length = 2;
        break;
    case '>':
        if (next == '=' || next == '>') length = 2;
        break;
    case ':':
        if (next == ':') length = 2;
        break;
    case '*': case '.': case '%': case '^':
        if (next == '=') length = 2;
        break;
    default:
        oneChar(Symbol);
        return;
    }
    run_ += length;
    tokenKind_ = Symbol;
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TPHPHighlighter>()
{
    auto highlighter = std::make_unique<TPHPHighlighter>();
    // These names must match the ones given to addAttribute in the constructor. applyFrameDefaults
    // gives those attributes these colours.
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x808080)},
        {"Number", HtmlColor(0x008080)},
        {"String", HtmlColor(0x008000)},
        {"Variable", HtmlColor(0x800000)},
    });
    return highlighter;
}

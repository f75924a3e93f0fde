// The Python highlighter.
#include "highlight/languages/TPythonHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The constructor registers every word here and in Python3Words with the Keyword kind, so both
// lists show with the Reserved Word attribute.
constexpr std::string_view ReservedWords[] = {
    "and", "assert", "break", "class", "continue", "def", "del", "elif", "else", "except", "exec",
    "finally", "for", "from", "global", "if", "import", "in", "is", "lambda", "not", "or", "pass",
    "print", "raise", "return", "try", "while", "yield",};
// The count and the strict order are checked at compile time, so a new word must go in its sorted
// place and the number must change with it.
static_assert(std::size(ReservedWords) == 29);
static_assert(isStrictlySorted(ReservedWords));
// The reserved words Python 3 added.
constexpr std::string_view Python3Words[] = {"as", "async", "await", "nonlocal", "with"};
static_assert(isStrictlySorted(Python3Words));

// Registered with the NonKeyword kind, so these names show with the Non-reserved Keyword attribute
// rather than as identifiers.
constexpr std::string_view BuiltinNames[] = {
    "False", "None", "True", "abs", "bool", "callable", "chr", "classmethod", "cmp", "compile",
    "complex", "delattr", "dict", "dir", "divmod", "enumerate", "eval", "file", "filter", "float",
    "frozenset", "getattr", "globals", "hasattr", "hash", "hex", "id", "input", "int", "isinstance",
    "issubclass", "iter", "len", "list", "locals", "long", "map", "max", "min", "object", "oct",
    "open", "ord", "pow", "property", "range", "raw_input", "reduce", "repr", "reversed", "round",
    "self", "set", "setattr", "slice", "sorted", "staticmethod", "str", "sum", "super", "tuple",
    "type", "unicode", "vars", "xrange", "zip",};
static_assert(std::size(BuiltinNames) == 66);
static_assert(isStrictlySorted(BuiltinNames));

constexpr int BucketCount = 64;
// Only ASCII letters and "_" start a word; bytes past ASCII are in IllegalChars instead, so a
// non-ASCII name is not read as an identifier.
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet OctalDigits = ByteSet::range('0', '7');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Underscores may stand between the digits of a number (1_000_000, 0xFF_FF).
constexpr ByteSet DigitRun = Digits | ByteSet::of("_");
// Every control byte from 1 up to the space counts as blank, tab included; byte 0 is not in the
// set and falls to symbolRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Printable characters that belong to no token of the language, and every byte past ASCII.
constexpr ByteSet IllegalChars = ByteSet::of("$?!") | ByteSet::range(0x7F, 0xFF);

// Seeds with the length, then folds in each byte by multiplying by 37 and adding it; for "if" this
// gives 2, then 2*37+105 = 179, then 179*37+102 = 6725.
quint32 wordHash(const char* word, qsizetype length)
{
    quint32 h = quint32(length);
    for (qsizetype i = 0; i < length; ++i)
        h = h * 37 + uchar(word[i]);
    return h;
}

// Wraps the literal's bytes without copying them; the literals have static storage, so a view of
// them never dangles.
QByteArrayView view(std::string_view word)
{
    return QByteArrayView(word.data(), qsizetype(word.size()));
}

// The sample touches a comment, a docstring, a hexadecimal default, a float with an exponent and a
// raw string; the C escape of two backslashes yields one, so the Python text reads r'\raw'.
constexpr char Sample[] =
    "# Counts the words of a file\n"
    "import sys\n"
    "\n"
    "def count_words(path, limit=0x10):\n"
    "    \"\"\"Returns a dictionary of word counts,\n"
    "    at most limit entries.\"\"\"\n"
    "    counts = {}\n"
    "    for line in open(path):\n"
    "        for word in line.split():\n"
    "            counts[word] = counts.get(word, 0) + 1\n"
    "    return sorted(counts.items())[:limit]\n"
    "\n"
    "if __name__ == '__main__':\n"
    "    print(count_words(sys.argv[1], 1.5e2), r'\\raw')\n";

} // namespace

// The base gets EndOfLine as the kind for line ends; rules_ falls back to symbolRule for every
// byte that no later set call claims.
TPythonHighlighter::TPythonHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TPythonHighlighter::symbolRule),
      keywords_(BucketCount, &wordHash, WordChars, false)
{
    // Each addAttribute result is bound to a token kind, and the six kept in members also serve
    // DefaultAttribute; Number, Hexadecimal, Octal and Float share one colour but are separate
    // attributes.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(NonKeyword,
                     addAttribute(QStringLiteral("Non-reserved Keyword"), HtmlColor(0x000080), ClNone, fsBold));
    setKindAttribute(SystemName,
                     addAttribute(QStringLiteral("System Functions and Variables"), ClNone, ClNone, fsBold));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    setKindAttribute(Hexadecimal, addAttribute(QStringLiteral("Hexadecimal"), HtmlColor(0x0000FF)));
    setKindAttribute(Octal, addAttribute(QStringLiteral("Octal"), HtmlColor(0x0000FF)));
    setKindAttribute(Float, addAttribute(QStringLiteral("Float"), HtmlColor(0x0000FF)));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x0000FF));
    setKindAttribute(String, stringAttribute_);
    setKindAttribute(Documentation, addAttribute(QStringLiteral("Documentation"), HtmlColor(0x008080)));
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(SyntaxError, addAttribute(QStringLiteral("Syntax Error"), HtmlColor(0xFF0000)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Python Files (*.py)|*.py"));

    // keywords_.find later returns the kind stored here, or a negative value for an unknown word,
    // which wordRule and isKeyword rely on.
    for (std::string_view w : ReservedWords)
        keywords_.addWord(view(w), Keyword);
    for (std::string_view w : Python3Words)
        keywords_.addWord(view(w), Keyword);
    for (std::string_view w : BuiltinNames)
        keywords_.addWord(view(w), NonKeyword);

    // The sets do not overlap, so the order of these calls does not matter; brackets, operators,
    // commas and other punctuation get no rule and reach symbolRule.
    rules_.set(Blanks, &TPythonHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TPythonHighlighter::wordRule);
    rules_.set(Digits, &TPythonHighlighter::numberRule);
    rules_.set('.', &TPythonHighlighter::dotRule);
    rules_.set("\"'", &TPythonHighlighter::stringRule);
    rules_.set('#', &TPythonHighlighter::commentRule);
    rules_.set(IllegalChars, &TPythonHighlighter::illegalRule);
}

// Only these six roles have an attribute; any other role yields nullptr.
THighlighterAttributes* TPythonHighlighter::DefaultAttribute(int role) const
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

ByteSet TPythonHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TPythonHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// True for reserved words and built-in names alike; match, case and dunder names are classified
// only in wordRule and are not reported here.
bool TPythonHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// f-string state never outlives its line: a field left open at line end is dropped here, and a
// backslash-continued f-string has already been turned into a plain continued string by
// formattedBody.
void TPythonHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    formattedQuote_ = 0;
    inField_ = false;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TPythonHighlighter::Advance()
{
    tokenStart_ = run_;
    // With a string still open and the line used up, only the end-of-line token is emitted and
    // state_ is kept, so a blank line inside a triple-quoted string leaves the next line in the
    // string.
    if (state_ != Normal && atEnd()) {
        endOfLine();
        return;
    }
    switch (state_) {
    case ContinuedApostropheString:
        singleBody('\'', ContinuedApostropheString);
        return;
    case ContinuedQuoteString:
        singleBody('"', ContinuedQuoteString);
        return;
    case TripleApostropheString:
        tripleBody('\'', TripleApostropheString);
        return;
    case TripleQuoteString:
        tripleBody('"', TripleQuoteString);
        return;
    default:
        // Every state value other than the four string states is treated as Normal.
        state_ = Normal;
    }
    // formattedQuote_ is checked before the rule table, so text between fields stays string and
    // only field contents go through the ordinary rules.
    if (atEnd())
        endOfLine();
    else if (!formattedQuote_)
        rules_.run(*this, uchar(line_[run_]));
    else if (inField_)
        formattedField();
    else
        formattedBody();
}

void TPythonHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A word that is a string prefix directly in front of a quote belongs to the string: r,
// u, b, f and ur, and r with b or f, in either case and order. An f-string of one line
// shows the code of its replacement fields.
void TPythonHighlighter::wordRule()
{
    const qsizetype end = skip(run_, WordChars);
    const qsizetype length = end - run_;
    const uchar quote = at(end);
    // Only words of one or two characters right before a quote can be prefixes; each byte is
    // lowered with | 0x20, so Rb and bR match as rb and br, while ub or ru stay plain identifiers.
    if ((quote == '"' || quote == '\'') && length <= 2) {
        const uchar first = uchar(line_[run_]) | 0x20;
        const uchar second = length == 2 ? uchar(line_[run_ + 1]) | 0x20 : 0;
        bool prefix = false;
        if (length == 1)
            prefix = first == 'r' || first == 'u' || first == 'b' || first == 'f';
        else
            prefix = (first == 'u' && second == 'r') || (first == 'r' && (second == 'b' || second == 'f'))
                  || (second == 'r' && (first == 'b' || first == 'f'));
        if (prefix) {
            const bool formatted = first == 'f' || second == 'f';
            const bool triple = at(end + 1) == quote && at(end + 2) == quote;
            run_ = end;
            // Only a one-line f-string outside another f-string gets field scanning; a
            // triple-quoted f-string, or one nested in a field, goes to openString, which starts
            // at the quote since run_ is now past the prefix.
            if (formatted && !triple && !formattedQuote_) {
                formattedQuote_ = char(quote);
                formattedRaw_ = first == 'r' || second == 'r';
                inField_ = false;
                // Steps over the opening quote so formattedBody does not take it as the closing
                // one; the prefix and quote join the first String token.
                ++run_;
                formattedBody();
                return;
            }
            openString();
            return;
        }
    }
    // Table words win first; match and case become keywords only at the start of a statement, and
    // a name longer than four characters that begins and ends with "__", such as __init__, is a
    // system name.
    const int kind = keywords_.find(line_ + run_, length);
    if (kind >= 0)
        tokenKind_ = kind;
    else if ((QByteArrayView(line_ + run_, length) == "match" || QByteArrayView(line_ + run_, length) == "case")
             && softKeywordStartsStatement(end))
        tokenKind_ = Keyword;
    else if (length > 4 && matchAt(run_, "__") && matchAt(end - 2, "__"))
        tokenKind_ = SystemName;
    else
        tokenKind_ = Identifier;
    run_ = end;
}

// 0x1F (hexadecimal), 017 and 0o17 (octal), 0b101 and 42 and 42L (integers), 1.5, 1e5
// and 2j (floats, imaginary ones included); underscores may separate digits. A form no
// literal has, such as 09, 0x without digits or digits run into letters (12abc), is
// one syntax-error token.
void TPythonHighlighter::numberRule()
{
    const qsizetype start = run_;
    tokenKind_ = Number;
    // The second byte is lowered, so 0X1F, 0O17 and 0B1 are taken like their lowercase forms.
    const uchar base = at(start + 1) | 0x20;
    if (line_[start] == '0' && (base == 'x' || base == 'o' || base == 'b')) {
        const ByteSet digits = (base == 'x' ? HexDigits : base == 'o' ? OctalDigits : ByteSet::of("01"))
                             | ByteSet::of("_");
        run_ = skip(start + 2, digits);
        // Underscores count as digits here, and at least one byte from the set must follow the
        // prefix: 0x1F ends at 4 > 2 and is Hexadecimal, while a bare 0x stays at 2 and is a
        // syntax error; binary literals keep the Number kind.
        tokenKind_ = run_ > start + 2 ? (base == 'x' ? Hexadecimal : base == 'o' ? Octal : Number) : SyntaxError;
    } else {
        // A call from dotRule starts at the '.', so digitsEnd equals start and .5 is read as a
        // fraction.
        const qsizetype digitsEnd = skip(start, DigitRun);
        const qsizetype fractionEnd = at(digitsEnd) == '.' ? skip(digitsEnd + 1, DigitRun) : digitsEnd;
        run_ = exponentEnd(fractionEnd);
        // Anything consumed past the integer digits, a fraction or what exponentEnd accepts, makes
        // a float: for 1.5e2, digitsEnd is 1 and the fraction alone already ends at 3.
        if (run_ > digitsEnd)
            tokenKind_ = Float;
        if ((at(run_) | 0x20) == 'j') {
            oneByte(Float);
        } else if (tokenKind_ == Number && line_[start] == '0' && run_ > start + 1) {
            // A decimal integer of two or more characters that starts with 0 must be all octal
            // digits: 017 is Octal, 09 stops the octal skip at 1 and is a syntax error, and a lone
            // 0 stays a Number.
            tokenKind_ = skip(start, OctalDigits) == run_ ? Octal : SyntaxError;
        }
    }
    // The L suffix is taken by any non-float literal, so 42L and 0xFFL are single tokens.
    if (tokenKind_ != Float && (at(run_) | 0x20) == 'l')
        ++run_;
    // Word characters that still follow join the token and make it a syntax error: 12abc, 1.5L and
    // 2jx each become one SyntaxError token.
    if (WordChars.contains(at(run_))) {
        run_ = skip(run_, WordChars);
        tokenKind_ = SyntaxError;
    }
}

void TPythonHighlighter::dotRule()
{
    // A dot begins a number only when a digit follows, so .5 is a float while the dot of x.y is a
    // one-byte symbol.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        oneByte(Symbol);
}

void TPythonHighlighter::stringRule()
{
    openString();
}

void TPythonHighlighter::openString()
{
    const char quote = line_[run_];
    // Three equal quotes open a triple-quoted string; an empty '' has only two, so it goes to
    // singleBody, which finds the closing quote at once.
    if (at(run_ + 1) == uchar(quote) && at(run_ + 2) == uchar(quote)) {
        run_ += 3;
        tripleBody(quote, quote == '"' ? TripleQuoteString : TripleApostropheString);
        return;
    }
    ++run_;
    singleBody(quote, quote == '"' ? ContinuedQuoteString : ContinuedApostropheString);
}

// A backslash takes the next character along; one that ends the line continues the
// string on the next line. Without either, the string ends with its line.
void TPythonHighlighter::singleBody(char quote, State continued)
{
    tokenKind_ = String;
    state_ = skipEscapedLiteral(quote) == LiteralEnd::EscapeAtLineEnd ? continued : Normal;
}

void TPythonHighlighter::tripleBody(char quote, State open)
{
    tokenKind_ = Documentation;
    // The open state is set before scanning, so a line that runs out before the closing quotes
    // leaves the string open for the next line; every triple-quoted string is Documentation, not
    // only docstrings.
    state_ = open;
    while (run_ < length_) {
        const char c = line_[run_];
        // A backslash takes the next byte with it, so an escaped quote cannot start the closing
        // three; a backslash that is the line's last byte takes only itself.
        if (c == '\\') {
            run_ += run_ + 1 < length_ ? 2 : 1;
            continue;
        }
        ++run_;
        // Closing needs the quote just taken plus two more: in """a""" scanned from index 3, the
        // quote at 4 is taken, 5 and 6 match, and run_ ends at 7.
        if (c == quote && at(run_) == uchar(quote) && at(run_ + 1) == uchar(quote)) {
            run_ += 2;
            state_ = Normal;
            return;
        }
    }
}

bool TPythonHighlighter::softKeywordStartsStatement(qsizetype end) const
{
    // A soft keyword counts only as the first word on its line.
    if (tokenStart_ != firstNonBlank())
        return false;
    // What follows must be a subject or pattern, not what follows a name (match = ...,
    // case.attribute), and a ":" must come later on the line.
    const qsizetype next = skip(end, Blanks);
    if (atEnd(next) || ByteSet::of("=.,)]}:;").contains(at(next)))
        return false;
    // So match point: and case _: qualify, while match = 1, and match(x) with no colon later on
    // the line, stay identifiers.
    return find(next, ':') >= 0;
}

void TPythonHighlighter::formattedBody()
{
    tokenKind_ = String;
    const char quote = formattedQuote_;
    // Text before a "{" ends as one String token; the next Advance starts at the "{" with
    // tokenStart_ equal to run_, so the brace is emitted alone as a Symbol and the field begins.
    while (run_ < length_) {
        const char c = line_[run_];
        // In a raw f-string the backslash is ordinary text, so it cannot escape the quote.
        if (c == '\\' && !formattedRaw_) {
            // A backslash ending the line hands the rest of the string to the plain
            // continued-string state, so the next line is scanned without fields.
            if (run_ + 1 == length_) {
                ++run_;
                formattedQuote_ = 0;
                state_ = quote == '"' ? ContinuedQuoteString : ContinuedApostropheString;
                return;
            }
            run_ += 2;
            continue;
        }
        if (c == quote) {
            ++run_;
            formattedQuote_ = 0;
            return;
        }
        // Doubled braces are literal text, so {{ and }} never open or close a field.
        if ((c == '{' || c == '}') && at(run_ + 1) == uchar(c)) {
            run_ += 2;
            continue;
        }
        if (c == '{') {
            if (run_ > tokenStart_)
                return;
            oneByte(Symbol);
            inField_ = true;
            fieldDepth_ = 0;
            return;
        }
        ++run_;
    }
    // Without a closing quote the string ends with its line.
    formattedQuote_ = 0;
}

void TPythonHighlighter::formattedField()
{
    const uchar c = current();
    // fieldDepth_ counts brackets opened inside the field, so a "}" or ":" within d[1:2] or {k: v}
    // does not end it; only at depth 0 do they close the field or start its format part.
    if (fieldDepth_ == 0) {
        if (c == '}') {
            oneByte(Symbol);
            inField_ = false;
            return;
        }
        // A conversion ("!r") or a format field (":>10") runs to the "}".
        if ((c == '!' && at(run_ + 1) != '=') || c == ':') {
            // The conversion or format part becomes one String token up to the first "}", or to
            // the line end if none follows; the "}" is taken on the next call, still at depth 0,
            // and closes the field.
            const qsizetype close = find(run_, '}');
            run_ = close < 0 ? length_ : close;
            tokenKind_ = String;
            return;
        }
    }
    // Depth is adjusted before the byte's ordinary rule runs, so the bracket itself is still
    // emitted through rules_.
    if (c == '(' || c == '[' || c == '{') {
        ++fieldDepth_;
    } else if ((c == ')' || c == ']' || c == '}') && fieldDepth_ > 0) {
        --fieldDepth_;
    }
    rules_.run(*this, c);
}

void TPythonHighlighter::commentRule()
{
    toLineEnd(Comment);
}

// Two-character operators (**, //, <<, >>, <=, >=, ==, !=, <>, ->, and the augmented
// assignments +=, -= ...) are one symbol.
void TPythonHighlighter::symbolRule()
{
    const char c = line_[run_];
    const char next = at(run_ + 1);
    // Every byte without a rule of its own ends up here, so brackets, commas, byte 0 and other
    // punctuation become one-byte symbols unless a pair below matches; for **= the doubled * and
    // the following = give length 3.
    qsizetype length = 1;
    switch (c) {
    case '*': case '/': case '<': case '>':
        if (next == c) length = at(run_ + 2) == '=' ? 3 : 2;
        else if (next == '=' || (c == '<' && next == '>')) length = 2;
        break;
    case '-':
        if (next == '=' || next == '>') length = 2;
        break;
    case '+': case '%': case '&': case '|': case '^': case '=':
        if (next == '=') length = 2;
        break;
    default:
        break;
    }
    run_ += length;
    tokenKind_ = Symbol;
}

// "!" only begins "!=".
void TPythonHighlighter::illegalRule()
{
    if (line_[run_] == '!' && at(run_ + 1) == '=') {
        run_ += 2;
        tokenKind_ = Symbol;
        return;
    }
    // Any other byte in IllegalChars, including each byte past ASCII, is a syntax error.
    oneChar(SyntaxError);
}

// Returns a new Python highlighter, owned by the caller through the unique_ptr.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TPythonHighlighter>()
{
    return std::make_unique<TPythonHighlighter>();
}

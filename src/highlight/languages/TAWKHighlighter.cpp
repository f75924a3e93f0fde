// The AWK highlighter.
#include "highlight/languages/TAWKHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// wordKind compares the found entry byte for byte, so each word counts only in the spelling given
// here.
constexpr std::string_view ReservedWords[] = {
    "BEGIN", "END", "break", "continue", "delete", "do", "else", "exit", "for", "func", "function",
    "getline", "if", "in", "next", "nextfile", "print", "printf", "return", "while",
};
constexpr std::string_view InternalFunctions[] = {
    "atan2", "close", "cos", "exp", "fflush", "gsub", "index", "int", "length", "log", "match",
    "mktime", "rand", "sin", "split", "sprintf", "sqrt", "srand", "strftime", "sub", "substr",
    "system", "systime", "tolower", "toupper",
};
constexpr std::string_view SystemValues[] = {
    "ARGC", "ARGV", "CONVFMT", "ENVIRON", "FIELDWIDTHS", "FILENAME", "FNR", "FS", "IGNORECASE",
    "NF", "NR", "OFMT", "OFS", "ORS", "RLENGTH", "RS", "RSTART", "SUBSEP",
};
// The total must match the 63 named in the header's comment on reservedWords().
static_assert(std::size(ReservedWords) + std::size(InternalFunctions) + std::size(SystemValues) == 63);
// Strict order also means no word appears twice within one table.
static_assert(isStrictlySorted(ReservedWords) && isStrictlySorted(InternalFunctions)
              && isStrictlySorted(SystemValues));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Between "next" and "file" only spaces and tabs are skipped, not every byte in Blanks.
constexpr ByteSet SpacesAndTabs = ByteSet::of(" \t");

// Returned by SampleText; it shows patterns, actions, a loop over an array and string escapes.
constexpr char Sample[] =
    "# Sums the sizes of the files ls lists, per owner\n"
    "BEGIN { FS = \" \"; total = 0 }\n"
    "NF > 8 {\n"
    "    size[$3] += $5; total += $5\n"
    "    if (length($9) > 20) next\n"
    "}\n"
    "END {\n"
    "    for (owner in size)\n"
    "        printf \"%-10s %8d\\n\", owner, size[owner]\n"
    "    print \"total:\", total / 1024.0, \"KB\"\n"
    "}\n";

} // namespace

// Any byte not given a rule below becomes a one-byte symbol through symbolRule, the default passed
// to rules_.
TAWKHighlighter::TAWKHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TAWKHighlighter::symbolRule), words_(true)
{
    // createFrameHighlighter passes a different Comment colour to applyFrameDefaults.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x0000FF));
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(InternalFunction,
                     addAttribute(QStringLiteral("Internal Function"), HtmlColor(0x808040), ClNone, fsBold));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x8000FF), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x008080));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), ClNone, ClNone, fsBold);
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(SystemValue, addAttribute(QStringLiteral("System Value"), HtmlColor(0xFF8000), ClNone, fsBold));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("AWK Scripts (*.awk)|*.awk"));

    // The three tables share one list, and each word keeps the kind of its table.
    words_.add(ReservedWords, Keyword);
    words_.add(InternalFunctions, InternalFunction);
    words_.add(SystemValues, SystemValue);

    // Byte 0 and 0x7F have no rule here, so they fall to symbolRule; only 0x80 to 0xFF go to
    // otherCharRule.
    rules_.set(Blanks, &TAWKHighlighter::spaceRule);
    rules_.set(WordStart, &TAWKHighlighter::wordRule);
    rules_.set(Digits, &TAWKHighlighter::numberRule);
    rules_.set('.', &TAWKHighlighter::dotRule);
    // Both quote bytes start a string, but stringRule closes any string only at a double quote.
    rules_.set("\"'", &TAWKHighlighter::stringRule);
    rules_.set('#', &TAWKHighlighter::commentRule);
    rules_.setRange(0x80, 0xFF, &TAWKHighlighter::otherCharRule);
}

std::span<const std::string_view> TAWKHighlighter::reservedWords() { return ReservedWords; }
std::span<const std::string_view> TAWKHighlighter::internalFunctions() { return InternalFunctions; }
std::span<const std::string_view> TAWKHighlighter::systemValues() { return SystemValues; }

// Only six roles have an attribute; any other role gets nullptr.
THighlighterAttributes* TAWKHighlighter::DefaultAttribute(int role) const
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

ByteSet TAWKHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TAWKHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// Uses the exact-spelling test, so "Print" is not a keyword while "print" is.
bool TAWKHighlighter::isKeyword(QByteArrayView word) const
{
    return wordKind(word.data(), word.size()) >= 0;
}

void TAWKHighlighter::Advance()
{
    tokenStart_ = run_;
    // The state is reset on every token, so no line depends on the one before it.
    state_ = 0;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

// The list is searched without regard to case, but only the listed spelling counts:
// "Print" is a name of the program's own.
int TAWKHighlighter::wordKind(const char* word, qsizetype length) const
{
    // For "PRINT" the search finds the "print" entry, the spellings differ, and the result is -1,
    // so the word is an identifier.
    const SortedWordList::Entry* entry = words_.find(word, length);
    return entry && entry->word == std::string_view(word, size_t(length)) ? entry->kind : -1;
}

// "next file": the word next, blanks and the word file, which ends at a blank, a
// control character, ";" or the end of the line.
qsizetype TAWKHighlighter::nextFileEnd(qsizetype wordEnd) const
{
    // fileStart equals wordEnd when no blank follows "next"; "nextfile" written together never
    // reaches here, since wordRule scans it as one 8-byte word.
    const qsizetype fileStart = skip(wordEnd, SpacesAndTabs);
    if (fileStart == wordEnd || !matchAt(fileStart, "file"))
        return -1;
    const uchar after = at(fileStart + 4);
    // "next file;" ends after "file", while "next filename" gives -1 because "n" is neither at
    // most 32 nor ";".
    return after <= 32 || after == ';' ? fileStart + 4 : -1;
}

void TAWKHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TAWKHighlighter::wordRule()
{
    // The word's kind decides the token kind, and a word missing from the list is an identifier.
    const qsizetype end = skip(run_, WordChars);
    const int kind = wordKind(line_ + run_, end - run_);
    tokenKind_ = kind >= 0 ? kind : Identifier;
    // Only the 4-byte keyword "next" is checked, so for "next  file" one keyword token covers both
    // words and the blanks between them.
    if (kind == Keyword && matchAt(run_, "next") && end - run_ == 4) {
        const qsizetype formEnd = nextFileEnd(end);
        // nextFileEnd returns -1 when the form does not match, and the token is then just "next".
        if (formEnd > 0) {
            run_ = formEnd;
            return;
        }
    }
    run_ = end;
}

void TAWKHighlighter::numberRule()
{
    // "12." takes the dot with no digits after it, and exponentEnd sets where the number ends
    // after the fraction.
    run_ = skip(run_, Digits);
    if (current() == '.')
        run_ = skip(run_ + 1, Digits);
    run_ = exponentEnd(run_);
    tokenKind_ = Number;
}

void TAWKHighlighter::dotRule()
{
    // ".5" is a number, and a dot before anything else is a one-byte symbol.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        oneByte(Symbol);
}

// Either quote opens a string, and a double quote closes it; a backslash takes the
// character after it along, so an escaped quote (and not one behind an escaped
// backslash) stays inside. Without a closing quote the rest of the line is one name.
void TAWKHighlighter::stringRule()
{
    // The scan starts after the opening quote and stops only at a double quote, so a string opened
    // with a single quote also ends at a double quote.
    qsizetype i = run_ + 1;
    while (i < length_ && line_[i] != '"')
        i += line_[i] == '\\' ? 2 : 1;
    // A backslash as the line's last byte can push i past length_, and this test then treats the
    // string as unclosed.
    if (i < length_) {
        run_ = i + 1;
        tokenKind_ = String;
    } else {
        // An unclosed string makes the rest of the line one identifier, not a string.
        toLineEnd(Identifier);
    }
}

void TAWKHighlighter::commentRule()
{
    // "#" comments end with the line.
    toLineEnd(Comment);
}

void TAWKHighlighter::symbolRule()
{
    oneByte(Symbol);
}

void TAWKHighlighter::otherCharRule()
{
    // Bytes 0x80 to 0xFF are scanned as identifiers by oneChar.
    oneChar(Identifier);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TAWKHighlighter>()
{
    // Applies the frame's Comment colour over the one set in the constructor.
    auto highlighter = std::make_unique<TAWKHighlighter>();
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x008080)}});
    return highlighter;
}

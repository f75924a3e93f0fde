// The VBScript highlighter.
#include "highlight/languages/TVBScriptHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Kept in case-insensitive order with no duplicates; adding or removing a word also means changing
// the count asserted below.
constexpr std::string_view Keywords[] = {
    "Abs", "And", "Array", "As", "Asc", "ByRef", "ByVal", "Call", "Case", "CBool", "CDbl", "Chr",
    "CInt", "Class", "CLng", "Const", "CreateObject", "CStr", "Default", "Dim", "Do", "Each",
    "Else", "ElseIf", "Empty", "End", "Eqv", "Erase", "Error", "Execute", "ExecuteGlobal", "Exit",
    "Explicit", "False", "For", "Function", "Get", "GetObject", "GoTo", "If", "Imp", "In",
    "InputBox", "InStr", "Is", "IsNull", "LCase", "Len", "Let", "Loop", "Me", "Mid", "Mod",
    "MsgBox", "New", "Next", "Not", "Nothing", "Null", "On", "Option", "Or", "Preserve", "Private",
    "Property", "Public", "Randomize", "ReDim", "Rem", "Resume", "Select", "Set", "Step", "Stop",
    "Sub", "Then", "To", "True", "UCase", "Until", "Wend", "While", "With", "Xor",};
static_assert(std::size(Keywords) == 84);
static_assert(isStrictlySortedIgnoringCase(Keywords));

// 134 slots give hash values 0 through 133; the case-insensitive weights match the
// case-insensitive order check above.
constexpr int HashSlots = 134;
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet OctalDigits = ByteSet::range('0', '7');
// Every byte from 1 through 32 counts as blank, so tabs and other control bytes join a Space
// token; byte 0 does not.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {"<>", "<=", ">="};

// Exercises each rule: a ' comment, &H400 as a number, #1/1/2024# as a date, doubled quotes inside
// a string, and 2.5E3 as a single number.
constexpr char Sample[] =
    "' Counts the files of a folder that are larger than a limit\n"
    "Option Explicit\n"
    "Dim fso, count, file\n"
    "Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
    "count = 0\n"
    "For Each file In fso.GetFolder(\"C:\\Temp\").Files\n"
    "    If file.Size > &H400 And file.DateLastModified > #1/1/2024# Then count = count + 1\n"
    "Next\n"
    "MsgBox \"Found \"\"\" & count & \"\"\" files, \" & 2.5E3 & \" bytes each\"\n";

} // namespace

// symbolRule is the table's fallback for any byte not given a rule below.
TVBScriptHighlighter::TVBScriptHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TVBScriptHighlighter::symbolRule),
      keywords_(HashSlots, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    // Number gets an attribute but no field, so no role of DefaultAttribute returns it.
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("VBScript Files (*.vbs)|*.vbs"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TVBScriptHighlighter::spaceRule);
    // A word may start only with a letter or underscore; a leading digit goes to numberRule, and
    // the rest of the word follows WordChars in wordRule.
    rules_.set(Letters | ByteSet::of("_"), &TVBScriptHighlighter::wordRule);
    rules_.set(Digits, &TVBScriptHighlighter::numberRule);
    rules_.set('&', &TVBScriptHighlighter::ampersandRule);
    rules_.set('"', &TVBScriptHighlighter::stringRule);
    rules_.set('#', &TVBScriptHighlighter::dateRule);
    // Bytes set nowhere here, such as '.', '<' or '=', reach symbolRule, so a leading '.' is never
    // part of a number.
    rules_.set('\'', &TVBScriptHighlighter::commentRule);
}

THighlighterAttributes* TVBScriptHighlighter::DefaultAttribute(int role) const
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

ByteSet TVBScriptHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TVBScriptHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TVBScriptHighlighter::isKeyword(QByteArrayView word) const
{
    // find yields a negative index for a word that is not in the table.
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TVBScriptHighlighter::Advance()
{
    // tokenStart_ marks where the token begins; the rule that runs next moves run_ past it.
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TVBScriptHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TVBScriptHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Digits with an optional fraction and exponent.
void TVBScriptHighlighter::numberRule()
{
    run_ = decimalEnd(run_);
    tokenKind_ = Number;
}

// &H1F and &O17 are numbers; any other "&" is the concatenation operator.
void TVBScriptHighlighter::ampersandRule()
{
    // For "&H1F", base is 'H', digits is HexDigits and '1' is a hex digit, so run_ skips past
    // "1F". For "& x" or "&Hz", no digit follows the prefix, and only the '&' becomes a Symbol.
    const uchar base = at(run_ + 1);
    const ByteSet* digits = base == 'h' || base == 'H' ? &HexDigits
                          : base == 'o' || base == 'O' ? &OctalDigits : nullptr;
    if (digits && digits->contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, *digits);
        // So "&HFF&" is one Number token of five bytes.
        if (at(run_) == '&')   // the Long suffix
            ++run_;
        tokenKind_ = Number;
        return;
    }
    oneByte(Symbol);
}

// A doubled quote stands for one quote and does not close the string; a string ends
// with its line.
void TVBScriptHighlighter::stringRule()
{
    doubledQuoteLiteral(String);
}

// #1/1/2024# is a date literal; a "#" without a partner on the line is a symbol.
void TVBScriptHighlighter::dateRule()
{
    // The first later '#' on the line closes the literal, whatever lies between, so "#1/1/2024#"
    // is one String token; a '#' with no partner is a one-byte Symbol.
    const qsizetype close = find(run_ + 1, '#');
    run_ = close < 0 ? run_ + 1 : close + 1;
    tokenKind_ = close < 0 ? Symbol : String;
}

void TVBScriptHighlighter::commentRule()
{
    toLineEnd(Comment);
}

void TVBScriptHighlighter::symbolRule()
{
    // Two-character operators are tried first, so "<>" is one Symbol rather than '<' followed by
    // '>'.
    if (!operatorFrom(Operators, Symbol))
        oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TVBScriptHighlighter>()
{
    auto highlighter = std::make_unique<TVBScriptHighlighter>();
    // The names are those given to addAttribute in the constructor; only the Comment and
    // Identifier attributes get frame colors here.
    applyFrameDefaults(*highlighter, {
        {"Comment", HtmlColor(0x008080)},
        {"Identifier", ClMenuHighlight},
    });
    return highlighter;
}

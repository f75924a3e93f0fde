// The Visual Basic highlighter.
#include "highlight/languages/TVBHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The statements, declarations, types, operators and built-in functions of the language.
constexpr std::string_view Keywords[] = {
    "Abs", "AddressOf", "Alias", "And", "Any", "App", "Append", "Array", "As", "Asc", "Atn",
    "Attribute", "Base", "Binary", "Boolean", "ByRef", "ByVal", "Byte", "CBool", "CByte", "CCur",
    "CDate", "CDbl", "CDec", "CInt", "CLng", "CSng", "CStr", "CVar", "Call", "Case", "ChDir", "Chr",
    "Class", "Close", "Command", "Compare", "Const", "Cos", "CreateObject", "Currency", "Date",
    "Day", "Debug", "Decimal", "Declare", "DefBool", "DefByte", "DefCur", "DefDate", "DefDbl",
    "DefDec", "DefInt", "DefLng", "DefObj", "DefSng", "DefStr", "DefVar", "Dim", "Dir", "Do",
    "DoEvents", "Double", "EOF", "Each", "Else", "ElseIf", "Empty", "End", "Enum", "Eqv", "Erase",
    "Err", "Error", "Event", "Exit", "Exp", "Explicit", "False", "Fix", "For", "Format", "FreeFile",
    "Friend", "Function", "Get", "GetObject", "GetSetting", "GoSub", "GoTo", "Hex", "Hour", "IIf",
    "If", "Imp", "Implements", "In", "InStr", "Input", "InputBox", "Int", "Integer", "Is",
    "IsArray", "IsDate", "IsEmpty", "IsError", "IsMissing", "IsNull", "IsNumeric", "IsObject",
    "Kill", "LBound", "LCase", "LOF", "LSet", "LTrim", "Left", "Len", "Let", "Lib", "Like", "Line",
    "Load", "Loc", "Lock", "Log", "Long", "Loop", "Me", "Mid", "Minute", "Mod", "Month", "MsgBox",
    "Name", "New", "Next", "Not", "Nothing", "Now", "Null", "Object", "Oct", "On", "Open", "Option",
    "Optional", "Or", "Output", "ParamArray", "Preserve", "Print", "Private", "Property", "Public",
    "Put", "RGB", "RSet", "RTrim", "Raise", "RaiseEvent", "Random", "Randomize", "ReDim", "Resume",
    "Return", "Right", "Rnd", "Second", "Seek", "Select", "Set", "Sgn", "Shell", "Sin", "Single",
    "Space", "Sqr", "Static", "Step", "Stop", "Str", "StrComp", "String", "Sub", "Switch", "System",
    "Tab", "Tan", "Text", "Then", "Time", "Timer", "To", "Trim", "True", "Type", "TypeName",
    "TypeOf", "UBound", "UCase", "Unload", "Unlock", "Until", "Val", "VarType", "Variant",
    "Weekday", "Wend", "While", "With", "Write", "Xor", "Year",
};
// The order is byte order, with capitals before small letters: "CVar" comes before "Call" and
// "EOF" before "Each". The count and the order are checked at compile time.
static_assert(std::size(Keywords) == 215);
static_assert(isStrictlySorted(Keywords));

// The keyword table uses weights that treat both cases of a letter alike.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
// "D" marks a Double exponent, as in 1D3, next to the usual "E".
constexpr ByteSet ExponentLetters = ByteSet::of("eEdD");
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// The type characters that may follow a number: Integer, Long, Single, Double, Currency.
constexpr ByteSet TypeSuffixes = ByteSet::of("%&!#@");
// What a date literal holds between its "#" signs: #1/31/2024 10:30 PM#, #2024-01-31#.
constexpr ByteSet DateChars = Digits | Letters | ByteSet::of("/-:., ");

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {"<>", "<=", ">="};

// Shown as the preview text. It covers "Rem" after a colon, "'" comments, doubled quotes inside
// strings, a date literal, &HFF and the two-character "<>"-style operators.
constexpr char Sample[] =
    "Attribute VB_Name = \"Shapes\"\n"
    "Option Explicit\n"
    "' Area of a circle, kept with the date it was worked out\n"
    "Private Const Pi As Double = 3.14159265358979\n"
    "Public Function CircleArea(ByVal Radius As Double) As Double\n"
    "    Dim Stamp As Date\n"
    "    Stamp = #1/31/2024#\n"
    "    If Radius < 0 Then Err.Raise 5: Rem no negative radius\n"
    "    CircleArea = Pi * Radius ^ 2\n"
    "    Debug.Print \"Area \"\"\" & CircleArea & \"\"\" at \" & Stamp & \" mask \" & &HFF\n"
    "End Function\n";

} // namespace

// No SecondKeyword kind exists here, so every listed word becomes a Keyword.
TVBHighlighter::TVBHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TVBHighlighter::symbolRule),
      keywords_(MaxKeywordHash + 1, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Visual Basic Files (*.bas)|*.bas"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TVBHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TVBHighlighter::wordRule);
    rules_.set(Digits, &TVBHighlighter::numberRule);
    // '&' is both a number prefix and the concatenation operator, so it gets its own rule; '#'
    // likewise covers dates and symbols.
    rules_.set('&', &TVBHighlighter::ampersandRule);
    rules_.set('"', &TVBHighlighter::stringRule);
    rules_.set('#', &TVBHighlighter::dateRule);
    rules_.set('\'', &TVBHighlighter::commentRule);
}

THighlighterAttributes* TVBHighlighter::DefaultAttribute(int role) const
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

ByteSet TVBHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TVBHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TVBHighlighter::isKeyword(QByteArrayView word) const
{
    // Reports the same words wordRule shows as Keyword; "Rem" is not among them.
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TVBHighlighter::Advance()
{
    // No state crosses lines here, so each line starts fresh.
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TVBHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// The word Rem, in any case, comments out the rest of the line wherever it stands.
void TVBHighlighter::wordRule()
{
    const qsizetype end = skip(run_, WordChars);
    // The length test makes "Remark" an ordinary word, while "Rem", "REM" and "rem" all turn the
    // rest of the line into a comment.
    if (end - run_ == 3 && matchAtIgnoringCase(run_, "rem")) {
        toLineEnd(Comment);
        return;
    }
    // wordOrKeyword scans again from run_; end was only needed for the Rem test.
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Digits with a fraction, an exponent (E or D) and one type character.
void TVBHighlighter::numberRule()
{
    tokenKind_ = Number;
    // "3.14159265358979" takes the digits, then the fraction, then any exponent, so "1.5E3" and
    // "2D4" are one token each.
    run_ = fractionEnd(skip(run_, Digits));
    run_ = exponentEnd(run_, ExponentLetters);
    // One type character may close the number, as in "100&" or "2.5#"; the atEnd test keeps run_
    // from moving past the line end.
    if (TypeSuffixes.contains(current()) && !atEnd())
        ++run_;
}

// &H1F and &O17 are numbers (with an optional "&" type character); any other "&" is
// the concatenation operator.
void TVBHighlighter::ampersandRule()
{
    const uchar base = at(run_ + 1);
    const bool hex = base == 'h' || base == 'H';
    const bool octal = base == 'o' || base == 'O';
    const ByteSet& digits = hex ? HexDigits : Digits;
    // A digit must follow the base letter, so "&HFF" is a Number while "&H" alone or "& x" falls
    // through to the symbol rule.
    if ((hex || octal) && digits.contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, digits);
        // A trailing '&' is taken as the type character: "&HFF&" is one token.
        if (current() == '&')
            ++run_;
        tokenKind_ = Number;
        return;
    }
    symbolRule();
}

// Two double quotes in a row stand for one; an unclosed string ends at the line end.
void TVBHighlighter::stringRule()
{
    doubledQuoteLiteral(String);
}

// #1/31/2024# is a date literal, shown as a string; a "#" that does not open one (file
// numbers such as #1, directives such as #If) is a symbol.
void TVBHighlighter::dateRule()
{
    const qsizetype close = find(run_ + 1, '#');
    // close > run_ + 1 rejects both a missing closing '#' (find returns a negative value) and "##"
    // with nothing between.
    if (close > run_ + 1) {
        bool date = true;
        // The loop stops at the first byte that cannot be part of a date.
        for (qsizetype i = run_ + 1; i < close && date; ++i)
            date = DateChars.contains(uchar(line_[i]));
        // The first byte inside must be a digit: "#If x#" passes the character test but starts
        // with 'I', so its '#' stays a Symbol; "#1/31/2024#" becomes one String token.
        if (date && Digits.contains(at(run_ + 1))) {
            run_ = close + 1;
            tokenKind_ = String;
            return;
        }
    }
    // Here the '#' is one Symbol byte, as in "#1" or "Print #".
    symbolRule();
}

void TVBHighlighter::commentRule()
{
    toLineEnd(Comment);
}

void TVBHighlighter::symbolRule()
{
    // "<>", "<=" and ">=" come out as one token; every other byte, including a lone '&' or '#', is
    // one Symbol byte.
    if (!operatorFrom(Operators, Symbol))
        oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TVBHighlighter>()
{
    auto highlighter = std::make_unique<TVBHighlighter>();
    // Frame defaults set the Comment attribute blue, on top of the italic style the constructor
    // gave it.
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x0000FF)}});
    return highlighter;
}

// The resource script highlighter.
#include "highlight/languages/TRCHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Statement and option words of the resource language, all upper case and in strictly ascending
// byte order; the two asserts below stop the build when a word is added without updating the count
// or out of order.
constexpr std::string_view Keywords[] = {
    "ACCELERATORS", "ALT", "ASCII", "AUTO3STATE", "AUTOCHECKBOX", "AUTORADIOBUTTON", "BEGIN",
    "BITMAP", "BLOCK", "BUTTON", "CAPTION", "CHARACTERISTICS", "CHECKBOX", "CHECKED", "CLASS",
    "COMBOBOX", "CONTROL", "CTEXT", "CURSOR", "DEFPUSHBUTTON", "DIALOG", "DIALOGEX", "DISCARDABLE",
    "EDITTEXT", "END", "EXSTYLE", "FILEFLAGS", "FILEFLAGSMASK", "FILEOS", "FILESUBTYPE", "FILETYPE",
    "FILEVERSION", "FIXED", "FONT", "GRAYED", "GROUPBOX", "HELP", "HTML", "ICON", "IMPURE",
    "INACTIVE", "LANGUAGE", "LISTBOX", "LOADONCALL", "LTEXT", "MENU", "MENUBARBREAK", "MENUBREAK",
    "MENUEX", "MENUITEM", "MESSAGETABLE", "MOVEABLE", "NOINVERT", "NONSHARED", "NOT", "POPUP",
    "PRELOAD", "PRODUCTVERSION", "PURE", "PUSHBOX", "PUSHBUTTON", "RADIOBUTTON", "RCDATA", "RTEXT",
    "SCROLLBAR", "SEPARATOR", "SHARED", "SHIFT", "STATE3", "STATIC", "STRINGTABLE", "STYLE",
    "TEXTINCLUDE", "TOOLBAR", "VALUE", "VERSION", "VERSIONINFO", "VIRTKEY",};
static_assert(std::size(Keywords) == 78);
static_assert(isStrictlySorted(Keywords));

// The slot count and weights are handed to keywords_ in the constructor, whose table holds the 78
// words in these 200 slots.
constexpr int HashSlots = 200;
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// Only these bytes start a word, so a token that begins with a digit goes to numberRule; once
// started, a word runs on over WordChars, so IDD_ABOUT and IDC_STATIC are each one token.
constexpr ByteSet LetterOrUnderscore = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet IntegerSuffixes = ByteSet::of("LlUu");
// Every byte from 1 to 32, so tab and space both count as blanks; byte 0 is not in the set and
// falls through to symbolRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Preview text touching each kind: both comment forms, a directive, keywords, a hexadecimal number
// and a string with doubled quotes.
constexpr char Sample[] =
    "// The about box of the viewer\n"
    "#include \"resource.h\"  /* control identifiers */\n"
    "IDD_ABOUT DIALOGEX 0, 0, 186, 0x5F\n"
    "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
    "CAPTION \"About \"\"Viewer\"\"\"\n"
    "FONT 8, \"MS Shell Dlg\"\n"
    "BEGIN\n"
    "    DEFPUSHBUTTON   \"OK\", IDOK, 129, 7, 50, 14\n"
    "    LTEXT           \"Version 1.0\", IDC_STATIC, 7, 7, 100, 8\n"
    "END\n";

} // namespace

// rules_ is built with symbolRule as the rule for every byte that no set() call below claims; the
// base is given the end-of-line kind and the directive and comment kinds and states it scans for
// this language.
TRCHighlighter::TRCHighlighter()
    : TCPreprocessorHighlighter(EndOfLine, {Directive, Comment, BlockComment, DirectiveComment, ContinuedDirective}),
      rules_(&TRCHighlighter::symbolRule),
      keywords_(HashSlots, HashWeights, false)
{
    // Attributes are added first and closed by finishAttributes; only the six kept in members are
    // returned by DefaultAttribute, while Number and Preprocessor are reached only through their
    // kinds.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"));
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Directive, addAttribute(QStringLiteral("Preprocessor")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Resource Files (*.rc)|*.rc"));

    // wordRule and isKeyword both look words up in this table.
    keywords_.add(Keywords, Keyword);

    // Each set() overrides the symbolRule default for its bytes; the '#' and '/' rules may still
    // fall back to a one-byte symbol.
    rules_.set(Blanks, &TRCHighlighter::spaceRule);
    rules_.set(LetterOrUnderscore, &TRCHighlighter::wordRule);
    rules_.set(Digits, &TRCHighlighter::numberRule);
    rules_.set('"', &TRCHighlighter::stringRule);
    rules_.set('#', &TRCHighlighter::directiveRule);
    rules_.set('/', &TRCHighlighter::slashRule);
}

// Maps the generic roles to this language's attributes; any role not listed gives nullptr.
THighlighterAttributes* TRCHighlighter::DefaultAttribute(int role) const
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

ByteSet TRCHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TRCHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TRCHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// A line that begins inside a block comment or a continued directive resumes that scan before any
// rule runs, and the two comment states share continueBlockComment; any other state is reset to
// Normal before dispatch on the current byte.
void TRCHighlighter::Advance()
{
    tokenStart_ = run_;
    switch (state_) {
    case BlockComment:
    case DirectiveComment:
        continueBlockComment();
        return;
    case ContinuedDirective:
        continueDirective();
        return;
    default:
        state_ = Normal;
    }
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TRCHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TRCHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Decimal or 0x hexadecimal integers with the L and U suffixes.
void TRCHighlighter::numberRule()
{
    // 0x5F finds the prefix and runs over hex digits to the end with no suffix; 186 takes the
    // decimal branch; 10UL takes its digits, then both suffixes, giving one 4-byte token.
    run_ = skip(hexPrefixAt(run_) ? skip(run_ + 2, HexDigits) : skip(run_, Digits), IntegerSuffixes);
    tokenKind_ = Number;
}

// A doubled quote stands for one quote; a backslash takes the next character along. A
// string ends with its line.
void TRCHighlighter::stringRule()
{
    // In the sample's CAPTION string each doubled quote is stepped over as a pair, and the last
    // quote, with no quote after it, ends the token; a backslash that is the line's final byte
    // moves by one so run_ never passes length_.
    oneByte(String);
    while (run_ < length_) {
        const char c = line_[run_];
        if (c == '\\') {
            run_ += run_ + 1 < length_ ? 2 : 1;
            continue;
        }
        ++run_;
        if (c == '"') {
            if (at(run_) != '"')
                return;
            ++run_;
        }
    }
}

// A "#" that is the first non-blank character of its line starts a directive, which
// runs to the end of the line except for the comments in it.
void TRCHighlighter::directiveRule()
{
    // For a # after other text, as in x #y, it is only a one-byte symbol.
    if (run_ != firstNonBlank()) {
        oneByte(Symbol);
        return;
    }
    directiveBody();
}

void TRCHighlighter::slashRule()
{
    // slashComment reports whether a comment opened here; when not, as for a lone slash or a
    // division, the slash is a one-byte symbol.
    if (!slashComment(Comment, BlockComment))
        oneByte(Symbol);
}

void TRCHighlighter::symbolRule()
{
    // The fallback for every byte no other rule claims, byte 0 among them.
    oneChar(Symbol);
}

// The registry calls this to create the resource script highlighter.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TRCHighlighter>()
{
    return std::make_unique<TRCHighlighter>();
}

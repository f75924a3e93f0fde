// The UnrealScript highlighter.
#include "highlight/languages/TUnrealHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The language's keywords and class, function and property specifiers.
constexpr std::string_view ReservedWords[] = {
    "abstract", "array", "arraycount", "assert", "auto", "bool", "break", "button", "byte", "case",
    "class", "coerce", "collapsecategories", "config", "const", "continue", "cpptext", "default",
    "defaultproperties", "delegate", "dependson", "deprecated", "do", "dontcollapsecategories",
    "edfindable", "editconst", "editinline", "editinlinenew", "else", "enum", "enumcount", "event",
    "exec", "expands", "export", "exportstructs", "extends", "false", "final", "float", "for",
    "foreach", "function", "global", "globalconfig", "goto", "guid", "hidecategories", "if",
    "ignores", "import", "init", "input", "instanced", "int", "interface", "intrinsic", "iterator",
    "latent", "local", "localized", "name", "native", "nativereplication", "new", "noexport",
    "none", "noteditinlinenew", "notplaceable", "nousercreate", "operator", "optional", "out",
    "placeable", "pointer", "postoperator", "preoperator", "private", "protected", "reliable",
    "replication", "return", "rng", "rot", "safereplace", "self", "showcategories", "simulated",
    "singular", "skip", "state", "static", "stop", "string", "struct", "super", "switch",
    "transient", "travel", "true", "unreliable", "until", "var", "vect", "while", "within",
};
// The engine classes and built-in structures scripts use most.
constexpr std::string_view SecondReservedWords[] = {
    "Actor", "Brush", "Canvas", "Color", "Console", "Controller", "Coords", "Decoration", "Emitter",
    "GameInfo", "HUD", "Info", "Interaction", "Inventory", "Keypoint", "Level", "LevelInfo",
    "Light", "Material", "Mesh", "Mutator", "Object", "Pawn", "Plane", "Player", "PlayerController",
    "Projectile", "ReplicationInfo", "Rotator", "Sound", "StaticMesh", "Texture", "Trigger",
    "Vector", "Volume", "Weapon", "ZoneInfo",
};
// The total of both lists and their order are checked at compile time, so an edit that breaks
// either stops the build.
static_assert(std::size(ReservedWords) + std::size(SecondReservedWords) == 143);
static_assert(isStrictlySorted(ReservedWords));
static_assert(isStrictlySorted(SecondReservedWords));

// The weights give a letter the same value in either case, and the table is sized MaxKeywordHash +
// 1 in the constructor to hold the largest sum.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Shown as the preview text. It covers a directive line, Sound'Pickup' as a word followed by a
// name literal, the float 1.5, the hex number 0x19 and the "$" operator between strings.
constexpr char Sample[] =
    "//=============================================================\n"
    "// A pickup that heals the pawn touching it\n"
    "//=============================================================\n"
    "class HealthPack extends Inventory placeable;\n"
    "#exec TEXTURE IMPORT NAME=HealthIcon FILE=Textures\\Health.pcx\n"
    "var() config int HealAmount;\n"
    "simulated function Touch(Actor Other)\n"
    "{\n"
    "    if (Pawn(Other) != None && Pawn(Other).Health < 100)\n"
    "    {\n"
    "        Pawn(Other).Health += HealAmount * 1.5;\n"
    "        PlaySound(Sound'Pickup', SLOT_None);\n"
    "        Log(\"Healed \" $ Other.Name);\n"
    "    }\n"
    "}\n"
    "defaultproperties\n"
    "{\n"
    "    HealAmount=0x19\n"
    "}\n";

} // namespace

TUnrealHighlighter::TUnrealHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TUnrealHighlighter::symbolRule),
      keywords_(MaxKeywordHash + 1, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Directive, addAttribute(QStringLiteral("Directive")));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Invalid, addAttribute(QStringLiteral("Illegal Char")));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(SecondKeyword, addAttribute(QStringLiteral("Second Reserved Word"), ClNone, ClNone, fsBold));
    setKindAttribute(SingleQuotedString, addAttribute(QStringLiteral("Single Quoted String")));
    // Space is the only attribute here given a background, ClWindow.
    spaceAttribute_ = addAttribute(QStringLiteral("Space"), ClWindow);
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp"));

    // Both lists go into one hash table with different kinds, so wordRule needs a single lookup to
    // tell Keyword, SecondKeyword and Identifier apart.
    keywords_.add(ReservedWords, Keyword);
    keywords_.add(SecondReservedWords, SecondKeyword);

    rules_.set(Blanks, &TUnrealHighlighter::spaceRule);
    rules_.set(ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_"), &TUnrealHighlighter::wordRule);
    rules_.set(Digits, &TUnrealHighlighter::numberRule);
    // '.' has its own rule so that ".5" is read as a number while "Other.Name" keeps '.' as a
    // symbol.
    rules_.set('.', &TUnrealHighlighter::dotRule);
    rules_.set('"', &TUnrealHighlighter::stringRule);
    rules_.set('\'', &TUnrealHighlighter::nameRule);
    rules_.set('#', &TUnrealHighlighter::directiveRule);
    rules_.set('/', &TUnrealHighlighter::slashRule);
    // Byte 0, the backquote, the backslash and every byte from 0x7F up are marked Illegal Char.
    rules_.set(uchar(0), &TUnrealHighlighter::invalidRule);
    rules_.set("`\\", &TUnrealHighlighter::invalidRule);
    rules_.setRange(0x7F, 0xFF, &TUnrealHighlighter::invalidRule);
}

THighlighterAttributes* TUnrealHighlighter::DefaultAttribute(int role) const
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

ByteSet TUnrealHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TUnrealHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TUnrealHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TUnrealHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // The flag is cleared before the base sets up the line; a value left from an earlier line
    // would make continueComment start its search two bytes late.
    openerAhead_ = false;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TUnrealHighlighter::Advance()
{
    tokenStart_ = run_;
    // Only BlockComment and DirectiveComment can come in from an earlier line. continueComment
    // sets DirectiveRest only when bytes remain, so it is always handled on the line where it was
    // set.
    switch (state_) {
    case BlockComment:
    case DirectiveComment:
        if (atEnd())
            endOfLine();
        else
            continueComment();
        return;
    case DirectiveRest:
        state_ = Normal;
        if (directiveBody())
            return;
        // Another comment follows at once: it is the token, and a block comment stays
        // one begun on a directive line.
        if (state_ == DirectiveComment)
            continueComment();
        else
            toLineEnd(Comment);
        return;
    default:
        // Any other state value is treated as Normal.
        state_ = Normal;
    }
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TUnrealHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TUnrealHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Decimal and 0x hexadecimal integers, and floats with a fraction and an exponent.
void TUnrealHighlighter::numberRule()
{
    tokenKind_ = Number;
    // Also reached from dotRule, with run_ on the '.', so ".5" goes to decimalEnd. "0x19" takes
    // the hex branch, which skips hex digits from behind the "0x".
    run_ = hexPrefixAt(run_) ? skip(run_ + 2, HexDigits) : decimalEnd(run_);
}

void TUnrealHighlighter::dotRule()
{
    // The byte after '.' decides: a digit makes a number, anything else a Symbol.
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        symbolRule();
}

// To the closing double quote or the line end; a backslash escapes the next character.
void TUnrealHighlighter::stringRule()
{
    escapedLiteral(String);
}

// Names and object references: 'None', Sound'Pickup'.
void TUnrealHighlighter::nameRule()
{
    // In Sound'Pickup' the word "Sound" is a separate token (a SecondKeyword); this rule then
    // takes 'Pickup' as a SingleQuotedString.
    delimited('\'', SingleQuotedString);
}

bool TUnrealHighlighter::directiveBody()
{
    tokenKind_ = Directive;
    while (run_ < length_) {
        if (line_[run_] == '/' && at(run_ + 1) == '/')
            return run_ > tokenStart_;
        if (line_[run_] == '/' && at(run_ + 1) == '*') {
            state_ = DirectiveComment;
            openerAhead_ = true;
            return run_ > tokenStart_;
        }
        ++run_;
    }
    return true;
}

// "#" as the first non-blank character of a line starts a directive (#exec, #include);
// elsewhere it is an illegal character.
void TUnrealHighlighter::directiveRule()
{
    // '#' after anything other than blanks is one Invalid byte, as in "a #b".
    if (firstNonBlank() != run_) {
        invalidRule();
        return;
    }
    // The result is not needed here: run_ starts on the '#', so the token always holds at least
    // that byte.
    directiveBody();
}

void TUnrealHighlighter::slashRule()
{
    if (slashComment(Comment, BlockComment))
        return;
    run_ += at(run_ + 1) == '=' ? 2 : 1;
    tokenKind_ = Symbol;
}

void TUnrealHighlighter::continueComment()
{
    tokenKind_ = Comment;
    // Only the directive path leaves run_ on the opener. A comment continued from an earlier line,
    // or one reached through DirectiveRest with the flag clear, searches from run_.
    const qsizetype close = find(openerAhead_ ? run_ + 2 : run_, "*/");
    openerAhead_ = false;
    if (close < 0) {
        run_ = length_;
        return;
    }
    run_ = close + 2;
    // When a comment begun on a directive line closes with bytes left, the rest of the line is
    // directive text again. A comment that closes at the line end, or a plain block comment,
    // returns to Normal.
    state_ = state_ == DirectiveComment && !atEnd() ? DirectiveRest : Normal;
}

void TUnrealHighlighter::symbolRule()
{
    // "/" and "/=" are not listed because slashRule takes those; any byte that starts none of
    // these is a Symbol of one byte.
    static constexpr std::string_view Operators[] = {
        ">>>", "==", "!=", "<=", ">=", "&&", "||", "^^", "++", "--", "+=", "-=", "*=", "~=", "$=", "@=", "**", "<<", ">>",
    };
    if (!operatorFrom(Operators, Symbol))
        oneChar(Symbol);
}

void TUnrealHighlighter::invalidRule()
{
    // Used for the bytes the constructor marks illegal and for a '#' that does not start a
    // directive.
    oneChar(Invalid);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TUnrealHighlighter>()
{
    // Returns the highlighter with the attributes the constructor set; no frame defaults are
    // applied.
    return std::make_unique<TUnrealHighlighter>();
}

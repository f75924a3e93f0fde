// The highlighter of Borland form files in their text form.
#include "highlight/languages/TDfmHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The only keywords; they open and close the component blocks.
constexpr std::string_view Keys[] = {"end", "inherited", "object"};
// Keys stays sorted, though isKey compares against each entry in turn.
static_assert(isStrictlySorted(Keys));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// No byte above 0x7F can start a word, so those bytes reach otherCharRule instead.
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
// These are the digits allowed after "$" in hexadecimal numbers.
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Traced: "object" is a Key and "Form1" an Identifier. In "-11", the minus is a Symbol and "11" a
// Number. The "{" block is Comment up to "}", across lines.
constexpr char Sample[] =
    "object Form1: TForm1\n"
    "  Left = 192\n"
    "  Caption = 'Customer''s details'#13#10'second line'\n"
    "  Font.Height = -11\n"
    "  Icon.Data = {\n"
    "    0000010001001010100000000000280100001600000028000000}\n"
    "  object Button1: TButton\n"
    "    Caption = '&OK'\n"
    "    Default = True\n"
    "    OnClick = Button1Click\n"
    "  end\n"
    "end\n";

// Compares the word against each of the three keys while ignoring case, so "OBJECT" and
// "Inherited" are keys too.
bool isKey(const char* word, qsizetype length)
{
    const std::string_view w(word, size_t(length));
    for (std::string_view key : Keys)
        if (compareIgnoringCase(key, w) == 0)
            return true;
    return false;
}

} // namespace

// rules_ falls back to symbolRule, which is why ".", "=", ":" and "-" come out as one-byte
// Symbols.
TDfmHighlighter::TDfmHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TDfmHighlighter::symbolRule)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keyAttribute_ = addAttribute(QStringLiteral("Key"), ClNone, ClNone, fsBold);
    setKindAttribute(Key, keyAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm"));

    rules_.set(Blanks, &TDfmHighlighter::spaceRule);
    rules_.set(WordStart, &TDfmHighlighter::wordRule);
    rules_.set(Digits, &TDfmHighlighter::numberRule);
    rules_.set('$', &TDfmHighlighter::hexNumberRule);
    rules_.set('\'', &TDfmHighlighter::stringRule);
    rules_.set('#', &TDfmHighlighter::characterCodeRule);
    rules_.set('{', &TDfmHighlighter::binaryRule);
    // Bytes 0x80 to 0xFF get their own rule because they are not in WordStart.
    rules_.setRange(0x80, 0xFF, &TDfmHighlighter::otherCharRule);
}

THighlighterAttributes* TDfmHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    // Key is the kind that answers the keyword role.
    case darKeyword: return keyAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TDfmHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TDfmHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TDfmHighlighter::isKeyword(QByteArrayView word) const
{
    // Shares isKey with wordRule, so both agree on which words are keys.
    return isKey(word.data(), word.size());
}

void TDfmHighlighter::Advance()
{
    tokenStart_ = run_;
    // A binary block resumes before any rule runs. At a line end the state is kept, so data such
    // as Icon.Data spans lines.
    if (state_ == BinaryData) {
        if (atEnd())
            endOfLine();
        else
            binaryBody();
        return;
    }
    // Any other state value is treated as Normal.
    state_ = Normal;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TDfmHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TDfmHighlighter::wordRule()
{
    // The word is tested before run_ moves past it. In "object Button1: TButton", "object" is a
    // Key and "Button1" an Identifier.
    const qsizetype end = skip(run_, WordChars);
    tokenKind_ = isKey(line_ + run_, end - run_) ? Key : Identifier;
    run_ = end;
}

void TDfmHighlighter::numberRule()
{
    run_ = decimalEnd(run_);
    tokenKind_ = Number;
}

void TDfmHighlighter::hexNumberRule()
{
    // A "$" that sigilRun does not take as a Number is a single Symbol byte.
    if (!sigilRun(HexDigits, Number))
        symbolRule();
}

// To the closing apostrophe or the end of the line; two apostrophes in a row stand for
// one and leave the string open.
void TDfmHighlighter::stringRule()
{
    doubledQuoteLiteral(String);
}

// "#13" and the like put characters by their code into a string.
void TDfmHighlighter::characterCodeRule()
{
    // In "'Customer''s details'#13#10'second line'", "#13" and "#10" are String tokens between the
    // two quoted parts.
    if (!sigilRun(Digits, String))
        symbolRule();
}

void TDfmHighlighter::binaryRule()
{
    // The data is shown in the Comment kind, and BinaryData is the state that carries it onto
    // later lines.
    openSection(1, "}", Comment, BinaryData);
}

// Binary data up to and including "}", which may be lines further on.
void TDfmHighlighter::binaryBody()
{
    // Until "}" appears, state_ stays BinaryData.
    if (sectionThrough("}", Comment))
        state_ = Normal;
}

void TDfmHighlighter::symbolRule()
{
    // This is the fallback for every byte without a rule of its own.
    oneByte(Symbol);
}

void TDfmHighlighter::otherCharRule()
{
    // High bytes are Identifier, one character per token.
    oneChar(Identifier);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TDfmHighlighter>()
{
    // Each call builds a new highlighter, owned by the caller through the unique_ptr.
    return std::make_unique<TDfmHighlighter>();
}

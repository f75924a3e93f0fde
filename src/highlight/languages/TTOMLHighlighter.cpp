// The TOML highlighter.
#include "highlight/languages/TTOMLHighlighter.h"

#include "highlight/HighlighterRegistry.h"

#include <algorithm>

namespace {

constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet BareKeyChars = ByteSet::asciiIdentifier() | ByteSet::of("-");
// The characters of numbers, dates and times: 1_000, 0xFF, 6.02e+23, 1979-05-27T07:32:00Z.
constexpr ByteSet NumberChars = ByteSet::asciiIdentifier() | ByteSet::of(".:+-");

constexpr char Sample[] =
    "# The settings of a build\n"
    "title = \"Norvel\"\n"
    "\n"
    "[owner]\n"
    "name = 'Norvel developers'\n"
    "since = 2024-05-01\n"
    "\n"
    "[build]\n"
    "jobs = 2\n"
    "flags = [\"-O2\", \"-g\"]\n"
    "debug = false\n";

} // namespace

// The default rule is illegalRule, so a byte given no rule below, such as "@", becomes a
// one-character Illegal token.
TTOMLHighlighter::TTOMLHighlighter() : TTableHighlighter(EndOfLine), rules_(&TTOMLHighlighter::illegalRule)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Illegal, addAttribute(QStringLiteral("Illegal Char"), HtmlColor(0xFF0000)));
    keyAttribute_ = addAttribute(QStringLiteral("Key"), HtmlColor(0x000080));
    setKindAttribute(Key, keyAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x800080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Section, addAttribute(QStringLiteral("Section"), HtmlColor(0x800000), ClNone, fsBold));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x008000));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("TOML Files (*.toml)|*.toml"));

    rules_.set(Blanks, &TTOMLHighlighter::spaceRule);
    rules_.set(BareKeyChars | ByteSet::of("+"), &TTOMLHighlighter::keyOrValueRule);
    rules_.set('"', &TTOMLHighlighter::basicStringRule);
    rules_.set('\'', &TTOMLHighlighter::literalStringRule);
    rules_.set('#', &TTOMLHighlighter::commentRule);
    rules_.set('[', &TTOMLHighlighter::openBracketRule);
    rules_.set(']', &TTOMLHighlighter::closeBracketRule);
    rules_.set('{', &TTOMLHighlighter::openBraceRule);
    rules_.set('}', &TTOMLHighlighter::closeBraceRule);
    rules_.set('=', &TTOMLHighlighter::equalsRule);
    rules_.set(',', &TTOMLHighlighter::commaRule);
    // The dot is only a Symbol and leaves expectKey_ alone, so both parts of a dotted key like
    // site.name scan as keys; in a value, a dot after a digit is already taken by the number run.
    rules_.set('.', &TTOMLHighlighter::symbolRule);
}

THighlighterAttributes* TTOMLHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return keyAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TTOMLHighlighter::IdentifierCharSet() const
{
    return BareKeyChars;
}

QByteArray TTOMLHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TTOMLHighlighter::isKeyword(QByteArrayView word) const
{
    return word == "true" || word == "false";
}

void TTOMLHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // A key is expected only when the previous line left state_ at Normal: an array still open
    // (state 0x100 or more) or an open multi-line string starts the line in value position.
    // Containers opened on this line are counted from zero, since only the array depth crosses a
    // line.
    expectKey_ = state_ == Normal;
    containers_ = 0;
    nesting_ = 0;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TTOMLHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    // A multi-line string left open by an earlier line takes priority over dispatch: everything up
    // to its closing quotes, or the whole line, is one String token.
    if (openString() != Normal) {
        tokenKind_ = String;
        multiLineBody(openString() == MultiLineBasic ? '"' : '\'');
        return;
    }
    rules_.run(*this, current());
}

void TTOMLHighlighter::setArrays(int depth)
{
    // The open-string bits stay in the low byte and the depth above them is replaced, clamped to
    // 0..MaxArrays so it cannot overflow the field; depth 2 with an open ''' string gives 0x200 +
    // 2 = 0x202.
    state_ = TScanState(std::clamp(depth, 0, MaxArrays)) * ArrayDepthUnit + openString();
}

void TTOMLHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// Where a key is expected, a bare key (letters, digits, "_" and "-"); elsewhere a value:
// true, false, inf, nan, a number, a date or a time.
void TTOMLHighlighter::keyOrValueRule()
{
    if (expectKey_) {
        if (current() == '+') {
            illegalRule();
            return;
        }
        run_ = skip(run_, BareKeyChars);
        tokenKind_ = Key;
        return;
    }
    // Letters are in NumberChars so that true, inf, nan and the T and Z of a date stay in one
    // token, which is never empty because the dispatching byte is in NumberChars. It is a Number
    // if it starts with a digit, ends in inf or nan, or has a digit second: 1979-05-27, +5 and
    // -inf qualify, while yes or -x is Illegal.
    run_ = skip(run_, NumberChars);
    const QByteArrayView word = tokenView();
    if (isKeyword(word))
        tokenKind_ = Keyword;
    else if (Digits.contains(uchar(word[0])) || word.endsWith("inf") || word.endsWith("nan")
             || (word.size() > 1 && Digits.contains(uchar(word[1]))))
        tokenKind_ = Number;
    else
        tokenKind_ = Illegal;
}

// Basic strings know backslash escapes; three quotes open a multi-line one. A quoted
// key is a key.
void TTOMLHighlighter::basicStringRule()
{
    // Three quotes open a multi-line string only in value position; in key position the token is a
    // quoted key, as in "site name" = 1.
    if (!expectKey_ && matchAt(run_, "\"\"\"")) {
        run_ += 3;
        tokenKind_ = String;
        multiLineBody('"');
        return;
    }
    escapedLiteral(expectKey_ ? Key : String);
}

// Literal strings take their text as it stands.
void TTOMLHighlighter::literalStringRule()
{
    if (!expectKey_ && matchAt(run_, "'''")) {
        run_ += 3;
        tokenKind_ = String;
        multiLineBody('\'');
        return;
    }
    delimited('\'', expectKey_ ? Key : String);
}

void TTOMLHighlighter::multiLineBody(char quote)
{
    const TScanState arrayBits = state_ - openString();
    while (run_ < length_) {
        const char c = line_[run_];
        // In a basic string a backslash takes the next byte with it, so an escaped quote never
        // counts toward the closing three; the min keeps run_ from passing the line end.
        if (c == '\\' && quote == '"') {
            run_ = std::min(run_ + 2, length_);
            continue;
        }
        if (c == quote && at(run_ + 1) == uchar(quote) && at(run_ + 2) == uchar(quote)) {
            // Up to two more quotes belong to the text before the closing three.
            run_ += 3;
            // For a run of five quotes the check fires at the first, takes three and then the two
            // extras, so all five end the token.
            for (int extra = 0; extra < 2 && at(run_) == uchar(quote) && !atEnd(); ++extra) ++run_;
            state_ = arrayBits;
            return;
        }
        ++run_;
    }
    // The line ended inside the string, so the open-string value is stored for Advance to resume
    // the string on the next line.
    state_ = arrayBits + (quote == '"' ? MultiLineBasic : MultiLineLiteral);
}

void TTOMLHighlighter::commentRule()
{
    toLineEnd(Comment);
}

// At the start of a line "[" and "[[" open a table header, up to the matching "]" or
// "]]"; in a value "[" opens an array.
void TTOMLHighlighter::openBracketRule()
{
    // A header needs a key position at the first non-blank byte, no array open from an earlier
    // line and nothing open on this one; [[servers]] is searched for "]]" and becomes one Section
    // token, and a header with no closer runs to the line end.
    if (expectKey_ && run_ == firstNonBlank() && arrays() == 0 && nesting_ == 0) {
        const bool arrayOfTables = at(run_ + 1) == '[';
        const qsizetype close = find(run_ + 1, arrayOfTables ? std::string_view("]]") : std::string_view("]"));
        run_ = close < 0 ? length_ : close + (arrayOfTables ? 2 : 1);
        tokenKind_ = Section;
        return;
    }
    // Otherwise "[" opens an array: the depth in state_ rises so later lines start in value
    // position, and push(false) records it for commaRule.
    setArrays(arrays() + 1);
    push(false);
    expectKey_ = false;
    oneByte(Symbol);
}

void TTOMLHighlighter::closeBracketRule()
{
    // The depth never goes below zero, and pop ignores an empty stack, so a stray "]" is only a
    // Symbol.
    if (arrays() > 0)
        setArrays(arrays() - 1);
    pop();
    expectKey_ = false;
    oneByte(Symbol);
}

void TTOMLHighlighter::openBraceRule()
{
    push(true);
    expectKey_ = true;
    oneByte(Symbol);
}

void TTOMLHighlighter::closeBraceRule()
{
    pop();
    expectKey_ = false;
    oneByte(Symbol);
}

void TTOMLHighlighter::push(bool inlineTable)
{
    // The newest container goes into the lowest bit, and an open beyond the 64 bits of containers_
    // is not recorded; "{ a = [" leaves containers_ at 0b10 and nesting_ at 2.
    if (nesting_ < 64) {
        containers_ = (containers_ << 1) | (inlineTable ? 1 : 0);
        ++nesting_;
    }
}

void TTOMLHighlighter::pop()
{
    if (nesting_ > 0) {
        containers_ >>= 1;
        --nesting_;
    }
}

void TTOMLHighlighter::equalsRule()
{
    expectKey_ = false;
    oneByte(Symbol);
}

// In an inline table a "," is followed by a key; in an array by a value.
void TTOMLHighlighter::commaRule()
{
    // Only the innermost container opened on this line decides: in { a = 1, b = 2 } the lowest bit
    // is 1, so b is a key; in [1, 2], or in an array carried from an earlier line where nesting_
    // is 0, the next token is a value.
    expectKey_ = nesting_ > 0 && (containers_ & 1);
    oneByte(Symbol);
}

void TTOMLHighlighter::symbolRule()
{
    oneByte(Symbol);
}

void TTOMLHighlighter::illegalRule()
{
    oneChar(Illegal);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TTOMLHighlighter>()
{
    return std::make_unique<TTOMLHighlighter>();
}

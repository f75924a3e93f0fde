// The C/C++ highlighter.
#include "highlight/languages/TCppHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

#include <algorithm>
#include <array>

namespace {

// Classic keywords of C, C++ and compiler extensions such as __fastcall; the assertion further
// down requires them to stay in strictly sorted order.
constexpr std::string_view Keywords[] = {
    "__asm", "__automated", "__cdecl", "__classid", "__closure", "__declspec", "__dispid",
    "__except", "__export", "__fastcall", "__finally", "__import", "__int16", "__int32",
    "__int64", "__int8", "__pascal", "__property", "__published", "__rtti", "__stdcall",
    "__thread", "__try", "_asm", "_cdecl", "_export", "_fastcall", "_import", "_pascal",
    "_stdcall", "asm", "auto", "bool", "break", "case", "catch", "cdecl", "char", "class",
    "const", "const_cast", "continue", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "extern", "false", "float", "for", "friend", "goto", "if",
    "inline", "int", "interface", "long", "mutable", "namespace", "new", "operator", "pascal",
    "private", "protected", "public", "register", "reinterpret_cast", "return", "short",
    "signed", "sizeof", "static", "static_cast", "struct", "switch", "template", "this",
    "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while",
};
static_assert(std::size(Keywords) == 95);
// The keywords of C++11 to C++23 and of C11 to C23. Some are contextual (override,
// final, module, import, export) but read as keywords wherever they stand.
constexpr std::string_view ModernKeywords[] = {
    "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Generic", "_Noreturn", "_Static_assert",
    "_Thread_local", "alignas", "alignof", "char16_t", "char32_t", "char8_t", "co_await", "co_return",
    "co_yield", "concept", "consteval", "constexpr", "constinit", "decltype", "export", "final",
    "import", "module", "noexcept", "nullptr", "override", "requires", "restrict", "static_assert",
    "thread_local", "typeof", "typeof_unqual",
};
static_assert(std::size(ModernKeywords) == 35);
static_assert(isStrictlySorted(ModernKeywords));

// Both lists are merged and sorted at compile time. Strict sorting is asserted on the result, so a
// word listed in both arrays would stop the build, because a duplicate makes two equal neighbours.
// The array holds the 130 words that keywords() reports.
constexpr auto AllKeywords = [] {
    std::array<std::string_view, std::size(Keywords) + std::size(ModernKeywords)> all{};
    size_t n = 0;
    for (std::string_view k : Keywords) all[n++] = k;
    for (std::string_view k : ModernKeywords) all[n++] = k;
    std::sort(all.begin(), all.end());
    return all;
}();
static_assert(isStrictlySorted(AllKeywords));
static_assert(isStrictlySorted(Keywords));

// Case-sensitive hash weights for the keyword table, which the constructor sizes at MaxKeywordHash
// + 1 buckets so that every keyword hash has a bucket.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// A word starts only with an ASCII letter or underscore. Digits go to numberRule and bytes from
// 0x80 go to invalidCharRule, even though IdentifierCharSet admits some of them.
constexpr ByteSet LetterOrUnderscore = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Bytes 1-32 except LF and CR, which are one-character tokens of their own.
constexpr ByteSet SpaceRun = ByteSet::range(1, 9) | ByteSet::range(11, 12) | ByteSet::range(14, 32);
// What a raw string's delimiter may hold: the visible characters but the brackets, the
// backslash and the quote.
constexpr ByteSet RawDelimiterChars = ByteSet::range(0x21, 0x7E) - ByteSet::of("()\\\"");

// The raw-string state layout puts the delimiter hash in bits 0-23 and its length in bits 24-28,
// read back with a 0x1F mask. MaxRawDelimiter of 16 fits that five-bit field, and the RawString
// flag sits above it at bit 29.
constexpr TScanState RawLengthShift = 24;
constexpr TScanState RawHashMask = 0xFFFFFF;

// The 32-bit FNV-1a hash of the delimiter bytes, cut to 24 bits so that it never reaches the
// length field or the flag.
TScanState rawDelimiterHash(const char* delimiter, qsizetype length)
{
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < length; ++i) {
        h ^= uchar(delimiter[i]);
        h *= 16777619u;
    }
    return TScanState(h & quint32(RawHashMask));
}

// Packs an unfinished raw string into one state word. For the delimiter "xy" it is RawString | (2
// << 24) | the 24-bit hash of "xy", so a later line can recognise its closing )xy" without keeping
// the text.
TScanState rawStringState(const char* delimiter, qsizetype length)
{
    return TCppHighlighter::RawString | TScanState(length << RawLengthShift) | rawDelimiterHash(delimiter, length);
}

// Preview text for the settings. It shows a comment, a directive with a hexadecimal number, a
// float with an exponent, the octal 010, a string with escapes, a character literal and the
// illegal byte '@'.
constexpr char Sample[] =
    "// Scales samples and counts the ones that clip\n"
    "#define LIMIT 0x7FFF  /* largest sample */\n"
    "static int scale(short *samples, unsigned count, double factor)\n"
    "{\n"
    "    int clipped = 0;\n"
    "    for (unsigned i = 0; i < count; ++i) {\n"
    "        double v = samples[i] * factor + 0.5e-3;\n"
    "        if (v > LIMIT || v < -LIMIT - 010) { clipped++; v = 0; }\n"
    "        samples[i] = (short)v;\n"
    "    }\n"
    "    printf(\"%u samples, %d clipped\\n\", count, clipped);\n"
    "    return clipped ? 'c' : 0; @ // an illegal character\n"
    "}\n";

} // namespace

// Bytes without a rule of their own fall to symbolRule, the table's default. The keyword table
// gets one bucket for each possible keyword hash.
TCppHighlighter::TCppHighlighter()
    : TCPreprocessorHighlighter(EndOfLine, {Directive, Comment, BlockComment, DirectiveComment, ContinuedDirective}),
      rules_(&TCppHighlighter::symbolRule),
      keywords_(MaxKeywordHash + 1, HashWeights, false)
{
    setKindAttribute(Assembler, addAttribute(QStringLiteral("Assembler")));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Invalid, addAttribute(QStringLiteral("Illegal Char")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Character, addAttribute(QStringLiteral("Character")));
    setKindAttribute(Float, addAttribute(QStringLiteral("Float")));
    setKindAttribute(Hexadecimal, addAttribute(QStringLiteral("Hexadecimal")));
    setKindAttribute(Octal, addAttribute(QStringLiteral("Octal")));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"), ClWindow);
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Directive, addAttribute(QStringLiteral("Preprocessor")));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp"));

    // All 130 keywords share one token kind, Keyword; a word the table misses stays Identifier in
    // wordRule.
    keywords_.add(AllKeywords, Keyword);

    // Byte 0 and '@' become one-byte Invalid tokens, while $, backslash, backtick, DEL and every
    // byte from 0x80 go through oneChar instead. Other punctuation without a rule reaches
    // symbolRule.
    rules_.set(uchar(0), &TCppHighlighter::invalidByteRule);
    rules_.set(SpaceRun, &TCppHighlighter::spaceRule);
    rules_.set("\n\r", &TCppHighlighter::lineBreakRule);
    rules_.set(LetterOrUnderscore, &TCppHighlighter::wordRule);
    rules_.set(Digits, &TCppHighlighter::numberRule);
    rules_.set('.', &TCppHighlighter::dotRule);
    rules_.set('"', &TCppHighlighter::stringRule);
    rules_.set('\'', &TCppHighlighter::characterRule);
    rules_.set('#', &TCppHighlighter::directiveRule);
    rules_.set('/', &TCppHighlighter::slashRule);
    rules_.set('@', &TCppHighlighter::invalidByteRule);
    rules_.set("$\\`\x7F", &TCppHighlighter::invalidCharRule);
    rules_.setRange(0x80, 0xFF, &TCppHighlighter::invalidCharRule);
}

std::span<const std::string_view> TCppHighlighter::keywords()
{
    return AllKeywords;
}

THighlighterAttributes* TCppHighlighter::DefaultAttribute(int role) const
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

// These are the letters for word selection: the ASCII identifier bytes plus 0xC0-0xFF without 0xD7
// and 0xF7. The scanner is narrower and marks bytes from 0x80 as Invalid.
ByteSet TCppHighlighter::IdentifierCharSet() const
{
    return ByteSet::asciiIdentifier() | ByteSet::range(0xC0, 0xD6) | ByteSet::range(0xD8, 0xF6)
         | ByteSet::range(0xF8, 0xFF);
}

QByteArray TCppHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// A negative index from find means the word is not a keyword.
bool TCppHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// The RawString flag is tested with a mask before the switch, because a raw-string state also
// carries the delimiter's length and hash and so never equals a single enum value. The
// continuation handlers run before the end-of-line test, so each one decides whether its state
// survives the line end. Any other stored value, known or not, is reset to Normal.
void TCppHighlighter::Advance()
{
    tokenStart_ = run_;
    if (state_ & RawString) {
        continueRawString();
        return;
    }
    switch (state_) {
    case BlockComment:
    case DirectiveComment:
        continueBlockComment();
        return;
    case ContinuedString:
        continueString();
        return;
    case ContinuedDirective:
        continueDirective();
        return;
    default:
        state_ = Normal;
    }
    // Dispatches on the current byte; the chosen rule sets tokenKind_ and moves run_ past the
    // token.
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TCppHighlighter::spaceRule()
{
    runOf(SpaceRun, Space);
}

void TCppHighlighter::lineBreakRule()
{
    oneByte(Space);
}

// A word of at most three bytes directly followed by a quote may be an encoding or raw prefix.
// "u8R" is the longest at three bytes, so abcd" is never tried.
void TCppHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
    const uchar next = at(run_);
    if ((next == '"' || next == '\'') && run_ - tokenStart_ <= 3)
        prefixedLiteral();
}

void TCppHighlighter::prefixedLiteral()
{
    const QByteArrayView prefix = tokenView();
    const bool encoding = prefix == "L" || prefix == "u" || prefix == "U" || prefix == "u8";
    // A character literal takes only encoding prefixes. After R or an unknown prefix the word ends
    // as it is, and the quote starts its own token on the next Advance.
    if (current() == '\'') {
        if (encoding) {
            ++run_;
            tokenKind_ = Character;
            skipEscapedLiteral('\'');
        }
        return;
    }
    // ++run_ steps over the quote so that one token runs from the prefix to the closing quote.
    if (encoding) {
        ++run_;
        stringBody();
    } else if (prefix == "R" || prefix == "LR" || prefix == "uR" || prefix == "UR" || prefix == "u8R") {
        // If no valid delimiter follows, rawString returns false with run_ still at the quote, so
        // the prefix stays an identifier and the quote begins a plain string next.
        rawString();
    }
}

// The text between the brackets is taken as it stands: no escapes, any number of lines.
bool TCppHighlighter::rawString()
{
    // The delimiter is scanned from the byte after the quote. It must be at most MaxRawDelimiter
    // bytes long and be followed by "(" on this line; otherwise nothing is consumed.
    const qsizetype open = skip(run_ + 1, RawDelimiterChars);
    if (open - (run_ + 1) > MaxRawDelimiter || at(open) != '(' || atEnd(open))
        return false;
    const char* delimiter = line_ + run_ + 1;
    const qsizetype length = open - (run_ + 1);
    tokenKind_ = String;
    // Looks on the same line for ")" followed by the delimiter and the quote. For R"x(a)x" with
    // the quote at 1, open is 3 and length 1; the ")" at 5 gives quote 7, which holds '"', so run_
    // becomes 8. The test quote < length_ also keeps the memcmp inside the line.
    for (qsizetype close = find(open + 1, ')'); close >= 0; close = find(close + 1, ')')) {
        const qsizetype quote = close + 1 + length;
        if (quote < length_ && line_[quote] == '"' && std::memcmp(line_ + close + 1, delimiter, size_t(length)) == 0) {
            run_ = quote + 1;
            return true;
        }
    }
    // With no close on this line, the rest of the line is string and the delimiter goes into the
    // state in packed form for continueRawString.
    state_ = rawStringState(delimiter, length);
    run_ = length_;
    return true;
}

void TCppHighlighter::continueRawString()
{
    // An empty rest of line keeps the raw state, so unlike a plain string a raw string survives
    // blank lines.
    if (atEnd()) {
        endOfLine();
        return;
    }
    tokenKind_ = String;
    // Unpacks the length and hash written by rawStringState, then searches from run_ for ")" plus
    // that many bytes plus '"' whose hash matches.
    const qsizetype length = (state_ >> RawLengthShift) & 0x1F;
    const TScanState hash = state_ & RawHashMask;
    for (qsizetype close = find(run_, ')'); close >= 0; close = find(close + 1, ')')) {
        const qsizetype quote = close + 1 + length;
        if (quote < length_ && line_[quote] == '"' && rawDelimiterHash(line_ + close + 1, length) == hash) {
            run_ = quote + 1;
            state_ = Normal;
            return;
        }
    }
    // While the string is still open, the whole rest of the line is one String token and the state
    // is left unchanged.
    run_ = length_;
}

// The number rules follow the literal forms loosely: a token takes digits, hex letters,
// ".", the suffix letters and an exponent's sign while they fit, and turns invalid on
// forms no literal has (a second exponent or suffix, 8 or 9 in an octal number, a "."
// in a hexadecimal one, a letter right after the token). Digit separators ("'" between
// two digits), "0b" binary numbers and the "LL" suffix are today's forms.
void TCppHighlighter::numberRule()
{
    const qsizetype start = run_;
    // leadingZero is what allows the 0x, 0b and octal forms. A token started by dotRule begins at
    // '.' and so never has one.
    const bool leadingZero = line_[start] == '0';
    tokenKind_ = Number;
    bool seenExponent = false, seenF = false, seenL = false, seenLL = false, seenU = false, binary = false;
    for (; run_ < length_; ++run_) {
        const uchar c = uchar(line_[run_]);
        const uchar next = at(run_ + 1);
        const uchar prev = run_ > start ? uchar(line_[run_ - 1]) : 0;
        switch (c) {
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7':
            // A digit 0-7 right after the leading zero, or right after "0'", makes the token
            // Octal, as in 010. Once the binary check is on, any digit above 1 makes it Invalid.
            if (leadingZero && (run_ == start + 1 || (run_ == start + 2 && prev == '\'')))
                tokenKind_ = Octal;
            else if (binary && c > '1')
                tokenKind_ = Invalid;
            continue;
        // An 8 or 9 is Invalid in a number that began with 0 unless the number is already
        // hexadecimal or a float: "09" fails, while "0.9" and "0x9" pass.
        case '8': case '9':
            if (leadingZero && tokenKind_ != Hexadecimal && tokenKind_ != Float)
                tokenKind_ = Invalid;
            continue;
        // A separator stays only between two digits of the token's base, as in 1'000 or 0xFF'FF.
        // Otherwise the number ends before the quote, which then starts a character literal.
        case '\'': {
            const ByteSet& digits = tokenKind_ == Hexadecimal ? HexDigits : Digits;
            if (digits.contains(prev) && digits.contains(next))
                continue;
            break;
        }
        // ".." ends the number before the dots. A '.' in a hexadecimal number makes it Invalid and
        // ends the token before the dot.
        case '.':
            if (next == '.')
                break;
            if (tokenKind_ == Hexadecimal) {
                tokenKind_ = Invalid;
                break;
            }
            tokenKind_ = Float;
            continue;
        // x or X starts a hexadecimal number only as the second byte after 0 with a hex digit
        // behind it, as in 0x7FFF.
        case 'x': case 'X':
            if (leadingZero && run_ == start + 1 && HexDigits.contains(next)) {
                tokenKind_ = Hexadecimal;
                continue;
            }
            if (WordChars.contains(next))
                break;
            if (at(start + 1) == 'x' || at(start + 1) == 'X') {
                oneByte(Invalid);
            }
            break;
        case 'a': case 'b': case 'c': case 'd': case 'A': case 'B': case 'C': case 'D':
            if (tokenKind_ == Hexadecimal)
                continue;
            // b or B after a leading zero and before 0 or 1 turns on the binary check, as in
            // 0b101. Any other letter ends the token, and the check after the loop then marks the
            // token Invalid.
            if ((c == 'b' || c == 'B') && leadingZero && run_ == start + 1 && (next == '0' || next == '1')) {
                binary = true;
                continue;
            }
            break;
        // In a decimal token, e needs a digit before it and a sign or digit after it. 1e5 and
        // 2.5e-3 are Float, while in 1e the e ends the token and the letter check turns it
        // Invalid.
        case 'e': case 'E':
            if (tokenKind_ == Hexadecimal)
                continue;
            if (!Digits.contains(prev))
                break;
            if (seenExponent) {
                tokenKind_ = Invalid;
                break;
            }
            if (next == '+' || next == '-' || Digits.contains(next)) {
                seenExponent = true;
                tokenKind_ = Float;
                continue;
            }
            break;
        // A sign belongs to the number only right after the exponent letter of a Float, so in 1+2
        // the token stops before '+'.
        case '+': case '-':
            if (tokenKind_ != Float || (prev != 'e' && prev != 'E'))
                break;
            if (next == '+' || next == '-' || Digits.contains(next))
                continue;
            oneByte(Invalid);
            break;
        // f is a hex digit in hexadecimal numbers. Elsewhere it is the float suffix and makes even
        // 1f a Float, but a second f, or an f right after l in a float, spoils the token.
        case 'f': case 'F':
            if (tokenKind_ == Hexadecimal)
                continue;
            if (seenF) {
                tokenKind_ = Invalid;
                break;
            }
            if (tokenKind_ == Float && (prev == 'l' || prev == 'L'))
                break;
            seenF = true;
            tokenKind_ = Float;
            continue;
        // A second l is allowed only right after the first and in the same case, giving LL or ll.
        // lL, a third l, or an l after f in a float make the token Invalid.
        case 'l': case 'L':
            if (seenL) {
                if (!seenLL && prev == c) {
                    seenLL = true;
                    continue;
                }
                tokenKind_ = Invalid;
                break;
            }
            if (tokenKind_ == Float && (prev == 'f' || prev == 'F'))
                break;
            seenL = true;
            continue;
        // u is refused on floats and allowed only once, so 10ul passes and 10uu is Invalid.
        case 'u': case 'U':
            if (tokenKind_ == Float)
                break;
            if (seenU) {
                tokenKind_ = Invalid;
                break;
            }
            seenU = true;
            continue;
        default:
            break;
        }
        // Every case that did not continue ends the token here, with run_ on the byte that stopped
        // it.
        break;
    }
    // A letter or underscore stuck to the number spoils the token. In 12abc, "12" becomes Invalid
    // and "abc" is scanned as the next word.
    if (LetterOrUnderscore.contains(at(run_)))
        tokenKind_ = Invalid;
}

void TCppHighlighter::dotRule()
{
    // Three dots are one Symbol. A dot before a digit starts a number such as .5, which numberRule
    // makes Float at the dot.
    if (matchAt(run_, "...")) {
        run_ += 3;
        tokenKind_ = Symbol;
    } else if (Digits.contains(at(run_ + 1))) {
        numberRule();
    } else {
        oneByte(Symbol);
    }
}

// A backslash takes the character after it along; one that ends the line continues the
// string on the next.
void TCppHighlighter::stringBody()
{
    tokenKind_ = String;
    if (skipEscapedLiteral('"') == LiteralEnd::EscapeAtLineEnd)
        state_ = ContinuedString;
}

void TCppHighlighter::stringRule()
{
    ++run_;
    stringBody();
}

// The string goes on only on the line right after the backslash: an empty line ends
// it, as it ends the line continuation.
void TCppHighlighter::continueString()
{
    // At the line end the state is kept only for a non-empty line, so the EndOfLine token of a
    // line that itself ends in a backslash passes ContinuedString on. On an empty line this branch
    // runs first and ends the string.
    if (atEnd()) {
        if (length_ == 0)
            state_ = Normal;
        endOfLine();
        return;
    }
    // The state is reset first, so the string closes here unless this line also ends in a
    // backslash.
    state_ = Normal;
    stringBody();
}

// A character literal ends with its line: a backslash there continues nothing.
void TCppHighlighter::characterRule()
{
    // The quote is taken with oneByte and the literal's end result is ignored, so a trailing
    // backslash leaves the state Normal.
    oneByte(Character);
    skipEscapedLiteral('\'');
}

void TCppHighlighter::directiveRule()
{
    // '#' opens a directive only as the first non-blank byte of its line; elsewhere, as in a = #b,
    // it is a one-byte Invalid token.
    if (at(firstNonBlank()) != '#') {
        oneByte(Invalid);
        return;
    }
    directiveBody();
}

void TCppHighlighter::slashRule()
{
    // slashComment handles the comment forms; otherwise the token is / or /=.
    if (slashComment(Comment, BlockComment))
        return;
    run_ += at(run_ + 1) == '=' ? 2 : 1;
    tokenKind_ = Symbol;
}

// This is the fallback for bytes with no rule. It takes operators of up to three bytes by longest
// match, such as <<=, &&, :: and ->; any other byte is a one-byte Symbol.
void TCppHighlighter::symbolRule()
{
    const char c = line_[run_];
    const char next = at(run_ + 1);
    qsizetype length = 1;
    switch (c) {
    case '&': if (next == '&' || next == '=') length = 2; break;
    case ':': if (next == ':') length = 2; break;
    case '=': if (next == '=') length = 2; break;
    case '>':
    case '<':
        if (next == '=') length = 2;
        else if (next == c) length = at(run_ + 2) == '=' ? 3 : 2;
        break;
    case '-': if (next == '-' || next == '=' || next == '>') length = 2; break;
    case '|': if (next == '|' || next == '=') length = 2; break;
    case '+': if (next == '+' || next == '=') length = 2; break;
    case '%': case '!': case '*': case '^': if (next == '=') length = 2; break;
    default: break;
    }
    run_ += length;
    tokenKind_ = Symbol;
}

void TCppHighlighter::invalidByteRule()
{
    oneByte(Invalid);
}

void TCppHighlighter::invalidCharRule()
{
    oneChar(Invalid);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TCppHighlighter>()
{
    // Colour defaults are applied by attribute name, so each name here must match one given in the
    // constructor. Character, Octal, Space and Symbol are not in this list.
    auto highlighter = std::make_unique<TCppHighlighter>();
    applyFrameDefaults(*highlighter, {
        {"Assembler", HtmlColor(0x0000FF)},
        {"Comment", HtmlColor(0x008000)},
        {"Preprocessor", HtmlColor(0x800000)},
        {"Identifier", HtmlColor(0x000080), fsBold},
        {"Illegal Char", HtmlColor(0xFF0000), fsBold},
        {"Reserved Word", HtmlColor(0x000000)},
        {"Number", HtmlColor(0x800080)},
        {"Float", HtmlColor(0x008080)},
        {"Hexadecimal", HtmlColor(0x008080)},
        {"String", HtmlColor(0x000080)},
    });
    return highlighter;
}

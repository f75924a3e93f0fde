// The JavaScript highlighter.
#include "highlight/languages/TJScriptHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

#include <algorithm>

namespace {

constexpr std::string_view ReservedWords[] = {
    "abstract", "async", "await", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
    "continue", "debugger", "default", "delete", "do", "double", "else", "enum", "export", "extends",
    "false", "final", "finally", "float", "for", "function", "goto", "if", "implements", "import", "in",
    "instanceof", "int", "interface", "let", "long", "native", "new", "null", "of", "package", "private",
    "protected", "public", "return", "short", "static", "super", "switch", "synchronized", "this",
    "throw", "throws", "transient", "true", "try", "typeof", "var", "void", "volatile", "while",
    "with", "yield",
};
constexpr std::string_view NonReservedWords[] = {
    "ActiveXObject", "Array", "Boolean", "Date", "E", "Error", "EvalError", "Function", "Infinity",
    "JSON", "MAX_VALUE", "MIN_VALUE", "Math", "NEGATIVE_INFINITY", "NaN", "Number", "Object", "PI",
    "POSITIVE_INFINITY", "RangeError", "ReferenceError", "RegExp", "String", "SyntaxError",
    "TypeError", "URIError", "URL", "UTC", "XMLHttpRequest", "abort", "abs", "action",
    "addEventListener", "alert", "alt", "anchors", "appName", "appVersion", "appendChild", "apply",
    "arguments", "assign", "atan", "attachEvent", "back", "bind", "blur", "body", "call", "ceil",
    "charAt", "charCodeAt", "checked", "childNodes", "className", "clearInterval", "clearTimeout",
    "click", "cloneNode", "close", "closed", "concat", "confirm", "constructor", "cookie",
    "cookieEnabled", "cos", "createElement", "createTextNode", "decodeURI", "decodeURIComponent",
    "detachEvent", "disabled", "document", "domain", "elements", "encodeURI", "encodeURIComponent",
    "escape", "eval", "event", "exec", "exp", "filter", "firstChild", "floor", "focus", "forEach",
    "form", "forms", "forward", "frames", "fromCharCode", "getAttribute", "getDate", "getDay",
    "getElementById", "getElementsByName", "getElementsByTagName", "getFullYear", "getHours",
    "getMilliseconds", "getMinutes", "getMonth", "getSeconds", "getTime", "getTimezoneOffset",
    "getYear", "global", "go", "hasAttribute", "hasOwnProperty", "hash", "head", "height",
    "history", "host", "hostname", "href", "id", "ignoreCase", "images", "indexOf", "innerHTML",
    "innerText", "insertBefore", "isFinite", "isNaN", "isPrototypeOf", "javaEnabled", "join",
    "language", "lastChild", "lastIndex", "lastIndexOf", "length", "links", "location", "map",
    "match", "max", "method", "min", "moveBy", "moveTo", "multiline", "name", "navigator",
    "nextSibling", "nodeName", "nodeType", "nodeValue", "now", "open", "opener", "options",
    "outerHTML", "parent", "parentNode", "parse", "parseFloat", "parseInt", "pathname", "platform",
    "pop", "port", "pow", "preventDefault", "previousSibling", "print", "prompt", "protocol",
    "prototype", "push", "querySelector", "querySelectorAll", "random", "readyState", "referrer",
    "reload", "removeAttribute", "removeChild", "replace", "replaceChild", "reset", "resizeBy",
    "resizeTo", "responseText", "responseXML", "reverse", "round", "screen", "scrollBy", "scrollTo",
    "search", "selected", "selectedIndex", "self", "send", "setAttribute", "setDate", "setFullYear",
    "setHours", "setInterval", "setMinutes", "setMonth", "setRequestHeader", "setSeconds",
    "setTime", "setTimeout", "setYear", "shift", "sin", "slice", "sort", "source", "splice",
    "split", "sqrt", "src", "status", "stopPropagation", "stringify", "style", "submit", "substr",
    "substring", "tan", "target", "test", "textContent", "title", "toFixed", "toGMTString",
    "toLocaleString", "toLowerCase", "toString", "toUTCString", "toUpperCase", "top", "trim",
    "type", "undefined", "unescape", "unshift", "userAgent", "value", "valueOf", "width", "window",
    "write", "writeln",
};
constexpr std::string_view EventNames[] = {
    "onabort", "onactivate", "onafterprint", "onafterupdate", "onbeforeactivate", "onbeforecopy",
    "onbeforecut", "onbeforedeactivate", "onbeforeeditfocus", "onbeforepaste", "onbeforeprint",
    "onbeforeunload", "onbeforeupdate", "onblur", "onbounce", "oncellchange", "onchange", "onclick",
    "oncontextmenu", "oncontrolselect", "oncopy", "oncut", "ondataavailable", "ondatasetchanged",
    "ondatasetcomplete", "ondblclick", "ondeactivate", "ondrag", "ondragend", "ondragenter",
    "ondragleave", "ondragover", "ondragstart", "ondrop", "onerror", "onerrorupdate",
    "onfilterchange", "onfinish", "onfocus", "onfocusin", "onfocusout", "onhashchange", "onhelp",
    "oninput", "onkeydown", "onkeypress", "onkeyup", "onlayoutcomplete", "onload", "onlosecapture",
    "onmessage", "onmousedown", "onmouseenter", "onmouseleave", "onmousemove", "onmouseout",
    "onmouseover", "onmouseup", "onmousewheel", "onmove", "onmoveend", "onmovestart", "onoffline",
    "ononline", "onpaste", "onpopstate", "onpropertychange", "onreadystatechange", "onreset",
    "onresize", "onresizeend", "onresizestart", "onrowenter", "onrowexit", "onrowsdelete",
    "onrowsinserted", "onscroll", "onselect", "onselectionchange", "onselectstart", "onstart",
    "onstop", "onstorage", "onsubmit", "ontouchend", "ontouchmove", "ontouchstart", "onunload",
};
static_assert(std::size(ReservedWords) == 64);
static_assert(std::size(NonReservedWords) == 252);
static_assert(std::size(EventNames) == 88);
static_assert(isStrictlySorted(ReservedWords));
static_assert(isStrictlySorted(NonReservedWords));
static_assert(isStrictlySorted(EventNames));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr int SlotCount = 253;

static_assert(hashesFit(ReservedWords, HashWeights, SlotCount));
static_assert(hashesFit(NonReservedWords, HashWeights, SlotCount));
static_assert(hashesFit(EventNames, HashWeights, SlotCount));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier() | ByteSet::of("$");
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_$");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Underscores may stand between the digits of a number (1_000_000, 0xFF_FF).
constexpr ByteSet DigitRun = Digits | ByteSet::of("_");
constexpr ByteSet HexDigitRun = HexDigits | ByteSet::of("_");
constexpr ByteSet RegexFlags = ByteSet::range('a', 'z');
// A "/" after one of these divides; after any other symbol it starts a regular expression.
constexpr ByteSet OperandEnds = ByteSet::of(")]}");

// The layout of the state word: the block comment, the template depth, whether the
// innermost template is in its text, then four bits of open braces per template.
constexpr quint32 CommentBit = 1;
constexpr int DepthShift = 1;
constexpr quint32 DepthMask = 7;
constexpr quint32 TextBit = 1u << 4;
constexpr int BracesShift = 8;

constexpr char Sample[] =
    "/* Shows the number of words typed so far\n"
    "   in the status line */\n"
    "function countWords(text) {\n"
    "    var words = text.split(/\\s+/), count = 0; // split at blanks\n"
    "    for (var i = 0; i < words.length; i++)\n"
    "        if (words[i] != '') count += 1;\n"
    "    return count;\n"
    "}\n"
    "document.body.onkeyup = function () {\n"
    "    window.status = \"Words: \" + countWords(document.body.innerText) + ' of ' + 0x1F4;\n"
    "};\n"
    "const greet = async (name) => `Hello, ${name.trim()}!`;\n";

} // namespace

TJScriptHighlighter::TJScriptHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TJScriptHighlighter::symbolRule),
      keywords_(SlotCount, HashWeights, false)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Event, addAttribute(QStringLiteral("Event")));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(NonReservedKeyword, addAttribute(QStringLiteral("Non-reserved Keyword")));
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
    SetDefaultFilter(QStringLiteral("Javascript Files (*.js)|*.js"));

    keywords_.add(ReservedWords, Keyword);
    keywords_.add(NonReservedWords, NonReservedKeyword);
    keywords_.add(EventNames, Event);

    rules_.set(Blanks, &TJScriptHighlighter::spaceRule);
    rules_.set(WordStart, &TJScriptHighlighter::wordRule);
    rules_.setRange(0x80, 0xFF, &TJScriptHighlighter::highByteRule);
    rules_.set(Digits, &TJScriptHighlighter::numberRule);
    rules_.set('.', &TJScriptHighlighter::dotRule);
    rules_.set("\"'", &TJScriptHighlighter::stringRule);
    rules_.set('/', &TJScriptHighlighter::slashRule);
    rules_.set('`', &TJScriptHighlighter::backQuoteRule);
    rules_.set('{', &TJScriptHighlighter::openBraceRule);
    rules_.set('}', &TJScriptHighlighter::closeBraceRule);
}

TScanState TJScriptHighlighter::templateState(TScanState base, int depth, bool inText, std::span<const int> braces)
{
    quint32 word = quint32(base) & CommentBit;
    if (depth > 0) {
        word |= quint32(depth) << DepthShift;
        if (inText)
            word |= TextBit;
        for (int i = 0; i < depth; ++i)
            word |= quint32(braces[size_t(i)] & MaxBraces) << (BracesShift + 4 * i);
    }
    return TScanState(word);
}

TScanState TJScriptHighlighter::ScanState() const
{
    return templateState(state_, templateDepth_, inTemplateText_, braces_);
}

void TJScriptHighlighter::RestoreScanState(TScanState state)
{
    const quint32 word = quint32(state);
    state_ = (word & CommentBit) ? BlockComment : Normal;
    templateDepth_ = std::min(int((word >> DepthShift) & DepthMask), MaxTemplateDepth);
    inTemplateText_ = templateDepth_ > 0 && (word & TextBit);
    for (int i = 0; i < MaxTemplateDepth; ++i)
        braces_[size_t(i)] = i < templateDepth_ ? int((word >> (BracesShift + 4 * i)) & MaxBraces) : 0;
}

void TJScriptHighlighter::ClearScanState()
{
    RestoreScanState(Normal);
}

void TJScriptHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    regexAllowed_ = true;
    regexBudget_ = 4 * text.size() + 4096;
    TTableHighlighter::BeginLine(text, lineIndex);
}

std::span<const std::string_view> TJScriptHighlighter::reservedWords()
{
    return ReservedWords;
}

std::span<const std::string_view> TJScriptHighlighter::nonReservedKeywords()
{
    return NonReservedWords;
}

std::span<const std::string_view> TJScriptHighlighter::eventNames()
{
    return EventNames;
}

THighlighterAttributes* TJScriptHighlighter::DefaultAttribute(int role) const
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

ByteSet TJScriptHighlighter::IdentifierCharSet() const
{
    return WordChars | ByteSet::range(0x80, 0xFF);
}

QByteArray TJScriptHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TJScriptHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TJScriptHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    if (state_ == BlockComment) {
        if (sectionThrough("*/", Comment))
            state_ = Normal;
        return;
    }
    state_ = Normal;
    if (inTemplateText_) {
        templateText();
        regexAllowed_ = false;
        return;
    }
    rules_.run(*this, uchar(line_[run_]));
    noteToken();
}

// Runs after every token, so it looks at as few bytes as it can.
void TJScriptHighlighter::noteToken()
{
    const qsizetype length = run_ - tokenStart_;
    const char first = line_[tokenStart_];
    switch (tokenKind_) {
    case Space:
    case Comment:
        return;
    case Symbol:
        // x++ / 2 divides, as a closing bracket does.
        regexAllowed_ = length == 1 ? !OperandEnds.contains(uchar(first))
                                    : !(length == 2 && (first == '+' || first == '-') && line_[tokenStart_ + 1] == first);
        return;
    case Keyword: {
        // The keywords that are values: this, super, true, false and null.
        const QByteArrayView word = tokenView();
        bool value = false;
        if (length == 4)
            value = word == "this" || word == "true" || word == "null";
        else if (length == 5)
            value = word == "super" || word == "false";
        regexAllowed_ = !value;
        return;
    }
    default:
        regexAllowed_ = false;
    }
}

void TJScriptHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// Identifiers may hold any Unicode letter: a whole UTF-8 character continues a word. The
// token's kind is that of the table the word is in.
void TJScriptHighlighter::wordRule()
{
    unicodeWordOrKeyword(WordChars, keywords_, Identifier);
}

// A byte that starts no UTF-8 character is shown as part of the text around it.
void TJScriptHighlighter::highByteRule()
{
    if (charLength(run_) > 1)
        wordRule();
    else
        oneChar(Identifier);
}

// Decimal numbers with an optional fraction and exponent, "0x" hexadecimal, "0o" octal
// and "0b" binary numbers; underscores may separate digits, and an "n" makes an integer
// a BigInt.
void TJScriptHighlighter::numberRule()
{
    tokenKind_ = Number;
    const uchar base = at(run_ + 1) | 0x20;
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigitRun);
    } else if (current() == '0' && (base == 'o' || base == 'b') && Digits.contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, DigitRun);
    } else {
        run_ = skip(run_, DigitRun);
        if (at(run_) == '.' && !WordStart.contains(at(run_ + 1)))
            run_ = skip(run_ + 1, DigitRun);
        run_ = exponentEnd(run_);
    }
    if (at(run_) == 'n')
        ++run_;
}

void TJScriptHighlighter::dotRule()
{
    if (Digits.contains(at(run_ + 1)))
        numberRule();
    else
        oneByte(Symbol);
}

// A string ends at the same quote that opened it, or at the line end; a backslash
// escapes the character after it.
void TJScriptHighlighter::stringRule()
{
    escapedLiteral(String);
}

void TJScriptHighlighter::slashRule()
{
    if (slashComment(Comment, BlockComment))
        return;
    if (regexAllowed_ && regularExpression())
        return;
    symbolRule();
}

bool TJScriptHighlighter::regularExpression()
{
    bool inClass = false;
    const qsizetype end = std::min(length_, run_ + 1 + regexBudget_);
    for (qsizetype i = run_ + 1; i < end; ++i) {
        --regexBudget_;
        const char c = line_[i];
        if (c == '\\') {
            ++i;
        } else if (c == '[') {
            inClass = true;
        } else if (c == ']') {
            inClass = false;
        } else if (c == '/' && !inClass) {
            run_ = skip(i + 1, RegexFlags);
            tokenKind_ = String;
            return true;
        }
    }
    return false;
}

// The operators of more than one character are one symbol: the longest that stands
// at run_.
void TJScriptHighlighter::symbolRule()
{
    const char c = line_[run_];
    const uchar next = at(run_ + 1);
    qsizetype length = 1;
    switch (c) {
    case '=':   // == === =>
        if (next == '=') length = at(run_ + 2) == '=' ? 3 : 2;
        else if (next == '>') length = 2;
        break;
    case '!':   // != !==
        if (next == '=') length = at(run_ + 2) == '=' ? 3 : 2;
        break;
    case '<':   // <= << <<=
        if (next == '=') length = 2;
        else if (next == '<') length = at(run_ + 2) == '=' ? 3 : 2;
        break;
    case '>':   // >= >> >>= >>> >>>=
        if (next == '=') {
            length = 2;
        } else if (next == '>') {
            length = 2;
            if (at(run_ + 2) == '>') length = at(run_ + 3) == '=' ? 4 : 3;
            else if (at(run_ + 2) == '=') length = 3;
        }
        break;
    case '&': case '|': case '?': case '*':   // && &&= &= || ||= |= ?? ??= ** **= *=
        if (next == uchar(c)) length = at(run_ + 2) == '=' ? 3 : 2;
        else if (next == '=' && c != '?') length = 2;
        else if (c == '?' && next == '.' && !Digits.contains(at(run_ + 2))) length = 2;   // ?.
        break;
    case '+': case '-':   // ++ += -- -=
        if (next == uchar(c) || next == '=') length = 2;
        break;
    case '%': case '^': case '/':   // %= ^= /=
        if (next == '=') length = 2;
        break;
    case '.':   // ...
        if (next == '.' && at(run_ + 2) == '.') length = 3;
        break;
    default:
        break;
    }
    run_ += length;
    tokenKind_ = Symbol;
}

void TJScriptHighlighter::backQuoteRule()
{
    if (templateDepth_ == MaxTemplateDepth) {
        // Deeper than the state word holds: a string to its back quote on this line.
        oneByte(String);
        skipEscapedLiteral('`');
        return;
    }
    braces_[size_t(templateDepth_++)] = 0;
    inTemplateText_ = true;
    oneByte(String);
    templateText();
}

void TJScriptHighlighter::templateText()
{
    tokenKind_ = String;
    while (run_ < length_) {
        const char c = line_[run_];
        if (c == '\\') {
            run_ = std::min(run_ + 2, length_);
        } else if (c == '`') {
            ++run_;
            braces_[size_t(--templateDepth_)] = 0;
            inTemplateText_ = false;
            return;
        } else if (c == '$' && at(run_ + 1) == '{') {
            if (run_ == tokenStart_) {
                run_ += 2;
                tokenKind_ = Symbol;
                inTemplateText_ = false;
            }
            return;
        } else {
            ++run_;
        }
    }
}

// Inside a template's expression the braces are counted, so that the "}" that closes
// the expression returns to the template's text.
void TJScriptHighlighter::openBraceRule()
{
    if (templateDepth_ > 0) {
        int& open = braces_[size_t(templateDepth_ - 1)];
        open = std::min(open + 1, MaxBraces);
    }
    oneByte(Symbol);
}

void TJScriptHighlighter::closeBraceRule()
{
    if (templateDepth_ > 0) {
        int& open = braces_[size_t(templateDepth_ - 1)];
        if (open == 0)
            inTemplateText_ = true;
        else
            --open;
    }
    oneByte(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TJScriptHighlighter>()
{
    auto highlighter = std::make_unique<TJScriptHighlighter>();
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x008080)}});
    return highlighter;
}

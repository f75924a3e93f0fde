// The JavaScript highlighter.
#include "highlight/languages/TJScriptHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

constexpr std::string_view ReservedWords[] = {
    "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
    "debugger", "default", "delete", "do", "double", "else", "enum", "export", "extends", "false",
    "final", "finally", "float", "for", "function", "goto", "if", "implements", "import", "in",
    "instanceof", "int", "interface", "long", "native", "new", "null", "package", "private",
    "protected", "public", "return", "short", "static", "super", "switch", "synchronized", "this",
    "throw", "throws", "transient", "true", "try", "typeof", "var", "void", "volatile", "while",
    "with",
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
static_assert(std::size(ReservedWords) == 59);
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

// Operators of more than one character, longest first; every other symbol is one character.
constexpr std::string_view Operators[] = {
    ">>>=", "!==", "<<=", "===", ">>=", ">>>", "!=", "%=", "&&", "&=", "*=", "++", "+=", "--", "-=",
    "/=", "<<", "<=", "==", ">=", ">>", "^=", "|=", "||",
};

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
    "};\n";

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
    rules_.run(*this, uchar(line_[run_]));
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

// Decimal numbers with an optional fraction and exponent, and "0x" hexadecimal numbers.
void TJScriptHighlighter::numberRule()
{
    tokenKind_ = Number;
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigits);
        return;
    }
    run_ = skip(run_, Digits);
    if (at(run_) == '.' && !WordStart.contains(at(run_ + 1)))
        run_ = skip(run_ + 1, Digits);
    run_ = exponentEnd(run_);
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
    if (!slashComment(Comment, BlockComment))
        symbolRule();
}

void TJScriptHighlighter::symbolRule()
{
    if (!operatorFrom(Operators, Symbol))
        oneByte(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TJScriptHighlighter>()
{
    auto highlighter = std::make_unique<TJScriptHighlighter>();
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x008080)}});
    return highlighter;
}

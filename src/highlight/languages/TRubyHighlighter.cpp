// The Ruby highlighter.
#include "highlight/languages/TRubyHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The reserved words (found in any case, so BEGIN and END are begin and end) and the
// Kernel and Module methods that read like them.
constexpr std::string_view Keywords[] = {
    "alias", "and", "begin", "break", "case", "class", "def", "defined?", "do", "else", "elsif",
    "end", "ensure", "false", "for", "if", "in", "include", "loop", "module", "next", "nil", "not",
    "or", "private", "protected", "public", "raise", "redo", "require", "rescue", "retry",
    "return", "self", "super", "then", "true", "undef", "unless", "until", "when", "while",
    "yield",
};
static_assert(std::size(Keywords) == 43);
static_assert(isStrictlySorted(Keywords));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f') | ByteSet::of("_");
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// An unquoted here-document name starts with one of these, so that "list<<item" stays
// an append; any name can be quoted.
constexpr ByteSet HereNameStart = ByteSet::range('A', 'Z') | ByteSet::of("_");

quint32 nameHash(const char* name, qsizetype length)
{
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < length; ++i) {
        h ^= uchar(name[i]);
        h *= 16777619u;
    }
    return h & quint32(TRubyHighlighter::NameHashMask);
}

constexpr char Sample[] =
    "# A stack with a report\n"
    "class Stack\n"
    "  def initialize\n"
    "    @items = []\n"
    "  end\n"
    "\n"
    "  def push(item)\n"
    "    @items.push(item)\n"
    "    self\n"
    "  end\n"
    "\n"
    "  def report\n"
    "    <<-TEXT\n"
    "      #{@items.size} items, top: #{@items.last.inspect}\n"
    "    TEXT\n"
    "  end\n"
    "end\n"
    "\n"
    "puts Stack.new.push(42).push('forty-three').report if defined?(Stack)\n";

} // namespace

TRubyHighlighter::TRubyHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TRubyHighlighter::symbolRule), keywords_(true), secondKeywords_(true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x800000));
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x008000)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x0000FF));
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(SecondKeyword, addAttribute(QStringLiteral("Second Reserved Word")));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x800080));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), HtmlColor(0x0000FF));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Ruby|*.rb;*.rbw"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TRubyHighlighter::spaceRule);
    rules_.set(WordStart, &TRubyHighlighter::wordRule);
    rules_.set("@$", &TRubyHighlighter::sigilRule);
    rules_.set(Digits, &TRubyHighlighter::numberRule);
    rules_.set("\"'", &TRubyHighlighter::stringRule);
    rules_.set('#', &TRubyHighlighter::commentRule);
    rules_.set('<', &TRubyHighlighter::lessRule);
}

void TRubyHighlighter::SetSecondKeyWords(const QStringList& words)
{
    secondWords_ = words;
    secondKeywords_ = SortedWordList(true);
    secondStorage_.clear();
    for (const QString& w : words) {
        const QByteArray word = w.trimmed().toLatin1();
        if (!word.isEmpty())
            secondStorage_.push_back(word);
    }
    // The storage is complete before any view of it is taken; a repeated word is
    // entered once.
    for (const QByteArray& word : secondStorage_) {
        const std::string_view view(word.constData(), size_t(word.size()));
        if (!secondKeywords_.find(word.constData(), word.size()))
            secondKeywords_.add(std::span(&view, 1), SecondKeyword);
    }
}

TScanState TRubyHighlighter::hereDocumentState(QByteArrayView name, bool indented)
{
    return HereDocument | (indented ? IndentedTerminator : 0) | TScanState(nameHash(name.data(), name.size()));
}

THighlighterAttributes* TRubyHighlighter::DefaultAttribute(int role) const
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

ByteSet TRubyHighlighter::IdentifierCharSet() const
{
    return WordChars | ByteSet::of("?!@$");
}

QByteArray TRubyHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TRubyHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) != nullptr;
}

void TRubyHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    pendingHereDocument_ = Normal;
    previous_ = Previous::ExpressionStart;
    blankSincePrevious_ = false;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TRubyHighlighter::Advance()
{
    tokenStart_ = run_;
    if (state_ & HereDocument) {
        if (atEnd())
            endOfLine();
        else
            hereDocumentLine();
        return;
    }
    state_ = Normal;
    if (atEnd()) {
        endOfLine();
        state_ = pendingHereDocument_;
        return;
    }
    rules_.run(*this, current());
    switch (tokenKind_) {
    case Space:
        blankSincePrevious_ = true;
        return;
    case Comment:
        return;
    case Keyword: {
        const QByteArrayView word = tokenView();
        if (word == "class")
            previous_ = Previous::ClassKeyword;
        else if (word == "self" || word == "nil" || word == "true" || word == "false" || word == "end")
            previous_ = Previous::Value;
        else
            previous_ = Previous::ExpressionStart;
        break;
    }
    case Symbol: {
        const char c = line_[tokenStart_];
        previous_ = c == ')' || c == ']' || c == '}' ? Previous::Value : Previous::ExpressionStart;
        break;
    }
    case Identifier:
    case SecondKeyword:
        previous_ = Previous::Name;
        break;
    default:
        previous_ = Previous::Value;
    }
    blankSincePrevious_ = false;
}

// At the line start, after an operator, an opening bracket or a keyword such as return;
// after a name only with a blank between (puts <<EOS is a call with a here-document
// argument, list<<Item an append). Never after "class": class <<Foo is the singleton
// class of Foo.
bool TRubyHighlighter::expressionCanStart() const
{
    switch (previous_) {
    case Previous::ExpressionStart: return true;
    case Previous::Name: return blankSincePrevious_;
    case Previous::Value:
    case Previous::ClassKeyword: return false;
    }
    return false;
}

void TRubyHighlighter::hereDocumentLine()
{
    qsizetype first = 0;
    if (state_ & IndentedTerminator)
        first = skip(0, Blanks);
    qsizetype last = length_;
    while (last > first && Blanks.contains(uchar(line_[last - 1])))
        --last;
    if (last > first && TScanState(nameHash(line_ + first, last - first)) == (state_ & NameHashMask))
        state_ = Normal;
    toLineEnd(String);
}

void TRubyHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

qsizetype TRubyHighlighter::wordLength(qsizetype i) const
{
    qsizetype end = skip(i, WordChars);
    if ((at(end) == '?' || at(end) == '!') && at(end + 1) != '=' && !atEnd(end))
        ++end;
    return end - i;
}

void TRubyHighlighter::wordRule()
{
    const qsizetype length = wordLength(run_);
    if (keywords_.find(line_ + run_, length))
        tokenKind_ = Keyword;
    else if (secondKeywords_.find(line_ + run_, length))
        tokenKind_ = SecondKeyword;
    else
        tokenKind_ = Identifier;
    run_ += length;
}

// @instance, @@class and $global variables, and the special globals such as $0 and $!.
void TRubyHighlighter::sigilRule()
{
    qsizetype i = run_ + 1;
    if (line_[run_] == '@' && at(i) == '@')
        ++i;
    tokenKind_ = Identifier;
    if (WordStart.contains(at(i))) {
        run_ = i + wordLength(i);
    } else if (line_[run_] == '$' && !atEnd(i) && !Blanks.contains(at(i))) {
        run_ = i + charLength(i);
    } else {
        run_ = i;
        tokenKind_ = Symbol;
    }
}

// Decimal numbers with "_" separators, fractions and exponents, and 0x, 0b and 0o forms.
void TRubyHighlighter::numberRule()
{
    tokenKind_ = Number;
    const uchar base = at(run_ + 1);
    if (current() == '0' && (base == 'x' || base == 'X' || base == 'b' || base == 'B' || base == 'o' || base == 'O')
        && HexDigits.contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, HexDigits);
        return;
    }
    run_ = skip(run_, Digits | ByteSet::of("_"));
    if (current() == '.' && Digits.contains(at(run_ + 1)))
        run_ = skip(run_ + 1, Digits | ByteSet::of("_"));
    run_ = exponentEnd(run_);
}

// Closed by the same quote, to the line end at most; a backslash escapes the next
// character.
void TRubyHighlighter::stringRule()
{
    escapedLiteral(String);
}

void TRubyHighlighter::commentRule()
{
    toLineEnd(Comment);
}

// "<<NAME", "<<-NAME", "<<~NAME" and the quoted forms open a here-document whose text
// begins on the next line, where an expression can start; the opener is a string token
// and the rest of the line scans as usual. Only the first opener of a line counts.
// Anything else is a symbol.
void TRubyHighlighter::lessRule()
{
    if (at(run_ + 1) == '<' && expressionCanStart()) {
        qsizetype i = run_ + 2;
        const bool indented = at(i) == '-' || at(i) == '~';
        if (indented)
            ++i;
        const uchar c = at(i);
        qsizetype nameStart = -1, nameEnd = -1, end = -1;
        if (c == '"' || c == '\'' || c == '`') {
            const qsizetype close = find(i + 1, char(c));
            if (close > i + 1) {
                nameStart = i + 1;
                nameEnd = close;
                end = close + 1;
            }
        } else if (HereNameStart.contains(c)) {
            nameStart = i;
            nameEnd = end = skip(i, WordChars);
        }
        if (end > 0) {
            if (pendingHereDocument_ == Normal)
                pendingHereDocument_ = hereDocumentState(QByteArrayView(line_ + nameStart, nameEnd - nameStart), indented);
            run_ = end;
            tokenKind_ = String;
            return;
        }
    }
    symbolRule();
}

void TRubyHighlighter::symbolRule()
{
    oneChar(Symbol);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TRubyHighlighter>()
{
    return std::make_unique<TRubyHighlighter>();
}

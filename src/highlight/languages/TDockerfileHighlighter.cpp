// The Dockerfile highlighter.
#include "highlight/languages/TDockerfileHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The instructions, and AS of "FROM image AS stage"; found in any case.
constexpr std::string_view Instructions[] = {
    "ADD", "ARG", "AS", "CMD", "COPY", "ENTRYPOINT", "ENV", "EXPOSE", "FROM", "HEALTHCHECK", "LABEL",
    "MAINTAINER", "ONBUILD", "RUN", "SHELL", "STOPSIGNAL", "USER", "VOLUME", "WORKDIR",
};
// The table must stay sorted, ignoring case, with no repeats. The same check covers the hash fit
// below, for these weights and this SlotCount.
static_assert(isStrictlySortedIgnoringCase(Instructions));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr int SlotCount = 160;
static_assert(hashesFit(Instructions, HashWeights, SlotCount));

constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet NameChars = ByteSet::asciiIdentifier();
// Characters that are symbols of their own in the arguments.
constexpr ByteSet SymbolChars = ByteSet::of("[],=&|;<>()");
// Bytes that end a word of the arguments.
constexpr ByteSet WordStops = Blanks | SymbolChars | ByteSet::of("\"'$#\\");

constexpr char Sample[] =
    "# Builds the editor in one stage and runs it in another\n"
    "FROM debian:12 AS build\n"
    "ARG JOBS=2\n"
    "RUN apt-get update && \\\n"
    "    apt-get install -y cmake qt6-base-dev\n"
    "COPY . /src\n"
    "RUN cmake -S /src -B /build && cmake --build /build -j${JOBS}\n"
    "\n"
    "FROM debian:12\n"
    "COPY --from=build /build/bin/norvel /usr/bin/\n"
    "ENTRYPOINT [\"norvel\", \"--help\"]\n";

// Hashes a here-document terminator: each byte is xored in and the value is multiplied. The result
// is masked to NameHashMask, so it never reaches the StripTabs or HereDocument bits of the state
// word. Only this hash is stored, so hereDocumentLine compares hashes, not names.
quint32 nameHash(const char* name, qsizetype length)
{
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < length; ++i) {
        h ^= uchar(name[i]);
        h *= 16777619u;
    }
    return h & quint32(TDockerfileHighlighter::NameHashMask);
}

} // namespace

// Any byte without a rule below starts a word through wordRule: letters, digits, "-", "/", ".",
// ":" and bytes of 0x80 or more.
TDockerfileHighlighter::TDockerfileHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TDockerfileHighlighter::wordRule),
      instructions_(SlotCount, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x008000));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), HtmlColor(0x800000));
    setKindAttribute(Symbol, symbolAttribute_);
    textAttribute_ = addAttribute(QStringLiteral("Text"));
    setKindAttribute(Text, textAttribute_);
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable"), HtmlColor(0x008080)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Dockerfiles (Dockerfile;Containerfile;*.dockerfile)|"
                                    "Dockerfile;Containerfile;*.dockerfile"));

    instructions_.add(Instructions, Keyword);

    // "<" gets its own rule for here-documents, so it is taken out of SymbolChars before the rest
    // go to symbolRule. A backslash is a one-byte symbol; Advance checks it at the line end as the
    // continuation mark.
    rules_.set(Blanks, &TDockerfileHighlighter::spaceRule);
    rules_.set("\"'", &TDockerfileHighlighter::stringRule);
    rules_.set('$', &TDockerfileHighlighter::variableRule);
    rules_.set('#', &TDockerfileHighlighter::commentRule);
    rules_.set('<', &TDockerfileHighlighter::lessRule);
    rules_.set(SymbolChars - ByteSet::of("<"), &TDockerfileHighlighter::symbolRule);
    rules_.set('\\', &TDockerfileHighlighter::symbolRule);
}

std::span<const std::string_view> TDockerfileHighlighter::instructions()
{
    return Instructions;
}

TScanState TDockerfileHighlighter::hereDocumentState(QByteArrayView name, bool stripTabs)
{
    // Example: "<<-EOF" gives HereDocument | StripTabs | the hash of "EOF", and "<<EOF" gives the
    // same without StripTabs.
    return HereDocument | (stripTabs ? StripTabs : 0) | TScanState(nameHash(name.data(), name.size()));
}

THighlighterAttributes* TDockerfileHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return textAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TDockerfileHighlighter::IdentifierCharSet() const
{
    return NameChars | ByteSet::of("-./:");
}

QByteArray TDockerfileHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TDockerfileHighlighter::isKeyword(QByteArrayView word) const
{
    return instructions_.find(word.data(), word.size()) >= 0;
}

void TDockerfileHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // An instruction is looked for only when the previous line left the state at Normal. On a line
    // continued by a backslash, "COPY" is plain text. pendingHereDocument_ is cleared so that each
    // line starts without one.
    instructionExpected_ = state_ == Normal;
    pendingHereDocument_ = Normal;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TDockerfileHighlighter::Advance()
{
    tokenStart_ = run_;
    // Inside a here-document, every non-empty line is taken whole as one token. An empty line is
    // only its end of line, so it never ends the here-document.
    if (state_ & HereDocument) {
        if (atEnd())
            endOfLine();
        else
            hereDocumentLine();
        return;
    }
    // last ignores trailing blanks, so a backslash followed by spaces still continues. A
    // here-document opened on this line wins over a trailing backslash. A comment or empty line
    // leaves the state unchanged, so "# see \\" on a Normal line starts nothing. Any other line is
    // Continued exactly when its last non-blank byte is a backslash. Example: after "RUN apt-get
    // update && \\", the next line is arguments.
    if (atEnd()) {
        // A backslash (blanks may follow it) continues the arguments; a here-document
        // opened on the line begins on the next.
        qsizetype last = length_;
        while (last > 0 && Blanks.contains(uchar(line_[last - 1]))) --last;
        const bool comment = at(firstNonBlank()) == '#';
        if (pendingHereDocument_ != Normal)
            state_ = pendingHereDocument_;
        else if (comment || length_ == 0)
            ;   // comment and empty lines inside a continuation keep it going
        else
            state_ = last > 0 && line_[last - 1] == '\\' ? Continued : Normal;
        endOfLine();
        return;
    }
    // After each rule, instructionExpected_ records whether the next word may still be an
    // instruction. Spaces and comments leave it as it is. ONBUILD and HEALTHCHECK keep it true,
    // and so does an option such as "--interval=5m". Any other token ends it.
    rules_.run(*this, current());
    switch (tokenKind_) {
    case Space:
    case Comment:
        break;
    case Keyword: {
        // ONBUILD takes an instruction, and HEALTHCHECK its CMD, after their options.
        const QByteArrayView word = tokenView();
        instructionExpected_ = word.compare("onbuild", Qt::CaseInsensitive) == 0
                            || word.compare("healthcheck", Qt::CaseInsensitive) == 0;
        break;
    }
    case Text:
        if (!tokenView().startsWith("--"))
            instructionExpected_ = false;
        break;
    default:
        instructionExpected_ = false;
    }
}

void TDockerfileHighlighter::hereDocumentLine()
{
    // Leading tabs are skipped only with StripTabs. The rest of the line, trailing blanks
    // included, must hash to the stored value. On a match the state returns to Normal, but the
    // terminator line itself is still shown as a String.
    qsizetype first = 0;
    if (state_ & StripTabs)
        while (first < length_ && line_[first] == '\t') ++first;
    if (TScanState(nameHash(line_ + first, length_ - first)) == (state_ & NameHashMask))
        state_ = Normal;
    toLineEnd(String);
}

void TDockerfileHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// The first word of a line is its instruction; AS is one in a FROM line. A word of
// digits is a number (a port, a signal). An option ("--from=build") is one word.
void TDockerfileHighlighter::wordRule()
{
    // An option such as "--from=build" runs to the next blank, through "=" and any quotes, and is
    // one Text token.
    tokenKind_ = Text;
    if (matchAt(run_, "--")) {
        while (run_ < length_ && !Blanks.contains(uchar(line_[run_]))) ++run_;
        return;
    }
    // The first character is always taken, even a stop byte. commentRule sends a "#" from inside a
    // line here, so "a#b" gives "a" and then "#b".
    run_ += charLength(run_);
    while (run_ < length_ && !WordStops.contains(uchar(line_[run_]))) ++run_;
    const QByteArrayView word = tokenView();
    // A listed word is a Keyword only where an instruction is expected, except AS, which is one
    // anywhere. In "RUN echo from", "from" stays Text. A word of digits only is a Number: "EXPOSE
    // 8080" qualifies, but "8080/tcp" does not, because "/" does not stop a word.
    if (instructions_.find(word.data(), word.size()) >= 0) {
        if (instructionExpected_ || word.compare("as", Qt::CaseInsensitive) == 0)
            tokenKind_ = Keyword;
    } else if (skip(tokenStart_, Digits) == run_) {
        tokenKind_ = Number;
    }
}

// Double quotes know backslash escapes; apostrophes do not. Either ends with its line.
void TDockerfileHighlighter::stringRule()
{
    if (current() == '"')
        escapedLiteral(String);
    else
        delimited('\'', String);
}

// $NAME and ${NAME}, ${NAME:-default} and the like; a "$" alone is text.
void TDockerfileHighlighter::variableRule()
{
    // "${JOBS}" runs to its "}", and without a "}" the variable runs to the line end. A "$"
    // followed by no name character, as in "$$", is one byte of Text.
    if (at(run_ + 1) == '{') {
        const qsizetype close = find(run_ + 2, '}');
        run_ = close < 0 ? length_ : close + 1;
        tokenKind_ = Variable;
    } else if (!sigilRun(NameChars, Variable)) {
        oneByte(Text);
    }
}

// A comment takes a line of its own; elsewhere "#" is text.
void TDockerfileHighlighter::commentRule()
{
    if (run_ == firstNonBlank())
        toLineEnd(Comment);
    else
        wordRule();
}

// "<<NAME", "<<-NAME" and the quoted forms open a here-document; the first of a line
// counts.
void TDockerfileHighlighter::lessRule()
{
    // The expected form is "<<", an optional "-", then either a non-empty quoted name closed on
    // this line or a bare run of NameChars. Otherwise end stays -1 and symbolRule gives a lone
    // "<". Only a line's first here-document is recorded, but later ones are still shown as
    // strings. Example: "COPY <<-'EOF' /x" records EOF with tab stripping, and "<<-'EOF'" is one
    // String token; Advance applies the state at the line end.
    if (at(run_ + 1) == '<') {
        qsizetype i = run_ + 2;
        const bool stripTabs = at(i) == '-';
        if (stripTabs)
            ++i;
        qsizetype nameStart = -1, nameEnd = -1, end = -1;
        const uchar c = at(i);
        if (c == '"' || c == '\'') {
            const qsizetype close = find(i + 1, char(c));
            if (close > i + 1) {
                nameStart = i + 1;
                nameEnd = close;
                end = close + 1;
            }
        } else if (NameChars.contains(c)) {
            nameStart = i;
            nameEnd = end = skip(i, NameChars);
        }
        if (end > 0) {
            if (pendingHereDocument_ == Normal)
                pendingHereDocument_ = hereDocumentState(QByteArrayView(line_ + nameStart, nameEnd - nameStart), stripTabs);
            run_ = end;
            tokenKind_ = String;
            return;
        }
    }
    symbolRule();
}

// "&&", "||" and ">>" are one symbol.
void TDockerfileHighlighter::symbolRule()
{
    // The byte is saved before oneByte moves on, and one equal byte after it is joined: "&&" is
    // one symbol, and "&&&" is "&&" followed by "&". "<<" is never joined here, because lessRule
    // handles it.
    const char c = line_[run_];
    oneByte(Symbol);
    if ((c == '&' || c == '|' || c == '>') && current() == uchar(c))
        ++run_;
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TDockerfileHighlighter>()
{
    return std::make_unique<TDockerfileHighlighter>();
}

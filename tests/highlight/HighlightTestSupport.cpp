// Shared pieces of the highlighter tests: token capture, reference listings, guarded lines, a small test member.
#include "HighlightTestSupport.h"

#include "highlight/TCustomHighlighter.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

// One string each, so that a failure shows both listings whole.
std::string joinedTokens(const std::vector<ExpectedToken>& tokens)
{
    // Writes the same "kind:text | kind:text" format as the ScannedLine overload, so EXPECT_EQ
    // compares two strings.
    std::string out;
    for (const ExpectedToken& t : tokens)
        out += (out.empty() ? "" : " | ") + std::to_string(t.kind) + ":" + t.text.toStdString();
    return out;
}

// Scans one line from the highlighter's current state and compares; the end state scanned.
qint32 expectLine(TCustomHighlighter& highlighter, const QByteArray& line, int lineIndex,
                  const std::vector<ExpectedToken>& tokens)
{
    // A contract fault is reported but does not stop the comparison, so a failure shows both the
    // fault and the tokens up to it.
    const ScannedLine scanned = scanLine(highlighter, line, lineIndex);
    EXPECT_TRUE(scanned.contractFault.isEmpty()) << scanned.contractFault.toStdString();
    EXPECT_EQ(joinedTokens(scanned), joinedTokens(tokens));
    return scanned.endState;
}

} // namespace

std::string joinedTokens(const ScannedLine& scanned)
{
    std::string out;
    // Writing i + 1 < size() leaves out the final end-of-line token. It also makes an empty vector
    // give an empty string rather than an unsigned underflow.
    for (size_t i = 0; i + 1 < scanned.tokens.size(); ++i)
        out += (out.empty() ? "" : " | ") + std::to_string(scanned.tokens[i].kind) + ":" + scanned.tokens[i].text.toStdString();
    return out;
}

void expectLineCases(TCustomHighlighter& highlighter, const std::vector<LineCase>& cases)
{
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own state, so one case's end state never leaks into the next.
        highlighter.RestoreScanState(c.startState);
        EXPECT_EQ(expectLine(highlighter, c.line, 0, c.tokens), c.endState);
    }
}

void expectStatelessLines(TCustomHighlighter& highlighter, const std::vector<StatelessLineCase>& cases)
{
    for (const StatelessLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        highlighter.ClearScanState();
        // Lines in a stateless language must always end back in state 0.
        EXPECT_EQ(expectLine(highlighter, c.line, 0, c.tokens), 0) << "nothing crosses a line";
    }
}

void expectDocument(TCustomHighlighter& highlighter, const char* what, const std::vector<DocumentLine>& lines)
{
    SCOPED_TRACE(what);
    // Only the first line starts from the cleared state. Each later line starts from the end state
    // restored after the line before it.
    highlighter.ClearScanState();
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i].line.toStdString());
        // The position in the list is passed as the line index, so fault messages number lines
        // from 1 in document order.
        const qint32 endState = expectLine(highlighter, lines[i].line, int(i), lines[i].tokens);
        // Later lines would only repeat a wrong state.
        ASSERT_EQ(endState, lines[i].endState);
        // The restore uses the scanned end state, which equals the expected one after the
        // assertion above.
        highlighter.RestoreScanState(endState);
    }
}

ScannedLine scanLine(TCustomHighlighter& highlighter, QByteArrayView line, int lineIndex, bool keepTokens)
{
    ScannedLine result;
    // Records the 1-based line number with the message. Only the last fault is kept, and each
    // fault site breaks out right after calling it.
    auto fault = [&](const QString& what) {
        result.contractFault = QStringLiteral("line %1: %2").arg(lineIndex + 1).arg(what);
    };
    // BeginLine must leave the first token ready. The loop reads a token first and calls Advance
    // only at its end.
    highlighter.BeginLine(line, lineIndex);
    int expectedStart = 0;
    for (;;) {
        const int start = highlighter.TokenStart();
        const QByteArray text = highlighter.TokenText();
        // The token is recorded before the checks, so a faulty token still appears in the listing.
        if (keepTokens) {
            THighlighterAttributes* attribute = highlighter.TokenAttribute();
            result.tokens.push_back({start, highlighter.TokenKind(),
                                     attribute ? attribute->name() : QStringLiteral("-"), text});
        }
        // A token must begin exactly where the previous one ended. A gap or an overlap both stop
        // the scan.
        if (start != expectedStart) {
            fault(QStringLiteral("token starts at %1, the previous one ended at %2").arg(start).arg(expectedStart));
            break;
        }
        // The bounds are checked before sliced(), which would otherwise be asked for bytes outside
        // the line.
        if (start < 0 || start + text.size() > line.size()
            || QByteArrayView(text) != line.sliced(start, text.size())) {
            fault(QStringLiteral("token text at %1 is not the line's bytes").arg(start));
            break;
        }
        // The end-of-line token is the only one allowed to be empty, and it must sit at
        // line.size().
        if (highlighter.AtLineEnd()) {
            if (!text.isEmpty() || start != line.size())
                fault(QStringLiteral("the end-of-line token at %1 is not empty at the line end").arg(start));
            break;
        }
        // An empty token before the end would never move the scan forward. Breaking here keeps a
        // faulty highlighter from looping forever.
        if (text.isEmpty()) {
            fault(QStringLiteral("empty token of kind %1 at %2 before the line end").arg(highlighter.TokenKind()).arg(start));
            break;
        }
        expectedStart = start + int(text.size());
        highlighter.Advance();
    }
    // The end state is read even after a fault, so callers always get a state.
    result.endState = highlighter.ScanState();
    return result;
}

std::vector<ScannedLine> scanLines(TCustomHighlighter& highlighter, const QList<QByteArray>& lines)
{
    std::vector<ScannedLine> scanned;
    highlighter.ClearScanState();
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            highlighter.RestoreScanState(scanned.back().endState);
        scanned.push_back(scanLine(highlighter, lines[i], i));
    }
    return scanned;
}

namespace {

// Wraps the bytes in double quotes. Quote and backslash get a backslash and tab becomes \t. Other
// printable ASCII bytes are kept, and every remaining byte becomes \x plus two lower-case hex
// digits, so CR becomes \x0d.
QByteArray escaped(const QByteArray& text)
{
    QByteArray out = "\"";
    for (char ch : text) {
        const uchar c = uchar(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
        }
    }
    return out + '"';
}

} // namespace

QByteArray referenceListing(const QString& title, const QList<QByteArray>& lines,
                            const std::vector<ScannedLine>& scanned)
{
    QByteArray out = "# Tokens of the " + title.toUtf8()
                   + " sample: offset, kind, attribute, text. Regenerate with scripts/regen-highlight-refs\n";
    qint32 state = -2;
    for (size_t i = 0; i < scanned.size(); ++i) {
        out += "\nline " + QByteArray::number(qulonglong(i + 1));
        if (i == 0)
            out += " (cleared state)";
        else
            out += " from state " + QByteArray::number(state);
        // lines must have an entry for every scanned line, since it is indexed by the same
        // position.
        out += ": " + escaped(lines[int(i)]) + '\n';
        for (const Token& t : scanned[i].tokens) {
            // Offset and kind are right-aligned to 3 characters and the attribute is padded to 18,
            // so the columns line up.
            out += "  " + QByteArray::number(t.start).rightJustified(3) + ' '
                 + QByteArray::number(t.kind).rightJustified(3) + ' '
                 + t.attribute.toUtf8().leftJustified(18) + ' ' + escaped(t.text) + '\n';
        }
        state = scanned[i].endState;
        out += "  ends in state " + QByteArray::number(state) + '\n';
    }
    return out;
}

QList<QByteArray> splitSampleLines(const QByteArray& text)
{
    // Splitting "a\nb\n" gives "a", "b" and an empty part. Removing that last empty part keeps a
    // final LF from adding a line, and an empty text gives no lines at all. Only one trailing
    // empty part is removed.
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

GuardedBytes::GuardedBytes(QByteArrayView bytes, Side side)
{
    // The data is rounded up to whole pages, and one guard page is added on each side. With
    // 4096-byte pages, 5000 bytes take 2 data pages and 4 pages in all. 0 bytes take only the 2
    // guard pages.
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t dataPages = (size_t(bytes.size()) + page - 1) / page;
    mappingSize_ = (dataPages + 2) * page;
    void* m = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        throw std::runtime_error("mmap failed");
    mapping_ = static_cast<char*>(m);
    // The first and last pages become inaccessible, so any access just outside the data range
    // faults.
    mprotect(mapping_, page, PROT_NONE);
    mprotect(mapping_ + mappingSize_ - page, page, PROT_NONE);
    size_ = bytes.size();
    // GuardAfter puts the last byte right before the trailing guard, and GuardBefore puts the
    // first byte right after the leading guard. With 0 bytes, GuardAfter points at the start of
    // the trailing guard and the view is empty.
    data_ = side == GuardAfter ? mapping_ + mappingSize_ - page - size_ : mapping_ + page;
    if (size_ > 0)
        std::memcpy(data_, bytes.data(), size_t(size_));
}

GuardedBytes::~GuardedBytes()
{
    // The whole mapping, guards included, is released at once. Copying is deleted, so only one
    // object ever unmaps it.
    munmap(mapping_, mappingSize_);
}

// Every byte without its own rule dispatches to symbol by default. Letters go to word, bytes 1 to
// 32 go to blanks, and "{" opens a comment. The attributes are added and tied to kinds before
// finishAttributes, and the filter is set after.
TBraceCommentHighlighter::TBraceCommentHighlighter(QString title, QString filter)
    : TTableHighlighter(EndOfLine), title_(std::move(title)), rules_(&TBraceCommentHighlighter::symbol)
{
    setKindAttribute(Comment, addAttribute(QStringLiteral("Comment"), HtmlColor(0x008000), ClNone, fsItalic));
    setKindAttribute(Identifier, addAttribute(QStringLiteral("Identifier")));
    setKindAttribute(Space, addAttribute(QStringLiteral("Space")));
    setKindAttribute(Symbol, addAttribute(QStringLiteral("Symbol"), ClNone, ClNone, fsBold));
    finishAttributes();
    SetDefaultFilter(filter);
    rules_.set(ByteSet::range('a', 'z') | ByteSet::range('A', 'Z'), &TBraceCommentHighlighter::word);
    rules_.set(ByteSet::range(1, 32), &TBraceCommentHighlighter::blanks);
    rules_.set('{', &TBraceCommentHighlighter::comment);
}

// Maps the four roles the member supports to its attributes by name. Any other role gets nullptr.
THighlighterAttributes* TBraceCommentHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return attributeByName(u"Comment");
    case darIdentifier: return attributeByName(u"Identifier");
    case darWhitespace: return attributeByName(u"Space");
    case darSymbol: return attributeByName(u"Symbol");
    default: return nullptr;
    }
}

void TBraceCommentHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // Every line begun is counted, including rescans, before the base class starts the line.
    ++linesBegun;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TBraceCommentHighlighter::Advance()
{
    // Each token starts where the previous run stopped. The end-of-line check comes first so that
    // nothing reads past the line.
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    // Inside a comment carried from an earlier line, the comment goes on without dispatching on
    // the byte. Otherwise a "}" would become a Symbol.
    if (state_ == InComment) {
        comment();
        return;
    }
    rules_.run(*this, current());
}

void TBraceCommentHighlighter::word()
{
    run_ = skip(run_, ByteSet::range('a', 'z') | ByteSet::range('A', 'Z'));
    tokenKind_ = Identifier;
}

void TBraceCommentHighlighter::blanks()
{
    // The range 1 to 32 covers tab and space. Byte 0 falls through to a one-byte Symbol.
    run_ = skip(run_, ByteSet::range(1, 32));
    tokenKind_ = Space;
}

void TBraceCommentHighlighter::symbol()
{
    oneChar(Symbol);
}

// Searches for "}" from the current position. If there is none, the comment runs to the line end
// and InComment carries into the next line. For example, "{ab" gives one Comment token and state
// 1, then "c}d" gives Comment "c}" and Identifier "d" with state 0.
void TBraceCommentHighlighter::comment()
{
    tokenKind_ = Comment;
    const qsizetype close = find(run_, '}');
    state_ = close < 0 ? InComment : Normal;
    run_ = close < 0 ? length_ : close + 1;
}

// Shared pieces of the highlighter tests: token capture, reference listings, guarded lines, a small test member.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <string>
#include <vector>

class TCustomHighlighter;

struct Token {
    int start;
    int kind;
    QString attribute;   // the attribute's name, "-" for none
    QByteArray text;
    bool operator==(const Token&) const = default;
};

struct ScannedLine {
    std::vector<Token> tokens;   // the end-of-line token included
    qint32 endState = 0;
    // Empty when the scanning contract held; otherwise what broke it.
    QString contractFault;
};

// Scans one line from the highlighter's current state, checking the contract as it
// goes: tokens start where the previous one ended, only the last is empty and at the
// line end, TokenText is the line's bytes. Gives up (with a fault) instead of looping
// when tokens stop making progress.
// Without keepTokens only the contract is checked (long lines scan much faster).
ScannedLine scanLine(TCustomHighlighter& highlighter, QByteArrayView line, int lineIndex, bool keepTokens = true);

// A scanned line's tokens as "kind:text | kind:text", the end-of-line token left out.
std::string joinedTokens(const ScannedLine& scanned);

// What a line must scan into, token by token: kind and text, the end-of-line token left out.
struct ExpectedToken {
    int kind;
    QByteArray text;
};

// One line scanned on its own, from startState.
struct LineCase {
    const char* what;
    qint32 startState;
    QByteArray line;
    std::vector<ExpectedToken> tokens;
    qint32 endState;
};
// The same for languages where nothing crosses a line: from state 0 to state 0.
struct StatelessLineCase {
    const char* what;
    QByteArray line;
    std::vector<ExpectedToken> tokens;
};
void expectLineCases(TCustomHighlighter& highlighter, const std::vector<LineCase>& cases);
void expectStatelessLines(TCustomHighlighter& highlighter, const std::vector<StatelessLineCase>& cases);

// Lines scanned in sequence from the cleared state, each from the state the line
// before ended in.
struct DocumentLine {
    QByteArray line;
    std::vector<ExpectedToken> tokens;
    qint32 endState;
};
void expectDocument(TCustomHighlighter& highlighter, const char* what, const std::vector<DocumentLine>& lines);

// Scans the lines in sequence from the cleared state.
std::vector<ScannedLine> scanLines(TCustomHighlighter& highlighter, const QList<QByteArray>& lines);

// The reference listing of a scan: per line its start state, its tokens (offset, kind,
// attribute, text with non-printable bytes escaped) and its end state.
QByteArray referenceListing(const QString& title, const QList<QByteArray>& lines,
                            const std::vector<ScannedLine>& scanned);

// Lines of a sample file: split at LF only, so a CR stays inside its line.
QList<QByteArray> splitSampleLines(const QByteArray& text);

// A copy of some bytes placed against an inaccessible page, so that reading one byte
// past the end (or before the start) crashes the test instead of passing unnoticed.
class GuardedBytes {
public:
    enum Side { GuardAfter, GuardBefore };
    GuardedBytes(QByteArrayView bytes, Side side);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    QByteArrayView view() const { return QByteArrayView(data_, size_); }

private:
    char* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    char* data_ = nullptr;
    qsizetype size_ = 0;
};

// A small member for the framework tests: words of letters ("Identifier"), blanks
// ("Space"), "{" ... "}" comments carried over with state 1 ("Comment"), everything
// else one-character symbols ("Symbol"). It counts the lines it begins.
class TBraceCommentHighlighter final : public TTableHighlighter {
public:
    enum Kind { Comment, Identifier, Space, Symbol, EndOfLine };
    enum State { Normal = 0, InComment = 1 };

    explicit TBraceCommentHighlighter(QString title = QStringLiteral("Brace/Test"),
                                      QString filter = QStringLiteral("Brace Files (*.brc)|*.brc"));
    THighlighterAttributes* DefaultAttribute(int role) const override;
    QString LanguageTitle() const override { return title_; }
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    int linesBegun = 0;

private:
    void word();
    void blanks();
    void symbol();
    void comment();

    QString title_;
    DispatchTable<TBraceCommentHighlighter> rules_;
};

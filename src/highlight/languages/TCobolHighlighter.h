// The COBOL highlighter for fixed-format source.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <span>
#include <string_view>

// A fixed-format line is read by position (0-based byte offsets): the sequence number
// area before the indicator, the indicator at AreaAStartPos - 1, area A from
// AreaAStartPos, area B from AreaBStartPos, and the tag area behind CodeEndPos. Only the
// code areas (A and B) are scanned for tokens, and only they carry state.
class TCobolHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        AreaAIdentifier, BooleanValue, Comment, DebuggingLines, Identifier, IndicatorArea, Number, Preprocessor,
        Keyword, SequenceNumberArea, Space, String, TagArea, EndOfLine,
        Symbol,   // punctuation, painted with the "Identifier" attribute
    };
    // Literals the code area left open.
    enum State : TScanState {
        Normal = 0,
        ContinuedApostrophe = 1,   // an apostrophe literal, continued on a later code line
        ContinuedQuote = 2,        // a double-quoted literal, likewise
        PseudoText = 3,            // inside "==" ... "=="
    };

    TCobolHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("COBOL"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

    // The column layout; changing it notifies the listeners so that editors re-scan.
    int AreaAStartPos() const { return areaAStartPos_; }
    void SetAreaAStartPos(int position);
    int AreaBStartPos() const { return areaBStartPos_; }
    void SetAreaBStartPos(int position);
    int CodeEndPos() const { return codeEndPos_; }
    void SetCodeEndPos(int position);

    // The 597 words by kind, compared without regard to case.
    static std::span<const std::string_view> reservedWords();
    static std::span<const std::string_view> preprocessorWords();
    static std::span<const std::string_view> booleanWords();

private:
    enum class LineKind { Code, Comment, Debugging };

    void setPosition(int& field, int position);
    void codeToken();
    void spaceRule();
    void wordRule();
    void numberRule();
    bool runsIntoWord(qsizetype i) const;
    void numberTail();
    void exponentTail();
    void literalRule();
    void equalsRule();
    void greaterRule();
    void starRule();
    void signRule();
    void symbolRule();
    void otherCharRule();
    void literalBody(char quote);
    void pseudoTextBody();

    DispatchTable<TCobolHighlighter> rules_;
    KeywordHashTable keywords_;
    int areaAStartPos_ = 7;
    int areaBStartPos_ = 11;
    int codeEndPos_ = 71;
    // The layout of the current line: its whole length (length_ stops at the end of
    // the code area) and the indicator's position (-1 for none).
    qsizetype fullLength_ = 0;
    qsizetype indicatorPos_ = -1;
    LineKind lineKind_ = LineKind::Code;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* spaceAttribute_;
};

// The LDraw model file highlighter.
#pragma once

#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

// A line is a list of fields separated by blanks, and its first field, the line type,
// decides what the others are:
//   0  a comment or meta line: the rest of the line is comment text, except that a
//      first word that is a keyword (Author) is a reserved word;
//   1  a sub-file reference: colour, four coordinate triples (position and the three
//      rows of the transformation), then the file name, which runs to the line end;
//   2  a line: colour and two points; 3 a triangle: three points; 4 a quadrilateral and
//      5 an optional line: four points each.
// Each coordinate triple takes the attribute of its position (FirstTri ... FourthTri),
// so that the points of a line stand apart. A line whose first field is no line type
// holds identifiers only. Nothing crosses a line: the state word is always 0, and the
// field position restarts with every line.
class TLDRHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Color,
        Comment,
        FirstTri,
        SecondTri,
        ThirdTri,
        FourthTri,
        Identifier,
        Keyword,
        Line,       // the line type 2
        OpLine,     // the line type 5
        Quad,       // the line type 4
        Triangle,   // the line type 3
        Space,      // blanks between fields; the language has no attribute for them
        EndOfLine,
    };

    TLDRHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("LEGO LDraw"); }
    bool isKeyword(QByteArrayView word) const override;
    void BeginLine(QByteArrayView text, int lineIndex) override;
    void Advance() override;

private:
    void lineTypeField(qsizetype end);
    void commentText();

    KeywordHashTable keywords_;
    // The line's type (0-5), or -1 when its first field is none.
    int lineType_ = -1;
    // The number of fields scanned so far on this line.
    int field_ = 0;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
};

// The LDraw model file highlighter.
#include "highlight/languages/TLDRHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Looked up only as the first word of a type 0 line.
constexpr std::string_view Keywords[] = {"Author"};

// The hash of Author, 83, is the largest slot.
constexpr int HashSlots = 84;
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');

// The coordinate triples each line type has after its colour.
constexpr int TriplesOfType[] = {0, 4, 2, 3, 4, 4};
// Indexed by line type to give the kind of the type field itself: a type 1 field shows as
// Identifier and a type 3 field as Triangle.
constexpr TLDRHighlighter::Kind TypeKinds[] = {
    TLDRHighlighter::Comment, TLDRHighlighter::Identifier, TLDRHighlighter::Line,
    TLDRHighlighter::Triangle, TLDRHighlighter::Quad, TLDRHighlighter::OpLine,
};

// One line of each type from 0 to 5, with an Author meta line that shows the keyword.
constexpr char Sample[] =
    "0 Untitled model\n"
    "0 Author: A. Builder\n"
    "1 4 0 -24 0 1 0 0 0 1 0 0 0 1 3001.dat\n"
    "2 24 0 0 0 20 0 0\n"
    "3 16 0 0 0 20 0 0 0 20 0\n"
    "4 16 0 0 0 20 0 0 20 20 0 0 20 0\n"
    "5 24 0 0 0 0 20 0 10 0 0 -10 0 0\n";

} // namespace

// There is no dispatch table, since Advance splits each line into fields itself; the colours are
// set here, and the frame factory adds none.
TLDRHighlighter::TLDRHighlighter()
    : TTableHighlighter(EndOfLine), keywords_(HashSlots, HashWeights, true)
{
    setKindAttribute(Color, addAttribute(QStringLiteral("Color"), HtmlColor(0x000080)));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x0000FF));
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(FirstTri, addAttribute(QStringLiteral("FirstTri"), HtmlColor(0xCE6F49)));
    setKindAttribute(FourthTri, addAttribute(QStringLiteral("FourthTri"), HtmlColor(0x36630C)));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Line, addAttribute(QStringLiteral("Line"), HtmlColor(0x000000)));
    setKindAttribute(OpLine, addAttribute(QStringLiteral("OpLine"), HtmlColor(0x000000)));
    setKindAttribute(Quad, addAttribute(QStringLiteral("Quad"), HtmlColor(0xFF0000)));
    setKindAttribute(SecondTri, addAttribute(QStringLiteral("SecondTri"), HtmlColor(0x36630C)));
    setKindAttribute(ThirdTri, addAttribute(QStringLiteral("ThirdTri"), HtmlColor(0xCE6F49)));
    setKindAttribute(Triangle, addAttribute(QStringLiteral("Triangle"), HtmlColor(0x000000)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("LEGO LDraw Files (*.ldr)|*.ldr"));

    keywords_.add(Keywords, Keyword);
}

THighlighterAttributes* TLDRHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    default: return nullptr;
    }
}

ByteSet TLDRHighlighter::IdentifierCharSet() const
{
    // Numbers with their sign and fraction, and file names, select as one word.
    return ByteSet::asciiIdentifier() | ByteSet::of("-.");
}

QByteArray TLDRHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TLDRHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TLDRHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // Both must be reset before the first token of a new line, because the type field decides how
    // every later field is read.
    lineType_ = -1;
    field_ = 0;
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TLDRHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    if (lineType_ == 0) {
        commentText();
        return;
    }
    // Blank runs become Space tokens and do not count as fields.
    if (Blanks.contains(uchar(line_[run_]))) {
        run_ = skip(run_, Blanks);
        tokenKind_ = Space;
        return;
    }
    qsizetype end = run_;
    while (end < length_ && !Blanks.contains(uchar(line_[end])))
        ++end;
    // field_ advances once per field; commentText keeps counting with it on type 0 lines.
    const int field = field_++;
    if (field == 0) {
        lineTypeField(end);
        return;
    }
    run_ = end;
    // With no known line type, every field after the first is an Identifier.
    if (lineType_ < 0) {
        tokenKind_ = Identifier;
        return;
    }
    // Fields from 2 on form triples: fields 2 to 4 are triple 0, fields 5 to 7 triple 1, and so
    // on. Field 1 must be tested first, because (1 - 2) / 3 truncates to 0 and would pass as a
    // triple.
    const int triple = (field - 2) / 3;
    if (field == 1) {
        tokenKind_ = Color;
    } else if (triple < TriplesOfType[lineType_]) {
        // Relies on FirstTri through FourthTri being consecutive in Kind.
        tokenKind_ = FirstTri + triple;
    } else {
        // The file name of a sub-file reference may hold blanks.
        if (lineType_ == 1)
            run_ = length_;
        tokenKind_ = Identifier;
    }
}

void TLDRHighlighter::lineTypeField(qsizetype end)
{
    const uchar c = uchar(line_[run_]);
    // The type counts only as a single byte '0' to '5' standing alone, so "10" or "6" leave
    // lineType_ at -1.
    if (end == run_ + 1 && c >= '0' && c <= '5')
        lineType_ = c - '0';
    // field_ is already 1 at this point, so the next call, to commentText, checks the following
    // word for a keyword.
    if (lineType_ == 0) {
        // The type and the blanks behind it open the comment text.
        run_ = skip(end, Blanks);
        tokenKind_ = Comment;
        return;
    }
    run_ = end;
    // Types 1 to 5 take their kind from TypeKinds.
    tokenKind_ = lineType_ < 0 ? Identifier : TypeKinds[lineType_];
}

// The first word of a comment line may be a keyword; everything else is comment text.
void TLDRHighlighter::commentText()
{
    // Only the call right after the type field sees 1 here: "0 Author: A. Builder" gives "0 " as
    // Comment, "Author" as Keyword, then ": A. Builder" as one Comment.
    if (field_++ == 1) {
        const qsizetype end = skip(run_, Letters);
        // A word that starts with a non-letter leaves end equal to run_ and is never looked up, so
        // the rest of the line becomes one Comment.
        if (end > run_ && keywords_.find(line_ + run_, end - run_) >= 0) {
            run_ = end;
            tokenKind_ = Keyword;
            return;
        }
    }
    toLineEnd(Comment);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TLDRHighlighter>()
{
    // No frame colours are applied; the colours set in the constructor stand.
    return std::make_unique<TLDRHighlighter>();
}

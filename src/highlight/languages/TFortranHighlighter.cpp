// The Fortran highlighter.
#include "highlight/languages/TFortranHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Kept sorted and counted by the static_asserts below, so a word added out of order, or a change
// of count without updating the 50 here and in the header, stops the build.
constexpr std::string_view Keywords[] = {
    "allocate", "backspace", "call", "case", "character", "close", "common", "complex", "contains",
    "continue", "data", "deallocate", "dimension", "do", "double", "else", "elseif", "end", "enddo",
    "endif", "equivalence", "exit", "external", "format", "function", "goto", "if", "implicit",
    "include", "integer", "intrinsic", "logical", "module", "none", "open", "parameter", "print",
    "program", "read", "real", "return", "rewind", "save", "select", "stop", "subroutine", "then", "use",
    "while", "write",
};
static_assert(std::size(Keywords) == 50);
static_assert(isStrictlySorted(Keywords));

// The weights ignore case, so "PROGRAM", "Program" and "program" all reach the same entry;
// hashesFit checks at compile time that the 50 words fit 146 slots with these weights.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr int SlotCount = 146;

static_assert(hashesFit(Keywords, HashWeights, SlotCount));

constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet ExponentLetters = ByteSet::of("eEdD");
// Bytes 1 to 32 count as blanks, so tabs and other control bytes join a Space run; byte 0 is not
// in the set and falls to the default symbolRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {"**", "//", "/=", "::", "<=", "==", "=>", ">="};

// The first line shows the column-one C comment, and the loop body shows the "!" comment and the
// "**" operator.
constexpr char Sample[] =
    "C     Sums the first N squares\n"
    "      PROGRAM SQUARES\n"
    "      INTEGER N, I\n"
    "      REAL TOTAL\n"
    "      PARAMETER (N = 10)\n"
    "      TOTAL = 0.0\n"
    "      DO 10 I = 1, N\n"
    "         TOTAL = TOTAL + I**2   ! accumulate\n"
    "   10 CONTINUE\n"
    "      IF (TOTAL .GT. 1.0E3) PRINT *, 'Large: ', TOTAL\n"
    "      END\n";

} // namespace

// Any byte without an entry of its own goes to symbolRule, the table's default; the flag after the
// weights is true here beside caseInsensitiveWeights.
TFortranHighlighter::TFortranHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TFortranHighlighter::symbolRule),
      keywords_(SlotCount, HashWeights, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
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
    SetDefaultFilter(QStringLiteral("Fortran Files (*.for)|*.for"));

    keywords_.add(Keywords, Keyword);

    rules_.set(Blanks, &TFortranHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TFortranHighlighter::wordRule);
    rules_.set(Digits, &TFortranHighlighter::numberRule);
    rules_.set('.', &TFortranHighlighter::dotRule);
    rules_.set("\"'", &TFortranHighlighter::stringRule);
    rules_.set('!', &TFortranHighlighter::commentRule);
    // Bytes 0x80 to 0xFF go to textRule rather than to the symbol default.
    rules_.setRange(0x80, 0xFF, &TFortranHighlighter::textRule);
}

std::span<const std::string_view> TFortranHighlighter::keywords()
{
    return Keywords;
}

// Maps the generic roles to this highlighter's attributes; Number has no role here, and any other
// role gets nullptr.
THighlighterAttributes* TFortranHighlighter::DefaultAttribute(int role) const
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

ByteSet TFortranHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TFortranHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TFortranHighlighter::isKeyword(QByteArrayView word) const
{
    // find gives a slot index, negative when the word is absent, so any non-negative result is a
    // hit.
    return keywords_.find(word.data(), word.size()) >= 0;
}

// An upper-case C in the first column makes the whole line a comment; a lower-case c
// there does not.
void TFortranHighlighter::Advance()
{
    // tokenStart_ marks where the next token begins, and the branch taken then sets its kind and
    // moves run_ past it; the column-one test uses run_ == 0, so a C after indentation is read as
    // a word instead.
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else if (run_ == 0 && line_[0] == 'C')
        toLineEnd(Comment);
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TFortranHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TFortranHighlighter::wordRule()
{
    wordOrKeyword(WordChars, keywords_, Identifier);
}

// Integers and reals with an optional fraction and an E or D exponent.
void TFortranHighlighter::numberRule()
{
    // For "2.5D3" the digits before the dot are skipped, the dot is followed by a digit rather
    // than two letters, so "5" is taken, and exponentEnd is handed the position of the D; "1.E5"
    // also keeps its dot, since only one letter follows it.
    tokenKind_ = Number;
    run_ = skip(run_, Digits);
    // In "1.EQ.2" the dot begins an operator, not a fraction.
    if (at(run_) == '.' && !(Letters.contains(at(run_ + 1)) && Letters.contains(at(run_ + 2))))
        run_ = skip(run_ + 1, Digits);
    run_ = exponentEnd(run_, ExponentLetters);
}

// ".5" is a number; ".EQ.", ".AND.", ".TRUE." and the like are one symbol.
void TFortranHighlighter::dotRule()
{
    // On ".5" numberRule runs from the dot itself: skipping digits does not move, the dot is
    // followed by "5", not two letters, so the fraction is taken.
    if (Digits.contains(at(run_ + 1))) {
        numberRule();
        return;
    }
    tokenKind_ = Symbol;
    // For ".AND." the letters run to the second dot, end is past run_ + 1 and holds '.', so run_
    // becomes end + 1 and the token spans five bytes; for ". " or ".AB " there is no closing dot
    // and only the dot is a symbol.
    const qsizetype end = skip(run_ + 1, Letters);
    run_ = end > run_ + 1 && at(end) == '.' ? end + 1 : run_ + 1;
}

// A string ends at the same quote that opened it, or at the line end; a doubled quote
// stands for one and does not end it.
void TFortranHighlighter::stringRule()
{
    doubledQuoteLiteral(String);
}

void TFortranHighlighter::commentRule()
{
    toLineEnd(Comment);
}

void TFortranHighlighter::symbolRule()
{
    // The two-character operators are tried first, so "**" in "I**2" is one symbol; otherwise a
    // single byte such as "*" or "(" is a symbol on its own.
    if (!operatorFrom(Operators, Symbol))
        oneByte(Symbol);
}

// Letters beyond ASCII are text of the program, shown as identifiers.
void TFortranHighlighter::textRule()
{
    oneChar(Identifier);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TFortranHighlighter>()
{
    auto highlighter = std::make_unique<TFortranHighlighter>();
    // The frame version differs only in the Comment default passed to applyFrameDefaults.
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x0000FF)}});
    return highlighter;
}

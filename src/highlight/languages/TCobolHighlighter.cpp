// The COBOL highlighter for fixed-format source.
#include "highlight/languages/TCobolHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

#include <algorithm>

namespace {

// Must stay in strictly ascending order with no repeats, as the static_assert below checks; each
// word is registered with the Keyword kind in the constructor, and the table is built
// case-insensitive, so "display" matches "DISPLAY".
constexpr std::string_view ReservedWords[] = {
    "ABS", "ACCEPT", "ACCESS", "ACOS", "ACTIVE-CLASS", "ADD", "ADVANCING", "AFTER", "ALIGNED",
    "ALL", "ALLOCATE", "ALPHABET", "ALPHABETIC", "ALPHABETIC-LOWER", "ALPHABETIC-UPPER",
    "ALPHANUMERIC", "ALPHANUMERIC-EDITED", "ALSO", "ALTER", "ALTERNATE", "AND", "ANNUITY", "ANY",
    "ANYCASE", "ARE", "AREA", "AREAS", "ARGUMENT-NUMBER", "ARGUMENT-VALUE", "ASCENDING", "ASIN",
    "ASSIGN", "AT", "ATAN", "ATTRIBUTE", "ATTRIBUTES", "AUTHOR", "AUTO", "AUTO-SKIP",
    "AWAY-FROM-ZERO", "B-AND", "B-NOT", "B-OR", "B-XOR", "BACKGROUND-COLOR", "BASED", "BEEP",
    "BEFORE", "BELL", "BINARY", "BINARY-CHAR", "BINARY-DOUBLE", "BINARY-LONG", "BINARY-SHORT",
    "BIT", "BLANK", "BLINK", "BLOCK", "BOOLEAN", "BOTTOM", "BY", "BYTE-LENGTH", "CALL", "CANCEL",
    "CAPACITY", "CD", "CF", "CH", "CHAIN", "CHAINING", "CHAR", "CHARACTER", "CHARACTERS", "CLASS",
    "CLASS-ID", "CLASS-OBJECT", "CLASSIFICATION", "CLOCK-UNITS", "CLOSE", "COBOL", "CODE",
    "CODE-SET", "COL", "COLLATING", "COLS", "COLUMN", "COLUMNS", "COMMA", "COMMAND-LINE", "COMMON",
    "COMMUNICATION", "COMP", "COMP-1", "COMP-2", "COMP-3", "COMP-4", "COMP-5", "COMPUTATIONAL",
    "COMPUTATIONAL-1", "COMPUTATIONAL-2", "COMPUTATIONAL-3", "COMPUTATIONAL-4", "COMPUTATIONAL-5",
    "COMPUTE", "CONDITION", "CONFIGURATION", "CONSTANT", "CONTAINS", "CONTENT", "CONTINUE",
    "CONTROL", "CONTROLS", "CONVERTING", "CORR", "CORRESPONDING", "COS", "COUNT", "CRT", "CURRENCY",
    "CURRENT-DATE", "CURSOR", "CYCLE", "DATA", "DATA-POINTER", "DATE", "DATE-COMPILED",
    "DATE-OF-INTEGER", "DATE-TO-YYYYMMDD", "DATE-WRITTEN", "DAY", "DAY-OF-INTEGER", "DAY-OF-WEEK",
    "DAY-TO-YYYYDDD", "DBCS", "DE", "DEBUG-CONTENTS", "DEBUG-ITEM", "DEBUG-LINE", "DEBUG-NAME",
    "DEBUG-SUB-1", "DEBUG-SUB-2", "DEBUG-SUB-3", "DEBUGGING", "DECIMAL-POINT", "DECLARATIVES",
    "DEFAULT", "DELETE", "DELIMITED", "DELIMITER", "DEPENDING", "DESCENDING", "DESTINATION",
    "DETAIL", "DISABLE", "DISPLAY", "DISPLAY-1", "DIVIDE", "DIVISION", "DOWN", "DUPLICATES",
    "DYNAMIC", "EC", "EGCS", "EGI", "ELEMENT", "ELSE", "EMI", "ENABLE", "ENCODING", "END",
    "END-ACCEPT", "END-ADD", "END-CALL", "END-CHAIN", "END-COMPUTE", "END-DELETE", "END-DISPLAY",
    "END-DIVIDE", "END-EVALUATE", "END-IF", "END-INVOKE", "END-JSON", "END-MULTIPLY", "END-OF-PAGE",
    "END-PERFORM", "END-READ", "END-RECEIVE", "END-RETURN", "END-REWRITE", "END-SEARCH",
    "END-START", "END-STRING", "END-SUBTRACT", "END-UNSTRING", "END-WRITE", "END-XML", "ENTER",
    "ENTRY", "ENVIRONMENT", "ENVIRONMENT-NAME", "EO", "EOL", "EOP", "EOS", "EQUAL", "ERASE",
    "ERROR", "ESI", "EVALUATE", "EVERY", "EXCEPTION", "EXCEPTION-OBJECT", "EXIT", "EXP", "EXP10",
    "EXTEND", "EXTERNAL", "FACTORIAL", "FACTORY", "FD", "FILE", "FILE-CONTROL", "FILLER", "FINAL",
    "FIRST", "FLOAT-BINARY-128", "FLOAT-BINARY-32", "FLOAT-BINARY-64", "FLOAT-DECIMAL-16",
    "FLOAT-DECIMAL-34", "FLOAT-EXTENDED", "FLOAT-LONG", "FLOAT-SHORT", "FOOTING", "FOR",
    "FOREGROUND-COLOR", "FORMAT", "FRACTION-PART", "FREE", "FROM", "FULL", "FUNCTION",
    "FUNCTION-ID", "FUNCTION-POINTER", "GENERATE", "GET", "GIVING", "GLOBAL", "GO", "GOBACK",
    "GREATER", "GROUP", "GROUP-USAGE", "HEADING", "HIGH-VALUE", "HIGH-VALUES", "HIGHLIGHT", "I-O",
    "I-O-CONTROL", "ID", "IDENTIFICATION", "IF", "IMPLEMENTS", "IN", "INDEX", "INDEXED", "INDICATE",
    "INDIRECT", "INHERITS", "INITIAL", "INITIALIZE", "INITIATE", "INPUT", "INPUT-OUTPUT", "INSPECT",
    "INSTALLATION", "INTEGER", "INTEGER-OF-DATE", "INTEGER-OF-DAY", "INTEGER-PART", "INTERFACE",
    "INTERFACE-ID", "INTERMEDIATE", "INTO", "INTRINSIC", "INVALID", "INVOKE", "IS", "JSON",
    "JSON-CODE", "JSON-STATUS", "JUST", "JUSTIFIED", "KANJI", "KEY", "LABEL", "LAST", "LEADING",
    "LEFT", "LENGTH", "LESS", "LIMIT", "LIMITS", "LINAGE", "LINAGE-COUNTER", "LINE", "LINE-COUNTER",
    "LINE-SEQUENTIAL", "LINES", "LINKAGE", "LOCAL-STORAGE", "LOCALE", "LOCK", "LOG", "LOG10",
    "LOW-VALUE", "LOW-VALUES", "LOWER-CASE", "LOWLIGHT", "MANUAL", "MAX", "MEAN", "MEDIAN",
    "MEMORY", "MERGE", "MESSAGE", "METACLASS", "METHOD", "METHOD-ID", "MIDRANGE", "MIN", "MINUS",
    "MOD", "MODE", "MODULES", "MOVE", "MULTIPLE", "MULTIPLY", "NAMESPACE", "NAMESPACE-PREFIX",
    "NATIONAL", "NATIONAL-EDITED", "NATIVE", "NEAREST-EVEN", "NEGATIVE", "NESTED", "NEXT", "NO",
    "NOT", "NULL", "NULLS", "NUMBER", "NUMBERS", "NUMERIC", "NUMERIC-EDITED", "NUMERIC-SIGN",
    "NUMVAL", "NUMVAL-C", "OBJECT", "OBJECT-COMPUTER", "OBJECT-REFERENCE", "OCCURS", "OF", "OFF",
    "OMITTED", "ON", "OPEN", "OPTIONAL", "OPTIONS", "OR", "ORD", "ORD-MAX", "ORD-MIN", "ORDER",
    "ORGANIZATION", "OTHER", "OUTPUT", "OVERFLOW", "OVERRIDE", "PACKED-DECIMAL", "PADDING", "PAGE",
    "PAGE-COUNTER", "PARSE", "PERFORM", "PF", "PH", "PI", "PIC", "PICTURE", "PLUS", "POINTER",
    "POSITION", "POSITIVE", "PRESENT", "PRESENT-VALUE", "PRINTING", "PROCEDURE", "PROCEDURES",
    "PROCEED", "PROCESSING", "PROGRAM", "PROGRAM-ID", "PROGRAM-POINTER", "PROHIBITED", "PROMPT",
    "PROPERTY", "PROTOTYPE", "PURGE", "QUEUE", "QUOTE", "QUOTES", "RAISE", "RAISING", "RANDOM",
    "RANGE", "RD", "READ", "READY", "RECEIVE", "RECORD", "RECORDS", "RECURSIVE", "REDEFINES",
    "REEL", "REFERENCE", "REFERENCES", "RELATION", "RELATIVE", "RELEASE", "REM", "REMAINDER",
    "REMOVAL", "RENAMES", "REPLACING", "REPORT", "REPORTING", "REPORTS", "REPOSITORY", "REQUIRED",
    "RERUN", "RESERVE", "RESET", "RESUME", "RETRY", "RETURN", "RETURNING", "REVERSE",
    "REVERSE-VIDEO", "REVERSED", "REWIND", "REWRITE", "RF", "RH", "RIGHT", "ROUNDED", "ROUNDING",
    "RUN", "SAME", "SCREEN", "SD", "SEARCH", "SECONDS", "SECTION", "SECURE", "SECURITY", "SEGMENT",
    "SEGMENT-LIMIT", "SELECT", "SELF", "SEND", "SENTENCE", "SEPARATE", "SEQUENCE", "SEQUENTIAL",
    "SERVICE", "SET", "SHARING", "SHIFT-IN", "SHIFT-OUT", "SIGN", "SIGNED", "SIN", "SIZE", "SORT",
    "SORT-CONTROL", "SORT-MERGE", "SOURCE", "SOURCE-COMPUTER", "SOURCES", "SPACE", "SPACES",
    "SPECIAL-NAMES", "SQRT", "STANDARD", "STANDARD-1", "STANDARD-2", "STANDARD-DEVIATION", "START",
    "STATUS", "STEP", "STOP", "STRING", "STRONG", "SUB-QUEUE-1", "SUB-QUEUE-2", "SUB-QUEUE-3",
    "SUBTRACT", "SUM", "SUPER", "SUPPRESS", "SYMBOL", "SYMBOLIC", "SYNC", "SYNCHRONIZED",
    "SYSTEM-DEFAULT", "TABLE", "TALLYING", "TAN", "TAPE", "TERMINAL", "TERMINATE", "TEST", "TEXT",
    "THAN", "THEN", "THROUGH", "THRU", "TIME", "TIMES", "TO", "TOP", "TOWARD-GREATER",
    "TOWARD-LESSER", "TRACE", "TRAILING", "TRUNCATION", "TYPE", "TYPEDEF", "UCS-4", "UNDERLINE",
    "UNIT", "UNIVERSAL", "UNLOCK", "UNSIGNED", "UNSTRING", "UNTIL", "UP", "UPDATE", "UPON",
    "UPPER-CASE", "USAGE", "USE", "USER-DEFAULT", "USING", "UTF-16", "UTF-8", "VAL-STATUS", "VALID",
    "VALIDATE", "VALIDATE-STATUS", "VALIDATING", "VALUE", "VALUES", "VARIANCE", "VARYING", "WHEN",
    "WHEN-COMPILED", "WITH", "WORDS", "WORKING-STORAGE", "WRITE", "XML", "XML-CODE", "XML-EVENT",
    "XML-NTEXT", "XML-SCHEMA", "XML-TEXT", "YEAR-TO-YYYY", "YYYYDDD", "YYYYMMDD", "ZERO", "ZEROES",
    "ZEROS",
};
// Registered under the Preprocessor kind, so these words get the preprocessor colour rather than
// the reserved-word colour.
constexpr std::string_view PreprocessorWords[] = {
    "BASIS", "CBL", "COPY", "EJECT", "INSERT", "PROCESS", "REPLACE", "SKIP1", "SKIP2", "SKIP3",
    "TITLE",
};
// Registered under the BooleanValue kind; they still count as keywords for isKeyword.
constexpr std::string_view BooleanWords[] = {
    "FALSE", "TRUE",
};
// The combined count is pinned, so adding or removing a word in any of the three lists means
// updating this total as well.
static_assert(std::size(ReservedWords) + std::size(PreprocessorWords) + std::size(BooleanWords) == 597);
// Each list must be strictly sorted; a duplicate or an out-of-order entry fails the build here
// rather than breaking lookups at run time.
static_assert(isStrictlySorted(ReservedWords) && isStrictlySorted(PreprocessorWords)
              && isStrictlySorted(BooleanWords));

// Slot count handed to the keyword hash table in the constructor.
constexpr int KeywordSlots = 209;
// ASCII letters only; bytes from 0x80 up are dispatched separately to otherCharRule.
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet Alphanumeric = Letters | Digits;
// COBOL words join letters and digits with hyphens (and, in many compilers, underscores).
constexpr ByteSet WordChars = Alphanumeric | ByteSet::of("-_");
// Every control byte and the space count as blank, but NUL does not, so a NUL byte falls through
// to the default symbolRule.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Letters that prefix a literal: X"41", N"...", Z"...", B"0101", G"...".
constexpr ByteSet LiteralPrefixes = ByteSet::of("XxNnZzBbGg");

// Fixed-format sample: six sequence digits, then the indicator column ('*' for a comment line, 'D'
// for a debugging line), then areas A and B, with trailing text on the first line after the
// statement.
constexpr char Sample[] =
    "000100 IDENTIFICATION DIVISION.                                         HELLO\n"
    "000200 PROGRAM-ID. HELLO.\n"
    "000300* Greets the user and counts to three\n"
    "000400 DATA DIVISION.\n"
    "000500 WORKING-STORAGE SECTION.\n"
    "000600 01  WS-COUNT         PIC 9(3) VALUE ZERO.\n"
    "000700 01  WS-GREETING      PIC X(30) VALUE \"Hello, world\".\n"
    "000800 PROCEDURE DIVISION.\n"
    "000900 MAIN-PARA.\n"
    "001000     DISPLAY WS-GREETING\n"
    "001100     PERFORM UNTIL WS-COUNT = 3\n"
    "001200         ADD 1 TO WS-COUNT\n"
    "001300D        DISPLAY \"COUNT: \" WS-COUNT\n"
    "001400     END-PERFORM\n"
    "001500     STOP RUN.\n";

} // namespace

// rules_ is built with symbolRule as its fallback, so any byte not given a rule below becomes a
// one-byte Symbol token.
TCobolHighlighter::TCobolHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TCobolHighlighter::symbolRule),
      keywords_(KeywordSlots, KeywordHashTable::caseInsensitiveWeights(), true)
{
    // Each attribute is added before finishAttributes is called; the five kept in members are the
    // ones DefaultAttribute hands out.
    setKindAttribute(AreaAIdentifier,
                     addAttribute(QStringLiteral("Area A Identifier"), HtmlColor(0x008080), ClNone, fsBold));
    setKindAttribute(BooleanValue, addAttribute(QStringLiteral("Boolean value"), HtmlColor(0x008000)));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(DebuggingLines, addAttribute(QStringLiteral("Debugging Lines"), HtmlColor(0x808080)));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    // Punctuation has no attribute of its own; it is painted like names.
    setKindAttribute(Symbol, identifierAttribute_);
    setKindAttribute(IndicatorArea, addAttribute(QStringLiteral("Indicator Area"), HtmlColor(0xFF0000)));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x008000)));
    setKindAttribute(Preprocessor, addAttribute(QStringLiteral("Preprocessor"), HtmlColor(0x800000)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(SequenceNumberArea, addAttribute(QStringLiteral("Sequence Number Area"), HtmlColor(0x808080)));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x0000FF));
    setKindAttribute(String, stringAttribute_);
    setKindAttribute(TagArea, addAttribute(QStringLiteral("Tag Area"), HtmlColor(0x800000)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("COBOL Files (*.cbl;*.cob)|*.cbl;*.cob"));

    // A word's kind is whichever list it came from; find returns that kind, or a negative value
    // for an unknown word.
    keywords_.add(ReservedWords, Keyword);
    keywords_.add(PreprocessorWords, Preprocessor);
    keywords_.add(BooleanWords, BooleanValue);

    // Only letters and underscore start a word; digits go to numberRule first, and a leading '-',
    // '+' or '.' goes to signRule, because a hyphen can only continue a word.
    rules_.set(Blanks, &TCobolHighlighter::spaceRule);
    rules_.set(Letters | ByteSet::of("_"), &TCobolHighlighter::wordRule);
    rules_.set(Digits, &TCobolHighlighter::numberRule);
    // Both quote characters share one rule, which reads the opening quote back from the line to
    // know which quote closes the literal.
    rules_.set("\"'", &TCobolHighlighter::literalRule);
    rules_.set('=', &TCobolHighlighter::equalsRule);
    rules_.set('>', &TCobolHighlighter::greaterRule);
    rules_.set('*', &TCobolHighlighter::starRule);
    rules_.set("+-.", &TCobolHighlighter::signRule);
    // Bytes 0x80 to 0xFF are painted as identifiers, not symbols.
    rules_.setRange(0x80, 0xFF, &TCobolHighlighter::otherCharRule);
}

// Each span views a namespace-scope constexpr array, so it stays valid for the life of the
// program.
std::span<const std::string_view> TCobolHighlighter::reservedWords() { return ReservedWords; }
std::span<const std::string_view> TCobolHighlighter::preprocessorWords() { return PreprocessorWords; }
std::span<const std::string_view> TCobolHighlighter::booleanWords() { return BooleanWords; }

// Only these five roles have an attribute; every other role yields nullptr.
THighlighterAttributes* TCobolHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    default: return nullptr;
    }
}

// Hyphen and underscore are included, so a name such as WS-COUNT is taken as one word.
ByteSet TCobolHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TCobolHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// Any word found in the table counts, so preprocessor words and TRUE/FALSE also report as
// keywords.
bool TCobolHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

// A negative position is clamped to 0; AttributeChanged is raised only when the stored value
// actually changes, so setting the same position again does nothing.
void TCobolHighlighter::setPosition(int& field, int position)
{
    position = qMax(0, position);
    if (field == position)
        return;
    field = position;
    AttributeChanged(nullptr);
}

void TCobolHighlighter::SetAreaAStartPos(int position) { setPosition(areaAStartPos_, position); }
void TCobolHighlighter::SetAreaBStartPos(int position) { setPosition(areaBStartPos_, position); }
void TCobolHighlighter::SetCodeEndPos(int position) { setPosition(codeEndPos_, position); }

// Works out the layout of the line and narrows length_ to the code area, so that no
// token of the code reaches into the tag area.
void TCobolHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // An empty view may carry no data pointer, so line_ points at an empty literal instead and is
    // never null.
    line_ = text.isEmpty() ? "" : text.data();
    fullLength_ = text.size();
    // The indicator is the column just before area A: with area A at 7 it is index 6, the seventh
    // column. With area A at 0 it is -1, and neither a sequence area nor an indicator check
    // happens.
    indicatorPos_ = areaAStartPos_ - 1;
    // Code ends one past codeEndPos_ but never before area A; with codeEndPos_ 71 a long line
    // keeps 72 code bytes, and a 40-byte line keeps all 40, leaving no tag area.
    const qsizetype codeEnd = qMax(qsizetype(codeEndPos_) + 1, qsizetype(areaAStartPos_));
    length_ = qMin(fullLength_, codeEnd);
    lineKind_ = LineKind::Code;
    // The indicator is read only when the line reaches that column, so a short line stays a code
    // line.
    if (indicatorPos_ >= 0 && indicatorPos_ < fullLength_) {
        const char indicator = line_[indicatorPos_];
        if (indicator == '*' || indicator == '/')
            lineKind_ = LineKind::Comment;
        else if (indicator == 'D' || indicator == 'd')
            lineKind_ = LineKind::Debugging;
    }
    // state_ is not reset here, so an unclosed literal or pseudo-text from the previous line is
    // still pending when the first token is scanned.
    run_ = 0;
    lineIndex_ = lineIndex;
    // Scans the first token of the line at once; later tokens come from further calls to Advance.
    Advance();
}

void TCobolHighlighter::Advance()
{
    tokenStart_ = run_;
    // Any state outside the range this highlighter uses is treated as Normal.
    if (state_ < Normal || state_ > PseudoText)
        state_ = Normal;
    // The branch order matters: sequence, indicator and tag areas are split off first, so even
    // comment and debugging lines still show those areas, and only the code area takes the comment
    // or debugging kind.
    if (run_ >= fullLength_) {
        endOfLine();
    } else if (run_ < indicatorPos_) {
        // The whole sequence area is one token; on a line shorter than the area it stops at the
        // line end.
        run_ = qMin(indicatorPos_, fullLength_);
        tokenKind_ = SequenceNumberArea;
    } else if (run_ == indicatorPos_) {
        oneByte(IndicatorArea);
    } else if (run_ >= length_) {
        // Everything past the code area forms a single TagArea token up to the full line length.
        run_ = fullLength_;
        tokenKind_ = TagArea;
    } else if (lineKind_ == LineKind::Comment) {
        toLineEnd(Comment);
    } else if (lineKind_ == LineKind::Debugging) {
        toLineEnd(DebuggingLines);
    } else {
        codeToken();
    }
}

// A literal left open goes on at the first non-blank of the next code line when that
// is its quote again (the continuation of fixed-format COBOL); anything else there
// abandons it. Pseudo-text simply goes on.
void TCobolHighlighter::codeToken()
{
    // Example: a line that ended inside "ABC carries ContinuedQuote, so on the next code line the
    // leading blanks become Space tokens and a following "DEF" resumes as String.
    const uchar c = current();
    switch (state_) {
    case ContinuedApostrophe:
    case ContinuedQuote: {
        const char quote = state_ == ContinuedQuote ? '"' : '\'';
        if (Blanks.contains(c)) {
            spaceRule();
            return;
        }
        if (c == uchar(quote)) {
            ++run_;
            literalBody(quote);
            return;
        }
        // Any other first non-blank drops the carried literal, and the byte is then dispatched by
        // the normal rules below.
        state_ = Normal;
        break;
    }
    case PseudoText:
        pseudoTextBody();
        return;
    default:
        break;
    }
    rules_.run(*this, c);
}

void TCobolHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A word runs over letters, digits, hyphens and underscores, a hyphen only between two
// of the others. Literal prefixes in front of a quote belong to the literal; a name
// that begins in area A (a paragraph or section name) has its own colour.
void TCobolHighlighter::wordRule()
{
    // Example: X"41" starts at the X; run_ skips the prefix and the quote together, and the body
    // is scanned as a literal closed by the same quote.
    const uchar next = at(run_ + 1);
    if (LiteralPrefixes.contains(current()) && (next == '"' || next == '\'')) {
        run_ += 2;
        literalBody(char(next));
        return;
    }
    qsizetype end = run_;
    // Example: WS-COUNT is read whole, but in A- or A--B the word stops at the first hyphen,
    // because that hyphen is not followed by a letter or digit.
    while (end < length_) {
        const uchar c = uchar(line_[end]);
        if (c == '-' ? !Alphanumeric.contains(at(end + 1)) : !WordChars.contains(c))
            break;
        ++end;
    }
    // Keywords are tested before position, so a reserved word in area A stays a Keyword. With area
    // B at 11, MAIN-PARA at index 7 becomes AreaAIdentifier, while WS-COUNT at index 11 in the
    // sample is a plain Identifier.
    const int kind = keywords_.find(line_ + run_, end - run_);
    if (kind >= 0)
        tokenKind_ = kind;
    else if (run_ < areaBStartPos_)
        tokenKind_ = AreaAIdentifier;
    else
        tokenKind_ = Identifier;
    run_ = end;
}

// Whether digits that end at i run on into a name ("1ST-LINE") rather than ending a
// number; an exponent ("1E5", "2.5E-3") does not count.
bool TCobolHighlighter::runsIntoWord(qsizetype i) const
{
    // Examples: in "1ST" the S is not an exponent, so the digits are a word; "1E5" and "2E-3" stay
    // numbers; "1E" followed by a blank is a word; "12-A" is a word because the hyphen is followed
    // by a letter.
    const uchar c = at(i);
    if (c == '-')
        return Alphanumeric.contains(at(i + 1));
    if (!Letters.contains(c) && c != '_')
        return false;
    const uchar next = at(i + 1);
    const bool exponent = (c == 'E' || c == 'e')
                       && (Digits.contains(next) || ((next == '+' || next == '-') && Digits.contains(at(i + 2))));
    return !exponent;
}

// The decimal part and exponent of a number whose integer digits end at run_.
void TCobolHighlighter::numberTail()
{
    // A decimal comma is accepted as well as a point, but only before a digit, so the period in "=
    // 3." stays a separate symbol.
    if ((current() == '.' || current() == ',') && Digits.contains(at(run_ + 1)))
        run_ = skip(run_ + 1, Digits);
    exponentTail();
}

void TCobolHighlighter::exponentTail()
{
    // The token is a Number whether or not an exponent follows.
    run_ = exponentEnd(run_);
    tokenKind_ = Number;
}

void TCobolHighlighter::numberRule()
{
    // When the digits run into a name, wordRule scans again from the first digit, so "1ST-LINE"
    // becomes one word token and is looked up as a keyword.
    const qsizetype digitsEnd = skip(run_, Digits);
    if (runsIntoWord(digitsEnd)) {
        wordRule();
        return;
    }
    run_ = digitsEnd;
    numberTail();
}

void TCobolHighlighter::literalRule()
{
    const char quote = line_[run_];
    ++run_;
    literalBody(quote);
}

// To the closing quote, two quotes in a row standing for one; a literal the code area
// does not close is carried over.
void TCobolHighlighter::literalBody(char quote)
{
    // If the code area ends before the closing quote, the state records which quote must reopen
    // the literal on the next code line, and codeToken checks for it.
    tokenKind_ = String;
    if (skipDoubledQuoteLiteral(quote))
        state_ = Normal;
    else
        state_ = quote == '"' ? ContinuedQuote : ContinuedApostrophe;
}

void TCobolHighlighter::equalsRule()
{
    // A single '=' is an ordinary symbol; only "==" starts pseudo-text.
    if (at(run_ + 1) != '=') {
        symbolRule();
        return;
    }
    // The opening "==" and the text after it take the String kind; if the pseudo-text stays open,
    // PseudoText is the state carried to later lines.
    openSection(2, "==", String, PseudoText);
}

// Pseudo-text of COPY ... REPLACING, up to and including the closing "==".
void TCobolHighlighter::pseudoTextBody()
{
    // Until the closing "==" is found the state stays PseudoText, so codeToken sends the next line
    // straight back here.
    if (sectionThrough("==", String))
        state_ = Normal;
}

// ">>" starts a compiler directive, which takes the rest of the code area.
void TCobolHighlighter::greaterRule()
{
    // A lone '>' is a comparison symbol.
    if (at(run_ + 1) == '>')
        toLineEnd(Preprocessor);
    else
        symbolRule();
}

// "*>" starts a comment to the end of the code area.
void TCobolHighlighter::starRule()
{
    // A '*' in column 7 is handled earlier through lineKind_; here a '*' is only a comment opener
    // when '>' follows, otherwise it is a symbol such as multiplication.
    if (at(run_ + 1) == '>')
        toLineEnd(Comment);
    else
        symbolRule();
}

// A sign or decimal point directly in front of a digit belongs to the number.
void TCobolHighlighter::signRule()
{
    // Examples: "-5" and "+12" are numbers; ".5" takes digits and an exponent but no second
    // decimal part; "+1ST" gives a '+' symbol and then the word "1ST"; a sign before a non-digit
    // is a symbol.
    const char c = line_[run_];
    if (!Digits.contains(at(run_ + 1))) {
        symbolRule();
    } else if (c == '.') {
        run_ = skip(run_ + 1, Digits);
        exponentTail();
    } else if (!runsIntoWord(skip(run_ + 1, Digits))) {
        run_ = skip(run_ + 1, Digits);
        numberTail();
    } else {
        symbolRule();
    }
}

void TCobolHighlighter::symbolRule()
{
    oneByte(Symbol);
}

void TCobolHighlighter::otherCharRule()
{
    // Uses oneChar where symbolRule uses oneByte.
    oneChar(Identifier);
}

// Sets the fixed-format layout: indices 0 to 5 hold sequence numbers, 6 the indicator, area A
// starts at 7, area B at 11, and the code area ends after index 71. It also overrides the Comment
// attribute's colour.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TCobolHighlighter>()
{
    auto highlighter = std::make_unique<TCobolHighlighter>();
    highlighter->SetAreaAStartPos(7);
    highlighter->SetAreaBStartPos(11);
    highlighter->SetCodeEndPos(71);
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x0000FF)}});
    return highlighter;
}

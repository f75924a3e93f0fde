// The HP48 source highlighter: RPL with embedded Saturn assembler in two syntaxes.
#include "highlight/languages/THP48Highlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Sorted with no duplicates; entries such as "::", ";" and "<<" are keywords too, because a word
// is any run of non-blank bytes.
constexpr std::string_view RplWords[] = {
    "#+", "#-", "%+", "%-", "%0", "%1", "->", "->NUM", "2DROP", "2DUP", "::", ";", "<<", ">>",
    "AND", "ASSEMBLE", "ASSEMBLEM", "BINT0", "BINT1", "BINT2", "CASE", "CK1", "CK1&Dispatch", "CK2",
    "CKREAL", "CLEAR", "CODE", "CODEM", "COLA", "DEFINE", "DEPTH", "DO", "DROP", "DROPFALSE",
    "DROPTRUE", "DUP", "ELSE", "END", "EVAL", "FALSE", "FOR", "IF", "IFERR", "INCLUDE", "IT", "ITE",
    "LABEL", "NEXT", "NOT", "NULLNAME", "ONE", "OR", "OVER", "PICK", "PURGE", "RCL", "REPEAT",
    "ROLL", "ROT", "SEMI", "START", "STEP", "STO", "SWAP", "THEN", "TRUE", "TWO", "UNROT", "UNTIL",
    "WHILE", "ZERO", "x*", "x+", "x-", "x/", "xNAME", "{", "}",
};
constexpr std::string_view AsmWords[] = {
    "!RPL", "?A#0", "?A=0", "?C#0", "?C=0", "?ST=0", "?ST=1", "A=0", "A=B", "A=C", "A=DAT0",
    "A=DAT1", "ABASE", "ABEX", "ACEX", "AD0EX", "AD1EX", "B=0", "B=A", "B=C", "BCEX", "C=0", "C=A",
    "C=B", "C=D", "C=DAT0", "C=DAT1", "C=RSTK", "CD0EX", "CD1EX", "CDEX", "CON(", "D0=", "D0=A",
    "D0=C", "D1=", "D1=A", "D1=C", "D=0", "D=C", "DAT0=A", "DAT0=C", "DAT1=A", "DAT1=C", "ENDCODE",
    "EQU", "GOLONG", "GOSBVL", "GOSUB", "GOSUBL", "GOTO", "GOVLNG", "GOYES", "INTOFF", "INTON",
    "LA", "LC", "LOADRPL", "P=", "REL(", "RPL", "RSTK=C", "RTN", "RTNC", "RTNCC", "RTNNC", "RTNSC",
    "RTNSXM", "RTNYES", "SAVE", "SETDEC", "SETHEX", "ST=0", "ST=1",
};
// The counts are pinned here, so adding a word means raising the matching count.
static_assert(std::size(RplWords) == 78);
static_assert(std::size(AsmWords) == 74);
static_assert(isStrictlySorted(RplWords));
static_assert(isStrictlySorted(AsmWords));

constexpr int BucketCount = 127;
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// Every printable byte and every high byte is a word byte; this matches wordEnd, which stops only
// at blanks.
constexpr ByteSet WordChars = ByteSet::range(0x21, 0xFF);

// Multiplies by 31 and adds each byte, wrapping at 32 bits; for "ON" that gives 79 * 31 + 78 =
// 2527. Case changes the hash.
quint32 wordHash(const char* word, qsizetype length)
{
    quint32 h = 0;
    for (qsizetype i = 0; i < length; ++i) h = h * 31 + uchar(word[i]);
    return h;
}

constexpr char Sample[] =
    "* Adds two reals, checking the arguments first\n"
    "NULLNAME AddTwo\n"
    ":: CK2 ( check for two arguments )\n"
    "   %+\n"
    "   CODE\n"
    "      GOSBVL =SAVPTR  % save the registers\n"
    "      A=DAT1 A\n"
    "      GOVLNG =GETPTRLOOP\n"
    "   ENDCODE\n"
    ";\n";

} // namespace

// Both tables use the same bucket count, hash and word bytes; only the words they are given
// differ.
THP48Highlighter::THP48Highlighter()
    : TTableHighlighter(EndOfLine), rplWords_(BucketCount, &wordHash, WordChars, false),
      asmWords_(BucketCount, &wordHash, WordChars, false)
{
    // scanWord adds 1 to plainKind() for a keyword and the comment paths add 2, so each plain kind
    // must be followed by its key kind and then its comment kind.
    setKindAttribute(Asm, addAttribute(QStringLiteral("Asm")));
    setKindAttribute(AsmComment, addAttribute(QStringLiteral("Asm Comment"), HtmlColor(0x008000), ClNone, fsItalic));
    setKindAttribute(AsmKey, addAttribute(QStringLiteral("Asm Key"), HtmlColor(0x0000FF), ClNone, fsBold));
    nullAttribute_ = addAttribute(QStringLiteral("Null"));
    setKindAttribute(Null, nullAttribute_);
    // The line end shares the Null attribute with blanks, so it is drawn the same way.
    setKindAttribute(EndOfLine, nullAttribute_);
    rplAttribute_ = addAttribute(QStringLiteral("Rpl"));
    setKindAttribute(Rpl, rplAttribute_);
    rplCommentAttribute_ = addAttribute(QStringLiteral("Rpl Comment"), HtmlColor(0x008000), ClNone, fsItalic);
    setKindAttribute(RplComment, rplCommentAttribute_);
    rplKeyAttribute_ = addAttribute(QStringLiteral("Rpl Key"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(RplKey, rplKeyAttribute_);
    setKindAttribute(SAsm, addAttribute(QStringLiteral("SASM"), HtmlColor(0x800000)));
    setKindAttribute(SAsmComment, addAttribute(QStringLiteral("SASM Comment"), HtmlColor(0x008080), ClNone, fsItalic));
    setKindAttribute(SAsmKey, addAttribute(QStringLiteral("SASM Key"), HtmlColor(0x800080), ClNone, fsBold));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("HP48 Files (*.s;*.sou;*.a;*.hp)|*.s;*.sou;*.a;*.hp"));

    for (std::string_view w : RplWords)
        rplWords_.addWord(QByteArrayView(w.data(), qsizetype(w.size())), RplKey);
    for (std::string_view w : AsmWords)
        asmWords_.addWord(QByteArrayView(w.data(), qsizetype(w.size())), AsmKey);
}

std::span<const std::string_view> THP48Highlighter::rplWords()
{
    return RplWords;
}

std::span<const std::string_view> THP48Highlighter::asmWords()
{
    return AsmWords;
}

// The defaults come from the RPL attributes; strings and symbols have no attribute of their own,
// so those roles give nullptr.
THighlighterAttributes* THP48Highlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return rplCommentAttribute_;
    case darIdentifier: return rplAttribute_;
    case darKeyword: return rplKeyAttribute_;
    case darWhitespace: return nullAttribute_;
    default: return nullptr;
    }
}

QByteArray THP48Highlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool THP48Highlighter::isKeyword(QByteArrayView word) const
{
    // Both tables are checked whatever the mode, so a word from either language counts as a
    // keyword.
    return rplWords_.find(word.data(), word.size()) >= 0 || asmWords_.find(word.data(), word.size()) >= 0;
}

void THP48Highlighter::SetBaseRange(TRangeMode mode)
{
    // Setting the same mode again returns at once, so listeners are notified only on a real
    // change.
    if (baseRange_ == mode)
        return;
    baseRange_ = mode;
    AttributeChanged(nullptr);
}

int THP48Highlighter::plainKind() const
{
    // A mode above rsSAsm, which Advance resets anyway, falls to Rpl here.
    switch (mode()) {
    case rsAsm: return Asm;
    case rsSAsm: return SAsm;
    default: return Rpl;
    }
}

qsizetype THP48Highlighter::wordEnd(qsizetype i) const
{
    while (i < length_ && !Blanks.contains(uchar(line_[i]))) ++i;
    return i;
}

// Whether the word at the scan position is exactly this one, with a blank or the line
// end after it.
bool THP48Highlighter::standsAlone(std::string_view word) const
{
    // For "( check" this is true for "("; for "(x" it is false, and "(x" is scanned as a word.
    return matchAt(run_, word) && wordEnd(run_) == run_ + qsizetype(word.size());
}

// A mode that is no longer valid (a state word from elsewhere) reads as RPL.
void THP48Highlighter::Advance()
{
    tokenStart_ = run_;
    // The open comment is kept; only the mode is reset.
    if (mode() > rsSAsm)
        setState(rsRpl, openComment());
    if (atEnd()) {
        endOfLine();
        return;
    }
    // An open comment is resumed before blanks are tested, so leading blanks on a continued
    // comment line stay part of the comment.
    switch (openComment()) {
    case ParenComment: scanComment(")"); return;
    case SlashComment: scanComment("*/"); return;
    case StarComment: scanComment("*)"); return;
    default: break;
    }
    // Blanks between words are scanned as Null in every mode.
    if (Blanks.contains(uchar(line_[run_]))) {
        runOf(Blanks, Null);
        return;
    }
    if (mode() == rsRpl) {
        // A "*" starts a line comment only in column 0 and only in RPL; in the assembler modes it
        // is scanned as a word.
        if (run_ == 0 && line_[0] == '*') {
            toLineEnd(RplComment);
        } else if (standsAlone("(")) {
            ++run_;
            setState(rsRpl, ParenComment);
            // run_ is already past the "(", so the opener and the comment text form one token from
            // tokenStart_.
            scanComment(")");
        } else {
            scanWord();
        }
        return;
    }
    // In the assembler modes "%" or "//" comments out the rest of the line, as in "GOSBVL =SAVPTR
    // % save the registers"; neither has to stand alone.
    if (line_[run_] == '%' || matchAt(run_, "//")) {
        toLineEnd(plainKind() + 2);
    } else if (standsAlone("/*")) {
        run_ += 2;
        setState(mode(), SlashComment);
        scanComment("*/");
    } else if (standsAlone("(*")) {
        run_ += 2;
        setState(mode(), StarComment);
        scanComment("*)");
    } else {
        scanWord();
    }
}

// A comment runs to its closer, included, or to the line end and on into the next line.
void THP48Highlighter::scanComment(std::string_view closer)
{
    // Once the closer is found the mode stays and only the comment flag is cleared; otherwise the
    // comment stays open into the next line.
    if (sectionThrough(closer, plainKind() + 2))
        setState(mode(), NoComment);
}

void THP48Highlighter::scanWord()
{
    const qsizetype end = wordEnd(run_);
    const std::string_view word(line_ + run_, size_t(end - run_));
    // Only the table of the current mode is used: RPL words inside CODE are plain SAsm text.
    const bool key = mode() == rsRpl ? rplWords_.find(word.data(), qsizetype(word.size())) >= 0
                                     : asmWords_.find(word.data(), qsizetype(word.size())) >= 0;
    // The kind is set before any mode switch, so "CODE" itself is shown as an RPL keyword.
    tokenKind_ = plainKind() + (key ? 1 : 0);
    run_ = end;
    if (!key)
        return;
    // A switch happens only after a keyword: "CODE" and "ASSEMBLE" are RPL words and lead into
    // SAsm, "CODEM" and "ASSEMBLEM" into Asm; "RPL", "!RPL" and "ENDCODE" are assembler words and
    // lead back to RPL, as in the sample.
    if (word == "ASSEMBLE" || word == "CODE")
        setState(rsSAsm, NoComment);
    else if (word == "ASSEMBLEM" || word == "CODEM")
        setState(rsAsm, NoComment);
    else if (mode() != rsRpl && (word == "RPL" || word == "!RPL" || word == "ENDCODE"))
        setState(rsRpl, NoComment);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<THP48Highlighter>()
{
    auto highlighter = std::make_unique<THP48Highlighter>();
    // The highlighter starts every text in RPL mode.
    highlighter->SetBaseRange(THP48Highlighter::rsRpl);
    return highlighter;
}

// The Object Pascal highlighter.
#include "highlight/languages/TPasHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// Each list holds the words that one step of the language adds, and a step's words count as
// keywords only from that version on. The static_asserts require each list to be strictly sorted
// and all of them to hold 107 words together.
constexpr std::string_view Version1Words[] = {
    "absolute", "and", "array", "asm", "assembler", "begin", "case", "const", "constructor",
    "destructor", "div", "do", "downto", "else", "end", "external", "far", "file", "for", "forward",
    "function", "goto", "if", "implementation", "in", "inherited", "inline", "interface", "label",
    "mod", "near", "nil", "not", "object", "of", "or", "packed", "private", "procedure", "program",
    "public", "record", "repeat", "set", "shl", "shr", "string", "then", "to", "type", "unit",
    "until", "uses", "var", "virtual", "while", "with", "xor",};
constexpr std::string_view Version2Words[] = {
    "abstract", "as", "automated", "cdecl", "class", "default", "dynamic", "except", "exports",
    "finalization", "finally", "index", "initialization", "is", "library", "message", "name",
    "nodefault", "on", "override", "pascal", "property", "protected", "published", "raise", "read",
    "register", "resident", "stored", "try", "write",};
constexpr std::string_view Version3Words[] = {
    "contains", "dispid", "dispinterface", "out", "package", "readonly", "requires",
    "resourcestring", "safecall", "stdcall", "threadvar", "writeonly",};
constexpr std::string_view Version4Words[] = {
    "implements", "overload", "reintroduce",};
constexpr std::string_view Version5Words[] = {
    "varargs",};
constexpr std::string_view Version6Words[] = {
    "deprecated", "platform",};
static_assert(isStrictlySorted(Version1Words) && isStrictlySorted(Version2Words) && isStrictlySorted(Version3Words)
              && isStrictlySorted(Version4Words) && isStrictlySorted(Version5Words) && isStrictlySorted(Version6Words));
static_assert(std::size(Version1Words) + std::size(Version2Words) + std::size(Version3Words) + std::size(Version4Words)
                  + std::size(Version5Words) + std::size(Version6Words)
              == 107);

// This table is indexed by TPasVersion in the constructor and in keywordsOf, so pvVersion1 through
// pvVersion6 must be the indexes 0 through 5 in order.
constexpr std::span<const std::string_view> WordsByVersion[] = {
    Version1Words, Version2Words, Version3Words, Version4Words, Version5Words, Version6Words,
};

constexpr int HashSlots = 192;
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet LetterOrUnderscore = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Operators of two characters; every other symbol is one character.
constexpr std::string_view Operators[] = {":=", "<=", ">=", "<>", "..", ".)"};

constexpr char Sample[] =
    "{ Sums the squares of a list of numbers }\n"
    "function SumOfSquares(const Values: array of Double): Double;\n"
    "var\n"
    "  I: Integer;\n"
    "begin\n"
    "  Result := 0.0; // the empty sum\n"
    "  for I := Low(Values) to High(Values) do\n"
    "    Result := Result + Sqr(Values[I]);\n"
    "  {$IFDEF DEBUG} WriteLn('Sum: ', Result:0:2, #13#10, $FF); {$ENDIF}\n"
    "end;\n"
    "\n"
    "procedure Halt2; assembler;\n"
    "asm\n"
    "  MOV EAX, 2 (* exit code *)\n"
    "end;\n";

} // namespace

// rules_ falls back to symbolRule, and asmRules_ to asmRule, for any byte without a rule of its
// own. finishAttributes runs only after all the attributes have been added.
TPasHighlighter::TPasHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TPasHighlighter::symbolRule), asmRules_(&TPasHighlighter::asmRule),
      keywords_(HashSlots, HashWeights, true)
{
    setKindAttribute(Assembler, addAttribute(QStringLiteral("Assembler")));
    setKindAttribute(Character, addAttribute(QStringLiteral("Character")));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Float, addAttribute(QStringLiteral("Float")));
    setKindAttribute(Hexadecimal, addAttribute(QStringLiteral("Hexadecimal")));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Directive, addAttribute(QStringLiteral("Preprocessor"), ClNone, ClNone, fsItalic));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc"));

    // A keyword's kind in the table is the step that introduced it.
    for (int version = pvVersion1; version <= pvVersion6; ++version)
        keywords_.add(WordsByVersion[version], version);

    rules_.set(Blanks, &TPasHighlighter::spaceRule);
    rules_.set(LetterOrUnderscore, &TPasHighlighter::wordRule);
    rules_.set(Digits, &TPasHighlighter::numberRule);
    rules_.set('\'', &TPasHighlighter::stringRule);
    rules_.set('#', &TPasHighlighter::characterRule);
    rules_.set('$', &TPasHighlighter::hexadecimalRule);
    rules_.set('{', &TPasHighlighter::braceRule);
    rules_.set('(', &TPasHighlighter::parenthesisRule);
    rules_.set('/', &TPasHighlighter::slashRule);

    // Inside an asm block only blanks, comments and the closing end keep their meaning.
    asmRules_.set(Blanks, &TPasHighlighter::spaceRule);
    // Inside asm, digits, quotes, "#" and "$" have no rule, so they go to asmRule and become
    // assembler text. Words still reach wordRule so that "end" can close the block.
    asmRules_.set(LetterOrUnderscore, &TPasHighlighter::wordRule);
    asmRules_.set('{', &TPasHighlighter::braceRule);
    asmRules_.set('(', &TPasHighlighter::parenthesisRule);
    asmRules_.set('/', &TPasHighlighter::slashRule);
}

// This returns the words one step adds, not all the words up to that version.
std::span<const std::string_view> TPasHighlighter::keywordsOf(TPasVersion version)
{
    return WordsByVersion[version];
}

// version_ decides which words are keywords and whether "//" starts a comment. A real change is
// therefore reported through AttributeChanged, and setting the current version again reports
// nothing.
void TPasHighlighter::SetPasVersion(TPasVersion version)
{
    if (version == version_)
        return;
    version_ = version;
    AttributeChanged(nullptr);
}

THighlighterAttributes* TPasHighlighter::DefaultAttribute(int role) const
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

ByteSet TPasHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TPasHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// The table's kind for a word is the version that added it. For example, "overload" is stored as
// pvVersion4, so it is a keyword at pvVersion4 and later but an identifier at pvVersion3.
bool TPasHighlighter::isKeyword(QByteArrayView word) const
{
    const int version = keywords_.find(word.data(), word.size());
    return version >= 0 && version <= version_;
}

// At the end of a line the state word is left untouched, so open comments and asm blocks carry
// into the next line. The comment bits are checked first because a comment inside asm sets both
// them and InAsm; only the bare InAsm value picks the assembler rules.
void TPasHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    if (state_ & CommentMask) {
        continueComment(run_);
        return;
    }
    if (state_ == InAsm)
        asmRules_.run(*this, uchar(line_[run_]));
    else
        rules_.run(*this, uchar(line_[run_]));
}

void TPasHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// asm opens an assembler block, which the next end closes.
void TPasHighlighter::wordRule()
{
    // The hash is summed with the same weights the table was built with and passed to find, so the
    // word is scanned only once.
    qint64 hash = 0;
    qsizetype end = run_;
    while (end < length_ && WordChars.contains(uchar(line_[end])))
        hash += HashWeights[uchar(line_[end++])];
    const qsizetype length = end - run_;
    const bool inAsm = state_ & InAsm;
    // Inside asm there is no table lookup. Only "end", in any case, is a keyword, and it closes
    // the block: "MOV" stays Assembler, while "END" returns the state to Normal.
    const int version = inAsm ? -1 : keywords_.find(line_ + run_, length, hash);
    if (inAsm) {
        const bool closes = length == 3 && matchAtIgnoringCase(run_, "end");
        tokenKind_ = closes ? Keyword : Assembler;
        if (closes)
            state_ = Normal;
    } else if (version >= 0 && version <= version_) {
        tokenKind_ = Keyword;
        // "asm" is in Version1Words, so this branch is reached in every version, and the block
        // begins right after the keyword.
        if (length == 3 && matchAtIgnoringCase(run_, "asm"))
            state_ = InAsm;
    } else {
        tokenKind_ = Identifier;
    }
    run_ = end;
}

// Integers, and floats with a fraction or an exponent; "1..9" is a range of integers.
void TPasHighlighter::numberRule()
{
    // For example, "0.0" has digitsEnd after the "0" and end after ".0", so it is a Float; "12"
    // gains nothing and stays a Number.
    const qsizetype digitsEnd = skip(run_, Digits);
    const qsizetype end = exponentEnd(fractionEnd(digitsEnd));
    tokenKind_ = end > digitsEnd ? Float : Number;
    run_ = end;
}

// A doubled apostrophe stands for one and does not close; a string ends with its line.
void TPasHighlighter::stringRule()
{
    doubledQuoteLiteral(String);
}

// #13 and #$0D name characters by their codes.
void TPasHighlighter::characterRule()
{
    // After "#", decimal digits make a Character token, and so do hex digits after "#$". A "#"
    // with neither, or "#$" with no hex digit, is a one-byte Symbol.
    if (Digits.contains(at(run_ + 1))) {
        runOf(Digits, Character);
    } else if (at(run_ + 1) == '$' && HexDigits.contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, HexDigits);
        tokenKind_ = Character;
    } else {
        oneByte(Symbol);
    }
}

void TPasHighlighter::hexadecimalRule()
{
    // "$FF" becomes a Hexadecimal token; a "$" with no hex digit after it is a one-byte Symbol.
    if (!sigilRun(HexDigits, Hexadecimal))
        oneByte(Symbol);
}

// "{$" opens a compiler directive, any other "{" a comment.
void TPasHighlighter::braceRule()
{
    // The InAsm bit is kept so that the asm block goes on after the comment. The search for "}"
    // starts right after "{", so "{}" closes at once.
    state_ = (state_ & InAsm) | (at(run_ + 1) == '$' ? BraceDirective : BraceComment);
    ++run_;
    continueComment(run_);
}

void TPasHighlighter::parenthesisRule()
{
    // The search starts past "(*", so in "(*)" the ")" cannot pair with the opener's "*" to close
    // it, and the comment stays open.
    if (at(run_ + 1) == '*') {
        state_ = (state_ & InAsm) | ParenComment;
        continueComment(run_ + 2);
        return;
    }
    // Inside asm, any other "(" begins assembler text. Because "(" never reaches symbolRule, "(."
    // is taken here as one two-byte symbol.
    if (state_ & InAsm) {
        asmRule();
        return;
    }
    run_ += at(run_ + 1) == '.' ? 2 : 1;
    tokenKind_ = Symbol;
}

void TPasHighlighter::continueComment(qsizetype searchFrom)
{
    // Each comment closes only with its own delimiter, so a "}" inside "(* ... *)" is text.
    // Closing clears the comment bits but keeps InAsm.
    const TScanState comment = state_ & CommentMask;
    const int kind = comment == BraceDirective ? Directive : Comment;
    if (sectionThrough(comment == ParenComment ? "*)" : "}", kind, searchFrom))
        state_ &= InAsm;
}

// "//" comments out the rest of the line, except in the oldest version of the language.
void TPasHighlighter::slashRule()
{
    // "//" is a comment only above pvVersion1. It is checked before InAsm, so it comments inside
    // asm too; any other "/" inside asm is assembler text.
    if (at(run_ + 1) == '/' && version_ > pvVersion1) {
        toLineEnd(Comment);
        return;
    }
    if (state_ & InAsm) {
        asmRule();
        return;
    }
    oneByte(Symbol);
}

// The pairs :=, <=, >=, <>, .., (. and .) are one symbol.
void TPasHighlighter::symbolRule()
{
    // operatorFrom tries the two-byte Operators at run_; when none matches, one character becomes
    // a Symbol.
    if (!operatorFrom(Operators, Symbol))
        oneChar(Symbol);
}

// Assembler text runs up to a blank, a comment or a word.
void TPasHighlighter::asmRule()
{
    // The first byte is always taken, so a "(" or "/" handed over from another rule still moves
    // the scan on. In "MOV EAX, 2", for example, "," stops at the blank and so does "2", while the
    // words go to wordRule.
    ++run_;
    while (run_ < length_) {
        const uchar c = uchar(line_[run_]);
        if (Blanks.contains(c) || LetterOrUnderscore.contains(c) || c == '{' || matchAt(run_, "(*")
            || (matchAt(run_, "//") && version_ > pvVersion1))
            break;
        ++run_;
    }
    tokenKind_ = Assembler;
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TPasHighlighter>()
{
    auto highlighter = std::make_unique<TPasHighlighter>();
    // These names must match the ones given to addAttribute in the constructor. "Preprocessor" is
    // the attribute of the Directive kind.
    applyFrameDefaults(*highlighter, {
        {"Assembler", HtmlColor(0x008000)},
        {"Comment", HtmlColor(0x000080)},
        {"Preprocessor", HtmlColor(0x008000)},
        {"Number", HtmlColor(0x800080)},
        {"Float", HtmlColor(0x800080)},
        {"Hexadecimal", HtmlColor(0x800080)},
        {"String", HtmlColor(0xFF0000)},
    });
    return highlighter;
}

// The general-purpose highlighter that its owner configures: comment styles, keywords, identifier characters, string quote.
#include "highlight/languages/TGeneralHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

#include <algorithm>

namespace {

// Blanks, digits and word starts are fixed; the characters that may follow a word start come from
// identifierChars_ and can change.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");

} // namespace

// identifierChars_ starts as the ASCII identifier set; rebuildRules runs after the attributes
// exist, so the table matches the starting configuration.
TGeneralHighlighter::TGeneralHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TGeneralHighlighter::symbolRule),
      identifierChars_(ByteSet::asciiIdentifier())
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    setKindAttribute(Preprocessor, addAttribute(QStringLiteral("Preprocessor")));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    rebuildRules();
}

THighlighterAttributes* TGeneralHighlighter::DefaultAttribute(int role) const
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

// A binary search by compareIgnoringCase over keyWords_, which relies on SetKeyWords having sorted
// it in that order; with {"begin", "end"}, the word "END" finds "end" and matches.
bool TGeneralHighlighter::isKeyword(QByteArrayView word) const
{
    const std::string_view w(word.data(), size_t(word.size()));
    auto it = std::lower_bound(keyWords_.begin(), keyWords_.end(), w, [](const QByteArray& k, std::string_view x) {
        return compareIgnoringCase(std::string_view(k.constData(), size_t(k.size())), x) < 0;
    });
    return it != keyWords_.end() && compareIgnoringCase(std::string_view(it->constData(), size_t(it->size())), w) == 0;
}

// Every setter ends here after a real change: the table is rebuilt from the new settings, then
// AttributeChanged is called with nullptr rather than with one attribute.
void TGeneralHighlighter::changed()
{
    rebuildRules();
    AttributeChanged(nullptr);
}

void TGeneralHighlighter::SetComments(int styles)
{
    // Returning early on an equal value skips the rebuild and the AttributeChanged call.
    if (comments_ == styles)
        return;
    comments_ = styles;
    changed();
}

void TGeneralHighlighter::SetDetectPreprocessor(bool detect)
{
    if (detectPreprocessor_ == detect)
        return;
    detectPreprocessor_ = detect;
    changed();
}

// For {"end", "Begin", "", "BEGIN"} the empty word is dropped, the stable sort gives Begin, BEGIN,
// end, and unique keeps the first of each case-equal run, leaving {"Begin", "end"}; since the
// comparison comes after sorting, the same words in another order change nothing.
void TGeneralHighlighter::SetKeyWords(const QByteArrayList& words)
{
    auto view = [](const QByteArray& w) { return std::string_view(w.constData(), size_t(w.size())); };
    QByteArrayList sorted;
    for (const QByteArray& w : words)
        if (!w.isEmpty()) sorted << w;
    std::stable_sort(sorted.begin(), sorted.end(),
              [&](const QByteArray& a, const QByteArray& b) { return compareIgnoringCase(view(a), view(b)) < 0; });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [&](const QByteArray& a, const QByteArray& b) { return compareIgnoringCase(view(a), view(b)) == 0; }),
                 sorted.end());
    if (sorted == keyWords_)
        return;
    keyWords_ = sorted;
    changed();
}

void TGeneralHighlighter::SetIdentifierChars(const ByteSet& chars)
{
    if (identifierChars_ == chars)
        return;
    identifierChars_ = chars;
    changed();
}

void TGeneralHighlighter::SetStringDelim(TStringDelim delim)
{
    if (stringDelim_ == delim)
        return;
    stringDelim_ = delim;
    changed();
}

// The table follows the configuration: a character opens a comment only when its style
// is on, and only the chosen quote opens a string. The comment rules fall back to the
// symbol (or string) rule when the character opens nothing.
void TGeneralHighlighter::rebuildRules()
{
    // The table is rebuilt from scratch, so a comment style that is turned off leaves its byte on
    // the default symbolRule.
    rules_ = DispatchTable<TGeneralHighlighter>(&TGeneralHighlighter::symbolRule);
    rules_.set(Blanks, &TGeneralHighlighter::spaceRule);
    rules_.set(WordStart, &TGeneralHighlighter::wordRule);
    rules_.set(Digits, &TGeneralHighlighter::numberRule);
    // 0xC2 to 0xF4 are the lead bytes of multi-byte UTF-8 characters.
    rules_.setRange(0xC2, 0xF4, &TGeneralHighlighter::highByteRule);
    // Only one quote opens strings; the other goes to symbolRule unless a comment style claims it.
    rules_.set(stringDelim_ == sdSingleQuote ? '\'' : '"', &TGeneralHighlighter::stringRule);
    if (comments_ & csAnsiStyle) rules_.set('(', &TGeneralHighlighter::roundBracketRule);
    if (comments_ & csPasStyle) rules_.set('{', &TGeneralHighlighter::braceRule);
    if (comments_ & (csCStyle | csCPPStyle)) rules_.set('/', &TGeneralHighlighter::slashRule);
    if (comments_ & csAsmStyle) rules_.set(';', &TGeneralHighlighter::semicolonRule);
    if (comments_ & csBasStyle) rules_.set('\'', &TGeneralHighlighter::apostropheRule);
    if (detectPreprocessor_) rules_.set('#', &TGeneralHighlighter::hashRule);
}

void TGeneralHighlighter::Advance()
{
    // The three block-comment states each keep looking for their own closer, carried across lines
    // until it is found; any other state is reset to Normal and the byte is dispatched.
    tokenStart_ = run_;
    if (atEnd()) {
        endOfLine();
        return;
    }
    switch (state_) {
    case AnsiComment: blockCommentBody("*)"); return;
    case PasComment: blockCommentBody("}"); return;
    case CComment: blockCommentBody("*/"); return;
    default:
        state_ = Normal;
        rules_.run(*this, uchar(line_[run_]));
    }
}

void TGeneralHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

void TGeneralHighlighter::wordRule()
{
    // charLength takes the whole first character, so a multi-byte letter sent by highByteRule
    // starts the word intact. With keyword "begin", "Begin1" runs six bytes and does not match, so
    // it is an Identifier.
    qsizetype end = run_ + charLength(run_);
    end = skip(end, identifierChars_);
    tokenKind_ = isKeyword(QByteArrayView(line_ + run_, end - run_)) ? Keyword : Identifier;
    run_ = end;
}

// A letter beyond ASCII (a whole UTF-8 character) starts a word when the owner counts
// its bytes as identifier characters.
void TGeneralHighlighter::highByteRule()
{
    // Both tests must hold: the lead byte is an identifier character, and a character of more than
    // one byte starts at run_; otherwise the byte goes to symbolRule.
    if (identifierChars_.contains(uchar(line_[run_])) && charLength(run_) > 1)
        wordRule();
    else
        symbolRule();
}

void TGeneralHighlighter::numberRule()
{
    // Digits, then an optional fraction; there is no exponent or hex form here.
    run_ = fractionEnd(skip(run_, Digits));
    tokenKind_ = Number;
}

void TGeneralHighlighter::stringRule()
{
    // Closed by the same quote that opened it.
    delimited(line_[run_], String);
}

void TGeneralHighlighter::symbolRule()
{
    oneChar(Symbol);
}

// Shared by the three block-comment states, each passing its own closer; state_ stays set when the
// line ends before the closer.
void TGeneralHighlighter::blockCommentBody(std::string_view closer)
{
    if (sectionThrough(closer, Comment))
        state_ = Normal;
}

void TGeneralHighlighter::roundBracketRule()
{
    // "(" alone is a symbol; "(*" opens an Ansi comment, and both opening bytes are skipped.
    if (at(run_ + 1) != '*') {
        symbolRule();
        return;
    }
    openSection(2, "*)", Comment, AnsiComment);
}

void TGeneralHighlighter::braceRule()
{
    // With csPasStyle every "{" opens a comment; nothing here falls back to a symbol.
    openSection(1, "}", Comment, PasComment);
}

void TGeneralHighlighter::slashRule()
{
    // '/' comes here when either C style is on, so each opener is checked against its own flag;
    // with only csCStyle, "a//b" gives two one-byte symbols.
    const char next = at(run_ + 1);
    if (next == '/' && (comments_ & csCPPStyle)) {
        toLineEnd(Comment);
    } else if (next == '*' && (comments_ & csCStyle)) {
        openSection(2, "*/", Comment, CComment);
    } else {
        symbolRule();
    }
}

void TGeneralHighlighter::semicolonRule()
{
    // Every ";" starts a comment to the line end, with no check of context; the apostrophe rule
    // below does the same.
    toLineEnd(Comment);
}

void TGeneralHighlighter::apostropheRule()
{
    toLineEnd(Comment);
}

// "#" as the first thing on its line starts a preprocessor line.
void TGeneralHighlighter::hashRule()
{
    // "  #define" is a preprocessor line, while "a # b" leaves the "#" as a symbol.
    if (run_ == firstNonBlank())
        toLineEnd(Preprocessor);
    else
        symbolRule();
}

// The frame's configuration: no comments, no preprocessor lines, no keywords, and every
// byte from 0x21 up an identifier character, so that a word runs to the next blank.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TGeneralHighlighter>()
{
    // Each setter rebuilds the table only if its value differs from the current one; the 0x21 to
    // 0xFF set includes the UTF-8 lead bytes, so highByteRule takes non-ASCII letters as words.
    auto highlighter = std::make_unique<TGeneralHighlighter>();
    highlighter->SetComments(0);
    highlighter->SetDetectPreprocessor(false);
    highlighter->SetKeyWords({});
    highlighter->SetIdentifierChars(ByteSet::range(0x21, 0xFF));
    applyFrameDefaults(*highlighter, {{"Comment", HtmlColor(0x0000FF)}});
    return highlighter;
}

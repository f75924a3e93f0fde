// The makefile highlighter.
#include "highlight/languages/TMakefileHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The directive words, in strict byte order as the static_assert demands ("-include" comes first
// because "-" sorts before letters); the constructor adds them all to directives_ and directives()
// hands out this same array.
constexpr std::string_view Directives[] = {
    "-include", "define", "else", "endef", "endif", "export", "ifdef", "ifeq", "ifndef", "ifneq", "include",
    "override", "private", "sinclude", "undefine", "unexport", "vpath",
};
static_assert(isStrictlySorted(Directives));

// The compile-time check proves that these words, hashed case-sensitively with these weights, fit
// in SlotCount slots; any change to the list, the weights or the count must keep it true or the
// build fails.
constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseSensitiveWeights();
constexpr int SlotCount = 160;
static_assert(hashesFit(Directives, HashWeights, SlotCount));

constexpr ByteSet Blanks = ByteSet::range(1, 32);
// The "-" lets "-include" read as one word when classify looks for a directive.
constexpr ByteSet WordChars = ByteSet::asciiIdentifier() | ByteSet::of("-");
// Bytes that end a word of text: blanks, references, comments.
constexpr ByteSet TextStops = Blanks | ByteSet::of("$#\\");

constexpr char Sample[] =
    "# Builds the program from its sources\n"
    "CC ?= cc\n"
    "CFLAGS := -O2 -Wall\n"
    "OBJECTS = $(patsubst %.c,%.o,$(wildcard src/*.c))\n"
    "\n"
    "norvel: $(OBJECTS)\n"
    "\t$(CC) $(CFLAGS) -o $@ $^\n"
    "\n"
    "ifeq ($(DEBUG),1)\n"
    "CFLAGS += -g\n"
    "endif\n"
    "\n"
    ".PHONY: clean\n"
    "clean:\n"
    "\trm -f norvel $(OBJECTS)\n";

} // namespace

TMakefileHighlighter::TMakefileHighlighter()
    : TTableHighlighter(EndOfLine), directives_(SlotCount, HashWeights, false)
{
    commandAttribute_ = addAttribute(QStringLiteral("Command"), HtmlColor(0x000080));
    setKindAttribute(Command, commandAttribute_);
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    directiveAttribute_ = addAttribute(QStringLiteral("Directive"), HtmlColor(0x800080), ClNone, fsBold);
    setKindAttribute(Directive, directiveAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"), HtmlColor(0x800000));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Target, addAttribute(QStringLiteral("Target"), HtmlColor(0x800000), ClNone, fsBold));
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable"), HtmlColor(0x008080)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Makefiles (*.mk;*.mak;Makefile;makefile;GNUmakefile)|"
                                    "*.mk;*.mak;Makefile;makefile;GNUmakefile"));

    // Every directive maps to the Directive kind, so isKeyword and classify only ask whether a
    // word is found.
    directives_.add(Directives, Directive);
}

std::span<const std::string_view> TMakefileHighlighter::directives()
{
    return Directives;
}

THighlighterAttributes* TMakefileHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return directiveAttribute_;
    // Recipes take the string role.
    case darString: return commandAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TMakefileHighlighter::IdentifierCharSet() const
{
    // ".", "/" and "%" join the word bytes here so that file names and patterns such as "%.o"
    // count as identifiers.
    return WordChars | ByteSet::of("./%");
}

QByteArray TMakefileHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TMakefileHighlighter::isKeyword(QByteArrayView word) const
{
    return directives_.find(word.data(), word.size()) >= 0;
}

void TMakefileHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    // An empty view may have null data; the empty literal keeps line_ a valid pointer.
    line_ = text.isEmpty() ? "" : text.data();
    length_ = text.size();
    form_ = LineForm::Text;
    directiveStart_ = directiveEnd_ = -1;
    defineLine_ = false;
    headStart_ = headEnd_ = operatorEnd_ = 0;
    headKind_ = Identifier;
    recipeAt_ = -1;
    // Keeps the state the line came in with, since the default branch resets state_ before Advance
    // reads it.
    lineStart_ = state_;
    switch (state_) {
    case ContinuedComment:
        form_ = LineForm::Comment;
        continuation_ = ContinuedComment;
        break;
    case ContinuedRecipe:
        form_ = LineForm::Recipe;
        continuation_ = ContinuedRecipe;
        break;
    // A continued rule line is all prerequisites: the head range stays empty, but headKind_ Target
    // makes valueToken treat "|" and ";" as symbols, and a ";" starts the recipe.
    case ContinuedRule:
        headKind_ = Target;
        recipeAt_ = find(0, ';');
        continuation_ = recipeAt_ >= 0 ? ContinuedRecipe : ContinuedRule;
        break;
    case ContinuedValue:
        continuation_ = ContinuedValue;
        break;
    // In a define body only a first word "endef" matters. For "  endef", first is 2 and end is 7;
    // the word becomes a directive, and lineStart_ Normal stops Advance from handing Define on.
    case Define: {
        const qsizetype first = skip(0, Blanks);
        const qsizetype end = skip(first, WordChars);
        continuation_ = Define;
        if (QByteArrayView(line_ + first, end - first) == "endef") {
            directiveStart_ = first;
            directiveEnd_ = end;
            lineStart_ = Normal;
            continuation_ = ContinuedValue;
        }
        break;
    }
    // Any other state is read as Normal and the line classified from its start.
    default:
        state_ = Normal;
        classify(0);
    }
    TTableHighlighter::BeginLine(text, lineIndex);
}

void TMakefileHighlighter::classify(qsizetype from)
{
    continuation_ = ContinuedValue;
    // Only a tab in the very first column makes a recipe; after export or override (from > 0) it
    // is a blank.
    if (from == 0 && length_ > 0 && line_[0] == '\t') {
        form_ = LineForm::Recipe;
        continuation_ = ContinuedRecipe;
        return;
    }
    qsizetype start = skip(from, Blanks);
    if (at(start) == '#') {
        form_ = LineForm::Comment;
        continuation_ = ContinuedComment;
        return;
    }
    if (from == 0) {
        const qsizetype end = skip(start, WordChars);
        const QByteArrayView word(line_ + start, end - start);
        // The directive must be followed by the line end, a blank or "(", so "ifeq(" is a
        // directive but "ifeq:" is read as a rule's target.
        if (end > start && (atEnd(end) || Blanks.contains(at(end)) || at(end) == '(')
            && directives_.find(word.data(), word.size()) >= 0) {
            directiveStart_ = start;
            directiveEnd_ = end;
            if (word == "define") {
                defineLine_ = true;
                return;
            }
            // An assignment may follow these.
            if (word == "export" || word == "override" || word == "private" || word == "unexport")
                classify(end);
            return;
        }
    }
    // The first operator outside references: an assignment's, or a rule's ":".
    headStart_ = start;
    // References are skipped whole so that ":" or "=" inside "$(patsubst %.c,%.o,...)" is not
    // taken as the operator; "$x" skips its one-byte name. A "#" first leaves the line as plain
    // value text.
    for (qsizetype i = start; i < length_; ++i) {
        const char c = line_[i];
        if (c == '$') {
            if (at(i + 1) == '(' || at(i + 1) == '{')
                i = referenceEnd(i) - 1;
            else
                ++i;
            continue;
        }
        if (c == '#')
            return;
        // "CC ?= cc" gives headEnd_ 3 and operatorEnd_ 5; the head [0, 3) keeps its trailing
        // blank, which headToken shows as space.
        if (c == '=' || ((c == '?' || c == '+' || c == '!') && at(i + 1) == '=')) {
            headEnd_ = i;
            operatorEnd_ = i + (c == '=' ? 1 : 2);
            headKind_ = Variable;
            return;
        }
        if (c == ':') {
            // For "A::=b", colons ends at 3 and "=" follows, so operatorEnd_ is 4; "clean:" gives
            // a target with operatorEnd_ 6, and "a::b" a double-colon rule with operatorEnd_ 3.
            qsizetype colons = i;
            while (at(colons) == ':') ++colons;
            headEnd_ = i;
            if (at(colons) == '=') {
                // :=, ::= and :::= assign.
                operatorEnd_ = colons + 1;
                headKind_ = Variable;
                return;
            }
            operatorEnd_ = colons;
            headKind_ = Target;
            recipeAt_ = find(operatorEnd_, ';');
            continuation_ = recipeAt_ >= 0 ? ContinuedRecipe : ContinuedRule;
            return;
        }
    }
}

// Both bracket kinds share one depth. For "$(a(b))" at 0, depth goes 1, 2, 1, 0 and the result is
// 7.
qsizetype TMakefileHighlighter::referenceEnd(qsizetype i) const
{
    int depth = 0;
    for (qsizetype k = i + 1; k < length_; ++k) {
        const char c = line_[k];
        if (c == '(' || c == '{')
            ++depth;
        else if ((c == ')' || c == '}') && --depth == 0)
            return k + 1;
    }
    return length_;
}

void TMakefileHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        // A define keeps its body state whatever the line ends with; otherwise only a trailing
        // backslash hands continuation_ on, so "CFLAGS := -O2 \" continues as a value.
        if (defineLine_ || lineStart_ == Define)
            state_ = Define;
        else
            state_ = length_ > 0 && line_[length_ - 1] == '\\' ? continuation_ : Normal;
        endOfLine();
        return;
    }
    // With no directive both bounds are -1, so this never matches.
    if (run_ >= directiveStart_ && run_ < directiveEnd_) {
        run_ = directiveEnd_;
        tokenKind_ = Directive;
        return;
    }
    if (form_ == LineForm::Comment) {
        toLineEnd(Comment);
        return;
    }
    // The ";" itself is not part of the recipe; the test at recipeAt_ below makes it a symbol.
    if (form_ == LineForm::Recipe || (recipeAt_ >= 0 && run_ > recipeAt_)) {
        commandToken();
        return;
    }
    if (run_ >= headStart_ && run_ < headEnd_) {
        headToken();
        return;
    }
    // The operator is one token and only when the scan stands exactly at headEnd_; an empty head
    // with operatorEnd_ 0 never reaches it.
    if (run_ == headEnd_ && run_ < operatorEnd_) {
        run_ = operatorEnd_;
        tokenKind_ = Symbol;
        return;
    }
    if (run_ == recipeAt_) {
        oneByte(Symbol);
        return;
    }
    valueToken();
}

// "$(...)", "${...}" with nested brackets, "$$" and "$x".
void TMakefileHighlighter::variable()
{
    tokenKind_ = Variable;
    // "$@" takes "$" and the whole character after it, clamped to the line end; brackets run to
    // the matching close.
    const uchar next = at(run_ + 1);
    if (next == '(' || next == '{')
        run_ = referenceEnd(run_);
    else
        run_ = std::min(run_ + 1 + charLength(run_ + 1), length_);
}

// Words of text, blanks, references and a "#" comment to the line end (in the body of a
// define "#" is text); a backslash takes the byte after it along.
void TMakefileHighlighter::valueToken()
{
    const uchar c = current();
    const bool defineBody = lineStart_ == Define;
    if (Blanks.contains(c)) {
        runOf(Blanks, Space);
    } else if (c == '$') {
        variable();
    } else if (c == '#' && !defineBody) {
        toLineEnd(Comment);
    } else if (form_ == LineForm::Text && headKind_ == Target && (c == '|' || c == ';')) {
        oneByte(Symbol);
    } else {
        tokenKind_ = Identifier;
        const ByteSet stops = defineBody ? TextStops - ByteSet::of("#") : TextStops;
        // The first byte is taken whatever it is ("|" and ";" outside a rule's line).
        if (c != '\\')
            ++run_;
        while (run_ < length_) {
            const uchar b = uchar(line_[run_]);
            if (b == '\\') {
                run_ = std::min(run_ + 2, length_);
                continue;
            }
            if (stops.contains(b) || (headKind_ == Target && (b == '|' || b == ';')))
                break;
            ++run_;
        }
    }
}

// A recipe's text up to a reference; its leading tab is a blank.
void TMakefileHighlighter::commandToken()
{
    const uchar c = current();
    if (c == '$') {
        variable();
    } else if (run_ == 0 && c == '\t') {
        runOf(Blanks, Space);
    } else {
        const qsizetype dollar = find(run_, '$');
        run_ = dollar < 0 ? length_ : dollar;
        tokenKind_ = Command;
    }
}

// The targets of a rule or the names an assignment sets.
void TMakefileHighlighter::headToken()
{
    const uchar c = current();
    if (Blanks.contains(c)) {
        // Clamping to headEnd_ keeps blanks and references from swallowing the operator that
        // follows the head.
        run_ = std::min(skip(run_, Blanks), headEnd_);
        tokenKind_ = Space;
    } else if (c == '$') {
        variable();
        run_ = std::min(run_, headEnd_);
    } else {
        while (run_ < headEnd_ && !Blanks.contains(uchar(line_[run_])) && line_[run_] != '$') ++run_;
        tokenKind_ = headKind_;
    }
}

// The registry builds this highlighter through this specialization.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TMakefileHighlighter>()
{
    return std::make_unique<TMakefileHighlighter>();
}

// Turns a regular expression into a RegexProgram and works out its search shortcuts.
#include "search/RegexCompiler.h"

#include "search/ERegex.h"
#include "search/SearchCharacters.h"

#include <algorithm>
#include <cstring>

using namespace RegexNode;

namespace {

// What a parsed fragment can do, to reject quantifiers on operands that match nothing
// (which would loop without consuming) and to pick the compact repetition nodes.
constexpr int HasWidth = 1;   // always consumes at least one character
// Only Simple operands get the compact Star, Plus and Braces nodes in piece. Any other operand is
// repeated through Branch and Back nodes or through the loop stack.
constexpr int Simple = 2;     // exactly one character: one literal character, class, ., \d ...

// emitNode, emitBytes and insertNode compare the would-be size with this bound before growing
// code_, and raise TooBig instead of growing past it.
constexpr size_t MaxProgramSize = size_t(1) << 24;
// The bytes that \s matches. Byte 0 is kept out separately in addClassSet, because strchr would
// find the string's terminator.
constexpr char SpaceSet[] = " \t\n\r\f";

// OR-ing 0x20 turns an ASCII capital into its small letter, so 'C' (0x43) becomes 'c' (0x63) and
// both cases pass one range test.
bool isHexDigit(unsigned char c)
{
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// Assumes isHexDigit has accepted c: 'B' gives ('b' - 'a') + 10 = 11, '7' gives 7.
int hexValue(unsigned char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// The c != 0 test is needed because strchr also finds the terminating null, which would make byte
// 0 a metacharacter. '{' is listed, but literalRun lets a run begin with it.
bool isMeta(unsigned char c)
{
    return c != 0 && std::strchr("^$.[()|?+*\\{", c) != nullptr;
}

// The letters after a backslash that name the digit, space and word sets and their complements.
// They are tested before ranges are parsed, since a set cannot end a range.
bool isSetEscape(unsigned char c)
{
    return c != 0 && std::strchr("dswDSW", c) != nullptr;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// True for a Branch whose next node is not another Branch: an alternation with one alternative,
// whose operand can be walked into as if the Branch were absent.
bool isSingleBranch(const unsigned char* node)
{
    if (op(node) != RegexOp::Branch)
        return false;
    const unsigned char* n = next(node);
    return !n || op(n) != RegexOp::Branch;
}

} // namespace

// Collects a class's members while it is parsed; emitClass then picks the smallest node form that
// holds them.
struct RegexCompiler::ClassBuilder {
    bool bits[256] = {};    // every byte of a single-byte program; ASCII only in a UTF-8 one
    std::vector<std::pair<char32_t, char32_t>> ranges;   // non-ASCII code points
    // CharClassFlag bits for UTF-8 sets that cover non-ASCII characters wholesale (\w, \W and the
    // negated sets). addClassSet sets them; emitClass copies them into the node.
    unsigned char flags = 0;
};

// Only a separator of exactly two bytes stores its first byte in pair0_; any other length leaves
// pair0_ at its initial value.
RegexCompiler::RegexCompiler(const SearchCharacters& chars, QByteArrayView pairedSeparator)
    : chars_(chars), utf8_(chars.isUtf8())
{
    if (pairedSeparator.size() == 2)
        pair0_ = static_cast<unsigned char>(pairedSeparator[0]);
}

bool RegexCompiler::applyModifierString(QByteArrayView text, quint8& modifiers)
{
    bool on = true;
    quint8 m = modifiers;
    for (const char c : text) {
        quint8 bit;
        switch (c) {
        case '-': on = false; continue;
        case 'i': case 'I': bit = RegexModifier::I; break;
        case 'r': case 'R': bit = RegexModifier::R; break;
        case 's': case 'S': bit = RegexModifier::S; break;
        case 'g': case 'G': bit = RegexModifier::G; break;
        case 'm': case 'M': bit = RegexModifier::M; break;
        case 'x': case 'X': bit = RegexModifier::X; break;
        default: return false;
        }
        m = on ? quint8(m | bit) : quint8(m & ~bit);
    }
    modifiers = m;
    return true;
}

// The offset is the parse position at the time of the error. ERegex drops it for codes of 1000 or
// more.
void RegexCompiler::fail(int code) const
{
    throw ERegex(code, int(pos_));
}

// For errors whose position is not pos_, such as the start of a range's upper end or of a braces
// number.
void RegexCompiler::fail(int code, qsizetype offset) const
{
    throw ERegex(code, int(offset));
}

// Resets every piece of parse state, so one compiler can compile many patterns. program is cleared
// first, so a pattern that throws leaves an empty program and not the previous one.
void RegexCompiler::compile(QByteArrayView pattern, quint8 modifiers, RegexProgram& program)
{
    program = RegexProgram();
    pat_ = reinterpret_cast<const unsigned char*>(pattern.data());
    len_ = pattern.size();
    pos_ = 0;
    mods_ = modifiers;
    groups_ = 0;
    hasBackReferences_ = false;
    code_.clear();
    // The magic byte takes offset 0, so the first node always sits at offset 1. firstBytes and
    // analyse rely on that.
    code_.push_back(Magic);
    int flags;
    // The whole pattern is parsed as a top-level group: no Open or Close node, ending in End.
    reg(false, flags);

    RegexProgram compiled;
    compiled.code = QByteArray(reinterpret_cast<const char*>(code_.data()), qsizetype(code_.size()));
    compiled.modifiers = modifiers;
    compiled.groupCount = groups_;
    compiled.hasBackReferences = hasBackReferences_;
    // The shortcuts are worked out on the finished bytes. program receives them only if analysis
    // also succeeds.
    analyse(compiled);
    program = std::move(compiled);
}

// --- emitting -------------------------------------------------------------------------

int RegexCompiler::emitNode(unsigned char o)
{
    // A node starts as its opcode followed by a four-byte relative link to the next node. Zero
    // means no next node (see nextOf). The return value is the node's offset in code_.
    if (code_.size() + Header > MaxProgramSize)
        fail(RegexError::TooBig);
    const int at = int(code_.size());
    code_.push_back(o);
    code_.insert(code_.end(), 4, 0);
    return at;
}

void RegexCompiler::emitInt(qint32 v)
{
    unsigned char b[4];
    writeInt(b, v);
    emitBytes(b, 4);
}

// Every operand byte a node carries passes through here, so the size bound holds for literals and
// class tables as well as headers.
void RegexCompiler::emitBytes(const void* data, int size)
{
    if (code_.size() + size_t(size) > MaxProgramSize)
        fail(RegexError::TooBig);
    const auto* p = static_cast<const unsigned char*>(data);
    code_.insert(code_.end(), p, p + size);
}

// Puts a header, and up to 8 bytes of operands, in front of the node at offset at, which becomes
// the new node's operand. Links between the shifted nodes stay valid because they are relative and
// all shift together.
void RegexCompiler::insertNode(unsigned char o, int at, const void* extra, int extraSize)
{
    if (code_.size() + Header + size_t(extraSize) > MaxProgramSize)
        fail(RegexError::TooBig);
    unsigned char head[Header + 8] = {o, 0, 0, 0, 0};
    if (extraSize)
        std::memcpy(head + Header, extra, size_t(extraSize));
    code_.insert(code_.begin() + at, head, head + Header + extraSize);
}

// A stored offset of 0 means the chain ends here, reported as -1.
int RegexCompiler::nextOf(int node) const
{
    const qint32 off = readInt(&code_[size_t(node) + 1]);
    return off ? node + off : -1;
}

// The link is relative and may be negative, which is how Back and Loop nodes point back to earlier
// code.
void RegexCompiler::setNext(int node, int target)
{
    writeInt(&code_[size_t(node) + 1], target - node);
}

// Links the last node of the chain that starts at node to target.
void RegexCompiler::tail(int node, int target)
{
    // Walks the whole chain each time, so linking costs the chain's length.
    int scan = node;
    for (int n = nextOf(scan); n >= 0; n = nextOf(scan))
        scan = n;
    setNext(scan, target);
}

// Links the end of a branch's own chain (its operand) to target.
void RegexCompiler::opTail(int node, int target)
{
    // Only a Branch has an operand chain that starts right after its header. For any other node
    // this does nothing, which lets reg call it on an Open node.
    if (code_[size_t(node)] == RegexOp::Branch)
        tail(node + Header, target);
}

// Joins two literal pieces that follow each other into one node, so that literal
// prefixes and required literals are as long as the pattern allows.
bool RegexCompiler::tryMergeLiterals(int previous, int latest)
{
    // ExactI and Exact pieces never merge, because they compare differently. previous's bytes must
    // end exactly where latest begins, and latest must be the last thing in code_.
    if (code_[size_t(previous)] != code_[size_t(latest)])
        return false;
    const qint32 len1 = readInt(&code_[size_t(previous) + Header]);
    const qint32 len2 = readInt(&code_[size_t(latest) + Header]);
    if (previous + Header + 4 + len1 != latest || size_t(latest + Header + 4 + len2) != code_.size())
        return false;
    // Drops latest's header and length (Header + 4 bytes), so its text lies right after
    // previous's. Exact "ab" followed by Exact "c" becomes Exact "abc" with length 3.
    code_.erase(code_.begin() + latest, code_.begin() + latest + Header + 4);
    writeInt(&code_[size_t(previous) + Header], len1 + len2);
    return true;
}

// A literal that ignores case is kept folded, character by character, so that the
// matcher compares the text's folds with it directly.
int RegexCompiler::emitLiteral(const QByteArray& bytes, bool anyCase)
{
    QByteArray folded;
    if (anyCase) {
        // In UTF-8 each character is decoded and its fold re-encoded, so the folded literal may
        // differ in byte length from the pattern text.
        if (utf8_) {
            for (qsizetype i = 0; i < bytes.size();) {
                int n;
                const char32_t c = chars_.characterSet().decode(bytes, i, &n);
                appendCharacter(folded, chars_.fold(c));
                i += n;
            }
        } else {
            // In a single-byte encoding folding maps byte to byte, and the length is kept.
            folded.resize(bytes.size());
            for (qsizetype i = 0; i < bytes.size(); ++i)
                folded[i] = char(chars_.foldTable()[static_cast<unsigned char>(bytes[i])]);
        }
    }
    const QByteArray& text = anyCase ? folded : bytes;
    // Layout: header, a four-byte length, then the bytes. tryMergeLiterals, piece and analyse all
    // read the length at Header.
    const int node = emitNode(anyCase ? RegexOp::ExactI : RegexOp::Exact);
    emitInt(qint32(text.size()));
    emitBytes(text.constData(), int(text.size()));
    return node;
}

// --- characters -----------------------------------------------------------------------

char32_t RegexCompiler::readCharacter(qsizetype at, int* length) const
{
    // A single-byte encoding has one byte per character. In UTF-8 the decoder reports how many
    // bytes the character took.
    if (!utf8_) {
        *length = 1;
        return pat_[at];
    }
    return chars_.characterSet().decode(QByteArrayView(pat_, len_), at, length);
}

void RegexCompiler::appendCharacter(QByteArray& out, char32_t c) const
{
    if (utf8_)
        chars_.characterSet().appendEncoded(out, c);
    else
        out += char(c);
}

// A character with more than one form is the only kind for which case matters, so a literal needs
// ExactI only when it holds one.
bool RegexCompiler::hasForms(char32_t c) const
{
    char32_t forms[SearchCharacters::MaxForms];
    return chars_.forms(c, forms) > 1;
}

// Only under modifier X: skips spaces, tabs, line breaks and '#' comments. A comment stops before
// its newline, which the next round of the loop skips.
void RegexCompiler::skipIgnorable()
{
    if (!(mods_ & RegexModifier::X))
        return;
    while (pos_ < len_) {
        const unsigned char c = pat_[pos_];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++pos_;
        } else if (c == '#') {
            while (pos_ < len_ && pat_[pos_] != '\n')
                ++pos_;
        } else {
            break;
        }
    }
}

// --- parsing ----------------------------------------------------------------------------

int RegexCompiler::reg(bool paren, int& flags)
{
    // A group has width unless some alternative can be empty. A group is never Simple, so
    // quantifiers on it never use the compact nodes.
    flags = HasWidth;
    int ret = -1;
    int group = 0;
    // Modifiers changed by (?...) inside a group are restored at its ')'. At the top level they
    // are not restored.
    const quint8 saved = mods_;
    if (paren) {
        // Groups are numbered from 1 in order of their '(' and each gets its own Open and Close
        // opcode, so the count is bounded by MaxGroups.
        if (groups_ >= MaxGroups)
            fail(RegexError::TooManyGroups);
        group = ++groups_;
        ret = emitNode(quint8(RegexOp::Open + group - 1));
    }
    int branchFlags;
    int br = branch(branchFlags);
    // The Open node leads into the first alternative's Branch.
    if (ret >= 0)
        tail(ret, br);
    else
        ret = br;
    if (!(branchFlags & HasWidth))
        flags &= ~HasWidth;
    // Each further alternative's Branch is appended to the chain, so the alternatives form a list
    // of Branch nodes linked by next.
    while (pos_ < len_ && pat_[pos_] == '|') {
        ++pos_;
        br = branch(branchFlags);
        tail(ret, br);
        if (!(branchFlags & HasWidth))
            flags &= ~HasWidth;
    }
    const int ender = emitNode(paren ? quint8(RegexOp::Close + group - 1) : quint8(RegexOp::End));
    // The last Branch's next becomes the ender. The loop then links the end of every alternative's
    // operand to the ender too, so whichever alternative matches continues after the group.
    tail(ret, ender);
    for (int b = ret; b >= 0 && b != ender; b = nextOf(b))
        opTail(b, ender);
    if (paren) {
        // The error offset is where the ')' was expected, which may be the pattern's end.
        if (pos_ >= len_ || pat_[pos_] != ')')
            fail(RegexError::UnmatchedOpen);
        ++pos_;
        mods_ = saved;
    } else if (pos_ < len_) {
        fail(pat_[pos_] == ')' ? RegexError::UnmatchedClose : RegexError::JunkOnEnd);
    }
    return ret;
}

// The Branch header comes first, and the pieces that follow form its operand. A branch has width
// when any of its pieces has.
int RegexCompiler::branch(int& flags)
{
    flags = 0;
    const int ret = emitNode(RegexOp::Branch);
    int chain = -1;
    int literal = -1;
    for (;;) {
        skipIgnorable();
        if (pos_ >= len_ || pat_[pos_] == '|' || pat_[pos_] == ')')
            break;
        int pieceFlags;
        bool bare;
        const int latest = piece(pieceFlags, bare);
        flags |= pieceFlags & HasWidth;
        // A piece that is a bare literal directly after another bare literal is folded into it.
        // Otherwise the pieces are chained in order.
        if (bare && literal >= 0 && tryMergeLiterals(literal, latest))
            continue;
        if (chain >= 0)
            tail(chain, latest);
        chain = latest;
        literal = bare ? latest : -1;
    }
    // An empty alternative, as in "a|" or "()", still gets an operand: a Nothing node.
    if (chain < 0)
        emitNode(RegexOp::Nothing);
    return ret;
}

// Accepts {n}, {n,} and {n,m}. Anything else, such as "{,3}" or a missing '}', returns false, and
// the '{' is then read as a literal. Called with null pointers, it only checks the form and never
// raises.
bool RegexCompiler::bracesAt(qsizetype at, qint32* min, qint32* max, qsizetype* end) const
{
    if (at >= len_ || pat_[at] != '{')
        return false;
    qsizetype p = at + 1;
    const qsizetype minStart = p;
    while (p < len_ && isDigit(pat_[p]))
        ++p;
    const qsizetype minEnd = p;
    if (minEnd == minStart)
        return false;
    qsizetype maxStart = -1, maxEnd = -1;
    if (p < len_ && pat_[p] == ',') {
        maxStart = ++p;
        while (p < len_ && isDigit(pat_[p]))
            ++p;
        maxEnd = p;
    }
    if (p >= len_ || pat_[p] != '}')
        return false;
    if (!min)
        return true;
    auto number = [this](qsizetype from, qsizetype to) {
        // More than 8 digits is refused, so the value never leaves qint32's range (at most
        // 99999999).
        if (to - from > 8)
            fail(RegexError::BracesArgumentTooBig, from);
        qint32 v = 0;
        for (qsizetype i = from; i < to; ++i)
            v = v * 10 + (pat_[i] - '0');
        return v;
    };
    *min = number(minStart, minEnd);
    // "{3}" gives min = max = 3; "{2,}" gives max = Infinite.
    if (maxStart < 0)
        *max = *min;
    else if (maxEnd == maxStart)
        *max = Infinite;
    else
        *max = number(maxStart, maxEnd);
    // The error offset is the '{', e.g. for "{5,2}".
    if (*max < *min)
        fail(RegexError::BracesMinGreaterThanMax, at);
    *end = p + 1;
    return true;
}

bool RegexCompiler::quantifierAt(qsizetype at) const
{
    if (at >= len_)
        return false;
    const unsigned char c = pat_[at];
    // A '{' counts as a quantifier only when the full braces form follows.
    return c == '*' || c == '+' || c == '?' || (c == '{' && bracesAt(at, nullptr, nullptr, nullptr));
}

int RegexCompiler::piece(int& flags, bool& bareLiteral)
{
    using namespace RegexOp;
    bareLiteral = false;
    int atomFlags;
    const int ret = atom(atomFlags);
    skipIgnorable();
    if (!quantifierAt(pos_)) {
        flags = atomFlags;
        const unsigned char o = code_[size_t(ret)];
        // A bare literal is one with no quantifier and nothing emitted after it, so branch can
        // merge it with a following literal.
        bareLiteral = (o == Exact || o == ExactI)
            && size_t(ret + Header + 4 + readInt(&code_[size_t(ret) + Header])) == code_.size();
        return ret;
    }
    const unsigned char q = pat_[pos_];
    // An operand that can match empty may only take '?'. Under '*', '+' or braces it could repeat
    // forever without consuming.
    if (!(atomFlags & HasWidth) && q != '?')
        fail(RegexError::EmptyOperand);
    qint32 min, max;
    if (q == '{') {
        qsizetype end;
        bracesAt(pos_, &min, &max, &end);
        pos_ = end;
    } else {
        ++pos_;
        // '*' is {0,Infinite}, '+' is {1,Infinite}, '?' is {0,1}.
        min = q == '+' ? 1 : 0;
        max = q == '?' ? 1 : Infinite;
    }
    skipIgnorable();
    bool lazy = false;
    // A '?' after the quantifier asks for lazy repetition. pos_ then moves past it, so "a*?" is
    // not seen as a nested quantifier.
    if (pos_ < len_ && pat_[pos_] == '?') {
        lazy = true;
        ++pos_;
    }
    // Repetition is greedy only under modifier G with no trailing '?'. Without G every quantifier
    // is non-greedy.
    const bool nonGreedy = lazy || !(mods_ & RegexModifier::G);

    // A one-character operand gets a compact repetition node placed before it. Braces nodes carry
    // min and max as two four-byte values.
    if (atomFlags & Simple) {
        if (q == '*') {
            insertNode(nonGreedy ? StarLazy : Star, ret);
        } else if (q == '+') {
            insertNode(nonGreedy ? PlusLazy : Plus, ret);
        } else {
            const qint32 bounds[2] = {min, max};
            insertNode(nonGreedy ? BracesLazy : Braces, ret, bounds, 8);
        }
    } else if (!nonGreedy && q == '*') {
        // Either the operand then back to this branch, or nothing.
        insertNode(Branch, ret);
        // The Branch now in front of the operand chains the operand to a Back node, which jumps
        // back to that Branch. A second Branch with Nothing is the way out when the operand fails.
        opTail(ret, emitNode(Back));
        opTail(ret, ret);
        tail(ret, emitNode(Branch));
        tail(ret, emitNode(Nothing));
    } else if (!nonGreedy && q == '+') {
        // The operand, then either back to it or nothing.
        const int loop = emitNode(Branch);
        // The operand comes first, so at least one repetition is required. Then a Branch either
        // goes Back to the operand or takes the Nothing alternative.
        tail(ret, loop);
        tail(emitNode(Back), ret);
        tail(loop, emitNode(Branch));
        tail(ret, emitNode(Nothing));
    } else if (!nonGreedy && q == '?') {
        // One Branch holds the operand, the other holds Nothing, and both continue at the Nothing
        // node.
        insertNode(Branch, ret);
        tail(ret, emitNode(Branch));
        const int nothing = emitNode(Nothing);
        tail(ret, nothing);
        opTail(ret, nothing);
    } else {
        // Counted or lazy repetition of a complex operand: a counter on the loop stack.
        insertNode(LoopEntry, ret);
        // The Loop node carries min, max and a negative offset back to the operand. That offset is
        // ret + Header because LoopEntry was inserted at ret, pushing the operand one header
        // further.
        const int loop = emitNode(nonGreedy ? LoopLazy : Loop);
        emitInt(min);
        emitInt(max);
        emitInt(ret + Header - loop);
        tail(ret + Header, loop);
        tail(ret, loop);
    }
    // A repetition has width only when it must match at least once.
    flags = min > 0 ? HasWidth : 0;
    skipIgnorable();
    // A second quantifier, as in "a**" or "a{2}{3}", is refused. A lazy '?' was consumed above and
    // does not count.
    if (quantifierAt(pos_))
        fail(RegexError::NestedQuantifier);
    return ret;
}

int RegexCompiler::atom(int& flags)
{
    using namespace RegexOp;
    flags = 0;
    const unsigned char c = pat_[pos_];
    switch (c) {
    case '^':
        ++pos_;
        // Modifier M picks the line-by-line anchors.
        return emitNode((mods_ & RegexModifier::M) ? BolMl : Bol);
    case '$':
        ++pos_;
        return emitNode((mods_ & RegexModifier::M) ? EolMl : Eol);
    case '.':
        ++pos_;
        flags = HasWidth | Simple;
        // Modifier S selects Any, otherwise AnyMl; firstBytes treats both as able to start at any
        // byte.
        return emitNode((mods_ & RegexModifier::S) ? Any : AnyMl);
    case '[':
        ++pos_;
        flags = HasWidth | Simple;
        return parseClass();
    case '(': {
        ++pos_;
        if (pos_ < len_ && pat_[pos_] == '?') {
            // "(?#...)" ends at the first ')', with no nesting and no escapes. If none follows,
            // the error offset is the pattern's end.
            if (pos_ + 1 < len_ && pat_[pos_ + 1] == '#') {
                qsizetype p = pos_ + 2;
                while (p < len_ && pat_[p] != ')')
                    ++p;
                if (p >= len_)
                    fail(RegexError::UnclosedComment, len_);
                pos_ = p + 1;
                return emitNode(Comment);
            }
            // Modifiers for the rest of the enclosing group.
            qsizetype p = pos_ + 1;
            while (p < len_ && pat_[p] != ')')
                ++p;
            quint8 m = mods_;
            if (!applyModifierString(QByteArrayView(pat_ + pos_ + 1, p - pos_ - 1), m) || p >= len_) {
                // To report where the bad letter is, letters are applied one at a time: for
                // "(?iq)" the offset lands on 'q'. When all letters are valid but no ')' follows,
                // it lands on the pattern's end.
                qsizetype bad = pos_ + 1;
                quint8 probe = mods_;
                while (bad < p && applyModifierString(QByteArrayView(pat_ + bad, 1), probe))
                    ++bad;
                fail(RegexError::UnknownModifier, bad);
            }
            mods_ = m;
            pos_ = p + 1;
            return emitNode(Comment);
        }
        int groupFlags;
        const int node = reg(true, groupFlags);
        flags = groupFlags & HasWidth;
        return node;
    }
    // branch stops before these characters, so reaching this case means the parser's own state is
    // wrong.
    case '|':
    case ')':
        fail(RegexError::InternalUrp);
    // A quantifier with no operand before it, as in "*a" or "(+b)".
    case '?':
    case '+':
    case '*':
        fail(RegexError::QuantifierFollowsNothing);
    case '\\':
        return escape(flags);
    default:
        return literalRun(flags);
    }
}

int RegexCompiler::escape(int& flags)
{
    using namespace RegexOp;
    ++pos_;
    if (pos_ >= len_)
        fail(RegexError::TrailingBackslash);
    const unsigned char c = pat_[pos_];
    // Only one digit is read, so "\12" is a reference to group 1 followed by '2'. Group numbers
    // are not checked against the groups parsed.
    if (c >= '1' && c <= '9') {
        ++pos_;
        hasBackReferences_ = true;
        const int node = emitNode((mods_ & RegexModifier::I) ? BackRefI : BackRef);
        const unsigned char group = c - '0';
        emitBytes(&group, 1);
        return node;   // no width: the group may be empty
    }
    switch (c) {
    // \A and \Z always use the plain line anchors, whatever modifier M says.
    case 'A': ++pos_; return emitNode(Bol);
    case 'Z': ++pos_; return emitNode(Eol);
    case 'b': ++pos_; return emitNode(Bound);
    case 'B': ++pos_; return emitNode(NotBound);
    case 'd': ++pos_; flags = HasWidth | Simple; return emitNode(Digit);
    case 'D': ++pos_; flags = HasWidth | Simple; return emitNode(NotDigit);
    // These sets are built as classes, so they share emitClass's case closure and UTF-8 handling.
    case 's': case 'S': case 'w': case 'W': {
        ++pos_;
        flags = HasWidth | Simple;
        ClassBuilder cb;
        addClassSet(cb, c);
        return emitClass(cb, false);
    }
    default:
        break;
    }
    const char32_t ch = escapedCharacter();
    QByteArray bytes;
    appendCharacter(bytes, ch);
    flags = HasWidth | Simple;
    return emitLiteral(bytes, (mods_ & RegexModifier::I) && hasForms(ch));
}

// The character an escape stands for; pos_ is at the character after the backslash.
char32_t RegexCompiler::escapedCharacter()
{
    const unsigned char c = pat_[pos_];
    switch (c) {
    // Escapes for control characters: \a bell, \e escape, \f form feed, \n line feed, \r carriage
    // return, \t tab.
    case 'a': ++pos_; return 7;
    case 'e': ++pos_; return 27;
    case 'f': ++pos_; return 12;
    case 'n': ++pos_; return 10;
    case 'r': ++pos_; return 13;
    case 't': ++pos_; return 9;
    case 'x': {
        ++pos_;
        // The largest Unicode code point in UTF-8, one byte in a single-byte encoding.
        const quint32 limit = utf8_ ? 0x10FFFF : 0xFF;
        quint32 v = 0;
        // In "\x{...}" leading zeros are not counted, and only the first 8 significant digits are
        // added, so v cannot overflow. \x{0041} gives 0x41. "\x{}" or a missing '}' gives
        // NoHexCode.
        if (pos_ < len_ && pat_[pos_] == '{') {
            ++pos_;
            const qsizetype start = pos_;
            int significant = 0;
            while (pos_ < len_ && pat_[pos_] != '}') {
                if (!isHexDigit(pat_[pos_]))
                    fail(RegexError::BadHexDigit);
                if (significant > 0 || pat_[pos_] != '0')
                    ++significant;
                if (significant <= 8)
                    v = v * 16 + quint32(hexValue(pat_[pos_]));
                ++pos_;
            }
            if (pos_ >= len_ || pos_ == start)
                fail(RegexError::NoHexCode);
            if (significant > 8 || v > limit)
                fail(RegexError::HexCodeTooBig, start);
            ++pos_;
            return v;
        }
        // Without braces exactly two hex digits must follow: "\x4" at the pattern's end fails.
        for (int k = 0; k < 2; ++k) {
            if (pos_ >= len_)
                fail(RegexError::NoHexCode);
            if (!isHexDigit(pat_[pos_]))
                fail(RegexError::BadHexDigit);
            v = v * 16 + quint32(hexValue(pat_[pos_++]));
        }
        return v;
    }
    // Any other character stands for itself, so "\." and "\\" give '.' and '\'.
    default: {
        int len;
        const char32_t ch = readCharacter(pos_, &len);
        pos_ += len;
        return ch;
    }
    }
}

// A run of ordinary characters. When a quantifier follows a run of several characters,
// the run stops before its last character, which becomes the quantifier's operand.
int RegexCompiler::literalRun(int& flags)
{
    QByteArray bytes;
    std::vector<std::pair<qsizetype, qsizetype>> starts;   // (pattern offset, bytes offset)
    std::vector<char32_t> characters;
    const bool extended = mods_ & RegexModifier::X;
    while (pos_ < len_) {
        const unsigned char c = pat_[pos_];
        // Under X, whitespace and comments inside a run are dropped, so "a b" is the literal "ab".
        if (extended && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#')) {
            skipIgnorable();
            continue;
        }
        // A '{' that starts a run is literal (atom gets here only when it is not a quantifier). A
        // later '{' ends the run so that piece can test it as braces.
        if (isMeta(c) && !(starts.empty() && c == '{'))
            break;
        int len;
        const char32_t ch = readCharacter(pos_, &len);
        starts.emplace_back(pos_, bytes.size());
        characters.push_back(ch);
        appendCharacter(bytes, ch);
        pos_ += len;
    }
    // For "abc*" the run is cut to "ab" and pos_ goes back to 'c', which becomes the next piece's
    // atom, so '*' repeats 'c' alone. A single-character run is itself the operand.
    if (starts.size() > 1) {
        const qsizetype save = pos_;
        skipIgnorable();
        const bool quantified = quantifierAt(pos_);
        pos_ = save;
        if (quantified) {
            pos_ = starts.back().first;
            bytes.truncate(starts.back().second);
            starts.pop_back();
            characters.pop_back();
        }
    }
    bool anyCase = false;
    if (mods_ & RegexModifier::I)
        for (const char32_t ch : characters)
            anyCase = anyCase || hasForms(ch);
    // Only a one-character run is Simple and may take the compact repetition nodes.
    flags = HasWidth | (starts.size() == 1 ? Simple : 0);
    return emitLiteral(bytes, anyCase);
}

// --- classes --------------------------------------------------------------------------

void RegexCompiler::addClassCharacter(ClassBuilder& cb, char32_t c) const
{
    // In a single-byte encoding c is a byte value, so its low byte indexes the table. A non-ASCII
    // UTF-8 character is kept as a one-point range.
    if (!utf8_ || c < 0x80)
        cb.bits[c & 0xFF] = true;
    else
        cb.ranges.emplace_back(c, c);
}

void RegexCompiler::addClassRange(ClassBuilder& cb, char32_t lo, char32_t hi) const
{
    if (!utf8_) {
        for (char32_t b = lo; b <= hi; ++b)
            cb.bits[b] = true;
    } else {
        // In UTF-8 the ASCII part of a range goes into the table and the rest is kept as a range
        // from 0x80 (or lo) to hi.
        for (char32_t b = lo; b <= hi && b < 0x80; ++b)
            cb.bits[b] = true;
        if (hi >= 0x80)
            cb.ranges.emplace_back(std::max<char32_t>(lo, 0x80), hi);
    }
    if (!(mods_ & RegexModifier::R))
        return;
    // The Cyrillic alphabet ranges а-я, А-Я and А-я leave out ё and Ё, which lie outside
    // them in every encoding; modifier r puts them in.
    const CharacterSet& set = chars_.characterSet();
    // In a single-byte encoding a range's ends are bytes, decoded here so they can be compared
    // with code points.
    auto codePoint = [&](char32_t unit) {
        if (utf8_)
            return unit;
        const char byte = char(unit);
        return set.decode(QByteArrayView(&byte, 1), 0);
    };
    // In a single-byte encoding the letter is added only if it encodes as one byte that decodes
    // back to itself.
    auto addLetter = [&](char32_t cp) {
        if (utf8_) {
            addClassCharacter(cb, cp);
            return;
        }
        const QByteArray b = set.encode(cp);
        if (b.size() == 1 && set.decode(b, 0) == cp)
            cb.bits[static_cast<unsigned char>(b[0])] = true;
    };
    const char32_t first = codePoint(lo), last = codePoint(hi);
    if (first == 0x0430 && last == 0x044F)
        addLetter(0x0451);
    if (first == 0x0410 && last == 0x042F)
        addLetter(0x0401);
    if (first == 0x0410 && last == 0x044F) {
        addLetter(0x0401);
        addLetter(0x0451);
    }
}

void RegexCompiler::addClassSet(ClassBuilder& cb, unsigned char letter) const
{
    // A capital letter names the complement: 'W' gives kind 'w' with negated true.
    const unsigned char kind = letter | 0x20;
    const bool negated = letter != kind;
    // In UTF-8 only ASCII is decided byte by byte. Non-ASCII characters are covered by the flags
    // below.
    const int limit = utf8_ ? 128 : 256;
    for (int b = 0; b < limit; ++b) {
        bool in;
        if (kind == 'd')
            in = isDigit(static_cast<unsigned char>(b));
        else if (kind == 's')
            in = b != 0 && std::strchr(SpaceSet, b) != nullptr;
        else
            in = chars_.isWordByte(static_cast<unsigned char>(b));
        if (in != negated)
            cb.bits[b] = true;
    }
    // \w and \W hand non-ASCII characters to the Word and NonWord flags. \D and \S take every
    // non-ASCII character, while \d and \s take none.
    if (utf8_) {
        if (kind == 'w')
            cb.flags |= negated ? CharClassFlag::NonWord : CharClassFlag::Word;
        else if (negated)
            cb.flags |= CharClassFlag::AllNonAscii;
    }
}

int RegexCompiler::parseClass()
{
    ClassBuilder cb;
    bool negated = false;
    if (pos_ < len_ && pat_[pos_] == '^') {
        negated = true;
        ++pos_;
    }
    bool first = true;
    for (;;) {
        if (pos_ >= len_)
            fail(RegexError::UnmatchedBracket);
        const unsigned char c = pat_[pos_];
        // A ']' right after '[' or "[^" is a member, so "[]a]" holds ']' and 'a'.
        if (c == ']' && !first) {
            ++pos_;
            break;
        }
        first = false;
        char32_t lo;
        if (c == '\\') {
            ++pos_;
            if (pos_ >= len_)
                fail(RegexError::ClassTrailingBackslash);
            // A set escape adds its whole set and cannot start a range.
            if (isSetEscape(pat_[pos_])) {
                addClassSet(cb, pat_[pos_++]);
                continue;
            }
            lo = escapedCharacter();
        } else {
            int len;
            lo = readCharacter(pos_, &len);
            pos_ += len;
        }
        // '-' forms a range only when something other than ']' or a set escape follows. "[a-]"
        // holds 'a' and '-', and "[a-\d]" holds 'a', '-' and the digits.
        const bool range = pos_ + 1 < len_ && pat_[pos_] == '-' && pat_[pos_ + 1] != ']'
            && !(pat_[pos_ + 1] == '\\' && pos_ + 2 < len_ && isSetEscape(pat_[pos_ + 2]));
        if (!range) {
            addClassCharacter(cb, lo);
            continue;
        }
        ++pos_;
        const qsizetype hiAt = pos_;
        char32_t hi;
        if (pat_[pos_] == '\\') {
            ++pos_;
            if (pos_ >= len_)
                fail(RegexError::ClassTrailingBackslash);
            hi = escapedCharacter();
        } else {
            int len;
            hi = readCharacter(pos_, &len);
            pos_ += len;
        }
        // A reversed range such as "z-a" fails with the offset at the start of its upper end.
        if (hi < lo)
            fail(RegexError::InvalidRange, hiAt);
        addClassRange(cb, lo, hi);
    }
    return emitClass(cb, negated);
}

int RegexCompiler::emitClass(ClassBuilder& cb, bool negated)
{
    using namespace RegexOp;
    const int limit = utf8_ ? 128 : 256;
    // Under I, every form of every member is added before the node is built.
    if (mods_ & RegexModifier::I) {
        // Every form of every member is a member, so the class is closed under case and
        // matching needs no case test (the sets \w, \W and \S are closed already).
        std::vector<char32_t> added;
        char32_t forms[SearchCharacters::MaxForms];
        for (int b = 0; b < limit; ++b)
            if (cb.bits[b]) {
                const int n = chars_.forms(char32_t(b), forms);
                added.insert(added.end(), forms + 1, forms + n);
            }
        const std::vector<char32_t>& cased = chars_.unitsWithForms();
        for (const auto& [lo, hi] : std::vector<std::pair<char32_t, char32_t>>(cb.ranges))
            for (auto it = std::lower_bound(cased.begin(), cased.end(), lo); it != cased.end() && *it <= hi; ++it) {
                const int n = chars_.forms(*it, forms);
                added.insert(added.end(), forms + 1, forms + n);
            }
        for (const char32_t c : added)
            addClassCharacter(cb, c);
    }
    // count counts every member, but only the first three are kept, for the small node.
    unsigned char members[3] = {};
    int count = 0;
    for (int b = 0; b < limit; ++b)
        if (cb.bits[b] && count++ < 3)
            members[count - 1] = static_cast<unsigned char>(b);
    // In UTF-8 a class stays byte-only when it has no non-ASCII ranges and none of the wholesale
    // flags.
    const bool byteOnly = !utf8_ || (cb.ranges.empty() && !(cb.flags & (CharClassFlag::Word | CharClassFlag::NonWord | CharClassFlag::AllNonAscii)));

    // One to three bytes fit the small node. Missing slots repeat the last member, so [ab] is
    // stored as a, b, b and the matcher can always test three bytes.
    if (byteOnly && count >= 1 && count <= 3) {
        for (int k = count; k < 3; ++k)
            members[k] = members[count - 1];
        const int node = emitNode(negated ? NoneOfSmall : AnyOfSmall);
        emitBytes(members, 3);
        return node;
    }
    // A 256-bit table with the negation already applied. A negated UTF-8 class is left to
    // AnyOfChar, which keeps the negation as a flag.
    if (byteOnly && (!utf8_ || !negated)) {
        unsigned char set[32] = {};
        for (int b = 0; b < 256; ++b)
            if (cb.bits[b] != negated)
                set[b >> 3] |= static_cast<unsigned char>(1u << (b & 7));
        const int node = emitNode(AnyOf);
        emitBytes(set, 32);
        return node;
    }
    // A UTF-8 class over whole characters.
    std::sort(cb.ranges.begin(), cb.ranges.end());
    // Sorted ranges that overlap or touch are joined: (0x100,0x120) and (0x121,0x130) become
    // (0x100,0x130).
    std::vector<std::pair<char32_t, char32_t>> merged;
    for (const auto& r : cb.ranges) {
        if (!merged.empty() && r.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    unsigned char ascii[16] = {};
    for (int b = 0; b < 128; ++b)
        if (cb.bits[b])
            ascii[b >> 3] |= static_cast<unsigned char>(1u << (b & 7));
    // Layout: flag byte, 16-byte ASCII table, range count, then each range's low and high end as
    // four-byte values. ownFirstBytes reads the same offsets.
    const unsigned char flags = cb.flags | (negated ? CharClassFlag::Negated : 0);
    const int node = emitNode(AnyOfChar);
    emitBytes(&flags, 1);
    emitBytes(ascii, 16);
    emitInt(qint32(merged.size()));
    for (const auto& r : merged) {
        emitInt(qint32(r.first));
        emitInt(qint32(r.second));
    }
    return node;
}

// --- analysis ---------------------------------------------------------------------------

// Adds the bytes that a single-character node can match first.
void RegexCompiler::ownFirstBytes(const unsigned char* node, bool* set) const
{
    using namespace RegexOp;
    switch (op(node)) {
    case Exact:
        // A literal has at least one byte, so its first byte is always there.
        set[node[Header + 4]] = true;
        break;
    case ExactI: {
        // The first byte of every form of the first character.
        const QByteArrayView lit(node + Header + 4, readInt(node + Header));
        // The literal is stored folded. The first byte of every form of its first character can
        // begin a match.
        const char32_t c = utf8_ ? chars_.characterSet().decode(lit, 0) : char32_t(lit[0] & 0xFF);
        char32_t forms[SearchCharacters::MaxForms];
        const int n = chars_.forms(c, forms);
        for (int k = 0; k < n; ++k)
            set[utf8_ ? static_cast<unsigned char>(chars_.characterSet().encode(forms[k])[0]) : forms[k] & 0xFF] = true;
        break;
    }
    case Digit:
    case NotDigit:
        for (int b = 0; b < 256; ++b)
            if (isDigit(static_cast<unsigned char>(b)) == (op(node) == Digit))
                set[b] = true;
        break;
    case AnyOfSmall:
        for (int k = 0; k < 3; ++k)
            set[node[Header + k]] = true;
        break;
    case NoneOfSmall:
        for (int b = 0; b < 256; ++b)
            if (b != node[Header] && b != node[Header + 1] && b != node[Header + 2])
                set[b] = true;
        break;
    case AnyOf:
        for (int b = 0; b < 256; ++b)
            if (node[Header + (b >> 3)] & (1u << (b & 7)))
                set[b] = true;
        break;
    case AnyOfChar: {
        const unsigned char flags = node[Header];
        const bool negated = flags & CharClassFlag::Negated;
        for (int b = 0; b < 128; ++b)
            if (bool(node[Header + 1 + (b >> 3)] & (1u << (b & 7))) != negated)
                set[b] = true;
        // A negated class, or one with any flag, may start with any non-ASCII lead byte, so all of
        // them are taken.
        if (negated || flags != 0) {
            std::fill(set + 0x80, set + 256, true);
            break;
        }
        // Lead bytes grow with the code point, so a range's are those between its ends'.
        const qint32 count = readInt(node + Header + 17);
        for (qint32 r = 0; r < count; ++r) {
            const auto lo = char32_t(readInt(node + Header + 21 + 8 * r));
            const auto hi = char32_t(readInt(node + Header + 25 + 8 * r));
            if (lo <= 0xDCFF && hi >= 0xDC80)   // the code points of invalid bytes
                std::fill(set + 0x80, set + 256, true);
            const auto first = static_cast<unsigned char>(chars_.characterSet().encode(lo)[0]);
            const auto last = static_cast<unsigned char>(chars_.characterSet().encode(hi)[0]);
            std::fill(set + first, set + last + 1, true);
        }
        break;
    }
    default:   // Any, AnyMl
        std::fill(set, set + 256, true);
        break;
    }
}

// The bytes that can begin a match and whether a match can be empty, for the chain
// starting at every node at once: each node's answer follows from those of the nodes it
// leads to, so the answers are recomputed over the whole program until none changes.
// The sets only grow, so this ends; loops make it take a few rounds.
bool RegexCompiler::firstBytes(const unsigned char* program, int size, bool* result) const
{
    using namespace RegexOp;
    // Per node: the bytes a match from that node can start with, and whether it can match empty.
    struct Info {
        bool set[256];
        bool empty;
    };
    std::vector<int> offsets;
    std::vector<int> indexOf(size_t(size), -1);
    // Nodes are found by walking their sizes from offset 1, past the magic byte. indexOf maps a
    // byte offset to its node's index.
    for (int at = 1; at < size; at += nodeSize(program + at)) {
        indexOf[size_t(at)] = int(offsets.size());
        offsets.push_back(at);
    }
    std::vector<Info> info(offsets.size());
    for (Info& i : info) {
        std::fill(std::begin(i.set), std::end(i.set), false);
        i.empty = false;
    }
    // A null node means the chain has ended. An offset that is not a node start means the program
    // is broken and raises MemoryCorruption.
    auto of = [&](const unsigned char* node) -> const Info* {
        if (!node)
            return nullptr;
        const int k = indexOf[size_t(node - program)];
        if (k < 0)
            throw ERegex(RegexError::MemoryCorruption);
        return &info[size_t(k)];
    };
    bool changed = true;
    while (changed) {
        changed = false;
        // Going from the last node to the first settles forward links in one round. Only backward
        // links (loops) need more rounds.
        for (size_t k = offsets.size(); k-- > 0;) {
            const unsigned char* node = program + offsets[k];
            const unsigned char o = op(node);
            Info now;
            std::fill(std::begin(now.set), std::end(now.set), false);
            now.empty = false;
            // Merges a following node's bytes. When withEmpty is set, the following node's
            // emptiness also carries over. A chain that has ended counts as empty.
            auto add = [&now](const Info* from, bool withEmpty) {
                if (!from) {
                    now.empty = now.empty || withEmpty;
                    return;
                }
                for (int b = 0; b < 256; ++b)
                    now.set[b] = now.set[b] || from->set[b];
                if (withEmpty)
                    now.empty = now.empty || from->empty;
            };
            switch (o) {
            case End:
                now.empty = true;
                break;
            case Exact: case ExactI: case Any: case AnyMl: case Digit: case NotDigit:
            case AnyOfSmall: case NoneOfSmall: case AnyOf: case AnyOfChar:
                ownFirstBytes(node, now.set);
                break;
            // The operand may be skipped, so the following node's bytes count too.
            case Star: case StarLazy:
                ownFirstBytes(repeatOperand(node), now.set);
                add(of(next(node)), true);
                break;
            // The operand must match once, so only its bytes can begin.
            case Plus: case PlusLazy:
                ownFirstBytes(repeatOperand(node), now.set);
                break;
            case Braces: case BracesLazy:
                ownFirstBytes(repeatOperand(node), now.set);
                // A minimum of 0 makes braces behave like a star here.
                if (readInt(node + Header) == 0)
                    add(of(next(node)), true);
                break;
            // An alternative's bytes, plus those of later alternatives. The last Branch's next is
            // the ender, already reached through the operands, so it is not added.
            case Branch:
                add(of(operand(node)), true);
                if (next(node) && op(next(node)) == Branch)
                    add(of(next(node)), true);
                break;
            // The operand is found through the negative offset stored after min and max. With a
            // minimum of 0 the following node can begin too.
            case Loop: case LoopLazy:
                add(of(node + readInt(node + Header + 8)), true);
                if (readInt(node + Header) == 0)
                    add(of(next(node)), true);
                break;
            // The referenced text is unknown at compile time, so any byte, or nothing, may begin.
            case BackRef: case BackRefI:
                std::fill(std::begin(now.set), std::end(now.set), true);
                now.empty = true;
                break;
            default:   // nodes that consume nothing: assertions, groups, comments, jumps
                if (!isOpen(o) && !isClose(o) && o != Bol && o != Eol && o != BolMl && o != EolMl && o != Bound
                    && o != NotBound && o != Nothing && o != Comment && o != Back && o != LoopEntry)
                    throw ERegex(RegexError::MemoryCorruption);
                add(of(next(node)), true);
                break;
            }
            Info& old = info[k];
            // Sets and emptiness only grow, so the rounds stop once no node changes.
            if (now.empty != old.empty || !std::equal(std::begin(now.set), std::end(now.set), std::begin(old.set))) {
                old = now;
                changed = true;
            }
        }
    }
    // Index 0 is the node at offset 1, the start of the whole program.
    const Info& first = info[0];
    std::copy(std::begin(first.set), std::end(first.set), result);
    return first.empty;
}

// Adds the first two bytes of every literal the chain at node can begin with; false when
// some path begins otherwise (with a class, a repetition, a one-character literal ...).
bool RegexCompiler::startPairs(const unsigned char* node, std::vector<quint64>& table, int& work, int depth) const
{
    using namespace RegexOp;
    // Alternatives followed by more alternatives multiply the paths: give up early.
    for (; node && ++work < 4000 && depth < 64;) {
        // Nodes that consume nothing are passed over.
        const unsigned char o = op(node);
        if (o == Comment || o == Nothing || o == Bol || o == BolMl || o == Bound || o == NotBound || isOpen(o) || isClose(o)) {
            node = next(node);
            continue;
        }
        if (o == Branch) {
            // A single alternative is entered. Several alternatives must each begin with a literal
            // pair, or the whole answer is false.
            if (isSingleBranch(node)) {
                node = operand(node);
                continue;
            }
            for (const unsigned char* alt = node; alt && op(alt) == Branch; alt = next(alt))
                if (!startPairs(operand(alt), table, work, depth + 1))
                    return false;
            return true;
        }
        // The path must begin with a literal of at least two bytes.
        if ((o != Exact && o != ExactI) || readInt(node + Header) < 2)
            return false;
        const unsigned char a = node[Header + 4], b = node[Header + 5];
        char32_t formsA[SearchCharacters::MaxForms] = {a}, formsB[SearchCharacters::MaxForms] = {b};
        int countA = 1, countB = 1;
        if (o == ExactI) {
            // In UTF-8 only ASCII characters whose forms are all ASCII are pairs of bytes.
            if (utf8_ && (a >= 0x80 || b >= 0x80 || chars_.hasWideForms(a) || chars_.hasWideForms(b)))
                return false;
            countA = chars_.forms(a, formsA);
            countB = chars_.forms(b, formsB);
        }
        for (int i = 0; i < countA; ++i)
            for (int j = 0; j < countB; ++j) {
                // The two bytes form a 16-bit index into a 65536-bit table of 1024 words. "ab" is
                // 0x6162: word 389, bit 34.
                const unsigned pair = unsigned(formsA[i]) << 8 | unsigned(formsB[j]);
                table[pair >> 6] |= quint64(1) << (pair & 63);
            }
        return true;
    }
    return false;
}

void RegexCompiler::analyse(RegexProgram& program) const
{
    using namespace RegexOp;
    const unsigned char* first = program.nodes() + 1;
    bool set[256] = {};
    // When a match can be empty it may start anywhere, so every byte counts as a first byte.
    program.canBeEmpty = firstBytes(program.nodes(), int(program.code.size()), set);
    if (program.canBeEmpty)
        std::fill(set, set + 256, true);
    std::copy(set, set + 256, program.firstBytes);
    // firstCount counts every first byte, but firstList keeps only the lowest four.
    for (int b = 0; b < 256; ++b)
        if (set[b] && program.firstCount++ < 4)
            program.firstList[program.firstCount - 1] = static_cast<unsigned char>(b);
    // Pairs are kept only when startPairs succeeded for every path.
    if (!program.canBeEmpty) {
        std::vector<quint64> pairs(1024);
        int work = 0;
        if (startPairs(first, pairs, work, 0))
            program.startPairs = std::move(pairs);
    }
    // The shortcuts below need one top-level alternative. With several, only the first bytes and
    // pairs are known.
    if (!isSingleBranch(first))
        return;

    auto literalOf = [](const unsigned char* node) {
        return QByteArrayView(node + Header + 4, readInt(node + Header));
    };
    // A literal can be searched for byte by byte when each of its bytes stands for itself
    // or for one other byte: always when it is exact; ignoring case, in UTF-8 when it is
    // ASCII (the forms outside ASCII of "k" and "s" make its finder guarded), in a
    // single-byte encoding when no byte has more than two forms.
    auto searchable = [&](const unsigned char* node) {
        if (op(node) == Exact)
            return true;
        if (op(node) != ExactI)
            return false;
        for (const char c : literalOf(node)) {
            const auto b = static_cast<unsigned char>(c);
            // A UTF-8 literal must be ASCII. A single-byte one must have no byte with more than
            // two forms.
            if (utf8_ ? b >= 0x80 : !chars_.isNarrow(b))
                return false;
        }
        return true;
    };
    // In UTF-8 "k" and "s" also match forms outside ASCII: their finders are guarded.
    auto assign = [&](LiteralFinder& finder, const unsigned char* node) {
        const bool caseless = op(node) == ExactI;
        bool guarded = false;
        if (caseless && utf8_)
            for (const char c : literalOf(node))
                guarded = guarded || chars_.hasWideForms(static_cast<unsigned char>(c));
        finder.assign(literalOf(node), caseless ? chars_.alternativeTable() : nullptr, guarded);
    };

    // What every match begins with, looking through nodes that consume nothing.
    auto skip = [](const unsigned char* node, bool assertions, bool groups) {
        for (;;) {
            const unsigned char o = op(node);
            if (o == Comment || o == Nothing || (groups && isOpen(o)) || (assertions && (isClose(o) || o == Bound || o == NotBound)))
                node = next(node);
            else if (groups && isSingleBranch(node))
                node = operand(node);
            else
                return node;
        }
    };
    const unsigned char* body = operand(first);
    // Groups may be entered, but no assertion may come before the Bol node.
    program.anchored = op(skip(body, false, true)) == Bol;

    const unsigned char* lead = skip(body, true, true);
    const unsigned char* prefixNode = nullptr;
    if (searchable(lead)) {
        prefixNode = lead;
        assign(program.prefix, lead);
    }

    const unsigned char* followNode = nullptr;
    // With back references groups are not entered, so a repetition inside a group is not taken as
    // leading.
    const unsigned char* rep = skip(body, false, !program.hasBackReferences);
    const unsigned char ro = op(rep);
    // Only an unbounded repetition counts. Its node offset is kept in leadingRepeat.
    if (ro == Star || ro == Plus || ro == StarLazy || ro == PlusLazy
        || ((ro == Braces || ro == BracesLazy) && readInt(rep + Header + 4) == Infinite)) {
        program.leadingRepeat = int(rep - program.nodes());
        // A literal right after the leading repetition: every match ends its run there.
        const unsigned char* after = next(rep);
        while (after && (op(after) == Comment || op(after) == Nothing || isOpen(op(after)) || isClose(op(after))))
            after = next(after);
        if (after && searchable(after)) {
            assign(program.follow, after);
            followNode = after;
        }
    }

    // The literals and single characters on the path every match takes, in order.
    std::vector<const unsigned char*> literals, singles;
    auto isSingle = [](unsigned char o) {
        return o == Digit || o == NotDigit || o == AnyOfSmall || o == NoneOfSmall || o == AnyOf || o == AnyOfChar;
    };
    const unsigned char* node = body;
    // Follows the path every match takes. Repetitions with minimum 0 are passed over, a Plus or
    // braces with a minimum contributes its operand, and a multi-alternative group is stepped over
    // whole. guard caps the walk at 100000 nodes.
    for (int guard = 0; node && guard < 100000; ++guard) {
        const unsigned char o = op(node);
        if (o == End || o == Back)
            break;
        if (o == Exact || o == ExactI) {
            literals.push_back(node);
        } else if (isSingle(o)) {
            singles.push_back(node);
        } else if (o == Plus || o == PlusLazy || ((o == Braces || o == BracesLazy) && readInt(node + Header) > 0)) {
            const unsigned char* operandNode = repeatOperand(node);
            if (op(operandNode) == Exact || op(operandNode) == ExactI)
                literals.push_back(operandNode);
            else if (isSingle(op(operandNode)))
                singles.push_back(operandNode);
        } else if (o == Branch) {
            if (isSingleBranch(node)) {
                node = operand(node);
                continue;
            }
            const unsigned char* last = node;
            while (next(last) && op(next(last)) == Branch)
                last = next(last);
            node = next(last);
            continue;
        }
        node = next(node);
    }

    // The required literal is the one most likely to rule a text out: the longest, then
    // the one with the rarest byte, then the last (a repetition before it cannot hide it).
    auto rarity = [&](const unsigned char* literalNode) {
        int rank = 255;
        for (const char c : literalOf(literalNode))
            rank = std::min(rank, LiteralFinder::byteRank(static_cast<unsigned char>(c)));
        return rank;
    };
    const unsigned char* best = nullptr;
    for (const unsigned char* l : literals) {
        if (!searchable(l))
            continue;
        // The comparison uses <=, so among literals of equal length and rarity the later one wins.
        if (!best || readInt(l + Header) > readInt(best + Header)
            || (readInt(l + Header) == readInt(best + Header) && rarity(l) <= rarity(best)))
            best = l;
    }
    // The prefix finder already looks for that literal, so it is not required twice.
    if (best && best != prefixNode) {
        assign(program.required, best);
        program.followIsRequired = best == followNode;
    }

    // Every other literal and the bytes that can start every other single character are
    // checked once per search too, before any backtracking: a text that lacks one of
    // them gives no match at once.
    std::vector<QByteArray> known = {program.prefix.needle(), program.required.needle(), program.follow.needle()};
    std::vector<const unsigned char*> others;
    for (const unsigned char* l : literals) {
        // A literal that cannot be searched for is checked through its first-byte set instead.
        if (!searchable(l)) {
            singles.push_back(l);
            continue;
        }
        const QByteArray needle = literalOf(l).toByteArray();
        if (std::find(known.begin(), known.end(), needle) != known.end())
            continue;
        known.push_back(needle);
        others.push_back(l);
    }
    // Rarest first, at most MaxAlsoRequired of them.
    std::stable_sort(others.begin(), others.end(), [&](auto a, auto b) { return rarity(a) < rarity(b); });
    for (size_t k = 0; k < others.size() && k < RegexProgram::MaxAlsoRequired; ++k) {
        program.alsoRequired.emplace_back();
        assign(program.alsoRequired.back(), others[k]);
    }
    std::vector<RegexProgram::ByteSet> sets;
    for (const unsigned char* single : singles) {
        RegexProgram::ByteSet s;
        std::fill(std::begin(s.in), std::end(s.in), false);
        ownFirstBytes(single, s.in);
        s.count = int(std::count(std::begin(s.in), std::end(s.in), true));
        // An empty set or one of more than 64 bytes rules out too little to be worth a check.
        if (s.count == 0 || s.count > 64)
            continue;
        int listed = 0;
        for (int b = 0; b < 256 && listed < 4; ++b)
            if (s.in[b])
                s.list[listed++] = static_cast<unsigned char>(b);
        // The lowest and highest member bytes.
        s.first = static_cast<unsigned char>(std::find(std::begin(s.in), std::end(s.in), true) - std::begin(s.in));
        s.last = static_cast<unsigned char>(255 - (std::find(std::rbegin(s.in), std::rend(s.in), true) - std::rbegin(s.in)));
        // A set equal to one already kept is dropped.
        if (std::none_of(sets.begin(), sets.end(), [&](const auto& t) { return std::equal(std::begin(t.in), std::end(t.in), std::begin(s.in)); }))
            sets.push_back(s);
    }
    // The smallest sets rule texts out most often, so they come first, cut to MaxRequiredSets.
    std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.count < b.count; });
    if (sets.size() > RegexProgram::MaxRequiredSets)
        sets.resize(RegexProgram::MaxRequiredSets);
    program.requiredSets = std::move(sets);
    // hasNeeds tells the searcher whether any of these checks exist.
    program.hasNeeds = !program.required.isEmpty() || !program.alsoRequired.empty() || !program.requiredSets.empty();
}

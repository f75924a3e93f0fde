// The compiled form of a regular expression: a chain of nodes plus what speeds up a search.
#pragma once

#include "search/LiteralFinder.h"

#include <QByteArray>

#include <cstring>
#include <vector>

// Node opcodes. A program is the magic byte followed by nodes; a node is its opcode,
// a signed 32-bit offset from the node's first byte to the next node (0: none) and its
// operand. Unlisted codes are never emitted.
namespace RegexOp {
enum : unsigned char {
    End = 0,           // the match succeeded
    Bol = 1,           // start of input: ^ without m, \A
    Eol = 2,           // end of input: $ without m, \Z
    Any = 3,           // . with s: any character
    Branch = 6,        // an alternative; the operand is its chain, the next node the following alternative
    Back = 7,          // jumps backwards (loops of * and + on complex operands)
    Exact = 8,         // literal bytes; operand: 32-bit length, the bytes
    Nothing = 9,       // empty match
    Star = 10,         // greedy 0..inf of the single-character operand node that follows
    Plus = 11,         // greedy 1..inf
    Digit = 12,        // \d
    NotDigit = 13,     // \D
    Braces = 18,       // greedy min..max; operand: min, max (32 bits each), then the operand node
    Comment = 19,      // no effect
    ExactI = 20,       // literal ignoring case (modifier i), stored folded
    LoopEntry = 23,    // starts a complex repetition: pushes a counter; the next node is its Loop
    Loop = 24,         // greedy end of a complex repetition; operand: min, max, offset back to the body
    AnyOfSmall = 25,   // one of 3 bytes (fewer members are padded by repeating the largest)
    NoneOfSmall = 26,  // none of 3 bytes
    AnyOf = 27,        // one of a 256-bit set; in a UTF-8 program its members are ASCII only
    BackRef = 28,      // operand: group number (1 byte)
    BackRefI = 29,
    StarLazy = 30,
    PlusLazy = 31,
    BracesLazy = 32,
    LoopLazy = 33,
    BolMl = 34,        // ^ with m
    EolMl = 35,        // $ with m
    AnyMl = 36,        // . without s
    Bound = 37,        // \b
    NotBound = 38,     // \B
    Open = 40,         // 40..53: group 1..14 opens
    Close = 55,        // 55..68: group 1..14 closes
    // A class over whole characters of a UTF-8 program. Operand: flags (1 byte, see
    // CharClassFlag), the ASCII members as a 128-bit set, a 32-bit count and that many
    // inclusive ranges of non-ASCII code points (32 bits each end), sorted and disjoint.
    AnyOfChar = 69,
};
}

// Modifier bits of a modifier set.
namespace RegexModifier {
enum : quint8 { I = 1, R = 2, S = 4, G = 8, M = 16, X = 32 };
}

namespace CharClassFlag {
enum : unsigned char {
    Negated = 1,
    Word = 4,              // every non-ASCII letter or digit is a member
    NonWord = 8,           // every other non-ASCII character is a member
    AllNonAscii = 16,      // every non-ASCII character is a member
};
}

namespace RegexNode {

inline constexpr unsigned char Magic = 216;
inline constexpr int Header = 5;
inline constexpr int MaxGroups = 14;
inline constexpr qint32 Infinite = 2147483646;

inline qint32 readInt(const unsigned char* p)
{
    qint32 v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void writeInt(unsigned char* p, qint32 v) { std::memcpy(p, &v, 4); }
inline unsigned char op(const unsigned char* node) { return node[0]; }
inline const unsigned char* next(const unsigned char* node)
{
    const qint32 off = readInt(node + 1);
    return off ? node + off : nullptr;
}
inline const unsigned char* operand(const unsigned char* node) { return node + Header; }
inline bool isOpen(unsigned char op) { return op >= RegexOp::Open && op < RegexOp::Open + MaxGroups; }
inline bool isClose(unsigned char op) { return op >= RegexOp::Close && op < RegexOp::Close + MaxGroups; }
// The repeated operand node of Star, Plus, Braces and their lazy forms.
inline const unsigned char* repeatOperand(const unsigned char* node)
{
    const unsigned char o = op(node);
    return node + Header + ((o == RegexOp::Braces || o == RegexOp::BracesLazy) ? 8 : 0);
}

// Bytes of the node itself, not counting a repetition's operand node that follows it.
inline int nodeSize(const unsigned char* node)
{
    using namespace RegexOp;
    switch (op(node)) {
    case Exact:
    case ExactI: return Header + 4 + readInt(node + Header);
    case Braces:
    case BracesLazy: return Header + 8;
    case Loop:
    case LoopLazy: return Header + 12;
    case AnyOfSmall:
    case NoneOfSmall: return Header + 3;
    case AnyOf: return Header + 32;
    case BackRef:
    case BackRefI: return Header + 1;
    case AnyOfChar: return Header + 21 + 8 * readInt(node + Header + 17);
    default: return Header;
    }
}

} // namespace RegexNode

// A compiled program and the facts about it that let a search skip positions without
// running the matcher.
struct RegexProgram {
    QByteArray code;                 // Magic, then the nodes; empty when not compiled
    quint8 modifiers = 0;            // the modifiers it was compiled with
    int groupCount = 0;
    bool hasBackReferences = false;

    bool firstBytes[256] = {};       // bytes that can begin a match
    int firstCount = 0;              // how many; up to 4 of them are also listed here
    unsigned char firstList[4] = {};
    // When every match begins with one of a few literals of two bytes or more: bit
    // (first << 8 | second) is set for each pair of bytes a match can begin with.
    std::vector<quint64> startPairs;
    bool canBeEmpty = false;         // a match may be empty (then every position is tried)
    bool anchored = false;           // every match starts at the start of the input
    LiteralFinder prefix;            // every match starts with this literal
    LiteralFinder required;          // every match contains this literal
    int leadingRepeat = 0;           // offset of an unbounded repetition that begins every match, or 0
    LiteralFinder follow;            // the literal right after the leading repetition, if any
    bool followIsRequired = false;   // ... and it is the required literal too

    // Further needs of every match, checked once per search before any attempt.
    static constexpr size_t MaxAlsoRequired = 3;
    static constexpr size_t MaxRequiredSets = 3;
    struct ByteSet {
        bool in[256];                // some character of the match starts with one of these
        int count;
        unsigned char list[4];       // the first four of them
        unsigned char first, last;   // the smallest and the largest
    };
    std::vector<LiteralFinder> alsoRequired;
    std::vector<ByteSet> requiredSets;
    bool hasNeeds = false;           // required, alsoRequired or requiredSets hold something

    const unsigned char* nodes() const { return reinterpret_cast<const unsigned char*>(code.constData()); }
    bool isCompiled() const { return !code.isEmpty(); }
    bool mayStartWith(unsigned char first, unsigned char second) const
    {
        const unsigned pair = unsigned(first) << 8 | second;
        return startPairs[pair >> 6] >> (pair & 63) & 1;
    }
};

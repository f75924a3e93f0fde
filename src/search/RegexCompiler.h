// Turns a regular expression into a RegexProgram and works out its search shortcuts.
#pragma once

#include "search/RegexProgram.h"

#include <QByteArrayView>

#include <utility>
#include <vector>

class SearchCharacters;

// Recursive descent over the pattern, emitting nodes as it goes. Quantifiers are applied
// after their atom is emitted by inserting a node in front of it; since next offsets are
// relative and nothing outside the atom points into it yet, the insertion keeps the
// program consistent. Group nesting is bounded by the 14 groups, so the recursion is too.
//
// Patterns are bytes in the program's encoding. In a UTF-8 program a literal, class
// member or range end is a whole character (a code point, with \x giving code points);
// in a single-byte program it is a byte.
class RegexCompiler {
public:
    RegexCompiler(const SearchCharacters& chars, QByteArrayView pairedSeparator);

    // Throws ERegex; program is then left empty.
    void compile(QByteArrayView pattern, quint8 modifiers, RegexProgram& program);

    // Walks a modifier string: letters i r s g m x in either case set their bit, after a
    // "-" they clear it. False for any other character.
    static bool applyModifierString(QByteArrayView text, quint8& modifiers);

private:
    struct ClassBuilder;

    [[noreturn]] void fail(int code) const;
    [[noreturn]] void fail(int code, qsizetype offset) const;

    int reg(bool paren, int& flags);
    int branch(int& flags);
    int piece(int& flags, bool& bareLiteral);
    int atom(int& flags);
    int literalRun(int& flags);
    int escape(int& flags);
    int parseClass();
    char32_t escapedCharacter();
    void addClassRange(ClassBuilder& cb, char32_t lo, char32_t hi) const;
    void addClassSet(ClassBuilder& cb, unsigned char letter) const;
    void addClassCharacter(ClassBuilder& cb, char32_t c) const;
    int emitClass(ClassBuilder& cb, bool negated);
    int emitLiteral(const QByteArray& bytes, bool anyCase);
    bool quantifierAt(qsizetype at) const;
    bool bracesAt(qsizetype at, qint32* min, qint32* max, qsizetype* end) const;
    void skipIgnorable();
    char32_t readCharacter(qsizetype at, int* length) const;
    void appendCharacter(QByteArray& out, char32_t c) const;
    bool hasForms(char32_t c) const;

    int emitNode(unsigned char op);
    void emitInt(qint32 v);
    void emitBytes(const void* data, int size);
    void insertNode(unsigned char op, int at, const void* extra = nullptr, int extraSize = 0);
    int nextOf(int node) const;
    void setNext(int node, int target);
    void tail(int node, int target);
    void opTail(int node, int target);
    bool tryMergeLiterals(int previous, int latest);

    void analyse(RegexProgram& program) const;
    void ownFirstBytes(const unsigned char* node, bool* set) const;
    bool firstBytes(const unsigned char* program, int size, bool* result) const;
    bool startPairs(const unsigned char* node, std::vector<quint64>& table, int& work, int depth) const;

    const SearchCharacters& chars_;
    bool utf8_;
    int pair0_ = -1;
    const unsigned char* pat_ = nullptr;
    qsizetype len_ = 0;
    qsizetype pos_ = 0;
    quint8 mods_ = 0;
    int groups_ = 0;
    bool hasBackReferences_ = false;
    std::vector<unsigned char> code_;
};

// Runs a compiled regular expression over a text by backtracking with an explicit stack.
#pragma once

#include "search/RegexProgram.h"

#include <QByteArrayView>

#include <vector>

class SearchCharacters;

// The matcher keeps its choice points and the undo records of group and loop-counter
// changes on a heap stack, so neither a long line nor deep nesting can exhaust the
// thread's stack. Every node executed, every character given back and every undo record
// costs from a budget set per search (a base plus an amount per byte searched); a
// search whose budget or stack runs out, or that has run past its base budget and for
// SearchTimeLimitMs, raises ERegex TooComplex instead of running for minutes. An
// abandoned search never reports a wrong match, only no answer.
//
// Before any attempt a search checks what every match needs (the program's required
// literals and characters), so a text that lacks one gives no match at once. Once a
// search has done real work, it remembers which alternatives (with the position they
// were entered at) have failed: without back-references and counted loops, what follows
// an alternative depends on nothing else, so entering it there again would fail again.
// This turns the exponential cases of nested repetitions into polynomial ones.
//
// Positions are 0-based byte offsets. In a UTF-8 program an attempt starts only at a
// character start, and ".", classes and the repetitions of them move by whole characters.
class RegexMatcher {
public:
    static constexpr int MaxLoopDepth = 10;
    static constexpr int SearchTimeLimitMs = 200;
    // Steps a search takes before it starts remembering failed alternatives (it never
    // changes an answer, only the work; tests set 0 to check that against an oracle).
    static inline qint64 memoAfterSteps = 1 << 16;

    void setup(const RegexProgram& program, const SearchCharacters& chars, QByteArrayView pairedSeparator);
    // The first match at or after from; groups hold it afterwards (all cleared when none).
    bool search(const unsigned char* text, int size, int from);
    // Clears every group; a search clears those of its program itself.
    void clearGroups();
    int groupStart(int group) const { return starts_[group]; }   // -1 when not set
    int groupEnd(int group) const { return ends_[group]; }

private:
    enum FrameKind : int {
        ChoiceBranch, ChoiceGreedy, ChoiceLazy, ChoiceLoopExit, ChoiceLoopMore,
        TrailOpen, TrailClose, TrailLoopDepth, TrailLoopCount,
    };
    struct Frame {
        quint32 kindAndNode;   // kind << 24 | offset of the node (programs stay below 16 MB)
        int pos;
        int a;
        int b;
        int kind() const { return int(kindAndNode >> 24); }
        int node() const { return int(kindAndNode & 0xFFFFFF); }
    };
    // The backtracking stack in blocks that never move: growing it copies nothing, and
    // the large blocks are advised to use huge pages, since a long line can need
    // millions of frames. Blocks beyond the first two are returned after each search.
    class FrameStack {
    public:
        FrameStack() = default;
        FrameStack(const FrameStack&) = delete;
        FrameStack& operator=(const FrameStack&) = delete;
        ~FrameStack();
        bool empty() const { return block_ == 0 && top_ == begin_; }
        size_t size() const { return count_; }
        void clear()
        {
            count_ = 0;
            if (block_ != 0 || top_ != begin_)
                enter(0, false);
        }
        void push(const Frame& f)
        {
            if (top_ == end_)
                nextBlock();
            *top_++ = f;
            ++count_;
        }
        Frame& back()
        {
            if (top_ == begin_)
                previousBlock();
            return top_[-1];
        }
        void pop()
        {
            back();
            --top_;
            --count_;
        }
        void trim()
        {
            if (blocks_.size() > 2)
                release();
        }

    private:
        void nextBlock();
        void previousBlock();
        void release();
        void enter(size_t block, bool atEnd);

        struct Block {
            Frame* frames;
            size_t capacity;
        };
        std::vector<Block> blocks_;
        size_t block_ = 0;
        Frame* begin_ = nullptr;
        Frame* top_ = nullptr;
        Frame* end_ = nullptr;
        size_t count_ = 0;
    };

    struct Run {
        int end;
        int minPos;   // the position after the minimum count
        bool enough;
    };

    // The first occurrence of something at or after a position, remembered across the
    // searches of one input, which move forwards: valid for a later position as long as
    // the occurrence found is not before it.
    struct Cursor {
        quint32 input = 0;   // the input it was found in (see input_)
        qsizetype from = -1;
        qsizetype at = -1;
    };
    template <class Find>
    qsizetype lookUp(Cursor& c, qsizetype pos, Find find) const
    {
        if (c.input != input_ || pos < c.from || (c.at >= 0 && c.at < pos)) {
            c.input = input_;
            c.from = pos;
            c.at = find(pos);
        }
        return c.at;
    }
    static constexpr int Cursors = 1 + int(RegexProgram::MaxAlsoRequired + RegexProgram::MaxRequiredSets);

    int nextOfFew(const RegexProgram& p, int pos) const;
    int nextOfSet(const RegexProgram::ByteSet& set, int pos) const;
    bool lacksRequired(int from);
    bool isCharacterStart(int pos) const;
    // -1 when the literal's finder was Unsure: the caller searches without it.
    int searchFollowing(int from);
    void checkpoint();
    void startMemo();
    bool attempt(int start);
    bool backtrack(const unsigned char*& pc, int& pos);
    bool enterBranch(const unsigned char* alt, int pos, const unsigned char*& pc);
    bool mayStart(const unsigned char* node, int pos) const;
    int matchOne(const unsigned char* node, int pos) const;
    int matchAnyCase(const unsigned char* node, int pos) const;
    int matchClass(const unsigned char* node, int pos) const;
    bool classContains(const unsigned char* node, char32_t cp) const;
    int matchBackReference(const unsigned char* node, int pos) const;
    Run scanRun(const unsigned char* operand, int pos, qint32 min, qint32 max);
    int fixedWidth(const unsigned char* operand) const;
    int charLength(int pos) const;
    int prevCharStart(int pos) const;
    bool wordBefore(int pos) const;
    bool wordAt(int pos) const;
    bool atLineStart(int pos) const;
    bool atLineEnd(int pos) const;
    void push(int kind, const unsigned char* node, int pos, int a = 0, int b = 0);
    [[noreturn]] void tooComplex() const;

    const RegexProgram* program_ = nullptr;
    const unsigned char* code_ = nullptr;
    const SearchCharacters* chars_ = nullptr;
    const unsigned char* fold_ = nullptr;
    bool utf8_ = true;
    int pair0_ = -1;
    int pair1_ = -1;

    const unsigned char* s_ = nullptr;
    int n_ = 0;
    QByteArrayView text_;

    int starts_[RegexNode::MaxGroups + 1];
    int ends_[RegexNode::MaxGroups + 1];
    int open_[RegexNode::MaxGroups + 1];
    int loopCount_[MaxLoopDepth + 1] = {};
    int loopDepth_ = 0;
    FrameStack stack_;
    qint64 budget_ = 0;
    qint64 slice_ = 0;            // the budget at which the clock is next looked at
    qint64 started_ = 0;          // the budget the search started with
    qint64 deadline_ = 0;         // the thread's processor-time clock (ns) past which it gives up

    Cursor cursors_[Cursors];     // 0: required, then the further needs
    quint32 input_ = 1;           // counts the inputs searched; a search from 0 starts one

    std::vector<int> branches_;   // offsets of the program's Branch nodes, ascending
    std::vector<quint64> memo_;   // bit (branch index * (n_ + 1) + pos): failed there
    int memoBranches_ = 0;        // branches remembered (0: not remembering)
};

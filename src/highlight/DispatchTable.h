// The 256-entry table that maps the byte at the scan position to the rule scanning one token.
#pragma once

#include "highlight/ByteSet.h"

#include <array>
#include <string_view>

// Built once per highlighter object, in its constructor. Rules are member functions of
// the highlighter; every entry starts as the fallback rule.
template <class Scanner>
class DispatchTable {
public:
    using Rule = void (Scanner::*)();

    explicit DispatchTable(Rule fallback) { rules_.fill(fallback); }

    void set(uchar c, Rule rule) { rules_[c] = rule; }
    void set(const ByteSet& set, Rule rule)
    {
        for (int c = 0; c < 256; ++c)
            if (set.contains(uchar(c))) rules_[size_t(c)] = rule;
    }
    void set(std::string_view chars, Rule rule)
    {
        for (char c : chars) rules_[uchar(c)] = rule;
    }
    void setRange(uchar first, uchar last, Rule rule)
    {
        for (int c = first; c <= last; ++c) rules_[size_t(c)] = rule;
    }
    Rule rule(uchar c) const { return rules_[c]; }

    void run(Scanner& scanner, uchar c) const { (scanner.*rules_[c])(); }

private:
    std::array<Rule, 256> rules_;
};

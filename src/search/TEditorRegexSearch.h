// The regular-expression search engine behind find and replace.
#pragma once

#include "search/TEditorSearchCustom.h"
#include "search/TRegex.h"

#include <vector>

// Finds the matches of a TRegex in a line, one after the other (an empty match moves the
// next search on by one character). Case-insensitive search turns modifier i on; the
// whole-word option does not apply to expressions.
//
// A replacement template is expanded against the groups of the occurrence being
// replaced, which the scan keeps for every match of the line. (Matching the expression
// again over the matched text alone would lose the context that \b, \B, ^ and $ see,
// and would find extra empty matches inside it.) ReplacementFor identifies the
// occurrence by its text, trying the neighbours of the one replaced before first; when
// two occurrences of a line have the same text but different groups only
// ReplacementForMatch, which is told the index, is sure to pick the right one.
class TEditorRegexSearch : public TEditorSearchCustom {
public:
    explicit TEditorRegexSearch(const CharacterSet& characterSet = CharacterSet::utf8());

    QByteArray PatternText() const override { return regex_.Expression(); }
    void AssignPattern(QByteArrayView pattern) override;
    int MatchLength(int index) const override;
    int MatchStart(int index) const override;
    int MatchCount() const override { return int(starts_.size()); }
    void AssignOptions(SearchOptions options) override;
    // A compile error or a line too complex for the expression raises ERegex.
    int ScanLine(QByteArrayView line) override;
    QByteArray ReplacementFor(QByteArrayView matched, QByteArrayView replacement) override;
    QByteArray ReplacementForMatch(int index, QByteArrayView matched, QByteArrayView replacement) override;
    void AssignCharacterSet(const CharacterSet& characterSet) override;

    TRegex& Regex() { return regex_; }

private:
    int findMatch(QByteArrayView matched) const;
    void clearResults();

    TRegex regex_;
    std::vector<int> starts_;    // 0-based
    std::vector<int> lengths_;
    std::vector<int> spans_;     // per match: (start, end) of groups 0..slots_-1, relative to the match
    int slots_ = 1;
    QByteArray line_;            // the scanned line, kept when it has matches
    int lastReplaced_ = -1;
};

// The regular-expression search engine behind find and replace.
#include "search/TEditorRegexSearch.h"

#include <cstring>

TEditorRegexSearch::TEditorRegexSearch(const CharacterSet& characterSet) : regex_(characterSet)
{
    // Case-insensitive until AssignOptions is given MatchCase, which turns modifier i off.
    regex_.SetModifier(TRegex::ModifierI, true);
}

void TEditorRegexSearch::clearResults()
{
    starts_.clear();
    lengths_.clear();
    spans_.clear();
    if (!line_.isEmpty())
        line_.clear();
    // With no replacement made yet, findMatch tries the line's first occurrence, then its last,
    // which covers a forward and a backward replace.
    lastReplaced_ = -1;
}

void TEditorRegexSearch::AssignPattern(QByteArrayView pattern)
{
    regex_.SetExpression(pattern);
    clearResults();
}

void TEditorRegexSearch::AssignOptions(SearchOptions options)
{
    regex_.SetModifier(TRegex::ModifierI, !options.testFlag(SearchOption::MatchCase));
}

void TEditorRegexSearch::AssignCharacterSet(const CharacterSet& characterSet)
{
    regex_.SetCharacterSet(characterSet);
}

int TEditorRegexSearch::ScanLine(QByteArrayView line)
{
    // Results exist only after a scan with matches, so an empty starts_ means there is nothing to
    // clear.
    if (!starts_.empty())
        clearResults();
    if (!regex_.Exec(line))
        return 0;
    slots_ = regex_.GroupCount() + 1;
    do {
        // GroupStart counts from 1; starts_ keeps 0-based positions, so a match at byte 5 is
        // stored as 4.
        const int start = regex_.GroupStart(0) - 1;
        starts_.push_back(start);
        lengths_.push_back(regex_.GroupLength(0));
        for (int g = 0; g < slots_; ++g) {
            const int gs = regex_.GroupStart(g);
            // An unmatched group gets (-1, -1). Otherwise the span is relative to the match start:
            // a match stored at 4 with a group at 1-based 7 of length 2 gives (2, 4).
            spans_.push_back(gs < 0 ? -1 : gs - 1 - start);
            spans_.push_back(gs < 0 ? -1 : gs - 1 - start + regex_.GroupLength(g));
        }
    } while (regex_.ExecNext());
    // Kept only when there are matches, so that findMatch can compare an occurrence's text with
    // the scanned bytes.
    line_ = line.toByteArray();
    return int(starts_.size());
}

int TEditorRegexSearch::MatchStart(int index) const
{
    return index >= 0 && index < int(starts_.size()) ? starts_[index] + 1 : 0;
}

int TEditorRegexSearch::MatchLength(int index) const
{
    return index >= 0 && index < int(lengths_.size()) ? lengths_[index] : 0;
}

// The match of the last scan whose text is matched: the editor replaces them in order,
// forwards or backwards, so the neighbours of the previous one are tried first.
int TEditorRegexSearch::findMatch(QByteArrayView matched) const
{
    const int count = int(starts_.size());
    auto equal = [&](int k) {
        return k >= 0 && k < count && lengths_[k] == matched.size()
            && std::memcmp(line_.constData() + starts_[k], matched.data(), size_t(matched.size())) == 0;
    };
    if (equal(lastReplaced_ + 1))
        return lastReplaced_ + 1;
    if (lastReplaced_ >= 0 && equal(lastReplaced_ - 1))
        return lastReplaced_ - 1;
    // Reached only when neither neighbour matched.
    if (lastReplaced_ < 0 && equal(count - 1))
        return count - 1;
    for (int k = 0; k < count; ++k)
        if (equal(k))
            return k;
    return -1;
}

QByteArray TEditorRegexSearch::ReplacementFor(QByteArrayView matched, QByteArrayView replacement)
{
    const int k = findMatch(matched);
    if (k < 0)   // not an occurrence of the last scan: the expression's matches inside it
        return regex_.ReplaceMatches(matched, replacement, true);
    lastReplaced_ = k;
    // Each match owns 2 * slots_ entries of spans_, so match k's row starts at 2 * slots_ * k.
    return TRegex::ExpandTemplate(replacement, matched, spans_.data() + 2 * slots_ * k, slots_);
}

QByteArray TEditorRegexSearch::ReplacementForMatch(int index, QByteArrayView matched, QByteArrayView replacement)
{
    // A wrong index or a length that differs from the recorded match falls back to finding the
    // occurrence by its text.
    if (index < 0 || index >= int(starts_.size()) || lengths_[index] != matched.size())
        return ReplacementFor(matched, replacement);
    lastReplaced_ = index;
    return TRegex::ExpandTemplate(replacement, matched, spans_.data() + 2 * slots_ * index, slots_);
}

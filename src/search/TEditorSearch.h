// The plain-text search engine: a literal pattern found with a skip-table scan.
#pragma once

#include "core/NorvelError.h"
#include "editor/CharacterSet.h"
#include "search/TEditorSearchCustom.h"

#include <QList>

class SearchCharacters;

// Raised by a search engine that cannot run as configured.
class EEditorSearch : public ENorvelError {
public:
    using ENorvelError::ENorvelError;
};

// Finds a literal pattern in a line, optionally ignoring case and optionally only as a
// whole word (no word character directly before or after it).
//
// Bytes are compared through a case map: the identity when matching case, otherwise
// the encoding's lower-casing of each byte. The scan slides a window over the line by
// the skip distance of the byte just past the window, so it reads each line once and
// builds no strings; the tables are built once per pattern and case setting.
//
// In a UTF-8 document the case map folds ASCII letters only. A case-insensitive pattern
// that holds a non-ASCII letter is compared character by character instead (an
// occurrence may then differ in length from the pattern, which MatchLength reports).
class TEditorSearch : public TEditorSearchCustom {
public:
    explicit TEditorSearch(const CharacterSet& characterSet = CharacterSet::utf8());

    QByteArray PatternText() const override { return pattern_; }
    void AssignPattern(QByteArrayView pattern) override;
    int MatchLength(int index) const override;
    int MatchStart(int index) const override;
    int MatchCount() const override { return int(results_.size()); }
    void AssignOptions(SearchOptions options) override;
    // Throws EEditorSearch ("Pattern is empty") for an empty pattern.
    int ScanLine(QByteArrayView line) override;
    QByteArray ReplacementFor(QByteArrayView matched, QByteArrayView replacement) override;
    void AssignCharacterSet(const CharacterSet& characterSet) override;

    bool CaseSensitive() const { return caseSensitive_; }
    bool WholeWord() const { return wholeWord_; }

private:
    void buildCaseMap();
    void buildTables();
    template <bool Identity> void scanBytes(QByteArrayView line);
    void scanCharacters(QByteArrayView line);
    bool isWholeWord(QByteArrayView line, qsizetype start, qsizetype end) const;

    const SearchCharacters* chars_;
    QByteArray pattern_;
    int patternLength_ = 0;
    bool caseSensitive_ = false;
    bool wholeWord_ = false;
    bool tablesValid_ = false;
    bool characterMode_ = false;     // case-insensitive UTF-8 pattern with non-ASCII letters
    unsigned char caseMap_[256];
    QByteArray mapped_;              // the pattern through the case map
    int skip_[256];
    int shift_ = 1;
    QList<char32_t> lowered_;        // character mode: the pattern's characters, lower-cased
    QList<int> results_;             // 0-based starts
    QList<int> lengths_;             // character mode only; otherwise the pattern length
};

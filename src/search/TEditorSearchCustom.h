// The interface through which find and replace searches a document one line at a time.
#pragma once

#include "search/SearchOptions.h"

#include <QByteArray>
#include <QByteArrayView>

class CharacterSet;

// A search engine finds every occurrence of its pattern in one line. Lines, patterns and
// replacement texts are bytes in the document's encoding; positions and lengths count
// bytes, positions are 1-based. Results belong to the last ScanLine only. The owner
// lends one engine to the editor for each search, so an engine must be told the
// encoding of the document it is lent to (AssignCharacterSet).
class TEditorSearchCustom {
public:
    virtual ~TEditorSearchCustom() = default;

    virtual QByteArray PatternText() const = 0;
    virtual void AssignPattern(QByteArrayView pattern) = 0;
    // Length of match index of the last scan.
    virtual int MatchLength(int index) const = 0;
    // 1-based position of match index in the scanned line; 0 for an index outside the results.
    virtual int MatchStart(int index) const = 0;
    virtual int MatchCount() const = 0;
    // An engine reads only the flags it supports.
    virtual void AssignOptions(SearchOptions options) = 0;
    // Finds all occurrences in the line, left to right and not overlapping, replacing
    // the previous results; returns their number.
    virtual int ScanLine(QByteArrayView line) = 0;
    // The text that replaces one occurrence found by the last scan.
    virtual QByteArray ReplacementFor(QByteArrayView matched, QByteArrayView replacement) = 0;
    // The same for occurrence index of the last scan, when the caller knows which it is.
    virtual QByteArray ReplacementForMatch(int index, QByteArrayView matched, QByteArrayView replacement)
    {
        Q_UNUSED(index);
        return ReplacementFor(matched, replacement);
    }
    // The encoding of the lines that follow; UTF-8 until told otherwise.
    virtual void AssignCharacterSet(const CharacterSet& characterSet) = 0;
};

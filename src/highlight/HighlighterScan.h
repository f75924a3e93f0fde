// What the editor engine runs on a text buffer with a highlighter: rescans, token lookup, word characters.
#pragma once

#include "highlight/ByteSet.h"

#include <QByteArray>
#include <QByteArrayView>

class TCustomHighlighter;
class TEditorStringList;
class THighlighterAttributes;

// A highlighter sees at most the first ScannedLineBytes bytes of a line: beyond them a
// line paints in the plain text colours, and its end state is the state reached there.
// Scanning a line of megabytes (minified code, data) on every keystroke and every paint
// would make typing lag, for colours nobody reads that deep into a line.
inline constexpr qsizetype ScannedLineBytes = 64 * 1024;
inline QByteArrayView ScannedPart(QByteArrayView line)
{
    return line.first(qMin(line.size(), ScannedLineBytes));
}

// Rescans from line index on and stores each line's end state in the buffer, stopping
// at the first line whose new end state equals the one it already had. Returns the
// index of the last line scanned (its stored state is now current), or index itself
// when it is at or past the line count. Line index starts from the state stored for
// the line before it (the cleared state for line 0), so that state must be current.
// A negative index is taken as 0.
//
// Each SetLineRange opens its own update pair; the editor calls this from inside a
// buffer notification, or brackets it, so that the pairs send no notifications.
int RescanRanges(TEditorStringList& lines, TCustomHighlighter& highlighter, int index);

// For OnLinesInserted(index, count): every inserted line is scanned, then RescanRanges
// goes on from the line after them. A line created by InsertLines holds state 0, a
// stand-in that says nothing about the line: stopping where an inserted line's state
// happened to equal it would leave the lines after the insertion with states scanned
// from what stood before it (an empty line ends a continued string in state 0). Returns
// the last line scanned.
int RescanInsertedRanges(TEditorStringList& lines, TCustomHighlighter& highlighter, int index, int count);

// The rescan behind an editor whose stored states are current only for the lines before
// `limit` (a large document is scanned ahead of the view in slices). Scans from line
// index on (its start state must be current) and stores each end state; stops after the
// first line at or past mustScan whose new state equals its stored one (settled: the
// lines after it up to limit are current as they are), before line limit, or after
// budget lines. Returns the line after the last one scanned.
struct TBoundedRescan {
    int next = 0;
    bool settled = false;
};
TBoundedRescan RescanBounded(TEditorStringList& lines, TCustomHighlighter& highlighter, int index, int mustScan,
                             int limit, int budget);

// Scans every line from the cleared state and stores each end state. Nothing happens
// for an empty buffer. The caller brackets it with BeginUpdate/EndUpdate.
void RescanAllRanges(TEditorStringList& lines, TCustomHighlighter& highlighter);

// The token under a 1-based (line, column), scanned from the state stored for the line
// before. found is false (empty text, no attribute, kind -1) when there is no
// highlighter, the line does not exist, or the column is below 1 or past the line's
// scanned part.
struct TTokenAtPosition {
    bool found = false;
    QByteArray text;
    THighlighterAttributes* attribute = nullptr;
    int kind = -1;
    int start = -1;   // 0-based offset of the token in the line
};
TTokenAtPosition AttributeAtPosition(const TEditorStringList& lines, TCustomHighlighter* highlighter,
                                     int line, int column);

// The bytes the editor's word operations take as word characters: the highlighter's
// IdentifierCharSet minus its WordBreakCharSet, or without a highlighter the digits,
// ASCII letters, underscore and 0xC0-0xD6, 0xD8-0xF6, 0xF8-0xFF. Every other byte
// except 0x00 is a word break (isWordBreakChar).
ByteSet editorWordChars(const TCustomHighlighter* highlighter);
inline bool isWordBreakChar(const ByteSet& wordChars, uchar c) { return c != 0 && !wordChars.contains(c); }

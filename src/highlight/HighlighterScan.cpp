// What the editor engine runs on a text buffer with a highlighter: rescans, token lookup, word characters.
#include "highlight/HighlighterScan.h"

#include "editor/TEditorStringList.h"
#include "highlight/TCustomHighlighter.h"

#include <type_traits>

// The buffer's stored line values are read and compared directly as scan states, so the two types
// must be one and the same.
static_assert(std::is_same_v<TScanState, TLineRange>, "the buffer stores the highlighter's state word");

namespace {

// The previous line's stored end state is read as this line's start state, so it must already be
// current, or every state scanned from here on is wrong.
void setStartState(const TEditorStringList& lines, TCustomHighlighter& highlighter, int index)
{
    if (index == 0)
        highlighter.ClearScanState();
    else
        highlighter.RestoreScanState(lines.LineRange(index - 1));
}

} // namespace

int RescanRanges(TEditorStringList& lines, TCustomHighlighter& highlighter, int index)
{
    const int count = lines.Count();
    if (index >= count)
        return index;
    index = qMax(index, 0);
    setStartState(lines, highlighter, index);
    for (int n = index;; ++n) {
        // Only the first ScannedLineBytes bytes are scanned, so the end state stored for a longer
        // line is the state reached at that cut.
        highlighter.BeginLine(ScannedPart(lines.LineView(n)), n);
        // The scanner has to reach the line's end before ScanState gives the state the next line
        // starts from.
        highlighter.SkipToLineEnd();
        const TScanState state = highlighter.ScanState();
        // An unchanged end state means every later line starts as before, so their stored states
        // still hold and the scan can stop.
        if (state == lines.LineRange(n))
            return n;
        lines.SetLineRange(n, state);
        // The loop has no condition of its own, so this is what ends it when no line settles.
        if (n == count - 1)
            return n;
    }
}

int RescanInsertedRanges(TEditorStringList& lines, TCustomHighlighter& highlighter, int index, int count)
{
    index = qMax(index, 0);
    const int end = qMin(index + count, lines.Count());
    if (index >= end)
        return index;
    setStartState(lines, highlighter, index);
    for (int n = index; n < end; ++n) {
        highlighter.BeginLine(lines.LineView(n), n);
        highlighter.SkipToLineEnd();
        // The state is stored without being compared, because an inserted line's old state 0 says
        // nothing.
        lines.SetLineRange(n, highlighter.ScanState());
    }
    // The lines after the insertion are rescanned with the usual early stop. With none left, the
    // last inserted line is returned.
    return end < lines.Count() ? RescanRanges(lines, highlighter, end) : end - 1;
}

TBoundedRescan RescanBounded(TEditorStringList& lines, TCustomHighlighter& highlighter, int index, int mustScan,
                             int limit, int budget)
{
    index = qMax(index, 0);
    limit = qMin(limit, lines.Count());
    TBoundedRescan result{index, false};
    if (index >= limit || budget <= 0)
        return result;
    setStartState(lines, highlighter, index);
    // The sum is taken in 64 bits so that a large budget cannot overflow int. Example: index 100
    // with budget INT_MAX gives a sum past INT_MAX, and limit then caps it.
    const int end = int(qMin<qint64>(limit, qint64(index) + budget));
    for (int n = index; n < end; ++n) {
        highlighter.BeginLine(ScannedPart(lines.LineView(n)), n);
        highlighter.SkipToLineEnd();
        const TScanState state = highlighter.ScanState();
        // next is set before the check, so a settled result points past the matching line.
        result.next = n + 1;
        // Below mustScan a matching state does not stop the scan; those lines are always rescanned
        // and stored.
        if (n >= mustScan && state == lines.LineRange(n)) {
            result.settled = true;
            return result;
        }
        lines.StoreLineRange(n, state);
    }
    // Reaching here means the scan stopped at limit or at the budget without settling, and next is
    // the line to resume from.
    return result;
}

void RescanAllRanges(TEditorStringList& lines, TCustomHighlighter& highlighter)
{
    const int count = lines.Count();
    if (count == 0)
        return;
    highlighter.ClearScanState();
    for (int n = 0; n < count; ++n) {
        highlighter.BeginLine(ScannedPart(lines.LineView(n)), n);
        highlighter.SkipToLineEnd();
        lines.SetLineRange(n, highlighter.ScanState());
    }
}

TTokenAtPosition AttributeAtPosition(const TEditorStringList& lines, TCustomHighlighter* highlighter,
                                     int line, int column)
{
    TTokenAtPosition result;
    if (!highlighter || line < 1 || line > lines.Count() || column < 1)
        return result;
    const int index = line - 1;
    const QByteArrayView text = ScannedPart(lines.LineView(index));
    // Columns are 1-based, so column == size is the last byte. A column inside a long line but
    // past the scanned part counts as not found.
    if (column > text.size())
        return result;
    setStartState(lines, *highlighter, index);
    highlighter->BeginLine(text, index);
    // Each token spans from its start to the next token's start, or to the line's end for the last
    // one. Example: for "int x", column 4 misses "int" (end 3) and finds " " with start 3.
    while (!highlighter->AtLineEnd()) {
        const int start = highlighter->TokenStart();
        // A column that falls before the current token's start lies in no token, so the walk ends
        // unfound.
        if (column < start + 1)
            break;
        THighlighterAttributes* attribute = highlighter->TokenAttribute();
        const int kind = highlighter->TokenKind();
        // The scanner must advance first, because the token's end is the next token's start.
        highlighter->Advance();
        const int end = highlighter->AtLineEnd() ? int(text.size()) : highlighter->TokenStart();
        if (column < end + 1) {
            result.found = true;
            result.text = text.sliced(start, end - start).toByteArray();
            result.attribute = attribute;
            result.kind = kind;
            result.start = start;
            return result;
        }
    }
    return result;
}

ByteSet editorWordChars(const TCustomHighlighter* highlighter)
{
    // This is a set difference, so a byte that is in both sets counts as a word break.
    if (highlighter)
        return highlighter->IdentifierCharSet() - highlighter->WordBreakCharSet();
    return ByteSet::asciiIdentifier() | ByteSet::range(0xC0, 0xD6) | ByteSet::range(0xD8, 0xF6)
         | ByteSet::range(0xF8, 0xFF);
}

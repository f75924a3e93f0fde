/*
 * Prepares one buffer line for painting, only as far as each paint asks. prepare compares the
 * editor, line, buffer change stamp, highlighter and character set with those of the last call and
 * drops all derived state when any differs. It then maps only the requested cells to bytes and
 * tokenizes only up to the requested cell. mapCells fills byteOfCell_ and tail_ for a window
 * around the requested cells. tokenize reruns the highlighter from the line's start and uses
 * cellOfByte's forward-moving cursor to turn each token's byte offsets into cells.
 */
#include "editor/view/TEditorLineLayout.h"

#include "editor/DisplayColumns.h"
#include "editor/GraphemeClusters.h"
#include "editor/TCustomEditor.h"
#include "highlight/HighlighterScan.h"
#include "highlight/TCustomHighlighter.h"

void TEditorLineLayout::prepare(const TCustomEditor& editor, int line, int from, int to)
{
    const TEditorStringList& lines = editor.Lines();
    const quint64 stamp = lines.ChangeStamp();
    TCustomHighlighter* highlighter = editor.Highlighter();
    const CharacterSet* charset = &editor.Charset();
    // A changed stamp means the buffer changed. text_ may then point into stale buffer memory, so
    // the text, cell map and tokens are all rebuilt.
    if (&editor != editor_ || line != line_ || stamp != stamp_ || highlighter != highlighter_ || charset != charset_) {
        editor_ = &editor;
        line_ = line;
        stamp_ = stamp;
        highlighter_ = highlighter;
        charset_ = charset;
        const int index = line - 1;
        simple_ = lines.OneCellPerByte(index);
        // Only a line with tabs needs its own expanded copy. Other lines are viewed in place in
        // the buffer, without copying.
        if (lines.LineFlags(index) & TEditorStringList::TabsPresent) {
            owned_ = lines.ExpandedLine(index);
            text_ = owned_;
        } else {
            owned_.clear();
            text_ = lines.LineView(index);   // valid until the buffer changes, and so is the stamp
        }
        // utf8_ is null for any character set that is not UTF-8, and it is passed to ColumnsUpTo
        // in that form.
        utf8_ = charset->isUtf8() ? charset : nullptr;
        cells_ = lines.ExpandedLineLength(index);
        mapFrom_ = 0;
        byteOfCell_.clear();
        tail_.clear();
        tokens_.clear();
        tokenizedTo_ = 0;
        reachedEnd_ = false;
    }
    from = qBound(0, from, cells_);
    to = qBound(from, to, cells_);
    // Remaps only when an end of the range falls outside the current window. For example, with
    // cells 0–115 mapped, a request for [100, 120) remaps because cell 119 is not mapped. The new
    // map replaces the old one rather than extending it.
    if (!simple_ && to > from && !(mapped(from) && mapped(to - 1)))
        mapCells(from, to);
    // Tokenizes again when the tokens fall short of `to`, or when the line's end is requested.
    // reachedEnd_ stops all further work once the whole line is covered.
    if (highlighter_ && !reachedEnd_ && (tokenizedTo_ < to || to == cells_))
        tokenize(to);
}

void TEditorLineLayout::mapCells(int from, int to)
{
    // A margin on both sides: a tab's span or a wide character may cross the edges.
    constexpr int Margin = 16;
    from = qMax(0, from - Margin);
    to = qMin(cells_, to + Margin);
    // mapFrom_ takes the column where ColumnsUpTo stops rather than `from` itself, and the walk
    // starts at the byte it returns there.
    const DisplayColumnsStop start = ColumnsUpTo(text_, 1, utf8_, -1, from);
    mapFrom_ = int(start.column);
    byteOfCell_.clear();
    tail_.clear();
    qsizetype byte = start.byte;
    for (int cell = mapFrom_; cell < to && byte < text_.size();) {
        const GraphemeClusters::Cluster c = GraphemeClusters::startingAt(*charset_, text_, byte);
        // Every cell of a cluster maps to the cluster's first byte, and only the first cell is not
        // a tail. For example, a wide character at byte 10 gives cells mapped to 10 and 10, with
        // tail flags false and true.
        for (int k = 0; k < c.cells; ++k) {
            byteOfCell_.push_back(int(byte));
            tail_.push_back(k > 0);
        }
        cell += c.cells;
        byte += c.length;
    }
}

int TEditorLineLayout::cellOfByte(int byte)
{
    if (simple_)
        return byte;
    // The cursor only moves forward. A byte before it restarts counting from the line's start.
    if (byte < cursorByte_)
        cursorByte_ = cursorCell_ = 0;
    const DisplayColumnsStop stop = ColumnsUpTo(text_.sliced(cursorByte_), 1, utf8_, byte - cursorByte_);
    cursorByte_ += int(stop.byte);
    cursorCell_ += int(stop.column);
    return cursorCell_;
}

void TEditorLineLayout::tokenize(int to)
{
    // A highlighter cannot resume inside a line: each call starts over from the line's
    // start and goes at least twice as far as the one before.
    const int wanted = qMax(to, 2 * tokenizedTo_);
    tokens_.clear();
    cursorByte_ = cursorCell_ = 0;
    TCustomHighlighter& hl = *highlighter_;
    if (line_ == 1 || line_ - 2 >= editor_->ScannedLines())
        hl.ClearScanState();   // a line the scan ahead of the view has not reached yet
    else
        hl.RestoreScanState(editor_->Lines().LineRange(line_ - 2));
    const QByteArrayView scanned = ScannedPart(text_);
    hl.BeginLine(scanned, line_ - 1);
    while (!hl.AtLineEnd()) {
        const int b0 = hl.TokenStart();
        THighlighterAttributes* attribute = hl.TokenAttribute();
        hl.Advance();
        // The last token ends where the scanned part of the line ends.
        const int b1 = hl.AtLineEnd() ? int(scanned.size()) : hl.TokenStart();
        bool blank = true;
        for (int i = b0; i < b1 && blank; ++i) blank = text_[i] == ' ' || text_[i] == '\t';
        const int c0 = cellOfByte(b0);
        const int c1 = cellOfByte(b1);
        // A token that covers no cells is dropped. The remaining tokens still follow each other
        // without gaps.
        if (c1 > c0)
            tokens_.push_back({c0, c1, attribute, blank});
        // Stops once `wanted` is reached. A token that ends the line instead lets the loop finish
        // and mark the line's end as reached.
        if (c1 >= wanted && !hl.AtLineEnd()) {
            tokenizedTo_ = c1;
            return;
        }
    }
    const int scannedEnd = cellOfByte(int(scanned.size()));
    // Bytes beyond the scanned part form one token with no attribute, which paints in the plain
    // text colours.
    if (scannedEnd < cells_)
        tokens_.push_back({scannedEnd, cells_, nullptr, false});
    tokenizedTo_ = cells_;
    reachedEnd_ = true;
}

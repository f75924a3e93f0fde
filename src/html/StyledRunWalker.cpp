// The highlighted text of a buffer as runs of bytes with one attribute each, line by line.
#include "html/StyledRunWalker.h"

#include "editor/TEditorStringList.h"
#include "highlight/TCustomHighlighter.h"

StyledRunWalker::StyledRunWalker(const TEditorStringList& lines, TCustomHighlighter* highlighter)
    : lines_(lines), highlighter_(highlighter)
{
    checkpoints_.push_back(0);   // line 0 begins in the cleared state; the value is unused
}

int StyledRunWalker::lineCount() const
{
    return lines_.Count();
}

QByteArrayView StyledRunWalker::lineText(int line) const
{
    return lines_.LineView(line);
}

std::span<const StyledRun> StyledRunWalker::runs(int line)
{
    runs_.clear();
    if (line < 0 || line >= lines_.Count())
        return {};
    if (!highlighter_) {
        const int length = int(lines_.LineView(line).size());
        if (length > 0)
            runs_.push_back({0, length, nullptr});
        return runs_;
    }
    // When line equals nextLine_, nextState_ already holds its start state, so ascending calls
    // skip the catch-up loop entirely.
    if (line != nextLine_) {
        // Resume from the nearest known state at or before the line.
        const int k = qMin(line / CheckpointInterval, int(checkpoints_.size()) - 1);
        // The current position is kept when it lies between checkpoint k and the requested line,
        // because no checkpoint gets closer. Otherwise the walk restarts from checkpoint k; this
        // also covers going backwards.
        if (nextLine_ > line || nextLine_ < k * CheckpointInterval) {
            nextLine_ = k * CheckpointInterval;
            nextState_ = checkpoints_[k];
        }
        while (nextLine_ < line) {
            const QByteArrayView text = lines_.LineView(nextLine_);
            // The highlighter may be shared, so every line restores its own start state before
            // BeginLine instead of trusting what the highlighter holds.
            if (nextLine_ == 0) highlighter_->ClearScanState();
            else highlighter_->RestoreScanState(nextState_);
            highlighter_->BeginLine(text, nextLine_);
            highlighter_->SkipToLineEnd();
            nextState_ = highlighter_->ScanState();
            ++nextLine_;
            if (nextLine_ % CheckpointInterval == 0 && int(checkpoints_.size()) == nextLine_ / CheckpointInterval)
                checkpoints_.push_back(nextState_);
        }
    }
    scanLine(line);
    return runs_;
}

void StyledRunWalker::scanLine(int line)
{
    const QByteArrayView text = lines_.LineView(line);
    const int size = int(text.size());
    if (line == 0) highlighter_->ClearScanState();
    else highlighter_->RestoreScanState(nextState_);
    highlighter_->BeginLine(text, line);
    while (!highlighter_->AtLineEnd()) {
        // Token positions are clamped to the line, so a run's bytes always lie inside text.
        const int start = qBound(0, highlighter_->TokenStart(), size);
        THighlighterAttributes* attribute = highlighter_->TokenAttribute();
        highlighter_->Advance();
        // The last token always extends to the line end, so trailing bytes the highlighter did not
        // report still get a run.
        const int end = highlighter_->AtLineEnd() ? size : qBound(start, highlighter_->TokenStart(), size);
        // Tokens of zero length are skipped, so no run is ever empty.
        if (end <= start)
            continue;
        // A token that continues a run of the same attribute extends that run instead of starting
        // a new one.
        if (!runs_.empty() && runs_.back().attribute == attribute && runs_.back().start + runs_.back().length == start)
            runs_.back().length += end - start;
        else
            runs_.push_back({start, end - start, attribute});
    }
    // This leaves the walker positioned at the following line, which is what makes ascending
    // access scan each line only once.
    nextState_ = highlighter_->ScanState();
    nextLine_ = line + 1;
    if (nextLine_ % CheckpointInterval == 0 && int(checkpoints_.size()) == nextLine_ / CheckpointInterval)
        checkpoints_.push_back(nextState_);
}

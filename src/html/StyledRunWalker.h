// The highlighted text of a buffer as runs of bytes with one attribute each, line by line.
#pragma once

#include <QByteArrayView>

#include <span>
#include <vector>

class TCustomHighlighter;
class TEditorStringList;
class THighlighterAttributes;

// A stretch of one line drawn in one attribute: bytes start .. start + length - 1.
// A run never splits a token, so it never splits a character either.
struct StyledRun {
    int start = 0;
    int length = 0;
    THighlighterAttributes* attribute = nullptr;   // none: the default colours and style
};

// Walks the lines of a buffer through a highlighter: the exporters, the printer and the
// print preview all see the text this way. Adjacent tokens of the same attribute are
// one run; a line without a highlighter (or an empty one) is a single run with no
// attribute (an empty line has no runs).
//
// The walk keeps its own scan states (one for every CheckpointInterval lines, and the
// state after the last line it scanned), so lines may be asked in any order and other
// scans may use the same shared highlighter between two calls: each call restores the
// state it needs before it scans. Asking lines in ascending order scans each line once.
// The buffer must not change while the walker lives.
class StyledRunWalker {
public:
    static constexpr int CheckpointInterval = 256;

    StyledRunWalker(const TEditorStringList& lines, TCustomHighlighter* highlighter);

    int lineCount() const;
    QByteArrayView lineText(int line) const;
    // The runs of a 0-based line, valid until the next call; empty outside the buffer.
    std::span<const StyledRun> runs(int line);

private:
    void scanLine(int line);

    const TEditorStringList& lines_;
    TCustomHighlighter* highlighter_;
    std::vector<StyledRun> runs_;
    // checkpoints_[k] is the state in which line k * CheckpointInterval begins.
    std::vector<qint32> checkpoints_;
    int nextLine_ = 0;          // the line whose start state is nextState_
    qint32 nextState_ = 0;
};

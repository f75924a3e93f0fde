// The marks of one editor in insertion order, and its ten bookmark slots.
#pragma once

#include "editor/TEditorMark.h"

#include <QList>

#include <vector>

#include <functional>
#include <memory>

// Owns its marks. Bookmarks live in the list and in their numbered slot at the same time.
// Every addition or removal calls OnChange with the affected line so the owner can
// repaint the gutter.
class TEditorMarkList {
public:
    // Adds an owned mark; returns it.
    TEditorMark* Add(std::unique_ptr<TEditorMark> mark);
    // Removes and destroys the mark (and empties its bookmark slot).
    void Remove(TEditorMark* mark);
    void Clear();

    int Count() const { return int(marks_.size()); }
    TEditorMark* At(int i) const { return marks_[size_t(i)].get(); }
    // The marks on a line in list order, at most 16 of them.
    QList<TEditorMark*> MarksOnLine(int line) const;

    TEditorMark* Bookmark(int number) const { return number >= 0 && number < 10 ? slots_[number] : nullptr; }

    // Marks on fromLine and below move by delta lines, but not above floorLine: lines
    // inserted before fromLine push them down; for removed lines, marks on the removed
    // lines end up on floorLine, where the deletion happened.
    void ShiftLines(int fromLine, int delta, int floorLine);

    std::function<void(int line)> OnChange;

private:
    std::vector<std::unique_ptr<TEditorMark>> marks_;
    TEditorMark* slots_[10] = {};
};

/*
 * Owns each mark through a unique pointer in insertion order, while the ten bookmark slots hold
 * plain pointers into those same marks. Add, Remove and Clear keep the slots in step with the
 * list, and each change that alters anything calls OnChange.
 */
#include "editor/TEditorMarkList.h"

TEditorMark* TEditorMarkList::Add(std::unique_ptr<TEditorMark> mark)
{
    TEditorMark* added = mark.get();
    // A bookmark number of 10 or more keeps the mark in the list only; a second bookmark with a
    // taken number takes the slot, and the earlier mark stays listed.
    if (added->IsBookmark() && added->BookmarkNumber < 10)
        slots_[added->BookmarkNumber] = added;
    marks_.push_back(std::move(mark));
    if (OnChange) OnChange(added->Line);
    return added;
}

void TEditorMarkList::Remove(TEditorMark* mark)
{
    for (size_t i = 0; i < marks_.size(); ++i) {
        if (marks_[i].get() != mark)
            continue;
        // The slot is emptied before the erase destroys the mark, so Bookmark never returns a
        // destroyed mark.
        for (TEditorMark*& slot : slots_)
            if (slot == mark) slot = nullptr;
        const int line = mark->Line;
        marks_.erase(marks_.begin() + qsizetype(i));
        if (OnChange) OnChange(line);
        return;
    }
}

void TEditorMarkList::Clear()
{
    marks_.clear();
    for (TEditorMark*& slot : slots_) slot = nullptr;
    if (OnChange) OnChange(0);
}

QList<TEditorMark*> TEditorMarkList::MarksOnLine(int line) const
{
    QList<TEditorMark*> found;
    for (const auto& mark : marks_)
        if (mark->Line == line && found.size() < 16)
            found.append(mark.get());
    return found;
}

void TEditorMarkList::ShiftLines(int fromLine, int delta, int floorLine)
{
    bool moved = false;
    for (const auto& mark : marks_)
        if (mark->Line >= fromLine) {
            mark->Line = qMax(mark->Line + delta, qMax(floorLine, 1));
            moved = true;
        }
    if (moved && OnChange) OnChange(0);
}

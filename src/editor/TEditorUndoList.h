// The records of changes an editor can undo or redo, with change ids, blocks and the saved point.
#pragma once

#include "editor/EditorTypes.h"

#include <QByteArray>
#include <QByteArrayView>

#include <deque>
#include <functional>
#include <optional>

// What kind of change a record describes. The numbers order the grouping rule of undo
// and redo; 23 and 24 are not used.
enum UndoReason : quint8 {
    urInsert = 0,
    urPaste = 1,
    urDragDropInsert = 2,
    urDeleteAfterCaret = 3,
    urDelete = 4,
    urLineBreak = 5,
    urIndent = 6,
    urUnindent = 7,
    urSilentDelete = 8,
    urSilentDeleteAfterCaret = 9,
    urAutoCompleteBegin = 10,
    urAutoCompleteEnd = 11,
    urPasteBegin = 12,
    urPasteEnd = 13,
    urSpecial1Begin = 14,
    urSpecial1End = 15,
    urSpecial2Begin = 16,
    urSpecial2End = 17,
    urCaret = 18,
    urSelection = 19,
    urNothing = 20, // the last reason of an empty list; never stored
    urGroupBreak = 21,
    urDeleteAll = 22,
    urWhiteSpaceAdd = 25,
};

// One recorded change. Text is what the change removed (for insert-type records, what the
// insertion replaced, usually nothing). Every record of one compound change shares its
// ChangeId; ids are never 0.
struct TEditorUndoItem {
    UndoReason Reason = urNothing;
    TSelectionMode SelectionMode = smNormal;
    TBufferCoord StartPos;
    TBufferCoord EndPos;
    QByteArray Text;
    quint32 ChangeId = 0;
};

// A stack of change records (the top is the newest) with the bookkeeping that the editor's
// undo and redo replay relies on. Replaying is the editor's; this list only stores.
//
// Change ids: records added outside a block each get the next id; every record added while
// the block change id is set (an open block, or a replay that sets it) gets that id. Ids
// advance by 1 with 32-bit wrap-around and never become 0.
//
// Blocks nest: BeginBlock and EndBlock calls must match, and every record between the
// outermost pair shares one id. A block opened while a replay has set the block change id
// (a redone line break runs the line-break command, which opens a block) joins that id,
// and its end gives the id back to the replay.
//
// The maximum (MaxUndoActions) bounds the record count: whenever it is exceeded the oldest
// records go, and FullUndoImpossible is set until Clear.
//
// The saved point remembers the top record's id when the document was saved, so that
// IsAtSavedPoint says whether the text is back to the saved state.
class TEditorUndoList {
public:
    static constexpr int DefaultMaxUndoActions = 1024;

    TEditorUndoList() = default;
    TEditorUndoList(const TEditorUndoList&) = delete;
    TEditorUndoList& operator=(const TEditorUndoList&) = delete;

    // Called after a record other than a group break has been added (after the maximum
    // has been enforced), and at the end of an outermost block whose id the top record
    // carries.
    std::function<void(TEditorUndoList* sender)> OnAdded;

    // Records a change; nothing while locked.
    void AddChange(UndoReason reason, const TBufferCoord& start, const TBufferCoord& end, QByteArrayView text,
                   TSelectionMode mode);
    // Pushes a record as it is, keeping its ChangeId (a record moved back from the other
    // list); otherwise like AddChange, so nothing while locked.
    void PushItem(TEditorUndoItem item);
    // Adds a group break unless the top record already is one.
    void AddGroupBreak();

    // The outermost block takes the next id, or keeps a block change id already set.
    void BeginBlock();
    // Nothing when no block is open. Closing the outermost block restores the block change
    // id it found (0 outside a replay, and then the next id advances) and notifies when the
    // top record carries the block's id.
    void EndBlock();
    int BlockCount() const { return blockCount_; }
    // The id given to records while non-zero. A replay sets it to the id of the change it
    // moves over and restores it afterwards.
    quint32 BlockChangeId() const { return blockChangeId_; }
    void SetBlockChangeId(quint32 id) { blockChangeId_ = id; }
    // The id the next change outside a block will get.
    quint32 NextChangeId() const { return nextChangeId_; }
    // Sets where numbering continues; 0 is taken as 1.
    void SetNextChangeId(quint32 id) { nextChangeId_ = id == 0 ? 1 : id; }

    // urNothing for an empty list.
    UndoReason LastChangeReason() const;
    // The top record; null for an empty list. Valid until the list changes.
    const TEditorUndoItem* PeekItem() const;
    // Removes and returns the top record; nothing for an empty list.
    std::optional<TEditorUndoItem> PopItem();
    bool CanUndo() const { return !items_.empty(); }
    int ItemCount() const { return int(items_.size()); }
    // Record i counted from the oldest (0) to the top (ItemCount() - 1).
    const TEditorUndoItem& Item(int index) const { return items_[size_t(index)]; }

    // Locks nest; Unlock never goes below 0.
    void Lock() { ++lockCount_; }
    void Unlock();
    bool IsLocked() const { return lockCount_ > 0; }

    // Frees every record and clears FullUndoImpossible; ids and the saved point stay.
    void Clear();

    int MaxUndoActions() const { return maxUndoActions_; }
    // A negative value becomes 0; a changed maximum is enforced at once.
    void SetMaxUndoActions(int value);
    // Old records were dropped to respect the maximum since the last Clear.
    bool FullUndoImpossible() const { return fullUndoImpossible_; }

    // Remembers the top record's id (the empty list when there is none) as the saved point.
    void MarkSavedPoint();
    // Makes the saved point unreachable if the list stands at it now (the document was
    // marked modified without a recorded change).
    void DropSavedPoint();
    // Whether the top record is the one that was on top when the point was marked (for an
    // empty list: whether the point was marked on an empty list). Once records have been
    // dropped by the maximum while the point was the empty list, the empty list no longer
    // stands for the saved text and the point is unreachable.
    bool IsAtSavedPoint() const;

private:
    quint32 topId() const { return items_.empty() ? 0 : items_.back().ChangeId; }
    void push(TEditorUndoItem&& item);
    void enforceMaximum();
    void advanceChangeId();

    // The saved point as a top id, or Unreachable. Kept wider than the ids because every
    // 32-bit value but 0 is a valid id.
    static constexpr qint64 Unreachable = -1;

    std::deque<TEditorUndoItem> items_;
    quint32 blockChangeId_ = 0;
    // The block change id found by the outermost BeginBlock.
    quint32 outerBlockChangeId_ = 0;
    int blockCount_ = 0;
    bool fullUndoImpossible_ = false;
    int lockCount_ = 0;
    int maxUndoActions_ = DefaultMaxUndoActions;
    quint32 nextChangeId_ = 1;
    qint64 savedPointId_ = 0;
};

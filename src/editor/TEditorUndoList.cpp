// The records of changes an editor can undo or redo, with change ids, blocks and the saved point.
#include "editor/TEditorUndoList.h"

void TEditorUndoList::AddChange(UndoReason reason, const TBufferCoord& start, const TBufferCoord& end,
                                QByteArrayView text, TSelectionMode mode)
{
    if (lockCount_ > 0) return;
    TEditorUndoItem item;
    item.Reason = reason;
    item.SelectionMode = mode;
    item.StartPos = start;
    item.EndPos = end;
    item.Text = text.toByteArray();
    if (blockChangeId_ != 0) {
        item.ChangeId = blockChangeId_;
    } else {
        item.ChangeId = nextChangeId_;
        // Inside a block the next id stays where it is: the block's records all carry the
        // id the block took from it, and EndBlock advances it once.
        if (blockCount_ == 0) advanceChangeId();
    }
    push(std::move(item));
}

void TEditorUndoList::PushItem(TEditorUndoItem item)
{
    if (lockCount_ > 0) return;
    push(std::move(item));
}

void TEditorUndoList::push(TEditorUndoItem&& item)
{
    const bool groupBreak = item.Reason == urGroupBreak;
    items_.push_back(std::move(item));
    enforceMaximum();
    if (!groupBreak && OnAdded) OnAdded(this);
}

void TEditorUndoList::AddGroupBreak()
{
    if (LastChangeReason() != urGroupBreak) AddChange(urGroupBreak, {}, {}, {}, smNormal);
}

void TEditorUndoList::BeginBlock()
{
    if (blockCount_++ > 0) return; // nested: the outer block's id goes on
    outerBlockChangeId_ = blockChangeId_;
    if (blockChangeId_ == 0) blockChangeId_ = nextChangeId_;
}

void TEditorUndoList::EndBlock()
{
    if (blockCount_ == 0) return;
    if (--blockCount_ > 0) return;
    const quint32 blockId = blockChangeId_;
    blockChangeId_ = outerBlockChangeId_;
    outerBlockChangeId_ = 0;
    if (blockChangeId_ == 0) advanceChangeId();
    if (!items_.empty() && items_.back().ChangeId == blockId && OnAdded) OnAdded(this);
}

void TEditorUndoList::advanceChangeId()
{
    ++nextChangeId_;
    if (nextChangeId_ == 0) nextChangeId_ = 1;
}

UndoReason TEditorUndoList::LastChangeReason() const
{
    return items_.empty() ? urNothing : items_.back().Reason;
}

const TEditorUndoItem* TEditorUndoList::PeekItem() const
{
    return items_.empty() ? nullptr : &items_.back();
}

std::optional<TEditorUndoItem> TEditorUndoList::PopItem()
{
    if (items_.empty()) return std::nullopt;
    TEditorUndoItem item = std::move(items_.back());
    items_.pop_back();
    return item;
}

void TEditorUndoList::Unlock()
{
    if (lockCount_ > 0) --lockCount_;
}

void TEditorUndoList::Clear()
{
    items_.clear();
    fullUndoImpossible_ = false;
}

void TEditorUndoList::SetMaxUndoActions(int value)
{
    if (value < 0) value = 0;
    if (value == maxUndoActions_) return;
    maxUndoActions_ = value;
    enforceMaximum();
}

void TEditorUndoList::enforceMaximum()
{
    if (int(items_.size()) <= maxUndoActions_) return;
    fullUndoImpossible_ = true;
    while (int(items_.size()) > maxUndoActions_) items_.pop_front();
    // Undoing can no longer get back to the text the empty list stood for.
    if (savedPointId_ == 0) savedPointId_ = Unreachable;
}

void TEditorUndoList::MarkSavedPoint()
{
    savedPointId_ = topId();
}

void TEditorUndoList::DropSavedPoint()
{
    if (savedPointId_ == qint64(topId())) savedPointId_ = Unreachable;
}

bool TEditorUndoList::IsAtSavedPoint() const
{
    return savedPointId_ == qint64(topId());
}

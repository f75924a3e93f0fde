// The undo list's bookkeeping: change ids, blocks, group breaks, the maximum and the saved point.
#include "editor/TEditorUndoList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class UndoList : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.OnAdded = [this](TEditorUndoList* sender) {
            EXPECT_EQ(sender, &list);
            ++notified;
        };
    }

    void add(UndoReason reason = urInsert, QByteArrayView text = {})
    {
        list.AddChange(reason, TBufferCoord{1, 1}, TBufferCoord{2, 1}, text, smNormal);
    }
    std::vector<quint32> ids() const
    {
        std::vector<quint32> result;
        for (int i = 0; i < list.ItemCount(); ++i) result.push_back(list.Item(i).ChangeId);
        return result;
    }

    TEditorUndoList list;
    int notified = 0;
};

using Ids = std::vector<quint32>;

TEST_F(UndoList, RecordsKeepWhatTheyWereGiven)
{
    EXPECT_EQ(list.LastChangeReason(), urNothing);
    EXPECT_EQ(list.PeekItem(), nullptr);
    EXPECT_FALSE(list.PopItem().has_value());
    EXPECT_FALSE(list.CanUndo());

    list.AddChange(urDeleteAfterCaret, TBufferCoord{3, 2}, TBufferCoord{1, 4}, "a\r\nb", smColumn);
    ASSERT_NE(list.PeekItem(), nullptr);
    const TEditorUndoItem top = *list.PeekItem();
    EXPECT_EQ(top.Reason, urDeleteAfterCaret);
    EXPECT_EQ(top.SelectionMode, smColumn);
    EXPECT_EQ(top.StartPos, (TBufferCoord{3, 2}));
    EXPECT_EQ(top.EndPos, (TBufferCoord{1, 4}));
    EXPECT_EQ(top.Text, QByteArray("a\r\nb"));
    EXPECT_EQ(top.ChangeId, 1u);
    EXPECT_EQ(list.LastChangeReason(), urDeleteAfterCaret);
    EXPECT_TRUE(list.CanUndo());

    const std::optional<TEditorUndoItem> popped = list.PopItem();
    ASSERT_TRUE(popped.has_value());
    EXPECT_EQ(popped->Text, top.Text);
    EXPECT_EQ(list.ItemCount(), 0);

    // A record moved back keeps its id, whatever the list would give next.
    list.PushItem(*popped);
    EXPECT_EQ(ids(), (Ids{1}));
    add();
    EXPECT_EQ(ids(), (Ids{1, 2}));
}

TEST_F(UndoList, BlocksShareOneIdAndNest)
{
    add();                // 1
    list.BeginBlock();    // takes 2
    add(urDelete);
    list.BeginBlock();
    add(urInsert);
    list.AddGroupBreak();
    list.EndBlock();
    add(urCaret);
    EXPECT_EQ(list.BlockCount(), 1);
    list.EndBlock();
    EXPECT_EQ(list.BlockCount(), 0);
    add();                // 3
    EXPECT_EQ(ids(), (Ids{1, 2, 2, 2, 2, 3}));

    // An empty block still uses up its id; an unmatched end does nothing.
    list.BeginBlock();
    list.EndBlock();
    list.EndBlock();
    EXPECT_EQ(list.BlockCount(), 0);
    add();
    EXPECT_EQ(ids().back(), 5u);
}

TEST_F(UndoList, IdsWrapPastAllBitsSetToOne)
{
    list.SetNextChangeId(0xFFFFFFFE);
    add();
    add();
    add();
    EXPECT_EQ(ids(), (Ids{0xFFFFFFFE, 0xFFFFFFFF, 1}));

    list.SetNextChangeId(0xFFFFFFFF);
    list.BeginBlock();
    add();
    add();
    list.EndBlock();
    add();
    EXPECT_EQ(ids(), (Ids{0xFFFFFFFE, 0xFFFFFFFF, 1, 0xFFFFFFFF, 0xFFFFFFFF, 1}));
}

TEST_F(UndoList, ReplayIdIsKeptByRecordsAndByBlocksOpenedDuringIt)
{
    add(); // 1
    const quint32 next = list.NextChangeId();
    list.SetBlockChangeId(7);
    add(urDelete);
    // A redone line break runs the line-break command, which opens a block of its own.
    list.BeginBlock();
    add(urLineBreak);
    list.EndBlock();
    add(urInsert);
    EXPECT_EQ(list.BlockChangeId(), 7u);
    list.SetBlockChangeId(0);
    EXPECT_EQ(ids(), (Ids{1, 7, 7, 7}));
    EXPECT_EQ(list.NextChangeId(), next);
}

TEST_F(UndoList, GroupBreaksAreNotDoubledAndNotAnnounced)
{
    list.AddGroupBreak();
    list.AddGroupBreak();
    EXPECT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.LastChangeReason(), urGroupBreak);
    add();
    list.AddGroupBreak();
    list.AddGroupBreak();
    EXPECT_EQ(list.ItemCount(), 3);
    EXPECT_EQ(notified, 1);
    // A group break that arrives as a moved record is not announced either.
    list.PushItem(TEditorUndoItem{urGroupBreak, smNormal, {}, {}, {}, 9});
    EXPECT_EQ(notified, 1);
}

TEST_F(UndoList, EndBlockAnnouncesOnlyWhenTheTopCarriesTheBlockId)
{
    list.BeginBlock();
    add();
    add();
    EXPECT_EQ(notified, 2) << "every added record is announced";
    list.BeginBlock();
    list.EndBlock();
    EXPECT_EQ(notified, 2) << "an inner end is not the block's end";
    list.EndBlock();
    EXPECT_EQ(notified, 3);

    list.BeginBlock(); // nothing recorded in it
    list.EndBlock();
    EXPECT_EQ(notified, 3);

    list.BeginBlock(); // its record is gone again before the end
    add();
    list.PopItem();
    list.EndBlock();
    EXPECT_EQ(notified, 4);
}

TEST_F(UndoList, LockedListRecordsNothing)
{
    list.Lock();
    list.Lock();
    add();
    list.AddGroupBreak();
    list.PushItem(TEditorUndoItem{urInsert, smNormal, {}, {}, {}, 3});
    list.Unlock();
    add();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(notified, 0);
    list.Unlock();
    list.Unlock(); // one too many: must not leave a debt
    list.Lock();
    EXPECT_TRUE(list.IsLocked());
    add();
    EXPECT_EQ(list.ItemCount(), 0);
    list.Unlock();
    add();
    EXPECT_EQ(list.ItemCount(), 1);
}

TEST_F(UndoList, MaximumDropsTheOldestRecords)
{
    EXPECT_EQ(list.MaxUndoActions(), 1024);
    list.SetMaxUndoActions(2);
    add();
    add();
    EXPECT_FALSE(list.FullUndoImpossible());
    add();
    EXPECT_EQ(ids(), (Ids{2, 3}));
    EXPECT_TRUE(list.FullUndoImpossible());
    EXPECT_EQ(notified, 3) << "announced after the maximum was enforced";

    list.Clear();
    EXPECT_FALSE(list.FullUndoImpossible());
    EXPECT_EQ(list.ItemCount(), 0);

    // Lowering the maximum applies at once; a negative one is 0 and keeps nothing.
    add();
    add();
    add();
    list.SetMaxUndoActions(1);
    EXPECT_EQ(ids(), (Ids{6}));
    list.SetMaxUndoActions(-3);
    EXPECT_EQ(list.MaxUndoActions(), 0);
    EXPECT_EQ(list.ItemCount(), 0);
    add();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_TRUE(list.FullUndoImpossible());
}

TEST_F(UndoList, SavedPoint)
{
    list.MarkSavedPoint(); // on the empty list
    EXPECT_TRUE(list.IsAtSavedPoint());
    add(); // 1
    EXPECT_FALSE(list.IsAtSavedPoint());
    auto one = list.PopItem();
    EXPECT_TRUE(list.IsAtSavedPoint()) << "undone back to the save";

    list.PushItem(*one);
    add(); // 2
    list.MarkSavedPoint();
    auto two = list.PopItem();
    EXPECT_FALSE(list.IsAtSavedPoint());
    list.PushItem(*two);
    EXPECT_TRUE(list.IsAtSavedPoint()) << "redone back to the save";

    // Dropping the point only counts where the list stands on it.
    list.PopItem();
    list.DropSavedPoint();
    list.PushItem(*two);
    EXPECT_TRUE(list.IsAtSavedPoint());
    list.DropSavedPoint();
    EXPECT_FALSE(list.IsAtSavedPoint());
    list.PopItem();
    list.PopItem();
    EXPECT_FALSE(list.IsAtSavedPoint()) << "an unreachable point stays unreachable";
    list.MarkSavedPoint();
    EXPECT_TRUE(list.IsAtSavedPoint());
}

TEST_F(UndoList, UnreachablePointIsNotTheLastId)
{
    // Every 32-bit value but 0 is an id, so the unreachable mark must not be one of them.
    list.SetNextChangeId(0xFFFFFFFE);
    add();
    list.MarkSavedPoint();
    list.DropSavedPoint();
    add(); // id 0xFFFFFFFF
    EXPECT_EQ(list.PeekItem()->ChangeId, 0xFFFFFFFFu);
    EXPECT_FALSE(list.IsAtSavedPoint());
}

TEST_F(UndoList, SavedEmptyListIsUnreachableOnceRecordsAreDropped)
{
    // Saved with nothing to undo; the maximum then drops a change, so undoing everything no
    // longer gets back to the saved text.
    list.SetMaxUndoActions(1);
    list.MarkSavedPoint();
    add();
    add();
    list.PopItem();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_FALSE(list.IsAtSavedPoint());

    // With a maximum of 0 every change is dropped at once: the document must still count
    // as changed.
    TEditorUndoList none;
    none.SetMaxUndoActions(0);
    none.MarkSavedPoint();
    EXPECT_TRUE(none.IsAtSavedPoint());
    none.AddChange(urInsert, {}, {}, {}, smNormal);
    EXPECT_FALSE(none.IsAtSavedPoint());

    // A point on a record is not disturbed by dropping older records.
    TEditorUndoList kept;
    kept.SetMaxUndoActions(2);
    kept.AddChange(urInsert, {}, {}, {}, smNormal);
    kept.AddChange(urInsert, {}, {}, {}, smNormal);
    kept.MarkSavedPoint();
    kept.AddChange(urInsert, {}, {}, {}, smNormal);
    kept.PopItem();
    EXPECT_TRUE(kept.IsAtSavedPoint());
}

} // namespace

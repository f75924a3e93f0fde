// Loading a file in slices: the lines match a load at once wherever the slices cut, the
// text is whole before anything changes or reads all of it, and a failing read leaves a
// consistent list and says so.
#include "core/NorvelError.h"
#include "editor/IEditorBufferObserver.h"
#include "editor/IEditorLoadSource.h"
#include "editor/TEditorStringList.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

// Hands out bytes in pieces of at most `piece`; can fail or stop early at an offset.
class BytesSource : public IEditorLoadSource {
public:
    // The constructor takes `failAt` and `endAt` of -1 to mean "never fail" and "read to the real
    // end". `piece` caps every read, whatever `max` the loader asks for, so a small piece forces
    // many short reads.
    BytesSource(QByteArray bytes, qint64 piece, qint64 failAt = -1, qint64 endAt = -1)
        : bytes_(std::move(bytes)), piece_(piece), failAt_(failAt), endAt_(endAt)
    {
    }
    // Throws once the read position has reached `failAt`, and otherwise copies min(max, piece, end
    // - at) bytes. For example, with pieces of 4, `failAt` 10 and a `max` of at least 4, the reads
    // that start at 0, 4 and 8 succeed, and the read that starts at 12 throws.
    qint64 read(char* dest, qint64 max) override
    {
        if (failAt_ >= 0 && at_ >= failAt_)
            throw EFileError(QStringLiteral("Cannot read \"f\": Input/output error"));
        // With `endAt` set, the end is the smaller of it and the real size. With `endAt` 6 on a
        // 14-byte text, reads stop after "one\ntw", as if the file had shrunk while it was read.
        const qint64 end = endAt_ >= 0 ? qMin<qint64>(endAt_, bytes_.size()) : bytes_.size();
        // At the end this gives 0, and returning 0 is how the source tells the loader there is
        // nothing more.
        const qint64 n = qMin(qMin(max, piece_), end - at_);
        // When n is 0, nothing is copied.
        std::memcpy(dest, bytes_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }

private:
    QByteArray bytes_;
    qint64 piece_;
    qint64 failAt_;
    qint64 endAt_;
    // The read position carries over from one call to the next, so every read continues where the
    // last one stopped.
    qint64 at_ = 0;
};

// Copies each line out with `Get`, so whole lists compare with `QList` equality and print on
// failure.
QList<QByteArray> linesOf(const TEditorStringList& list)
{
    QList<QByteArray> lines;
    for (int i = 0; i < list.Count(); ++i) lines << list.Get(i);
    return lines;
}

// The piece defaults to 1 MiB, so the sizes handed to `BeginLoad` and `ContinueLoad` decide where
// the slices cut. The whole byte count is passed as the size of the load.
void beginLoad(TEditorStringList& list, const QByteArray& bytes, qint64 first, qint64 piece = 1 << 20)
{
    list.BeginLoad(std::make_unique<BytesSource>(bytes, piece), bytes.size(), first, QStringLiteral("f"));
}

// Writes each observer callback as text. A sliced load is expected to show up here as a single
// "loaded" and no insertions.
struct ObserverLog : IEditorBufferObserver {
    QStringList events;
    void linePutting(int i, QByteArrayView, QByteArrayView) override { events << QString("put %1").arg(i); }
    void linesInserted(int i, int n) override { events << QString("inserted %1 %2").arg(i).arg(n); }
    void linesDeleted(int i, int n) override { events << QString("deleted %1 %2").arg(i).arg(n); }
    void linesExchanged(int, int) override { events << "exchanged"; }
    void linesCleared() override { events << "cleared"; }
    void textLoaded() override { events << "loaded"; }
};

// Every text is loaded at once with `LoadFromBytes` and compared with sliced loads of every
// combination of slice size and first size. With slices of 1 byte, each CR LF pair is cut between
// slices. A lone CR, or an LF followed by a CR, must still split exactly as in the load at once.
TEST(SlicedLoadTest, EverySliceSizeGivesTheLinesAndStyleOfALoadAtOnce)
{
    const QByteArray texts[] = {
        "one\r\ntwo\r\nthree\r\n", "a\rb\rc", "lf\nonly\n\n\nend", "mixed\r\nlone\r\rcr\n\r\nlast",
        "\r\n\r\n", "no break at all", "x\n\ry\r", "",
    };
    for (const QByteArray& text : texts) {
        TEditorStringList whole;
        whole.LoadFromBytes(text, QStringLiteral("f"));
        for (qint64 slice : {1, 2, 3, 5, 1000}) {
            // First sizes of 0, 1 and the slice size shift where the first cut lands within the
            // text.
            for (qint64 first : {qint64(0), qint64(1), slice}) {
                TEditorStringList list;
                QString finishedWith = "not finished";
                // An empty error string marks a load that finished without a failure. The "not
                // finished" start value makes a missing callback show up as a mismatch.
                list.OnLoadFinished = [&](TEditorStringList*, const QString& error) { finishedWith = error; };
                beginLoad(list, text, first, slice);
                // `ContinueLoad` returns true once the load is complete, and the empty body just
                // drives it one slice at a time.
                while (!list.ContinueLoad(slice)) {
                }
                // Percent-encoding makes CR and LF visible in the failure message.
                const QString where = QString("text %1, slices of %2, first %3").arg(text.toPercentEncoding()).arg(slice).arg(first);
                EXPECT_EQ(linesOf(list), linesOf(whole)) << qPrintable(where);
                EXPECT_EQ(list.LineBreak(), whole.LineBreak()) << qPrintable(where);
                EXPECT_FALSE(list.Loading());
                EXPECT_EQ(finishedWith, QString()) << qPrintable(where);
            }
        }
    }
}

TEST(SlicedLoadTest, LinesArriveAtTheEndAsInsertionsWhileTheObserverHearsOneLoad)
{
    TEditorStringList list;
    ObserverLog observer;
    list.SetObserver(&observer);
    QStringList inserted;
    list.OnLinesInserted = [&](TEditorStringList*, int i, int n) { inserted << QString("%1 %2").arg(i).arg(n); };
    beginLoad(list, "aa\nbb\ncc\ndd", 4, 3);   // "aa\nb": one complete line

    EXPECT_TRUE(list.Loading());
    // Only the complete line "aa" is in; the partial "b" waits for its break.
    EXPECT_EQ(linesOf(list), (QList<QByteArray>{"aa"}));
    EXPECT_EQ(list.LoadedBytes(), 4);
    EXPECT_EQ(list.LoadSize(), 11);
    list.FinishLoad();

    EXPECT_EQ(linesOf(list), (QList<QByteArray>{"aa", "bb", "cc", "dd"}));
    EXPECT_EQ(inserted, (QStringList{"0 1", "1 3"}));
    EXPECT_EQ(observer.events, QStringList{"loaded"});
    // `observer` is declared after `list`, so it is destroyed first; detaching it here keeps the
    // list from calling an observer that no longer exists.
    list.SetObserver(nullptr);
}

TEST(SlicedLoadTest, EditsActOnTheLinesInAndTheRestArrivesAfterThem)
{
    const QByteArray text = "first\nsecond\nthird\nfourth\n";
    using Step = std::function<void(TEditorStringList&)>;
    const struct {
        const char* name;
        Step step;
        QList<QByteArray> lines;
    } cases[] = {
        {"put", [](TEditorStringList& l) { l.Put(0, "changed"); }, {"changed", "second", "third", "fourth"}},
        {"insert", [](TEditorStringList& l) { l.Insert(0, "new"); }, {"new", "first", "second", "third", "fourth"}},
        {"insert after the last line in", [](TEditorStringList& l) { l.Insert(1, "typed"); },
         {"first", "typed", "second", "third", "fourth"}},
        {"put after the last line in", [](TEditorStringList& l) { l.Put(1, "typed"); },
         {"first", "typed", "second", "third", "fourth"}},
        {"put into a list emptied", [](TEditorStringList& l) { l.Delete(0); l.Put(0, "typed"); },
         {"typed", "second", "third", "fourth"}},
        {"delete", [](TEditorStringList& l) { l.Delete(0); }, {"second", "third", "fourth"}},
        {"insert lines", [](TEditorStringList& l) { l.InsertLines(0, 2); }, {"", "", "first", "second", "third", "fourth"}},
    };
    // Each case edits the list while only "first" is in. The lines still arriving are appended
    // after whatever the edit left. `Put(1)` on a one-line list appends, like an `Add`, and
    // `Put(0)` after the only line was deleted does the same.
    for (const auto& c : cases) {
        TEditorStringList list;
        beginLoad(list, text, 8, 2);   // "first\nse": one line in
        ASSERT_EQ(list.Count(), 1) << c.name;
        c.step(list);
        EXPECT_TRUE(list.Loading()) << c.name;
        // Each of these edits is expected to mark the load as edited. It does not end the load.
        EXPECT_TRUE(list.EditedWhileLoading()) << c.name;
        list.FinishLoad();
        EXPECT_EQ(linesOf(list), c.lines) << c.name;
    }
}

// Unlike the edits above, `Add` and anything that reads the whole text complete the load before
// acting. So after the step, `Loading` is false and all four lines are in.
TEST(SlicedLoadTest, WhatReachesForTheEndOrReadsItAllFinishesTheLoadFirst)
{
    const QByteArray text = "first\nsecond\nthird\nfourth\n";
    using Step = std::function<void(TEditorStringList&)>;
    const struct {
        const char* name;
        Step step;
        QList<QByteArray> lines;
    } cases[] = {
        {"add", [](TEditorStringList& l) { l.Add("added"); }, {"first", "second", "third", "fourth", "added"}},
        {"text", [](TEditorStringList& l) { EXPECT_EQ(l.Text(), "first\r\nsecond\r\nthird\r\nfourth"); },
         {"first", "second", "third", "fourth"}},
        {"save", [](TEditorStringList& l) {
             QBuffer out;
             out.open(QIODevice::WriteOnly);
             l.SaveToStream(out);
             EXPECT_EQ(out.data(), "first\nsecond\nthird\nfourth\n");
         }, {"first", "second", "third", "fourth"}},
    };
    for (const auto& c : cases) {
        TEditorStringList list;
        beginLoad(list, text, 8, 2);
        ASSERT_EQ(list.Count(), 1) << c.name;
        c.step(list);
        EXPECT_FALSE(list.Loading()) << c.name;
        EXPECT_EQ(linesOf(list), c.lines) << c.name;
    }
}

// Replays what the observer hears on a copy of the whole file, as crash recovery does.
struct ReplayingObserver : IEditorBufferObserver {
    QList<QByteArray> lines;
    const TEditorStringList* list = nullptr;
    // A put carries the new text, so it is written straight into the copy.
    void linePutting(int i, QByteArrayView, QByteArrayView text) override { lines[i] = text.toByteArray(); }
    void linesInserted(int i, int n) override
    {
        // An insertion carries no text, so the new lines are read back from the list itself. That
        // works only because the callback comes after the list holds them.
        for (int k = 0; k < n; ++k) lines.insert(i + k, list->Get(i + k));
    }
    void linesDeleted(int i, int n) override { lines.remove(i, n); }
    void linesExchanged(int a, int b) override { lines.swapItemsAt(a, b); }
    void linesCleared() override { lines.clear(); }
    // Nothing to do here, since `lines` already holds the whole file.
    void textLoaded() override {}
};

// Edits anywhere among the lines in, with slices arriving between them: the list always
// equals a plain list given the same edits, and the edits the observer heard, replayed on
// the whole file, give the final text.
TEST(SlicedLoadTest, EditsBetweenSlicesKeepTheListExactAndReplayable)
{
    QByteArray text;
    QList<QByteArray> file;
    for (int i = 0; i < 20000; ++i) {
        file << "line " + QByteArray::number(i);
        text += file.back() + '\n';
    }
    for (unsigned seed : {1u, 2u, 3u}) {
        TEditorStringList list;
        ReplayingObserver replay;
        replay.lines = file;
        replay.list = &list;
        list.SetObserver(&replay);
        QList<QByteArray> model;
        int arrived = 0;
        bool slicing = true;
        // This handler also fires for the test's own `Insert` calls. The `slicing` flag marks the
        // calls made from `ContinueLoad`, and only those take the next lines of the file into
        // `model`.
        list.OnLinesInserted = [&](TEditorStringList* l, int i, int n) {
            if (slicing) {   // lines arriving, always after the last one
                // Lines that arrive always land after the last line, so i + n must equal the new
                // count.
                EXPECT_EQ(i + n, l->Count());
                model.append(file.mid(arrived, n));
                arrived += n;
            }
        };
        std::mt19937 random(seed);
        // The first read takes 3000 bytes, and the source hands out at most 977 bytes per read.
        beginLoad(list, text, 3000, 977);
        slicing = false;
        int edits = 0;
        while (list.Loading()) {
            // Each round makes 0 to 3 random edits, skipped while nothing has arrived, because
            // `random() % model.size()` needs a non-empty model.
            for (int k = int(random() % 4); k > 0 && !model.isEmpty(); --k, ++edits) {
                const int at = int(random() % model.size());
                switch (random() % 5) {
                case 0: list.Put(at, "put " + QByteArray::number(edits)); model[at] = "put " + QByteArray::number(edits); break;
                case 1: list.Insert(at, "ins " + QByteArray::number(edits)); model.insert(at, "ins " + QByteArray::number(edits)); break;
                case 2: list.Delete(at); model.removeAt(at); break;
                case 3: {
                    const int other = int(random() % model.size());
                    list.Exchange(at, other);
                    model.swapItemsAt(at, other);
                    break;
                }
                // Inserting at the count places a line exactly where the next arrivals go. This
                // case checks that the arrivals still follow it.
                case 4: list.Insert(model.size(), "end " + QByteArray::number(edits)); model.append("end " + QByteArray::number(edits)); break;
                }
            }
            ASSERT_EQ(list.Count(), model.size());
            slicing = true;
            // Slices of 1 to 5000 bytes make the cuts land anywhere within lines.
            list.ContinueLoad(random() % 5000 + 1);
            slicing = false;
        }
        // Each line of the file must arrive exactly once, whatever edits came between the slices.
        ASSERT_EQ(arrived, file.size()) << "seed " << seed;
        EXPECT_GT(edits, 100);
        EXPECT_EQ(linesOf(list), model) << "seed " << seed;
        // Replaying the callbacks on the whole file gives the final text. This holds only if every
        // edit was reported at the index it has in the whole file.
        EXPECT_EQ(replay.lines, model) << "seed " << seed;
        list.Insert(0, "after");   // and the list goes on as any other
        model.insert(0, "after");
        EXPECT_EQ(linesOf(list), model);
        // `replay` is destroyed before `list`, so it is detached first.
        list.SetObserver(nullptr);
    }
}

TEST(SlicedLoadTest, ClearAndOtherLoadsAbandonIt)
{
    TEditorStringList list;
    int finished = 0;
    list.OnLoadFinished = [&](TEditorStringList*, const QString&) { ++finished; };
    beginLoad(list, "a\nb\nc\n", 2, 1);
    // `Clear` drops the open load along with the lines.
    list.Clear();
    EXPECT_FALSE(list.Loading());
    EXPECT_EQ(list.Count(), 0);

    beginLoad(list, "a\nb\nc\n", 2, 1);
    // Starting a different load abandons the open one in the same way.
    list.LoadFromBytes("other", QStringLiteral("g"));
    EXPECT_FALSE(list.Loading());
    EXPECT_EQ(linesOf(list), QList<QByteArray>{"other"});
    EXPECT_EQ(finished, 0);   // abandoned, not finished

    beginLoad(list, "a\nb\nc\n", 2, 1);   // destroyed while loading: nothing is read into freed memory
}

TEST(SlicedLoadTest, AFailingReadKeepsTheCompleteLinesAndSaysWhy)
{
    TEditorStringList list;
    QString error;
    list.OnLoadFinished = [&](TEditorStringList*, const QString& e) { error = e; };
    QStringList inserted;
    list.OnLinesInserted = [&](TEditorStringList*, int i, int n) { inserted << QString("%1 %2").arg(i).arg(n); };
    const QByteArray text = "one\ntwo\nthree\nfour\n";
    // Pieces of 4 bytes, a failure at offset 10 and a first read of 4 bytes: only the complete
    // lines "one" and "two" can come in before the read throws.
    list.BeginLoad(std::make_unique<BytesSource>(text, 4, 10), text.size(), 4, QStringLiteral("f"));

    // The failure comes out of `FinishLoad` as an exception and is also reported through
    // `OnLoadFinished`.
    EXPECT_THROW(list.FinishLoad(), EFileError);

    EXPECT_FALSE(list.Loading());
    EXPECT_EQ(linesOf(list), (QList<QByteArray>{"one", "two"}));   // "thr" was cut off
    // Each of the two complete lines arrived in its own insertion before the failure.
    EXPECT_EQ(inserted, (QStringList{"0 1", "1 1"}));
    EXPECT_EQ(error, "Cannot read \"f\": Input/output error");
    list.Put(1, "edited");   // the list is whole and usable
    EXPECT_EQ(linesOf(list), (QList<QByteArray>{"one", "edited"}));
}

TEST(SlicedLoadTest, AFirstReadThatFailsChangesNothing)
{
    TEditorStringList list;
    list.LoadFromBytes("kept", QStringLiteral("g"));
    // With `failAt` 0, the very first read throws inside `BeginLoad`. The list keeps its earlier
    // text, and no load is left open.
    EXPECT_THROW(list.BeginLoad(std::make_unique<BytesSource>("new\n", 4, 0), 4, 4, QStringLiteral("f")), EFileError);
    EXPECT_FALSE(list.Loading());
    EXPECT_EQ(linesOf(list), QList<QByteArray>{"kept"});
}

TEST(SlicedLoadTest, AFileThatShrankGivesWhatWasThere)
{
    TEditorStringList list;
    const QByteArray text = "one\ntwo\nthree\n";
    // `endAt` 6 lets the source hand out only "one\ntw" of the 14 bytes announced.
    list.BeginLoad(std::make_unique<BytesSource>(text, 3, -1, 6), text.size(), 3, QStringLiteral("f"));
    list.FinishLoad();
    // The final piece "tw" has no line break but is still kept as a line.
    EXPECT_EQ(linesOf(list), (QList<QByteArray>{"one", "tw"}));
    // `LoadedFileBytes` reports the bytes actually read, not the announced size.
    EXPECT_EQ(list.LoadedFileBytes(), "one\ntw");
}

} // namespace

namespace {

// The spare records moved about between edits never change what the list holds, and
// edits wherever they then are keep it in step with a plain list.
TEST(GapAheadTest, MovingTheSpareRecordsKeepsTheLinesAndEditsStayExact)
{
    TEditorStringList list;
    QByteArray text;
    QList<QByteArray> model;
    for (int i = 0; i < 3000; ++i) {
        model << "line " + QByteArray::number(i);
        text += model.back() + '\n';
    }
    list.LoadFromBytes(text, QStringLiteral("f"));
    // A load sizes the records exactly to the line count, so the gap has to be made before it can
    // be moved.
    EXPECT_EQ(list.Capacity(), list.Count()) << "a load leaves no spare records";
    // `MoveGapToward` returns true here even with a second argument of 0.
    EXPECT_TRUE(list.MoveGapToward(10, 0));
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        // The target ranges over 0 to the line count inclusive, so the end of the list is a valid
        // place for the gap.
        const int target = int(random() % (model.size() + 1));
        // Repeated calls with a second argument of 97 continue until `MoveGapToward` returns
        // false.
        while (list.MoveGapToward(target, 97)) {
        }
        ASSERT_EQ(linesOf(list), model) << "round " << round;
        const int at = int(random() % model.size());
        // Inserts, deletes and puts take turns, so each kind of edit runs with the gap in many
        // different places.
        switch (round % 3) {
        case 0: list.Insert(at, "new " + QByteArray::number(round)); model.insert(at, "new " + QByteArray::number(round)); break;
        case 1: list.Delete(at); model.removeAt(at); break;
        case 2: list.Put(at, "put"); model[at] = "put"; break;
        }
        ASSERT_EQ(linesOf(list), model) << "round " << round;
    }
    TEditorStringList loading;
    beginLoad(loading, "a\nb\nc\n", 2, 1);
    EXPECT_FALSE(loading.MoveGapToward(0, 10)) << "not while a load is open";
}

} // namespace

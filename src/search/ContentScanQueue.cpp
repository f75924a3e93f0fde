// Scans files' content on several threads and hands the results on in the order given.
#include "search/ContentScanQueue.h"

#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "search/TFindFile.h"
#include "search/TPhraseScanner.h"

namespace {

// Items waiting beyond this make the adding thread scan too; beyond MaxSlots (results
// held up behind a long file) it waits.
constexpr size_t Window = 64;
constexpr size_t MaxSlots = 4096;

} // namespace

// What one scanning thread owns: the matcher is not shared between threads.
class ContentScanQueue::Worker {
public:
    explicit Worker(const TContentCriteria& content) : scanner(content) {}
    TPhraseScanner scanner;
};

ContentScanQueue::ContentScanQueue(const TContentCriteria& content, int helpers, const std::atomic<bool>& aborted,
                                   Counters counters, Deliver deliver)
    : content_(content), aborted_(aborted), counters_(counters), deliver_(std::move(deliver))
{
    // With no phrase nothing is ever scanned, so no worker is made and no helper is started;
    // workers_[0] stays null in that case.
    const bool scans = !content.Phrase.isEmpty();
    workers_.push_back(scans ? std::make_unique<Worker>(content) : nullptr);
    if (!scans)
        return;
    // Helper i scans with workers_[i + 1], so each thread has a scanner of its own.
    for (int i = 0; i < helpers; ++i) {
        workers_.push_back(std::make_unique<Worker>(content));
        helpers_.emplace_back([this, i] { helperLoop(i + 1); });
    }
}

ContentScanQueue::~ContentScanQueue()
{
    {
        // stopping_ is set under the mutex before notify_all, so a helper waiting in helperLoop
        // cannot miss it; join then waits for any scan still running.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_)
        t.join();
}

void ContentScanQueue::addNotice(const QString& folder)
{
    {
        const std::lock_guard lock(mutex_);
        Slot& slot = slots_.emplace_back();
        slot.item.folder = folder;
        // A notice needs no scan: it is Done at once and leaves as soon as everything before it
        // has gone.
        slot.state = Slot::Done;
    }
    deliverReady();
}

void ContentScanQueue::addFile(std::unique_ptr<TFoundFile> file, const QString& path, bool needsScan)
{
    size_t size;
    {
        const std::lock_guard lock(mutex_);
        Slot& slot = slots_.emplace_back();
        slot.item.isFile = true;
        slot.item.needsScan = needsScan;
        slot.item.path = path;
        slot.item.file = std::move(file);
        slot.state = needsScan ? Slot::Waiting : Slot::Done;
        size = slots_.size();
    }
    if (needsScan && !helpers_.empty())
        wake_.notify_one();
    // Without helpers, or with too much waiting, this thread scans as well.
    if (needsScan && (helpers_.empty() || size > Window))
        while (Slot* slot = takeWaiting()) {
            scan(*slot, *workers_[0]);
            deliverReady();
            std::unique_lock lock(mutex_);
            if (slots_.size() <= Window / 2)
                break;
        }
    deliverReady();
    std::unique_lock lock(mutex_);
    // A long file at the front holds up everything behind it; above 4096 slots the adding thread
    // polls every 10 ms until deliveries shrink the queue or the search is aborted.
    while (slots_.size() > MaxSlots && !aborted_)
        wake_.wait_for(lock, std::chrono::milliseconds(10));
}

void ContentScanQueue::finish()
{
    // The adding thread scans every file still waiting, then waits for the files helpers took;
    // stopping_ is set only after the queue is empty or aborted.
    while (Slot* slot = takeWaiting()) {
        scan(*slot, *workers_[0]);
        deliverReady();
    }
    deliverReady();
    std::unique_lock lock(mutex_);
    // Helpers may still be scanning the last files; each delivers when it is done.
    while (!slots_.empty() && !aborted_)
        wake_.wait_for(lock, std::chrono::milliseconds(10));
    stopping_ = true;
    lock.unlock();
    wake_.notify_all();
}

ContentScanQueue::Slot* ContentScanQueue::takeWaiting()
{
    const std::lock_guard lock(mutex_);
    if (aborted_)
        return nullptr;
    // Slots before firstWaiting_ are never Waiting, so the search resumes there rather than at the
    // front.
    while (firstWaiting_ < slots_.size() && slots_[firstWaiting_].state != Slot::Waiting)
        ++firstWaiting_;
    if (firstWaiting_ == slots_.size())
        return nullptr;
    // The pointer stays valid after the lock is released: the deque keeps other elements in place
    // on push_back and pop_front, and a Scanning slot is never popped.
    Slot& slot = slots_[firstWaiting_++];
    slot.state = Slot::Scanning;
    return &slot;
}

void ContentScanQueue::scan(Slot& slot, Worker& worker)
{
    bool found = false;
    // When aborted the slot is still marked Dropped below, so the queue can drain and finish can
    // return.
    if (!aborted_) {
        try {
            RegularFileReader reader(slot.item.path);
            TFoundFile& file = *slot.item.file;
            file.Facts.Size = reader.size();
            file.Facts.Modified = reader.modified();
            TPhraseScanner::Result r = worker.scanner.ScanPhrase(reader, &aborted_);
            ++counters_.files;
            counters_.bytes += r.bytesRead;
            if (r.outcome == TPhraseScanner::Outcome::Found) {
                file.Lines = std::move(r.lines);
                file.MatchingLines = r.matchingLines;
                found = true;
            }
        } catch (const ENorvelError&) {
            // Cannot be opened or read: not reported.
        }
    }
    {
        const std::lock_guard lock(mutex_);
        // A file that could not be read, did not match, or was skipped after an abort becomes
        // Dropped: it leaves in order but is not delivered.
        slot.state = found ? Slot::Done : Slot::Dropped;
    }
    wake_.notify_all();
}

void ContentScanQueue::deliverReady()
{
    // One deliverer at a time, so that items leave in order.
    const std::lock_guard deliverLock(deliverMutex_);
    for (;;) {
        Slot slot;
        {
            const std::lock_guard lock(mutex_);
            if (slots_.empty() || (slots_.front().state != Slot::Done && slots_.front().state != Slot::Dropped))
                break;
            slot = std::move(slots_.front());
            slots_.pop_front();
            // Popping shifts every index down by one; the decrement keeps firstWaiting_ on the
            // same slot.
            if (firstWaiting_ > 0)
                --firstWaiting_;
        }
        if (slot.state == Slot::Done && !aborted_)
            deliver_(slot.item);
    }
    // Wakes an adding thread waiting in addFile or finish for the queue to shrink or empty.
    wake_.notify_all();
}

void ContentScanQueue::helperLoop(int index)
{
    Worker& worker = *workers_[size_t(index)];
    for (;;) {
        Slot* slot = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] {
                if (stopping_ || aborted_)
                    return true;
                for (size_t i = firstWaiting_; i < slots_.size(); ++i)
                    if (slots_[i].state == Slot::Waiting)
                        return true;
                return false;
            });
            if (stopping_ || aborted_)
                return;
        }
        // takeWaiting locks again, and another thread may have taken the waiting slot in between,
        // so a null result just returns to waiting.
        slot = takeWaiting();
        if (!slot)
            continue;
        scan(*slot, worker);
        deliverReady();
    }
}

// Finds files in folder trees by name, attributes, dates, size and content.
#include "search/TFindFile.h"

#include "search/ContentScanQueue.h"

#include "core/FileAccess.h"
#include "core/NorvelError.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Events are delivered for at most this long at a time; then the event loop runs.
constexpr qint64 DeliverySliceNs = 2'000'000;

// Qt leaves ordinary threads' priorities alone on Linux; lower ones become a higher nice
// value of this thread (threads it starts inherit it), so that the user-interface thread
// gets a processor at once when it needs one.
void lowerPriority(QThread::Priority priority)
{
    int nice = 0;
    switch (priority) {
    case QThread::LowPriority: nice = 5; break;
    case QThread::LowestPriority: nice = 10; break;
    case QThread::IdlePriority: nice = 19; break;
    default: return;
    }
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), nice);
}

} // namespace

TFindFile::TFindFile() = default;

TFindFile::~TFindFile()
{
    // No handler runs once the owner is going away, and no event is handled here: the
    // worker needs nothing from this thread to end. Queued deliveries die with context_.
    aborted_ = true;
    if (thread_)
        thread_->wait();
}

TFindProgress TFindFile::Progress() const
{
    return {folders_.load(), files_.load(), bytes_.load()};
}

void TFindFile::Execute()
{
    if (busy_)
        return;
    busy_ = true;
    aborted_ = false;
    ++generation_;
    folders_ = 0;
    files_ = 0;
    bytes_ = 0;
    try {
        target_ = std::make_unique<TTargetSearch>(Criteria);
        if (target_->HasContentTest())
            TPhraseScanner check(target_->Content());   // a bad pattern fails here, not on the worker
    } catch (...) {
        target_.reset();
        busy_ = false;
        if (OnSearchFinish)
            OnSearchFinish();
        throw;
    }
    if (OnSearchBegin)
        OnSearchBegin();
    if (!Threaded) {
        walk();
        finish();
        return;
    }
    workerDone_ = false;
    const quint64 generation = generation_;
    const QThread::Priority priority = ThreadPriority;
    thread_.reset(QThread::create([this, generation, priority] {
        lowerPriority(priority);
        walk();
        emitEvent(Event{Event::Finished, generation, {}, {}});
        workerDone_ = true;
    }));
    thread_->start(ThreadPriority);
}

void TFindFile::Abort()
{
    if (!busy_ || aborted_)
        return;
    aborted_ = true;
    if (OnSearchAbort)
        OnSearchAbort();
    if (!Threaded)
        return;   // called from a handler: the walk on the stack ends and Execute finishes
    // The worker never waits for this thread, so it ends within one step. The events
    // handled meanwhile may include its finish, which ends the search already.
    while (!workerDone_)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    if (thread_)
        thread_->wait();
    {
        const std::lock_guard lock(mutex_);
        queue_.clear();
    }
    pending_.clear();
    finish();
}

void TFindFile::finish()
{
    if (!busy_)
        return;
    if (thread_) {
        thread_->wait();
        thread_.reset();
    }
    target_.reset();
    busy_ = false;
    if (OnSearchFinish)
        OnSearchFinish();
}

// --- delivering events ------------------------------------------------------------------

void TFindFile::emitEvent(Event&& event)
{
    if (!Threaded) {
        if (event.kind == Event::Folder && OnFolderChange)
            OnFolderChange(event.folder);
        else if (event.kind == Event::Match && OnFileMatch)
            OnFileMatch(event.file);
        return;
    }
    const std::lock_guard lock(mutex_);
    if (aborted_ && event.kind != Event::Finished)
        return;
    queue_.push_back(std::move(event));
    if (!drainPosted_) {
        drainPosted_ = true;
        QMetaObject::invokeMethod(&context_, [this] { drain(); }, Qt::QueuedConnection);
    }
}

void TFindFile::drain()
{
    {
        const std::lock_guard lock(mutex_);
        drainPosted_ = false;
        for (Event& e : queue_)
            pending_.push_back(std::move(e));
        queue_.clear();
    }
    QElapsedTimer clock;
    clock.start();
    while (!pending_.empty()) {
        if (clock.nsecsElapsed() > DeliverySliceNs) {
            // The rest after the event loop has had its turn.
            if (!continuePosted_) {
                continuePosted_ = true;
                QMetaObject::invokeMethod(&context_, [this] {
                    continuePosted_ = false;
                    drain();
                }, Qt::QueuedConnection);
            }
            return;
        }
        Event e = std::move(pending_.front());
        pending_.pop_front();
        if (e.generation != generation_)
            continue;
        if (e.kind == Event::Finished) {
            finish();
            continue;
        }
        if (aborted_)
            continue;
        if (e.kind == Event::Folder && OnFolderChange)
            OnFolderChange(e.folder);
        else if (e.kind == Event::Match && OnFileMatch)
            OnFileMatch(e.file);
    }
}

// --- the walk (on the worker when threaded) ---------------------------------------------

void TFindFile::walk()
{
    // Helpers scan file content beside the walk, one per further processor.
    const int helpers = Threaded ? std::max(0, QThread::idealThreadCount() - 1) : 0;
    const quint64 generation = generation_;
    ContentScanQueue queue(target_->Content(), helpers, aborted_, {files_, bytes_}, [this, generation](ContentScanQueue::Item& item) {
        if (item.isFile)
            emitEvent(Event{Event::Match, generation, {}, std::move(*item.file)});
        else
            emitEvent(Event{Event::Folder, generation, item.folder, {}});
    });
    for (const TTargetFolder& target : target_->Folders()) {
        if (aborted_)
            break;
        walkTarget(target, queue);
    }
    queue.finish();
}

void TFindFile::walkTarget(const TTargetFolder& target, ContentScanQueue& queue)
{
    FolderWalk walk;
    walk.onFolder = [&](const QString& folder, int depth0, const std::vector<FolderEntry>& entries) {
        if (aborted_)
            return WalkAction::Stop;
        const int depth = depth0 + 1;   // the start folder is depth 1
        const QString path = folder.endsWith(u'/') ? folder : folder + u'/';
        ++folders_;
        queue.addNotice(path);
        TFolderIgnore answer = FolderFilter ? FolderFilter(path) : fiNone;
        if (aborted_)
            answer = fiThisAndSubfolders;
        if ((answer == fiNone || answer == fiJustSubfolders) && depth >= target.MinLevel)
            searchEntries(path, entries, target, queue);
        if (aborted_)
            return WalkAction::Stop;
        const bool descend = target.Subfolders && (answer == fiNone || answer == fiJustThis)
            && (target.MaxLevel == 0 || depth < target.MaxLevel);
        return descend ? WalkAction::Continue : WalkAction::Skip;
    };
    walk.onEntry = [&](const FolderEntry&, int) { return aborted_ ? WalkAction::Stop : WalkAction::Continue; };
    walk.run(target.Path);
}

void TFindFile::searchEntries(const QString& folder, const std::vector<FolderEntry>& entries, const TTargetFolder& target,
                              ContentScanQueue& queue)
{
    const bool everyName = std::all_of(target.Masks.begin(), target.Masks.end(), [](const FileMask& m) { return m.matchesEverything(); });
    std::vector<QString> folded;
    if (!everyName) {
        folded.reserve(entries.size());
        for (const FolderEntry& e : entries)
            folded.push_back(e.name.toCaseFolded());
    }
    const bool content = target_->HasContentTest();
    // A file about to be read tells its size and time when it is opened; only size and
    // date bounds need them before.
    const bool statusFirst = !content || target_->HasStatusTest();
    std::vector<bool> considered(entries.size(), false);
    for (auto mask = target.Masks.rbegin(); mask != target.Masks.rend(); ++mask) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (aborted_)
                return;
            const FolderEntry& entry = entries[i];
            if (considered[i] || entry.type == FolderEntry::Broken || (!everyName && !mask->matchesFolded(folded[i])))
                continue;
            considered[i] = true;
            if (content && entry.type != FolderEntry::File)
                continue;   // only regular files are read
            auto found = std::make_unique<TFoundFile>();
            if (!target_->PassesAttributes(entry, found->Facts))
                continue;
            if (statusFirst) {
                EntryStatus status;
                if (!ReadEntryStatus(entry.path, status) || !target_->PassesStatus(status, found->Facts))
                    continue;
            }
            found->Folder = folder;
            found->Name = entry.name;
            queue.addFile(std::move(found), entry.path, content);
        }
    }
}

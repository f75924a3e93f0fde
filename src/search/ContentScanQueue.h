// Scans files' content on several threads and hands the results on in the order given.
#pragma once

#include "core/FolderWalker.h"
#include "search/TSearchCriteria.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct TFoundFile;

// The walk adds folder notices and files in its order; files that need a content test
// are scanned by helper threads (and by the adding thread when too many wait), and
// everything is delivered in the order it was added, each item as soon as it and all
// before it are done. A file whose content does not match is not delivered.
//
// Deliver runs on whichever thread completes the front of the queue, one call at a time.
// With no helpers everything happens on the adding thread, at once. Once aborted is set,
// nothing more is scanned or delivered.
class ContentScanQueue {
public:
    struct Item {
        bool isFile = false;
        bool needsScan = false;
        QString folder;                  // a notice's folder
        QString path;                    // a file's path
        std::unique_ptr<TFoundFile> file;
    };
    using Deliver = std::function<void(Item& item)>;

    struct Counters {
        std::atomic<qint64>& files;
        std::atomic<qint64>& bytes;
    };

    // Throws ERegex when the phrase is a regular expression that does not compile.
    ContentScanQueue(const TContentCriteria& content, int helpers, const std::atomic<bool>& aborted, Counters counters,
                     Deliver deliver);
    // Waits for the helpers (finish() first delivers what is left).
    ~ContentScanQueue();

    void addNotice(const QString& folder);
    void addFile(std::unique_ptr<TFoundFile> file, const QString& path, bool needsScan);
    // Scans and delivers everything added, then stops the helpers.
    void finish();

private:
    struct Slot {
        Item item;
        enum State { Waiting, Scanning, Done, Dropped } state = Waiting;
    };
    class Worker;

    void helperLoop(int index);
    // The first waiting file, marked as being scanned; nullptr when none waits.
    Slot* takeWaiting();
    void scan(Slot& slot, Worker& worker);
    void deliverReady();

    const TContentCriteria content_;
    const std::atomic<bool>& aborted_;
    Counters counters_;
    Deliver deliver_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Slot> slots_;       // pop_front and push_back keep the others in place
    size_t firstWaiting_ = 0;      // slots before this are no longer waiting
    bool stopping_ = false;
    std::mutex deliverMutex_;

    std::vector<std::unique_ptr<Worker>> workers_;   // [0] is the adding thread's
    std::vector<std::thread> helpers_;
};

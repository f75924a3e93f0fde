// Finds files in folder trees by name, attributes, dates, size and content.
#pragma once

#include "search/TPhraseScanner.h"
#include "search/TSearchCriteria.h"
#include "search/TTargetSearch.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ContentScanQueue;

// What a folder-change handler may answer for the folder.
enum TFolderIgnore {
    fiNone = 0,               // search it and its subfolders
    fiJustThis = 1,           // skip its files, still descend
    fiJustSubfolders = 2,     // search its files, do not descend
    fiThisAndSubfolders = 3,  // skip both
};

// One entry found, with its matching lines when the search had a phrase.
struct TFoundFile {
    QString Folder;                  // ends in "/"
    QString Name;
    TFileFacts Facts;
    std::vector<TFoundLine> Lines;   // at most TPhraseScanner::MaxLinesKept
    qint64 MatchingLines = 0;        // all of them
    QString Path() const { return Folder + Name; }
};

struct TFindProgress {
    qint64 Folders = 0;   // folders visited
    qint64 Files = 0;     // files whose content was searched
    qint64 Bytes = 0;     // bytes read from them
};

// Walks the criteria's folders and reports what passes the file test.
//
// Events, all on the thread that called Execute and in the order of the walk: OnSearchBegin
// once; for every folder visited OnFolderChange, then OnFileMatch for each entry found in
// it; finally OnSearchFinish once, also after an abort or an error. After Abort no folder
// or match event is delivered any more, including those the walk had already produced.
// FolderFilter, when set, decides on each folder before it is searched; it runs on the
// walking thread (the worker when Threaded).
//
// A folder's entries are taken for each mask from the last to the first; an entry that
// fits several masks is reported once, for the first of them it fits in that order. The
// walk never enters links to folders and opens nothing but regular files, without
// waiting, so a named pipe or device in the tree cannot hold it up; a folder that cannot
// be read, and a file that cannot be opened for the content test, are passed over.
//
// With Threaded the walk runs on a worker thread that this object owns: Abort and the
// destructor wait for it to end. The worker checks the abort request before every entry
// and every block it reads, so Abort returns within one block's work. Events travel to the
// caller's thread in batches and are delivered a few milliseconds at a time, so that a
// window that shows them stays responsive however fast they come.
class TFindFile {
public:
    TFindFile();
    ~TFindFile();
    TFindFile(const TFindFile&) = delete;
    TFindFile& operator=(const TFindFile&) = delete;

    TSearchCriteria Criteria;
    bool Threaded = false;
    QThread::Priority ThreadPriority = QThread::NormalPriority;

    std::function<void()> OnSearchBegin;
    std::function<void(const QString& folder)> OnFolderChange;
    std::function<TFolderIgnore(const QString& folder)> FolderFilter;
    std::function<void(const TFoundFile& file)> OnFileMatch;
    std::function<void()> OnSearchFinish;
    std::function<void()> OnSearchAbort;

    // Starts a search with a copy of the criteria; ignored while busy. A phrase that is
    // no valid regular expression raises ERegex after OnSearchFinish, before anything
    // else happens.
    void Execute();
    // Ends a running search: no further folder or match events, then (once the worker
    // has ended) OnSearchFinish. While it waits, timers, paint and posted events are still
    // handled but user input is not.
    void Abort();

    bool Busy() const { return busy_; }
    bool Aborted() const { return aborted_.load(); }
    TFindProgress Progress() const;

private:
    struct Event {
        enum Kind { Folder, Match, Finished } kind;
        quint64 generation;
        QString folder;
        TFoundFile file;
    };

    void walk();
    void walkTarget(const TTargetFolder& target, ContentScanQueue& queue);
    void searchEntries(const QString& folder, const std::vector<FolderEntry>& entries, const TTargetFolder& target,
                       ContentScanQueue& queue);
    void emitEvent(Event&& event);
    void drain();
    void finish();

    QObject context_;   // events are delivered through it, on its thread
    std::unique_ptr<TTargetSearch> target_;
    std::unique_ptr<QThread> thread_;
    bool busy_ = false;
    std::atomic<bool> aborted_{false};
    std::atomic<bool> workerDone_{true};
    quint64 generation_ = 0;

    std::mutex mutex_;
    std::deque<Event> queue_;        // filled by the worker
    bool drainPosted_ = false;
    std::deque<Event> pending_;      // taken from the queue, not yet delivered
    bool continuePosted_ = false;

    std::atomic<qint64> folders_{0};
    std::atomic<qint64> files_{0};
    std::atomic<qint64> bytes_{0};
};

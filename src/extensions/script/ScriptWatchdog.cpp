/*
 * Runs the watch loop on a thread of its own between start() and stop(). The fields the loop reads
 * (running_, pauses_, deadline_, expired_) are shared with the script's thread under mutex_, and
 * each change is signalled through changed_. pause() and resume() only adjust the count and the
 * deadline; the thread decides on expiry.
 */
#include "extensions/script/ScriptWatchdog.h"

#include <QJSEngine>

ScriptWatchdog::ScriptWatchdog(QJSEngine& engine, std::chrono::milliseconds limit) : engine_(engine), limit_(limit) {}

ScriptWatchdog::~ScriptWatchdog()
{
    stop();
}

void ScriptWatchdog::start()
{
    // A limit of zero or less starts no thread, so expired() stays false.
    if (limit_.count() <= 0)
        return;
    std::lock_guard lock(mutex_);
    if (running_)
        return;
    running_ = true;
    deadline_ = std::chrono::steady_clock::now() + limit_;
    thread_ = std::thread([this] { watch(); });
}

// Notifies outside the lock and then joins, so the thread has ended when stop() returns; the
// destructor's second call finds nothing to join.
void ScriptWatchdog::stop()
{
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ScriptWatchdog::pause()
{
    std::lock_guard lock(mutex_);
    ++pauses_;
    changed_.notify_all();
}

void ScriptWatchdog::resume()
{
    {
        std::lock_guard lock(mutex_);
        // Only the last outstanding resume restarts the clock, with the full limit from now. A
        // resume without a pause changes nothing.
        if (pauses_ > 0 && --pauses_ == 0)
            deadline_ = std::chrono::steady_clock::now() + limit_;
    }
    changed_.notify_all();
}

bool ScriptWatchdog::paused() const
{
    std::lock_guard lock(mutex_);
    return pauses_ > 0;
}

bool ScriptWatchdog::expired() const
{
    std::lock_guard lock(mutex_);
    return expired_;
}

void ScriptWatchdog::watch()
{
    std::unique_lock lock(mutex_);
    while (running_ && !expired_) {
        if (pauses_ > 0) {
            changed_.wait(lock);
            continue;
        }
        // Checked again after waking: an early notify, a spurious wakeup, a stop or a pause loops
        // instead of expiring.
        if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && running_ && pauses_ == 0
            && std::chrono::steady_clock::now() >= deadline_) {
            expired_ = true;
            // Safe from any thread: the engine checks the flag between instructions.
            engine_.setInterrupted(true);
        }
    }
}

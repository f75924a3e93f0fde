// Stops a script that runs away: interrupts its engine once it has run longer than a limit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

// A thread of its own watches the clock, because a running script holds the user-interface
// thread. Only time spent running the script counts: while it waits for the user (a modal
// form, a message, a prompt) the watchdog is paused, and each resume starts the limit
// afresh. On expiry the engine is interrupted, which ends the script with an error, and
// expired() turns true. A limit of zero never expires.
class ScriptWatchdog {
public:
    ScriptWatchdog(QJSEngine& engine, std::chrono::milliseconds limit);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    void start();
    void stop();
    // Pauses nest: the clock runs again when every pause has been resumed.
    void pause();
    void resume();
    bool paused() const;
    bool expired() const;
    std::chrono::milliseconds limit() const { return limit_; }

    // Pauses for its lifetime (around a wait for the user).
    class Pause {
    public:
        explicit Pause(ScriptWatchdog& w) : w_(w) { w_.pause(); }
        ~Pause() { w_.resume(); }

    private:
        ScriptWatchdog& w_;
    };
    // Runs the clock for its lifetime when it was paused (a script's event handler called
    // while a form waits for the user).
    class Unpause {
    public:
        explicit Unpause(ScriptWatchdog& w) : w_(w), was_(w.paused()) { if (was_) w_.resume(); }
        ~Unpause() { if (was_) w_.pause(); }

    private:
        ScriptWatchdog& w_;
        bool was_;
    };

private:
    void watch();

    QJSEngine& engine_;
    const std::chrono::milliseconds limit_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    std::chrono::steady_clock::time_point deadline_;
    int pauses_ = 0;
    bool running_ = false;
    bool expired_ = false;
};

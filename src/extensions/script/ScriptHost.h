// Runs JavaScript scripts: the engine, the object model, Main(), the error text and the watchdog.
#pragma once

#include <QString>

#include <chrono>
#include <functional>

class TFrameForm;

// The login a script gives AppNorvel.OpenFileFTP and SaveFileFTP.
struct ScriptFtpLogin {
    QString server, user, password, remotePath;
    int port = 21;
    bool ascii = false;
    bool passive = true;
};

// What the FTP part of the program offers scripts; a missing function makes the script
// method a script error ("not available").
struct ScriptFtp {
    std::function<void(TFrameForm&, const ScriptFtpLogin&)> open;
    std::function<void(TFrameForm&, const ScriptFtpLogin&)> save;
};

// One script runs at a time, on the user-interface thread, in an engine of its own that
// lives for the run: the script's text is evaluated, then its Main() is called without
// arguments. The globals are AppNorvel, CurrentEditor and Self, the classes scripts may
// create (TForm, TButton, ... TStringList) and the constants mrOk..., MB_... and ID....
//
// A failed run gives the error text "<source>\r\n<description> (<line>, <column>)":
// the source names the kind of error and the script file, the line and column (1-based)
// where the script went wrong, 0 where the engine does not know them (it knows columns
// only for syntax errors). A script that runs longer than the time limit (time spent
// waiting for the user does not count) is stopped with a message saying so. A VBScript
// file, or a file of any other extension than ".js", is refused before anything runs.
class ScriptHost {
public:
    explicit ScriptHost(TFrameForm& frame) : frame_(frame) {}

    // Runs the script; returns the error text, empty when Main() ran to its end.
    QString run(const QString& path);
    bool running() const { return running_; }

    // The run has no user: forms, dialogs and prompts are not shown and answer Cancel,
    // AppMessage prints to standard output.
    void setBatch(bool batch) { batch_ = batch; }
    bool batch() const { return batch_; }

    // The limit on a run's own time; zero for none. By default the setting "Scripts" /
    // "TimeLimit" in seconds (60 when absent).
    void setTimeLimit(std::chrono::milliseconds limit) { limit_ = limit; }
    std::chrono::milliseconds timeLimit() const;

    static const ScriptFtp& ftp();
    static void setFtp(ScriptFtp ftp);

private:
    TFrameForm& frame_;
    bool running_ = false;
    bool batch_ = false;
    std::chrono::milliseconds limit_{-1};
};

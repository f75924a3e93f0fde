// Running a script named on the program's command line (--script FILE.js [--quit]).
#pragma once

#include <QString>
#include <QStringList>

class TFrameForm;

// Before the application object exists, for a run with --quit: without a display the
// offscreen platform is used, so that the run works from any shell.
void PrepareScriptAndQuit();

// With --quit: opens the files (the last one named is the active document), runs the
// script's Main() and returns the exit code, without showing a window or a message box.
// Errors go to standard error; the exit code is 1 when the script failed or the program
// reported an error, else 0. Documents the script left modified are not saved.
int RunScriptAndQuit(const QString& script, const QStringList& files);

// Without --quit: once the frame has opened the command-line files, runs the script as
// the Service menu would (an error is shown).
void RunStartupScript(TFrameForm& frame, const QString& script);

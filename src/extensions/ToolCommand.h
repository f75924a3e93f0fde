// Tool files, the command lines they and the command box start, and starting them without a shell.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// "CmdLine" of section "Tool" of a tool file, exactly as written (quotes are part of a
// command line, so they stay); empty when absent. Throws EFileError when the file is
// not a regular file.
QString ReadToolCommandLine(const QString& toolFile);

// A program and its arguments, ready to start without a shell.
struct ProcessCommand {
    QString program;
    QStringList arguments;
};

// The document a command line refers to with its variables.
struct ToolDocument {
    QString fileName;   // its DocumentFileName
    bool localFile;     // saved as a file of this machine (not untitled, not remote)
};

// Splits the command line into program and arguments first (blanks separate, double
// quotes group, three double quotes give one), then, with a document, replaces the
// first "%s_filename%" by the file's short name (there is none on this platform: empty)
// and the first "%filename%" by its file name, each inside the piece that holds it, so
// a name with blanks or shell characters stays one piece and can start nothing else.
// Only the first occurrence of each variable is replaced, case included. Without a
// document the variables stay as written.
// Throws ENorvelError when nothing is left to start, or when "%filename%" would name a
// document that has no local file (the name would mean another file).
ProcessCommand ExpandToolCommand(const QString& commandLine, const std::optional<ToolDocument>& document);

// Starts the command as a process of its own in the folder, without waiting for it.
// Throws ENorvelError ("Unable to run ...") when it cannot be started.
void StartDetached(const ProcessCommand& command, const QString& workingFolder);

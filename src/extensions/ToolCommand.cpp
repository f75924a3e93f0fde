/*
 * Turns a tool's command line into a started process. ReadToolCommandLine reads the line from the
 * tool file, ExpandToolCommand splits it and fills in the document variables, and StartDetached
 * starts the result in a folder without waiting. Splitting comes before substitution, so a
 * substituted name always stays inside one argument.
 */
#include "extensions/ToolCommand.h"

#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SettingsFile.h"

#include <QProcess>

QString ReadToolCommandLine(const QString& toolFile)
{
    // Opening it first gives the usual messages for a missing file or a FIFO, which the
    // settings reader would otherwise take for an empty file or wait on.
    { RegularFileReader check(toolFile); }
    return SettingsFile(toolFile).readRawString(QStringLiteral("Tool"), QStringLiteral("CmdLine"), QString());
}

namespace {

// Replaces the first occurrence of variable among the pieces; true when there was one.
bool replaceFirst(QStringList& pieces, QStringView variable, const QString& value)
{
    for (QString& piece : pieces) {
        const qsizetype at = piece.indexOf(variable);
        if (at >= 0) {
            piece.replace(at, variable.size(), value);
            return true;
        }
    }
    return false;
}

} // namespace

ProcessCommand ExpandToolCommand(const QString& commandLine, const std::optional<ToolDocument>& document)
{
    // Splitting happens before any variable is replaced, so blanks or quotes inside a file name
    // cannot create new pieces.
    QStringList pieces = QProcess::splitCommand(commandLine);
    if (pieces.isEmpty())
        throw ENorvelError(QStringLiteral("The command line is empty: there is nothing to run."));
    if (document) {
        replaceFirst(pieces, u"%s_filename%", QString());
        // Looks through every piece at once for any "%filename%", although only the first is
        // replaced below.
        if (!document->localFile && pieces.join(u'\n').contains(u"%filename%"))
            throw ENorvelError(QStringLiteral("The command line needs the file of the document \"%1\", but the "
                                              "document is not saved as a file on this computer. Save it first.")
                                   .arg(document->fileName));
        replaceFirst(pieces, u"%filename%", document->fileName);
    }
    ProcessCommand command;
    // pieces is known to be non-empty here, so takeFirst always has an element, but that element
    // may be an empty string such as from "".
    command.program = pieces.takeFirst();
    command.arguments = pieces;
    if (command.program.isEmpty())
        throw ENorvelError(QStringLiteral("The command line names no program to run."));
    return command;
}

void StartDetached(const ProcessCommand& command, const QString& workingFolder)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(workingFolder);
    // The started program gets no input from Norvel's own standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        throw ENorvelError(QStringLiteral("Unable to run \"%1\": %2").arg(command.program, process.errorString()));
}

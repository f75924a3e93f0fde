/*
 * Starts the built program in a child process, as a user would from a shell, to test the --script
 * and --quit options end to end. norvel points XDG_CONFIG_HOME at a temporary home, so settings
 * never touch the user's own. It also selects the offscreen platform, so no display is needed. It
 * waits up to a minute and returns the exit code together with the decoded standard output and
 * standard error.
 */
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The outcome of one run of the program: exit code, standard output and standard error.
struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

// The real program, as a user runs it from a shell.
ProgramRun norvel(const QTemporaryDir& home, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(NORVEL_PROGRAM, arguments);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The last file, b, is active when the script starts, so the first edit and save hit b. EditorForm
// = 1 then picks a, one window down from the active one. Its edit is never saved, because --quit
// closes without asking, and the message goes to standard output naming a.
TEST(ScriptCommandLine, QuitRunsTheScriptOnTheLastFileAndSavesOnlyWhatTheScriptSaved)
{
    QTemporaryDir home, dir;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt"), script = dir.filePath("batch.js");
    WriteFileBytes(a, "alpha\n");
    WriteFileBytes(b, "beta\n");
    WriteFileBytes(script, "function Main() {\n"
                           "  CurrentEditor.Lines[0] = CurrentEditor.Lines[0].toUpperCase();\n"
                           "  AppNorvel.SaveFile();\n"
                           "  AppNorvel.EditorForm = 1;\n"
                           "  CurrentEditor.Lines[0] = 'changed, never saved';\n"
                           "  AppNorvel.AppMessage('Done', AppNorvel.GetFileName, 0);\n"
                           "}\n");
    const ProgramRun run = norvel(home, {"--script", script, "--quit", a, b});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(ReadFileBytes(b), "BETA\n");
    EXPECT_EQ(ReadFileBytes(a), "alpha\n");
    EXPECT_TRUE(run.out.contains("Done: " + a)) << qPrintable(run.out);
    // If a settings file was written under the temporary home, it must not contain an "Hwnd"
    // entry.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Norvel/Norvel.ini")) &&
                 ReadFileBytes(home.filePath("Norvel/Norvel.ini")).contains("Hwnd"));
}

TEST(ScriptCommandLine, AScriptErrorGoesToStandardErrorWithExitCodeOne)
{
    QTemporaryDir home, dir;
    const QString script = dir.filePath("broken.js");
    WriteFileBytes(script, "function Main() {\n  undefinedThing();\n}\n");
    ProgramRun run = norvel(home, {"--script", script, "--quit"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("ReferenceError in broken.js\r\nundefinedThing is not defined (2, 0)")) << qPrintable(run.err);

    // A missing script file also ends with exit code 1, while --quit without --script is a usage
    // error and returns 2.
    run = norvel(home, {"--script", dir.filePath("missing.js"), "--quit"});
    EXPECT_EQ(run.exitCode, 1);
    run = norvel(home, {"--quit"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--quit needs --script")) << qPrintable(run.err);
}

} // namespace

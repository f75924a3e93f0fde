/*
 * Tests how a tool's command line is read from a .ntl file, expanded against the current document,
 * started as a detached process, and kept in the command history. ReadToolCommandLine takes the
 * CmdLine value from the [Tool] section. ExpandToolCommand splits the line into program and
 * arguments first and only then replaces %filename%, so a document path is never split again.
 * StartDetached runs the resulting ProcessCommand in a working directory and raises ENorvelError
 * when the program cannot start. The history checks go from AddToCommandHistory through
 * WriteCommandHistory and SettingsFile::save, then read the file back with a fresh SettingsFile.
 */
#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SettingsFile.h"
#include "extensions/CommandHistory.h"
#include "extensions/ToolCommand.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(ReadToolCommandLine, KeepsTheValueAsWrittenQuotesIncluded)
{
    QTemporaryDir dir;
    const QString tool = dir.filePath("cc.ntl");
    // A comment line, an earlier section with its own CmdLine and CRLF line ends: only the [Tool]
    // value counts, the blanks around it are trimmed and its inner quotes stay.
    WriteFileBytes(tool, "; a tool\r\n[Other]\r\nCmdLine=wrong\r\n[Tool]\r\nCmdLine= \"/opt/my tools/cc\" \"%filename%\" \r\n");
    EXPECT_EQ(ReadToolCommandLine(tool), "\"/opt/my tools/cc\" \"%filename%\"");

    // A [Tool] section without CmdLine gives an empty string, not an error.
    WriteFileBytes(tool, "[Tool]\nName=x\n");
    EXPECT_EQ(ReadToolCommandLine(tool), "");

    // A missing file throws EFileError, while a named pipe made with mkfifo must throw
    // ENotRegularFile instead.
    EXPECT_THROW(ReadToolCommandLine(dir.filePath("missing.ntl")), EFileError);
    const QString pipe = dir.filePath("pipe.ntl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_THROW(ReadToolCommandLine(pipe), ENotRegularFile);
}

// One table row: when withDocument is false the test passes std::nullopt and document is ignored.
struct ExpandCase {
    const char* name;
    const char* commandLine;
    bool withDocument;
    const char* document;
    QStringList expected;   // program, then arguments
};

TEST(ExpandToolCommand, SplitsFirstThenReplacesTheFirstOccurrenceInsideOnePiece)
{
    // Blanks, a semicolon, $(), backticks, both quote kinds and a pipe; the expected result is
    // this whole string as a single argument.
    const char* hostile = "/tmp/a b;touch PWNED $(id) `id` 'q\" | x.txt";
    // Worked example: "cc %filename% %filename%" with /a.c splits into three pieces, and only the
    // first %filename% is replaced, giving cc, /a.c, %filename%. %s_filename% becomes an empty
    // argument, and %FILENAME% stays as written because the match is case-sensitive.
    const ExpandCase cases[] = {
        {"path with a blank stays one argument, unquoted", "notepad.exe %filename%", true, "/home/u/my file.txt",
         {"notepad.exe", "/home/u/my file.txt"}},
        {"only the first occurrence", "cc %filename% %filename%", true, "/a.c", {"cc", "/a.c", "%filename%"}},
        {"no document: as written", "cc %filename%", false, "", {"cc", "%filename%"}},
        {"shell characters stay one argument", "cat %filename%", true, hostile, {"cat", hostile}},
        {"short name is empty here", "x %s_filename% %filename%", true, "/a b.c", {"x", "", "/a b.c"}},
        {"quotes group", "\"/opt/my tools/cc\" -o \"out file\" %filename%", true, "/a.c",
         {"/opt/my tools/cc", "-o", "out file", "/a.c"}},
        {"inside a piece", "tool --file=%filename%", true, "/x y.c", {"tool", "--file=/x y.c"}},
        {"case matters", "tool %FILENAME%", true, "/a.c", {"tool", "%FILENAME%"}},
    };
    for (const ExpandCase& c : cases) {
        std::optional<ToolDocument> document;
        // The second field set to true marks the document as a local file; the untitled case below
        // uses false.
        if (c.withDocument) document = ToolDocument{QString::fromUtf8(c.document), true};
        const ProcessCommand command = ExpandToolCommand(QString::fromUtf8(c.commandLine), document);
        // Program and arguments are joined into one list so each row compares against a single
        // expected list.
        EXPECT_EQ(QStringList(command.program) + command.arguments, c.expected) << c.name;
    }
}

TEST(ExpandToolCommand, RefusesADocumentWithoutALocalFileAndAnEmptyCommand)
{
    const ToolDocument untitled{"Untitled", false};
    // A document that is not a local file cannot supply %filename%, so expansion throws.
    EXPECT_THROW(ExpandToolCommand("cc %filename%", untitled), ENorvelError);
    // Without the variable the document does not matter.
    EXPECT_EQ(ExpandToolCommand("make all", untitled).arguments, QStringList{"all"});
    // %s_filename% does not need the file and becomes an empty argument even for an untitled
    // document.
    EXPECT_EQ(ExpandToolCommand("x %s_filename%", untitled).arguments, QStringList{""});
    // A command of blanks only has no program and throws even without a document.
    EXPECT_THROW(ExpandToolCommand("   ", std::nullopt), ENorvelError);
}

TEST(StartDetached, ADocumentPathWithShellCharactersReachesTheProgramAsOneArgumentAndRunsNothingElse)
{
    QTemporaryDir dir;
    const QString dump = dir.filePath("argdump.sh");
    // The script writes each argument after the first as one bracketed line to a temp file and
    // then renames it, so the output file appears only when it is complete.
    WriteFileBytes(dump, "#!/bin/sh\nout=$1\nshift\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out.tmp\"\n"
                         "mv \"$out.tmp\" \"$out\"\n");
    // The owner execute bit lets the script be started directly as the program.
    QFile::setPermissions(dump, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString out = dir.filePath("out.txt");
    const QString document = dir.filePath("a b;touch PWNED;$(touch PWNED2)`touch PWNED3`&& touch PWNED4 'q\".txt");

    const ProcessCommand command =
        ExpandToolCommand("\"" + dump + "\" \"" + out + "\" %filename% second", ToolDocument{document, true});
    StartDetached(command, dir.path());
    // StartDetached returns before the child finishes, so the test polls up to 1000 times at 10
    // ms, about ten seconds.
    for (int i = 0; i < 1000 && !QFileInfo::exists(out); ++i) QThread::msleep(10);
    ASSERT_TRUE(QFileInfo::exists(out));
    // Exactly two lines: the whole path as one argument, then "second", so no shell split or
    // interpreted the name.
    EXPECT_EQ(ReadFileBytes(out), "[" + document.toUtf8() + "]\n[second]\n");
    // None of the touch commands embedded in the name may have created a file in the working
    // directory.
    for (const char* name : {"PWNED", "PWNED2", "PWNED3", "PWNED4"})
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name;
}

TEST(StartDetached, AProgramThatCannotStartIsReported)
{
    QTemporaryDir dir;
    try {
        // A program path that does not exist must raise ENorvelError from StartDetached itself.
        StartDetached({dir.filePath("no-such-program"), {}}, dir.path());
        FAIL() << "no error";
    } catch (const ENorvelError& e) {
        // Only the prefix with the quoted program path is checked, so any text after it may vary.
        EXPECT_TRUE(e.message().startsWith("Unable to run \"" + dir.filePath("no-such-program") + "\"")) << qPrintable(e.message());
    }
}

TEST(CommandHistory, NewCommandsGoOnTopKnownOnesKeepTheOrderAndFiveAreWritten)
{
    // The history is kept newest first.
    QStringList h = {"c", "b", "a"};
    // An entry already present leaves the list unchanged; it is not moved to the top.
    EXPECT_EQ(AddToCommandHistory(h, "b"), h);
    EXPECT_EQ(AddToCommandHistory(h, "d"), QStringList({"d", "c", "b", "a"}));
    // The comparison is case-sensitive, so "B" counts as a new command.
    EXPECT_EQ(AddToCommandHistory(h, "B"), QStringList({"B", "c", "b", "a"}));

    QTemporaryDir dir;
    const QString ini = dir.filePath("n.ini");
    // Seven entries written by hand are all offered, and cut to five at the next write.
    WriteFileBytes(ini, "[Cmd]\nCount=7\n0=g\n1=f\n2=e\n3=d\n4=c\n5=b\n6=a\n[Other]\nk=v\n");
    SettingsFile settings(ini);
    const QStringList seven = ReadCommandHistory(settings);
    EXPECT_EQ(seven, QStringList({"g", "f", "e", "d", "c", "b", "a"}));
    WriteCommandHistory(settings, AddToCommandHistory(seven, "new"));
    settings.save();
    const SettingsFile reread(ini);
    // The count is capped at 5: "new" plus the four newest old entries, and key 5 from the old
    // file is removed.
    EXPECT_EQ(reread.readInteger("Cmd", "Count", 0), 5);
    EXPECT_EQ(ReadCommandHistory(reread), QStringList({"new", "g", "f", "e", "d"}));
    EXPECT_FALSE(reread.hasKey("Cmd", "5"));
    EXPECT_EQ(reread.readString("Other", "k", ""), "v");

    // A command quoted from end to end keeps its quotes.
    const QStringList quoted = {"\"/opt/my tools/cc\" \"%filename%\"", "'single'"};
    WriteCommandHistory(settings, quoted);
    settings.save();
    EXPECT_EQ(ReadCommandHistory(SettingsFile(ini)), quoted);
}

} // namespace

/*
 * Covers the desktop file associations. MimeAppsList edits a mimeapps.list text in place. Helper
 * functions turn filter strings into extensions and quote the program for a desktop entry's Exec
 * line. FileAssociations ties these together under an AssociationPlaces set of paths. The editing
 * tests compare exact bytes, so user lines, spacing and line breaks must come through unchanged.
 * The later tests run gio on temporary config and data folders to see that the desktop reads back
 * what was written, and one test caps the file size to check that a failed write leaves
 * mimeapps.list untouched.
 */
#include "core/AtomicFile.h"
#include "core/NorvelError.h"
#include "options/FileAssociations.h"
#include "options/MimeAppsList.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// ---- mimeapps.list --------------------------------------------------------------------------

struct EditCase {
    const char* name;
    QByteArray before;
    QByteArray afterPut;   // after putting norvel.desktop first for text/x-csrc in both sections
};

class MimeAppsEditTest : public ::testing::TestWithParam<EditCase> {};

// Puts Norvel first in both sections, checks the bytes and the lookup, then removes it again. A
// second putFirst of the same id must report false, because it would change nothing.
TEST_P(MimeAppsEditTest, PutFirstThenRemoveGivesBackTheSameBytes)
{
    const EditCase& c = GetParam();
    MimeAppsList list(c.before);
    list.putFirst(MimeAppsList::DefaultApplications, "text/x-csrc", NorvelDesktopId);
    list.putFirst(MimeAppsList::AddedAssociations, "text/x-csrc", NorvelDesktopId);
    EXPECT_EQ(list.data(), c.afterPut);
    EXPECT_EQ(list.applications(MimeAppsList::DefaultApplications, "text/x-csrc").value(0), NorvelDesktopId);
    EXPECT_FALSE(list.putFirst(MimeAppsList::DefaultApplications, "text/x-csrc", NorvelDesktopId)) << "already first";
    list.remove(MimeAppsList::DefaultApplications, "text/x-csrc", NorvelDesktopId);
    list.remove(MimeAppsList::AddedAssociations, "text/x-csrc", NorvelDesktopId);
    // Starting from no bytes, the section headers that putFirst wrote remain after removal, as the
    // associations page test also expects, so that case skips the comparison.
    if (QByteArray(c.name) != "NoFileYet") {
        EXPECT_EQ(list.data(), c.before);
    }
}

// The cases keep " = " spacing and a missing final semicolon on existing lines, and add new keys
// after a section's last key but before its blank lines. They also follow CRLF breaks even when
// the last line has none, and build both sections from an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MimeAppsEditTest,
    ::testing::Values(
        EditCase{"OtherAppsKeepTheirOrderAndSpelling",
                 "# mine\n[Default Applications]\ntext/x-csrc=org.gnome.gedit.desktop;emacs.desktop;\n"
                 "text/html=firefox.desktop\n\n[Added Associations]\ntext/x-csrc = gedit.desktop\n",
                 "# mine\n[Default Applications]\ntext/x-csrc=norvel.desktop;org.gnome.gedit.desktop;emacs.desktop;\n"
                 "text/html=firefox.desktop\n\n[Added Associations]\ntext/x-csrc = norvel.desktop;gedit.desktop\n"},
        EditCase{"NewKeysGoAtTheEndOfTheirSectionBeforeBlankLines",
                 "[Default Applications]\ntext/html=firefox.desktop;\n\n\n[Added Associations]\nimage/png=eog.desktop;\n",
                 "[Default Applications]\ntext/html=firefox.desktop;\ntext/x-csrc=norvel.desktop;\n\n\n"
                 "[Added Associations]\nimage/png=eog.desktop;\ntext/x-csrc=norvel.desktop;\n"},
        EditCase{"CrLfAndNoFinalBreak",
                 "[Default Applications]\r\ntext/x-csrc=vim.desktop\r\n[Added Associations]\r\nx/y=a.desktop",
                 "[Default Applications]\r\ntext/x-csrc=norvel.desktop;vim.desktop\r\n[Added Associations]\r\n"
                 "x/y=a.desktop\r\ntext/x-csrc=norvel.desktop;"},
        EditCase{"NoFileYet", "",
                 "[Default Applications]\ntext/x-csrc=norvel.desktop;\n\n[Added Associations]\n"
                 "text/x-csrc=norvel.desktop;\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Removal drops only the id: from the middle of a list, and from the end without adding a
// semicolon. A line listing only Norvel goes entirely. An absent key returns false, and another
// section keeps its entry.
TEST(MimeAppsListTest, RemoveTakesOutOnlyNorvelWhereverItIsListed)
{
    MimeAppsList list("[Default Applications]\na/b=x.desktop;norvel.desktop;y.desktop;\nc/d=y.desktop;norvel.desktop\n"
                      "e/f=norvel.desktop;\n[Other]\na/b=norvel.desktop;\n");
    EXPECT_TRUE(list.remove(MimeAppsList::DefaultApplications, "a/b", NorvelDesktopId));
    EXPECT_TRUE(list.remove(MimeAppsList::DefaultApplications, "c/d", NorvelDesktopId));
    EXPECT_TRUE(list.remove(MimeAppsList::DefaultApplications, "e/f", NorvelDesktopId));
    EXPECT_FALSE(list.remove(MimeAppsList::DefaultApplications, "g/h", NorvelDesktopId));
    EXPECT_EQ(list.data(), "[Default Applications]\na/b=x.desktop;y.desktop;\nc/d=y.desktop\n[Other]\na/b=norvel.desktop;\n");
    // Listed further down, it moves to the front.
    list.putFirst(MimeAppsList::DefaultApplications, "a/b", "y.desktop");
    // y.desktop appears once, at the front, so putFirst moved it instead of adding a copy.
    EXPECT_EQ(list.applications(MimeAppsList::DefaultApplications, "a/b"), (QStringList{"y.desktop", "x.desktop"}));
}

// ---- extensions and desktop entries ---------------------------------------------------------

TEST(FileAssociationsTest, ExtensionsComeFromTheMasksOfAFilter)
{
    EXPECT_EQ(FilterExtensions("C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp"),
              (QStringList{".c", ".cpp", ".h", ".hpp"}));
    // Extensions come from the masks after the bar, split on semicolons and trimmed: "*.r" gives
    // ".r", while "*q", which has no dot after its star, gives ".*q".
    EXPECT_EQ(FilterExtensions("R files (*.r, *q)|*.r; *q "), (QStringList{".r", ".*q"}));
    EXPECT_EQ(FilterExtensions("Makefiles (*.mk;Makefile)|*.mk; Makefile;GNUmakefile"),
              (QStringList{".mk", "Makefile", "GNUmakefile"}))
        << "a piece without dot or wildcard is a whole file name";
    EXPECT_TRUE(IsAssociableFileName("Makefile"));
    EXPECT_FALSE(IsAssociableFileName(".mk"));
    EXPECT_FALSE(IsAssociableFileName("a/b"));
    EXPECT_EQ(FilterExtensions("no masks"), QStringList());
    // Of these four, only ".c++" passes; a wildcard, a blank or a bare dot is refused.
    EXPECT_TRUE(IsAssociableExtension(".c++"));
    EXPECT_FALSE(IsAssociableExtension(".*"));
    EXPECT_FALSE(IsAssociableExtension(".a b"));
    EXPECT_FALSE(IsAssociableExtension("."));
    // The result drops the empty string and the repeated Zed entry and adds the two Norvel filters
    // for .ng and .ntl. It is sorted without regard to case, which puts "alpha" before the
    // uppercase names.
    const QStringList entries = AssociationEntries({"Zed (*.z)|*.z", "", "alpha (*.a)|*.a", "Zed (*.z)|*.z"});
    EXPECT_EQ(entries, (QStringList{"alpha (*.a)|*.a", "Norvel FileGroups (*.ng)|*.ng", "Norvel Tools (*.ntl)|*.ntl",
                                    "Zed (*.z)|*.z"}));
}

TEST(FileAssociationsTest, ExecQuotesTheProgramByTheDesktopEntryRules)
{
    // Each path is put in double quotes. Inside them a quote, backquote, dollar or backslash gets
    // a backslash, the key's string escaping then doubles that backslash, and a percent sign
    // becomes "%%", so one backslash in the path ends up as four.
    EXPECT_EQ(DesktopExecProgram("/usr/bin/norvel"), "\"/usr/bin/norvel\"");
    EXPECT_EQ(DesktopExecProgram("/opt/my apps/norvel"), "\"/opt/my apps/norvel\"");
    EXPECT_EQ(DesktopExecProgram("/a\"b`c$d\\e%f/norvel"), "\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f/norvel\"");
    // A control character in the path makes the quoting throw ENorvelError instead of returning a
    // string.
    EXPECT_THROW(DesktopExecProgram(QString("/a") + QChar(1) + "b"), ENorvelError);
}

// A desktop launcher reads the entry back: the program in a folder whose name holds the
// characters that need quoting runs with the file it is given. ("%" is left out: GLib
// looks for the program before it turns "%%" back into "%", so it refuses such an entry.)
TEST(FileAssociationsTest, TheDesktopLaunchesTheProgramFromAnAwkwardPath)
{
    const QString gio = QStandardPaths::findExecutable("gio");
    ASSERT_FALSE(gio.isEmpty()) << "gio (libglib2.0-bin) is needed";
    QTemporaryDir dir;
    // The folder name holds quotes, a dollar, a backquote, a backslash and shell operators, and
    // the Exec quoting must carry each of them through unchanged.
    const QString folder = dir.filePath("my \"odd\" $HOME `x` \\ 'q' #;&|<>*?()~");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + "/fake-norvel";
    const QString output = dir.filePath("ran.txt");
    // Written aside and renamed, so that the test never reads a half-written file.
    WriteFileBytes(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + output.toUtf8() + ".part' && mv '" +
                                output.toUtf8() + ".part' '" + output.toUtf8() + "'\n");
    // Owner execute permission lets the launcher run the script as the entry's program.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString entry = dir.filePath("norvel.desktop");
    WriteFileBytes(entry, DesktopEntryText(program, "norvel"));
    // The blank in the document's name checks that it reaches the program as one argument, not
    // two.
    const QString document = dir.filePath("a b.c");
    WriteFileBytes(document, "int x;\n");

    QProcess launch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // GIO_USE_VFS=local keeps gio on the plain local file system backend.
    env.insert("GIO_USE_VFS", "local");
    launch.setProcessEnvironment(env);
    launch.start(gio, {"launch", entry, document});
    // waitForFinished takes milliseconds, so gio gets up to 20 seconds.
    ASSERT_TRUE(launch.waitForFinished(20000));
    EXPECT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    // gio can return before the launched program has written anything, so the test polls up to 400
    // times at 50 ms, again 20 seconds in all, for the renamed output file.
    for (int i = 0; i < 400 && !QFileInfo::exists(output); ++i) QThread::msleep(50);
    // The script prints each argument on its own line, so a single line holding the document's
    // path means one argument arrived intact.
    EXPECT_EQ(ReadFileBytes(output), document.toUtf8() + "\n");
}

// ---- associating and removing ---------------------------------------------------------------

class AssociationRoundTrip : public ::testing::Test {
protected:
    // The desktop tools asked below read the same temporary folders, never the user's.
    ScopedConfigHome config;
    ScopedDataHome data;
    // The program path starts empty and is filled in by SetUp from the data folder's path.
    AssociationPlaces places{config.path(), data.path(), {}, "norvel"};

    // An executable script at the program path gives the desktop entry's Exec line a real file to
    // name.
    void SetUp() override
    {
        places.program = data.path() + "/bin/norvel";
        QDir().mkpath(data.path() + "/bin");
        WriteFileBytes(places.program, "#!/bin/sh\n");
        QFile::setPermissions(places.program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // What the desktop's own tool says about a type or a file.
    static QString gio(const QStringList& arguments)
    {
        // Uses the same local-backend setting as the launch test and returns only standard output.
        // A gio that cannot start or does not finish within 20 seconds gives whatever was read,
        // possibly nothing.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GIO_USE_VFS", "local");
        p.setProcessEnvironment(env);
        p.start(QStandardPaths::findExecutable("gio"), arguments);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Takes the first line of the "gio mime" output and returns the text after its first colon,
    // trimmed; a first line without a colon gives an empty string.
    static QString defaultFor(const QString& type)
    {
        const QString out = gio({"mime", type});
        const QString first = out.section('\n', 0, 0);
        return first.contains(':') ? first.section(':', 1).trimmed() : QString();
    }
};

TEST_F(AssociationRoundTrip, AssociateMakesNorvelTheDefaultAndRemoveGivesTheFileBack)
{
    // The user's file lists Norvel under Removed Associations next to another entry. It also holds
    // lines for other types and a comment that must survive.
    const QByteArray prepared = "# kept\n[Default Applications]\ntext/html=firefox.desktop;\n"
                                "text/x-csrc=emacs.desktop;\n\n[Added Associations]\nimage/png=eog.desktop;\n"
                                "\n[Removed Associations]\ntext/x-csrc=norvel.desktop;other.desktop;\n";
    WriteFileBytes(places.mimeAppsPath(), prepared);
    FileAssociations associations(places);
    // The .c extension maps to the database's C source type, so no type of Norvel's own is needed.
    EXPECT_EQ(associations.mimeTypesFor(".c"), QStringList{"text/x-csrc"});

    const auto added = associations.associate({".c"});
    EXPECT_TRUE(added.notAssociable.isEmpty());
    // Associating puts Norvel first under Default Applications and adds it under Added
    // Associations. It also takes Norvel out of Removed Associations, while other.desktop stays
    // there.
    EXPECT_EQ(ReadFileBytes(places.mimeAppsPath()),
              "# kept\n[Default Applications]\ntext/html=firefox.desktop;\n"
              "text/x-csrc=norvel.desktop;emacs.desktop;\n\n[Added Associations]\nimage/png=eog.desktop;\n"
              "text/x-csrc=norvel.desktop;\n\n[Removed Associations]\ntext/x-csrc=other.desktop;\n");
    const QByteArray entry = ReadFileBytes(places.desktopEntryPath());
    // The entry runs the quoted program with %F, the desktop entry field code for a list of files.
    EXPECT_TRUE(entry.contains("\nExec=\"" + places.program.toUtf8() + "\" %F\n")) << entry.toStdString();
    EXPECT_FALSE(QFileInfo::exists(places.mimePackagePath())) << ".c has a type of its own";
    EXPECT_EQ(defaultFor("text/x-csrc"), "norvel.desktop");

    // Removal takes Norvel out of both lists but leaves the entry file in place.
    associations.remove({".c"});
    EXPECT_EQ(ReadFileBytes(places.mimeAppsPath()),
              "# kept\n[Default Applications]\ntext/html=firefox.desktop;\n"
              "text/x-csrc=emacs.desktop;\n\n[Added Associations]\nimage/png=eog.desktop;\n"
              "\n[Removed Associations]\ntext/x-csrc=other.desktop;\n")
        << "only Norvel's entries left; the user's removal of Norvel is not put back";
    EXPECT_NE(defaultFor("text/x-csrc"), "norvel.desktop");
    EXPECT_TRUE(QFileInfo::exists(places.desktopEntryPath()));
}

TEST_F(AssociationRoundTrip, ExtensionsWithoutATypeGetOneOfOurOwn)
{
    FileAssociations associations(places);
    ASSERT_TRUE(associations.mimeTypesFor(".ng").value(0).startsWith("text/x-norvel-")) << "no type in the database";
    // "*" has no usable extension and comes back in notAssociable, while .ng and .hc11 each get a
    // type of Norvel's own.
    const auto added = associations.associate({".ng", ".hc11", "*"});
    EXPECT_EQ(added.notAssociable, QStringList{"*"});
    EXPECT_TRUE(added.warning.isEmpty()) << added.warning.toStdString();
    // ownExtensions lists the extensions given an own type in sorted order, here ".hc11" before
    // ".ng".
    EXPECT_EQ(associations.ownExtensions(), (QStringList{".hc11", ".ng"}));
    // The lookup ignores case: ".NG" finds the type made for ".ng".
    EXPECT_EQ(associations.mimeTypesFor(".NG"), QStringList{"text/x-norvel-ng"});

    // The desktop now knows the type of such a file, and that Norvel opens it.
    const QString group = data.path() + "/work.ng";
    WriteFileBytes(group, "[Files]\n");
    // gio reads the content type through the temporary data folder, so the new type must be known
    // there for this match.
    EXPECT_TRUE(gio({"info", "-a", "standard::content-type", group}).contains("text/x-norvel-ng"));
    EXPECT_EQ(defaultFor("text/x-norvel-ng"), "norvel.desktop");

    associations.remove({".ng"});
    EXPECT_EQ(associations.ownExtensions(), QStringList{".hc11"});
    EXPECT_NE(defaultFor("text/x-norvel-ng"), "norvel.desktop");
    // Once the last own extension goes, the package file is deleted and no Norvel line is left in
    // mimeapps.list.
    associations.remove({".hc11"});
    EXPECT_FALSE(QFileInfo::exists(places.mimePackagePath()));
    EXPECT_FALSE(ReadFileBytes(places.mimeAppsPath()).contains("norvel"));
}

TEST_F(AssociationRoundTrip, AWholeFileNameTakesTheTypesTheDatabaseKnowsForIt)
{
    FileAssociations associations(places);
    // "Makefile" is a whole file name that the database already types as text/x-makefile.
    ASSERT_EQ(associations.mimeTypesFor("Makefile"), QStringList{"text/x-makefile"});
    const auto added = associations.associate({"Makefile", "Nosuchfilename"});
    // A name the database does not know gets no own type, so it is handed back instead of
    // associated.
    EXPECT_EQ(added.notAssociable, QStringList{"Nosuchfilename"}) << "no type of our own for a file name";
    EXPECT_FALSE(QFileInfo::exists(places.mimePackagePath()));
    EXPECT_EQ(defaultFor("text/x-makefile"), "norvel.desktop");
    associations.remove({"Makefile"});
    EXPECT_FALSE(ReadFileBytes(places.mimeAppsPath()).contains("norvel"));
}

TEST_F(AssociationRoundTrip, AFailedWriteLeavesMimeappsListAsItWas)
{
    QByteArray prepared = "[Default Applications]\n";
    for (int i = 0; i < 200; ++i) prepared += "application/x-type" + QByteArray::number(i) + "=some.desktop;\n";
    WriteFileBytes(places.mimeAppsPath(), prepared);
    FileAssociations associations(places);
    {
        // The size limit sits only ten bytes above the prepared file, fewer than even one new line
        // for .c adds, so writing mimeapps.list fails with EFileWriteError.
        ScopedFileSizeLimit full(prepared.size() + 10);
        EXPECT_THROW(associations.associate({".c", ".cpp", ".h"}), EFileWriteError);
    }
    // The file must still hold the prepared bytes, so the failed write left no cut-off file
    // behind.
    EXPECT_EQ(ReadFileBytes(places.mimeAppsPath()), prepared);
}

} // namespace

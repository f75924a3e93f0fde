/*
 * Checks how extension files become commands: naming, mask matching, listing of the program and
 * user folders, numbering of clashing names, and the toolbar list and templates. ExtCommandName
 * builds a name that must work as a settings key, and AssignCommandNames makes those names unique
 * across a list. ListExtensionFiles merges the program folder with the user folder, and a user
 * file shadows a program file of the same name. ExtensionFolderTest creates these folders under a
 * temporary root.
 */
#include "core/SettingsFile.h"
#include "extensions/ExtensionCatalog.h"
#include "extensions/ExtensionKind.h"
#include "extensions/ExtensionToolbarList.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One file name and the command name expected for it.
struct NameCase {
    const char* fileName;
    const char* commandName;
};

TEST(ExtCommandName, ReplacesTheFourCharactersAndEscapesWhatWouldBreakASettingsKey)
{
    // Space, dot, plus and minus become words. Characters that would break a settings key become
    // "_u" followed by four upper-case hex digits of the code point and "_", so two escapes in a
    // row give a double underscore. An underscore and non-ASCII letters stay as they are.
    const NameCase cases[] = {
        {"my file.old.js", "my_space_file_dot_old_dot_js"},
        {"a+b-c.ntl", "a_plus_b_minus_c_dot_ntl"},
        {"under_score.so", "under_score_dot_so"},
        {"a&b.js", "a_u0026_b_dot_js"},
        {"k=v.js", "k_u003D_v_dot_js"},
        {"[sec];x.js", "_u005B_sec_u005D__u003B_x_dot_js"},
        {"tab\there.js", "tab_u0009_here_dot_js"},
        {"Größe.js", "Größe_dot_js"},
    };
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath("keys.ini"));
    int value = 1;
    for (const NameCase& c : cases) {
        const QString name = ExtCommandName(QString::fromUtf8(c.fileName));
        EXPECT_EQ(name, QString::fromUtf8(c.commandName)) << c.fileName;
        // Each name is written with a distinct value, so two names that clashed as keys would read
        // back a wrong number.
        settings.writeInteger("ShortCutsExt", name, value++);
    }
    // Every name survives as a key of its own in a written and re-read settings file.
    settings.save();
    const SettingsFile reread(dir.filePath("keys.ini"));
    value = 1;
    for (const NameCase& c : cases)
        EXPECT_EQ(reread.readInteger("ShortCutsExt", QString::fromUtf8(c.commandName), 0), value++) << c.fileName;
}

TEST(MatchesExtensionMask, TheKindsMasksIgnoreCase)
{
    // Masks apply to the whole name and ignore case: "*.*s" matches any extension ending in s, but
    // not "x.js.bak" or a name without a dot, while "*.*" matches even "noext".
    struct { const char* name; const char* mask; bool match; } cases[] = {
        {"x.js", "*.*s", true},       {"x.VBS", "*.*s", true},      {"xs", "*.*s", false},
        {"x.js.bak", "*.*s", false},  {"tidy.ntl", "*.ntl", true},  {"TIDY.NTL", "*.ntl", true},
        {"tidy.ntl.bmp", "*.ntl", false}, {"trim.so", "*.so", true}, {"trim.so.1", "*.so", false},
        {"noext", "*.*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesExtensionMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

class ExtensionFolderTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    ExtensionFolders folders{root.filePath("program"), root.filePath("user")};

    // Creates any missing parent folders, writes the content and returns the full path.
    QString put(const QString& relative, const QByteArray& content = "x")
    {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteFileBytes(path, content);
        return path;
    }
    // Returns the names sorted so that comparisons do not depend on listing order; QStringList
    // sorts by code point, which puts "B.VBS" before "a.js".
    static QStringList names(const QList<ExtensionFile>& files)
    {
        QStringList out;
        for (const ExtensionFile& f : files) out << qPrintable(f.fileName);
        out.sort();
        return out;
    }
};

TEST_F(ExtensionFolderTest, ListsMatchingRegularFilesOfBothFoldersAndTheUsersShadowThePrograms)
{
    put("program/scripts/a.js");
    put("program/scripts/B.VBS");
    put("program/scripts/c.js");
    put("program/scripts/notes.txt");
    // A hidden file, a folder named like a script and, below, a named pipe are each skipped, as is
    // notes.txt, which matches no mask.
    put("program/scripts/.hidden.js");
    QDir().mkpath(root.filePath("program/scripts/folder.js"));
    // The assertion stops the test if the pipe could not be made, because without it the test
    // would prove nothing about skipping files that are not regular.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath("program/scripts/pipe.js")).constData(), 0600), 0);
    const QString userC = put("user/scripts/c.js");
    const QString userD = put("user/scripts/d.js");
    put("user/tools/t.ntl");

    const QList<ExtensionFile> scripts = ListExtensionFiles(folders, ExtensionKind::Scripts);
    EXPECT_EQ(names(scripts), QStringList({"B.VBS", "a.js", "c.js", "d.js"}));
    for (const ExtensionFile& f : scripts) {
        EXPECT_EQ(f.kind, ExtensionKind::Scripts);
        if (f.fileName == "c.js") {
            EXPECT_EQ(f.path, userC);
            EXPECT_TRUE(f.userFile);
        } else if (f.fileName == "d.js") {
            EXPECT_EQ(f.path, userD);
            EXPECT_TRUE(f.userFile);
        } else {
            EXPECT_EQ(f.path, root.filePath("program/scripts/" + f.fileName));
            EXPECT_FALSE(f.userFile);
        }
    }
    // The program's entries come first: a shadowed file keeps the program's place.
    EXPECT_EQ(scripts.back().fileName, "d.js");

    EXPECT_EQ(names(ListExtensionFiles(folders, ExtensionKind::Tools)), QStringList{"t.ntl"});
    EXPECT_TRUE(ListExtensionFiles(folders, ExtensionKind::Plugins).isEmpty());
}

TEST_F(ExtensionFolderTest, ClashingCommandNamesGetNumberedTheSameWayWhateverTheListingOrder)
{
    // Builds a script entry whose path is its file name, which is not a user file and has an empty
    // command name.
    auto file = [](const char* name) { return ExtensionFile{ExtensionKind::Scripts, name, name, false, {}}; };
    QList<ExtensionFile> forward = {file("a_space_b.js"), file("a b.js"), file("A B.js"), file("other.js")};
    QList<ExtensionFile> backward(forward.rbegin(), forward.rend());
    AssignCommandNames(forward);
    AssignCommandNames(backward);
    // The numbering follows the code-point order of the file names: "A B.js" comes first and keeps
    // the plain name, "a b.js" gets _2 and "a_space_b.js" gets _3. Both lists, in opposite orders,
    // must end up with these names.
    QHash<QString, QString> expected = {{"A B.js", "A_space_B_dot_js"},
                                        {"a b.js", "a_space_b_dot_js_2"},
                                        {"a_space_b.js", "a_space_b_dot_js_3"},
                                        {"other.js", "other_dot_js"}};
    for (const QList<ExtensionFile>* list : {&forward, &backward})
        for (const ExtensionFile& f : *list)
            EXPECT_EQ(f.commandName, expected.value(f.fileName)) << qPrintable(f.fileName);
}

TEST(ExtensionToolbarList, AMissingListIsCreatedEmptyAndAWrittenListReadsBack)
{
    ScopedConfigHome home;
    const QString path = ExtensionToolbarListPath(ExtensionKind::Tools);
    EXPECT_TRUE(path.endsWith("/Norvel/extensions.toolbar.tools"));
    // Reading a list that does not exist creates it as an empty file.
    EXPECT_TRUE(ReadExtensionToolbarList(path).isEmpty());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);

    const QStringList names = {"tidy.ntl", "my tool.ntl", "Größe.ntl"};
    WriteExtensionToolbarList(path, names);
    EXPECT_EQ(ReadExtensionToolbarList(path), names);
    // The lookup compares whole names and ignores case, so "TIDY.ntl" is found but "tidy" is not.
    EXPECT_TRUE(ExtensionToolbarListHolds(names, "TIDY.ntl"));
    EXPECT_FALSE(ExtensionToolbarListHolds(names, "tidy"));

    // A list edited by hand: CR LF breaks and blank lines.
    WriteFileBytes(path, "a.ntl\r\n\r\nb.ntl\r\n");
    EXPECT_EQ(ReadExtensionToolbarList(path), QStringList({"a.ntl", "b.ntl"}));
}

TEST(ExtensionTemplates, LinesEndInCrLf)
{
    // Every template line ends in CR LF, and the plugin kind has no template.
    EXPECT_EQ(ExtensionTemplate(ExtensionKind::Tools), "; EmptyTool.ntl - Norvel Tool\r\n[Tool]\r\nCmdLine=\r\n");
    EXPECT_TRUE(ExtensionTemplate(ExtensionKind::Scripts).startsWith("/* EmptyScript.js - Norvel Script */\r\n"));
    EXPECT_TRUE(ExtensionTemplate(ExtensionKind::Scripts).endsWith("}\r\n"));
    EXPECT_TRUE(ScriptTemplateSnippet().endsWith("return true;\r\n}"));
    EXPECT_TRUE(ExtensionTemplate(ExtensionKind::Plugins).isEmpty());
}

} // namespace

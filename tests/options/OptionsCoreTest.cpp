/*
 * Tests the options layer against the files it reads and writes: the toolbar layout file, the
 * shortcut table kept in two settings sections with its key-conflict rules, and the clamping of
 * option numbers read back from the settings file. Each toolbar test owns a fresh temporary
 * directory through its fixture, so no file carries over between tests. Every shortcut test starts
 * from the same four-entry table built by sampleTable, three built-in commands followed by one
 * extension command, and refers to entries by that order.
 */
#include "core/AtomicFile.h"
#include "core/SettingsFile.h"
#include "editor/VirtualKeys.h"
#include "options/OptionValues.h"
#include "options/ShortcutTable.h"
#include "options/ToolbarsFile.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Passed to LoadToolbarsFile as the set of actions that exist; an item naming anything else, such
// as actNoSuch below, is expected to be skipped.
bool knownAction(const QString& name)
{
    return QStringList{"actFileNew", "actFileOpen", "actSave", "actUndo", "actHTMLBold"}.contains(name);
}

class ToolbarsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("Norvel.Toolbars"); }
};

TEST_F(ToolbarsFileTest, WritesSectionAllFirstThenOneSectionPerItemAcrossTheToolbars)
{
    // An empty string item is a separator, written as class=sep with no action. Count covers items
    // across all toolbars, here 2 in MainToolbar plus 1 in HTMLBar = 3, numbered in toolbar order;
    // the two empty toolbars write no section, yet they still come back, since the loaded layout
    // must equal this one.
    const ToolbarLayout layout = {{"MainToolbar", {"actFileNew", ""}}, {"EditToolbar", {}},
                                  {"ServiceToolbar", {}}, {"HTMLBar", {"actHTMLBold"}}};
    EXPECT_EQ(ToolbarsFileText(layout), "[All]\nCount=3\n0=toolbutton_0\n1=toolbutton_1\n2=toolbutton_2\n"
                                        "[toolbutton_0]\nclass=btn\naction=actFileNew\nparent=MainToolbar\n"
                                        "[toolbutton_1]\nclass=sep\nparent=MainToolbar\n"
                                        "[toolbutton_2]\nclass=btn\naction=actHTMLBold\nparent=HTMLBar\n");
    SaveToolbarsFile(path(), layout);
    const auto loaded = LoadToolbarsFile(path(), knownAction);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, layout);
}

TEST_F(ToolbarsFileTest, AFileThisProgramDidNotWriteLeavesTheDefaultToolbars)
{
    // Missing, empty and binary files all give no value, which leaves the caller's default
    // toolbars in place.
    EXPECT_FALSE(LoadToolbarsFile(path(), knownAction).has_value()) << "missing";
    WriteFileBytes(path(), "");
    EXPECT_FALSE(LoadToolbarsFile(path(), knownAction).has_value()) << "empty";
    WriteFileBytes(path(), "\x7f" "ELF\x01\x02 binary\0junk");
    EXPECT_FALSE(LoadToolbarsFile(path(), knownAction).has_value()) << "binary";
    // Unlike the cases above, a readable header that lists no items counts as a stored layout.
    WriteFileBytes(path(), "[All]\nCount=0\n");
    const auto empty = LoadToolbarsFile(path(), knownAction);
    ASSERT_TRUE(empty.has_value()) << "a count of 0 is four empty toolbars";
    EXPECT_EQ(empty->size(), 4);
    for (const ToolbarContent& bar : *empty) EXPECT_TRUE(bar.items.isEmpty()) << bar.name.toStdString();
}

TEST_F(ToolbarsFileTest, DamagedItemsAreSkippedAndNamedTheRestLoads)
{
    // Section and key names are in lower case here and are still read, while values are compared
    // exactly (mainToolbar in b6). Count=9 expects keys 0 to 8: key 7 is absent and key 8 points
    // at b0 a second time.
    WriteFileBytes(path(), "[all]\ncount=9\n0=b0\n1=b1\n2=b2\n3=b3\n4=b4\n5=b5\n6=b6\n8=b0\n"
                           "[b0]\nclass=btn\naction=actFileNew\nparent=MainToolbar\n"
                           "[b1]\naction=actFileOpen\nparent=ExtToolbar\n"       // never stored there
                           "[b2]\nclass=btn\naction=actNoSuch\nparent=MainToolbar\n"
                           "[b3]\nclass=whatever\nparent=EditToolbar\n"          // not "btn": a separator
                           "[b4]\naction=actSave\nparent=MainToolbar\n"          // class defaults to btn
                           "[b5]\nclass=btn\nparent=MainToolbar\n"               // no action
                           "[b6]\nclass=btn\naction=actUndo\nparent=mainToolbar\n");  // values are exact
    ToolbarsFileProblems problems;
    const auto layout = LoadToolbarsFile(path(), knownAction, &problems);
    ASSERT_TRUE(layout.has_value());
    // What survives: b0 and b4 in MainToolbar in key order, and b3, whose class is not btn, as a
    // separator in EditToolbar.
    EXPECT_EQ((*layout)[0], (ToolbarContent{"MainToolbar", {"actFileNew", "actSave"}}));
    EXPECT_EQ((*layout)[1], (ToolbarContent{"EditToolbar", {""}}));
    // b1 (ExtToolbar), b2, b5, b6, the missing key 7 and the repeated b0.
    EXPECT_EQ(problems.skipped.size(), 6) << problems.skipped.join('\n').toStdString();
}

TEST_F(ToolbarsFileTest, AHugeCountIsCappedAndStillLoadsWhatIsThere)
{
    // Only key 0 exists. The expected skip count shows the two-billion count is cut to
    // SettingsFile::MaxListCount: key 0 loads, and each of keys 1 to MaxListCount - 1 is reported
    // missing.
    WriteFileBytes(path(), "[All]\nCount=2000000000\n0=b\n[b]\naction=actSave\nparent=HTMLBar\n");
    ToolbarsFileProblems problems;
    const auto layout = LoadToolbarsFile(path(), knownAction, &problems);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ((*layout)[3].items, QStringList{"actSave"});
    EXPECT_EQ(problems.skipped.size(), SettingsFile::MaxListCount - 1);
}

TEST_F(ToolbarsFileTest, AFailedWriteKeepsTheOldFile)
{
    const ToolbarLayout small = {{"MainToolbar", {"actSave"}}};
    SaveToolbarsFile(path(), small);
    const QByteArray before = ReadFileBytes(path());
    ToolbarLayout big = {{"MainToolbar", {}}};
    // Each item writes a section of about 60 bytes, so 400 items come to roughly 24000 bytes, far
    // past the 4096-byte limit set below.
    for (int i = 0; i < 400; ++i) big[0].items << "actFileNew";
    {
        // The limit object is destroyed at the closing brace, before the file is read back.
        ScopedFileSizeLimit full(4096);
        EXPECT_THROW(SaveToolbarsFile(path(), big), EFileWriteError);
    }
    EXPECT_EQ(ReadFileBytes(path()), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Norvel.Toolbars"})
        << "no temporary file is left behind";
}

// ---- shortcuts ------------------------------------------------------------------------------

ShortcutTable sampleTable()
{
    // The last field is true only for the extension command; the saved output below shows that
    // entry under ShortCutsExt and the others under ShortCuts.
    ShortcutTable t;
    t.append({"actFileNew", "New", textToShortCut(u"Ctrl+N"), false});
    t.append({"actFileOpen", "Open...", textToShortCut(u"Ctrl+O"), false});
    t.append({"actSave", "Save", textToShortCut(u"Ctrl+S"), false});
    t.append({"Hello_dot_js", "Hello.js", textToShortCut(u"Ctrl+Alt+H"), true});
    return t;
}

TEST(ShortcutTableTest, StoresEveryCommandInItsSectionAndLoadsOnlyWhatIsStored)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath("Norvel.ini"));
    // 0 is a stored value meaning no shortcut, unlike a missing key, which keeps the default.
    settings.writeInteger("ShortCuts", "actFileOpen", 0);
    settings.writeInteger("ShortCutsExt", "Hello_dot_js", 16462 + 1);    // Ctrl+O
    settings.writeInteger("ShortCuts", "actSave", 70000);                // no shortcut form
    settings.writeInteger("ShortCuts", "Hello_dot_js", 24659);           // wrong section: ignored
    ShortcutTable t = sampleTable();
    t.load(settings);
    // 16462 is the value textToShortCut gives Ctrl+N, as the saved output also shows for
    // actFileNew.
    EXPECT_EQ(t.entries()[0].shortcut, 16462) << "no key: the default shortcut stays";
    EXPECT_EQ(t.entries()[1].shortcut, 0) << "0 clears";
    EXPECT_EQ(t.entries()[2].shortcut, textToShortCut(u"Ctrl+S"));
    EXPECT_EQ(t.entries()[3].shortcut, 16463);

    SettingsFile out(dir.filePath("out.ini"));
    // save writes every entry, including actFileNew, whose value was never changed: built-ins
    // under ShortCuts, the extension under ShortCutsExt, with a blank line between the sections;
    // 16467 is Ctrl+S.
    t.save(out);
    out.save();
    EXPECT_EQ(ReadFileBytes(dir.filePath("out.ini")),
              "[ShortCuts]\nactFileNew=16462\nactFileOpen=0\nactSave=16467\n\n[ShortCutsExt]\nHello_dot_js=16463\n");
}

// One assignment attempt: the entry, the key text, the expected outcome and, for Taken, the entry
// expected to hold the key.
struct AssignCase {
    const char* name;
    const char* entry;
    const char* key;         // as menus write it; "" is none
    ShortcutTable::Outcome outcome;
    const char* holder;      // the entry that holds the key when Taken
};

class ShortcutAssignTest : public ::testing::TestWithParam<AssignCase> {};

TEST_P(ShortcutAssignTest, AssignsOnlyAKeyNobodyElseHolds)
{
    const AssignCase& c = GetParam();
    ShortcutTable t = sampleTable();
    // A copy taken before assign, so that a Taken outcome can be checked to change no entry at
    // all.
    const ShortcutTable before = t;
    const int index = t.indexOf(c.entry);
    const TShortCut key = textToShortCut(QString::fromLatin1(c.key));
    int holder = -1;
    EXPECT_EQ(t.assign(index, key, &holder), c.outcome);
    // On Taken the holder's index comes back through the out pointer; any other outcome leaves the
    // key on the entry, including Unchanged, where it already was.
    if (c.outcome == ShortcutTable::Outcome::Taken) {
        EXPECT_EQ(holder, t.indexOf(c.holder));
        for (int i = 0; i < t.entries().size(); ++i)
            EXPECT_EQ(t.entries()[i].shortcut, before.entries()[i].shortcut) << "nothing changes";
    } else {
        EXPECT_EQ(t.entries()[index].shortcut, key);
    }
}

// Conflicts are checked in both directions between built-in and extension entries, and an entry
// given its own key is Unchanged, not Taken; the lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortcutAssignTest,
    ::testing::Values(
        AssignCase{"FreeKey", "actFileOpen", "Ctrl+K", ShortcutTable::Outcome::Assigned, ""},
        AssignCase{"HeldByABuiltIn", "actFileOpen", "Ctrl+N", ShortcutTable::Outcome::Taken, "actFileNew"},
        AssignCase{"HeldByAnExtension", "actSave", "Ctrl+Alt+H", ShortcutTable::Outcome::Taken, "Hello_dot_js"},
        AssignCase{"ExtensionMeetsABuiltIn", "Hello_dot_js", "Ctrl+S", ShortcutTable::Outcome::Taken, "actSave"},
        AssignCase{"ItsOwnKey", "actSave", "Ctrl+S", ShortcutTable::Outcome::Unchanged, ""},
        AssignCase{"ClearingIsAlwaysAllowed", "actFileNew", "", ShortcutTable::Outcome::Assigned, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortcutTableTest, AKeyFreedByClearingCanBeTakenByAnother)
{
    ShortcutTable t = sampleTable();
    const TShortCut ctrlN = textToShortCut(u"Ctrl+N");
    // Entry 1 (actFileOpen) cannot take Ctrl+N while entry 0 (actFileNew) holds it; clearing entry
    // 0 with 0 frees the key, after which entry 1 gets it and holderOf reports 1.
    EXPECT_EQ(t.assign(1, ctrlN), ShortcutTable::Outcome::Taken);
    EXPECT_EQ(t.assign(0, 0), ShortcutTable::Outcome::Assigned);
    EXPECT_EQ(t.assign(1, ctrlN), ShortcutTable::Outcome::Assigned);
    EXPECT_EQ(t.holderOf(ctrlN), 1);
    // The message quotes the holder's caption, not its action name.
    EXPECT_EQ(ShortcutTable::takenMessage("New"),
              "This Shortcut is currently assigned to \"New\"\n"
              "Use another Shortcut, or delete this Shortcut from the other Command.");
}

// ---- option values --------------------------------------------------------------------------

TEST(OptionValuesTest, DamagedNumbersAreClampedIntoTheirFieldsRanges)
{
    QTemporaryDir dir;
    SettingsFile s(dir.filePath("Norvel.ini"));
    s.writeString("General", "BackUp", "999999999");
    s.writeInteger("Editor", "General.TabWidth", 0);
    s.writeInteger("Editor", "General.MaxUndo", -5);
    s.writeInteger("Editor", "General.RightEdge", 2000000);
    s.writeInteger("Editor", "Gutter.GutterWidth", 100000);
    s.writeInteger("Editor", "Gutter.GutterDigits", 0);
    s.writeInteger("Editor", "General.ExtraLineSpace", 500);
    s.writeInteger("Position", "EditMaxi", 1);
    const GeneralOptionValues g = GeneralOptionValues::read(s);
    EXPECT_EQ(g.backUpSeconds, 10000);
    EXPECT_FALSE(g.editMaximized) << "1 / 2 is 0";
    // Bounds shown by these expectations: tabWidth at least 1, maxUndo at least 0, rightEdge at
    // most 1024, gutterWidth at most 300, gutterDigits at least 1, extraLineSpace at most 100.
    const EditorOptionValues e = EditorOptionValues::read(s);
    EXPECT_EQ(e.tabWidth, 1);
    EXPECT_EQ(e.maxUndo, 0);
    EXPECT_EQ(e.rightEdge, 1024);
    EXPECT_EQ(e.gutterWidth, 300);
    EXPECT_EQ(e.gutterDigits, 1);
    EXPECT_EQ(e.extraLineSpace, 100);

    // 60000 comes back as 60 while 1 comes back as 1, so the stored BackUp number is not always
    // taken as seconds unchanged; the text value above ends at the cap of 10000.
    s.writeInteger("General", "BackUp", 60000);
    EXPECT_EQ(GeneralOptionValues::read(s).backUpSeconds, 60);
    s.writeInteger("General", "BackUp", 1);   // what the documents assume when it is missing
    EXPECT_EQ(GeneralOptionValues::read(s).backUpSeconds, 1);
}

} // namespace

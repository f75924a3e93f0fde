/*
 * Runs native plugins through the frame's extension commands and checks what they see and what
 * they change. Each test builds a TFrameForm over the fixture's scripted dialogs and opens
 * documents from temporary files. It then runs a plugin, either by triggering its registered
 * command or by calling runPlugin. Afterwards it compares the lines recorded in dialogs.shown,
 * where each plugin message appears as an "info:" or "error:" line in order, with the engine's
 * text, caret, Modified flag and undo history.
 */
#include "documents/DocumentCommands.h"
#include "documents/TEditForm.h"
#include "editor/CharacterSet.h"
#include "editor/TCustomEditor.h"

#include "ExtensionTestSupport.h"

#include <QAction>

namespace {

class PluginTest : public ExtensionFixture {
protected:
    // NORVEL_TEST_PLUGINS names the directory of the test libraries; only the base name is given,
    // so ".so" is appended here.
    static QString testPlugin(const char* name) { return QStringLiteral(NORVEL_TEST_PLUGINS "/%1.so").arg(name); }
    // Whether the process has the library mapped.
    static bool loaded(const QString& path) { return ReadFileBytes("/proc/self/maps").contains(path.toUtf8()); }
    // Slicing at a count taken just before the run leaves out the lines that opening the document
    // had already recorded.
    QStringList shownAfter(qsizetype from) const { return dialogs.shown.mid(from); }
};

// "one  " is five characters, so caret column 6 is its end; after the two spaces go it clamps to
// 4, the end of "one". Two spaces plus one tab make the 3 blanks reported.
TEST_F(PluginTest, TheExamplePluginIsACommandAndTrimsTrailingBlanksAsOneUndoStep)
{
    TFrameForm frame(&dialogs);
    QAction* command = frame.extensionCommands().command("TrimTrailingBlanks_dot_so");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(frame.extensionCommands().fileOf(command)->path, QFileInfo(NORVEL_EXAMPLE_PLUGIN).absoluteFilePath());

    const QString path = file("blanks.txt", "one  \ntwo\t\nthree\n");
    TEditForm* d = frame.OpenDocument(path);
    d->engine().SetCaretXY({6, 1});
    command->trigger();
    EXPECT_EQ(d->engine().Text(), "one\r\ntwo\r\nthree");
    EXPECT_TRUE(d->engine().Modified());
    EXPECT_EQ(d->engine().CaretXY(), (TBufferCoord{4, 1}));
    EXPECT_EQ(dialogs.shown.last(), "info: Removed 3 trailing blanks from " + path + ".");
    command->trigger();
    EXPECT_EQ(dialogs.shown.last(), "info: " + path + " has no trailing blanks.");
    // A single Undo restores all three lines, so the trim was recorded as one step.
    d->engine().Undo();
    EXPECT_EQ(d->engine().Text(), "one  \r\ntwo\t\r\nthree");

    // Answering No to the save prompt lets CloseAll discard the modified document, so the next
    // trigger meets an empty frame.
    dialogs.answers = {UserDialogs::No};
    frame.documentCommands().CloseAll();
    ASSERT_TRUE(frame.documents().isEmpty());
    command->trigger();
    EXPECT_EQ(dialogs.shown.last(), "info: Trim trailing blanks: there is no document to trim.");
    // The library is no longer mapped even after three runs, so the command does not keep it
    // loaded between triggers.
    EXPECT_FALSE(loaded(QFileInfo(NORVEL_EXAMPLE_PLUGIN).absoluteFilePath()));
}

TEST_F(PluginTest, TheTableGivesTextSelectionCaretAndFileAndTakesChanges)
{
    TFrameForm frame(&dialogs);
    // The plugin gets the invalid byte 0xFF as U+FFFD, but the Undo at the end brings back the raw
    // byte, so the document's bytes are not rebuilt from the decoded text.
    const QString path = file("probe.txt", "ab\xC3\xA9x\xFF\nxyz\n");   // UTF-8 with one invalid byte
    TEditForm* d = frame.OpenDocument(path);
    d->engine().SetCharacterSet(CharacterSet::utf8());
    d->engine().PlaceCaretAndSelection({3, 1}, {2, 1}, {3, 1});
    const qsizetype from = dialogs.shown.size();
    frame.extensionCommands().runPlugin(testPlugin("test_plugin_Probe"));
    // Columns here are byte columns: "ab\xC3\xA9-" is five bytes, so the caret after the
    // replacement is at 1:6, and the seven-byte line ends at column 8.
    EXPECT_EQ(shownAfter(from), QStringList({
        "info: version 1 size ok frame document has report_error",
        "info: file " + path,
        QString::fromUtf8("info: text ab\xC3\xA9x") + QChar(0xFFFD) + "\nxyz",
        "info: selection 1:2-1:3 caret 1:3",
        "info: selected b",
        QString::fromUtf8("info: selected \xC3\xA9x") + QChar(0xFFFD) + "\nx",
        QString::fromUtf8("info: replace 0 caret 1:6 text ab\xC3\xA9-yz"),
        "info: clamped caret 1:8",
        "info: bad open 3",
    }));
    // The bytes went out and came back unchanged where the plugin did not touch them.
    EXPECT_EQ(d->engine().Text(), "ab\xC3\xA9-yz");
    EXPECT_TRUE(d->engine().Modified());
    d->engine().Undo();
    EXPECT_EQ(d->engine().Text(), "ab\xC3\xA9x\xFF\r\nxyz");
}

TEST_F(PluginTest, ASingleBytePageDocumentIsConverted)
{
    TFrameForm frame(&dialogs);
    TEditForm* d = frame.OpenDocument(file("cp.txt", "caf\xE9\n"));
    d->engine().SetCharacterSet(CharacterSet::singleByte("windows-1252"));
    d->engine().SetCaretXY({5, 1});
    const qsizetype from = dialogs.shown.size();
    frame.extensionCommands().runPlugin(testPlugin("test_plugin_Probe"));
    const QStringList shown = dialogs.shown.mid(from);
    ASSERT_GE(shown.size(), 4);
    EXPECT_EQ(shown[2], QString::fromUtf8("info: text caf\xC3\xA9"));
    EXPECT_EQ(shown[3], "info: selection 1:6-1:6 caret 1:6");   // after the two bytes of "é"
    // Selected from before "f" back to after "c" (the end's line is clamped to the text).
    EXPECT_EQ(d->engine().Text(), "c\xE9-f\xE9");
}

TEST_F(PluginTest, WithoutADocumentTheThirdArgumentIsNullAndTheFunctionsSaySo)
{
    // With no document open, the plugin reports no document and a null text, and the run still
    // finishes without an error line.
    TFrameForm frame(&dialogs);
    frame.extensionCommands().runPlugin(testPlugin("test_plugin_Probe"));
    EXPECT_EQ(dialogs.shown, QStringList({"info: version 1 size ok frame no document has report_error",
                                          "info: text <null> set 1"}));
}

TEST_F(PluginTest, EachRunLoadsTheLibraryAfreshAndUnloadsIt)
{
    TFrameForm frame(&dialogs);
    // Each run starts with its count back at 1 and the library is unmapped in between, so nothing
    // survives from one run to the next.
    const QString counting = testPlugin("test_plugin_Counting");
    frame.extensionCommands().runPlugin(counting);
    EXPECT_FALSE(loaded(counting));
    frame.extensionCommands().runPlugin(counting);
    EXPECT_EQ(dialogs.shown, QStringList({"info: run 1", "info: run 1"}));
}

TEST_F(PluginTest, AnExceptionNeverCrossesTheBoundaryAndErrorsAreShownAfterTheRun)
{
    TFrameForm frame(&dialogs);
    frame.extensionCommands().runPlugin(testPlugin("test_plugin_Throwing"));
    // The error the plugin reported is shown before the message for its exception, because errors
    // are collected and shown only after the plugin returns.
    EXPECT_EQ(dialogs.shown, QStringList({"error: reported before the throw", "error: the plugin threw"}));

    dialogs.shown.clear();
    frame.extensionCommands().runPlugin(testPlugin("test_plugin_NoEntry"));
    EXPECT_EQ(dialogs.shown,
              QStringList{"error: \"test_plugin_NoEntry.so\" is not a Norvel plugin: it has no RunPlugin function."});
    dialogs.shown.clear();
    // Only the prefix is compared, because the text after the newline comes from the system
    // loader.
    frame.extensionCommands().runPlugin(file("fake.so", "not a library"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].startsWith("error: Unable to load the plugin \"fake.so\":\n")) << qPrintable(dialogs.shown[0]);
}

} // namespace

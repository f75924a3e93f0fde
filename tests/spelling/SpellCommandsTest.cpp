/*
 * Drives the spelling commands through a real frame: the spell-check dialog and its answers,
 * checking while typing with its underline, the completion popup, and autocorrection. Each test
 * writes its settings before it builds a TFrameForm. Dialogs are answered by scripts queued on the
 * fixture's dialog stub in the order the dialogs will appear, and the messages shown are recorded
 * in dialogs.shown.
 */
#include "core/SettingsFile.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "editor/view/TEditor.h"
#include "spelling/SpellCommands.h"
#include "spelling/TCompletionPopup.h"
#include "spelling/TSpellCheckDialog.h"
#include "spelling/TSpellUnderline.h"

#include "FrameTestSupport.h"
#include "SpellFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

class SpellCommandsTest : public FrameFixture {
protected:
    // Writes the fixture dictionary into the test's folder and points the Dictionary setting at
    // its .dic path.
    void useTestDictionary() { setting("Spell", "Dictionary", WriteTestDictionary(files.filePath("dict"))); }
    static QByteArray text(TEditForm* form) { return form->engine().Text(); }
    // Answers the spell-check dialog: checks what it shows, then presses a button.
    void answer(const QString& expectedWord, const QString& button, bool* noVariants = nullptr)
    {
        // The lambda captures by value, so expectedWord and button are copied, but noVariants is a
        // pointer and the bool it points to must still exist when the dialog runs.
        dialogs.dialogScripts.push_back([=](QDialog& d) {
            auto& dialog = dynamic_cast<TSpellCheckDialog&>(d);
            EXPECT_EQ(dialog.notFound()->text(), expectedWord);
            if (noVariants)
                *noVariants = !dialog.suggestions()->isEnabled() &&
                              dialog.suggestions()->item(0)->text() == "No variants..." &&
                              dialog.changeTo()->text() == expectedWord;
            // Returns whatever result the dialog has set after the button press.
            dialog.press(button);
            return d.result();
        });
    }
};

// A dictionary path that does not exist makes the check report an error and leave the text
// unchanged.
TEST_F(SpellCommandsTest, MissingDictionaryIsReportedAndSwitchesCheckingWhileTypingOff)
{
    setting("Spell", "Dictionary", files.filePath("none/english.dic"));
    TFrameForm frame(&dialogs);
    TEditForm* doc = frame.OpenDocument(QString());
    doc->engine().SetText("helo");
    trigger(frame, "actSpellCheck");
    EXPECT_EQ(dialogs.shown, QStringList({"error: Dictonary is not exists!"}));
    EXPECT_EQ(text(doc), "helo");

    // Triggering the toggle without a usable dictionary leaves it unchecked, writes AutoCheck as
    // 0, attaches no underline and shows a second message.
    trigger(frame, "actViewAutoSpellCheck");
    EXPECT_FALSE(frame.actions()["actViewAutoSpellCheck"]->isChecked());
    EXPECT_EQ(SettingsFile(SettingsFilePath()).readString("Spell", "AutoCheck", {}), "0");
    EXPECT_EQ(frame.spellCommands().underlineOf(*doc), nullptr);
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(SpellCommandsTest, TheDialogChangesAddsAndOffersTheWordItselfWithoutVariants)
{
    useTestDictionary();
    {
        TFrameForm frame(&dialogs);
        TEditForm* doc = frame.OpenDocument(QString());
        doc->engine().SetText("helo world wurd qqqqqq");
        bool noVariants = false;
        // Three answers for the three unknown words in text order: helo is changed (it becomes
        // hello), wurd is added, and qqqqqq, which has no suggestions, is changed.
        answer("helo", "Change");
        answer("wurd", "Add");
        answer("qqqqqq", "Change", &noVariants);
        trigger(frame, "actSpellCheck");
        EXPECT_TRUE(noVariants);
        // Only helo changed; qqqqqq was "changed" to itself, because the change-to field held the
        // word.
        EXPECT_EQ(text(doc), "hello world wurd qqqqqq");
        EXPECT_EQ(dialogs.shown, QStringList({"info: Spell check complete."}));
        // loads counts the real dictionary loads.
        EXPECT_EQ(frame.spellCommands().dictionary().loads(), 1);
        // A second check with the same dictionary does not load it again; Close ends it.
        answer("qqqqqq", "Close");
        trigger(frame, "actSpellCheck");
        EXPECT_EQ(frame.spellCommands().dictionary().loads(), 1);
    }
    // The added word survives a restart.
    TFrameForm frame(&dialogs);
    TEditForm* doc = frame.OpenDocument(QString());
    doc->engine().SetText("wurd");
    dialogs.shown.clear();
    trigger(frame, "actSpellCheck");
    EXPECT_EQ(dialogs.shown, QStringList({"info: Spell check complete."}));
}

TEST_F(SpellCommandsTest, UnknownWordsInCommentsAreUnderlinedAndOnlyChangedLinesRechecked)
{
    useTestDictionary();
    setting("Spell", "AutoCheck", "1");
    // Unknown words: helo in the line comment at offset 17 and wurd in the block comment at offset
    // 10; the helo in the code after int is not checked.
    const QString source = file("a.c", "int helo; // the helo\nint x; /* wurd */\n");
    TFrameForm frame(&dialogs);
    TEditForm* doc = frame.OpenDocument(source);
    EXPECT_TRUE(frame.actions()["actViewAutoSpellCheck"]->isChecked());
    TSpellUnderline* underline = frame.spellCommands().underlineOf(*doc);
    ASSERT_NE(underline, nullptr);
    using Words = std::vector<std::pair<qsizetype, qsizetype>>;
    EXPECT_EQ(underline->unknownWords(0), Words({{17, 4}}));
    EXPECT_EQ(underline->unknownWords(1), Words({{10, 4}}));
    // checks counts the lines actually checked; asking again about lines that already have answers
    // must not check them again.
    const int checks = underline->checks();
    underline->unknownWords(0);
    underline->unknownWords(1);
    EXPECT_EQ(underline->checks(), checks);
    // A line inserted above moves the next line's answers with it.
    doc->engine().Lines().Insert(1, "// helo");
    EXPECT_EQ(underline->unknownWords(1), Words({{3, 4}}));
    EXPECT_EQ(underline->unknownWords(2), Words({{10, 4}}));
    EXPECT_EQ(underline->checks(), checks + 1);
    // Typing in a line checks that line again, and only it.
    doc->engine().SetCaretXY({22, 1});
    doc->engine().SetSelectedText("x");
    EXPECT_EQ(underline->unknownWords(0), Words({{17, 5}}));
    for (int line = 0; line < 3; ++line) underline->unknownWords(line);
    EXPECT_EQ(underline->checks(), checks + 2);

    // Switching it off takes the underline away.
    trigger(frame, "actViewAutoSpellCheck");
    EXPECT_EQ(frame.spellCommands().underlineOf(*doc), nullptr);
}

TEST_F(SpellCommandsTest, CompletionOpensOnCtrlSpaceAndAfterADotAndInsertsTheChosenWord)
{
    setting("Complete", "Active", "1");
    // The completion words are read from lcomplete.dat in the settings folder; length and Left
    // both start with "le" when case is ignored.
    WriteFileBytes(SettingsFolder() + "/lcomplete.dat", "length\nLeft\nwidth\n");
    TFrameForm frame(&dialogs);
    frame.show();
    TEditForm* doc = frame.OpenDocument(QString());
    TEditor& editor = doc->editor();
    editor.setFocus();
    TCompletionPopup& popup = frame.spellCommands().completionPopup();
    QTest::keyClicks(&editor, "x = le");
    // Ctrl+Space opens the popup for the word before the caret, "le", which gives two matches.
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.count(), 2);
    QTest::keyClick(&editor, Qt::Key_N);   // narrows to "length"
    QCoreApplication::processEvents();
    EXPECT_EQ(popup.count(), 1);
    // Return puts the chosen word in place of the typed prefix and closes the popup.
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(text(doc), "x = length");

    // Typing a dot opens the popup without being asked, with an empty prefix, so all three words
    // are offered.
    QTest::keyClicks(&editor, " obj.");
    QCoreApplication::processEvents();
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.count(), 3);
    // Down moves from length to Left, and Tab accepts it as Return does.
    QTest::keyClick(&editor, Qt::Key_Down);
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(text(doc), "x = length obj.Left");
    // Ctrl+Space followed by Escape closes the popup without inserting anything.
    QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(SpellCommandsTest, AutoCorrectionReplacesATypedWordAtItsEndWithItsCase)
{
    setting("AutoCorrect", "AutocorrectEnable", "1");
    setting("AutoCorrect", "AutocorrectIgnoreCase", "1");
    setting("AutoCorrect", "AutocorrectBeep", "0");
    // Appends one autocorrect pair straight to the settings file, in the Count and
    // OriginalN/CorrectionN layout that AutoCorrectList reads.
    WriteFileBytes(SettingsFilePath(), ReadFileBytes(SettingsFilePath()) +
                                           "[AutoCorrList]\nCount=1\nOriginal0=teh\nCorrection0=the\n");
    TFrameForm frame(&dialogs);
    frame.show();
    TEditForm* doc = frame.OpenDocument(QString());
    doc->editor().setFocus();
    // With IgnoreCase on, Teh matches teh and keeps its capital, becoming The once the space after
    // it is typed.
    QTest::keyClicks(&doc->editor(), "Teh cat; teh");
    EXPECT_EQ(text(doc), "The cat; teh");   // the last word is not finished yet
    // Return ends the word, so it is corrected before the line break goes in; the document stores
    // that break as CR LF.
    QTest::keyClick(&doc->editor(), Qt::Key_Return);
    EXPECT_EQ(text(doc), "The cat; the\r\n");
    doc->engine().Undo();   // the line break, then the correction, each undoable
    doc->engine().Undo();
    EXPECT_EQ(text(doc), "The cat; teh");
}

} // namespace

// Key translation: single and two-key bindings, swallowed characters and input-method echoes.
#include "editor/EditorCommands.h"
#include "editor/TEditorKeyInput.h"
#include "editor/TEditorKeyStrokes.h"
#include "editor/VirtualKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TEditorCommand cmdCtrlKB = ecUserFirst;
constexpr TEditorCommand cmdCtrlKA = ecUserFirst + 1;

class KeyInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        keys.resetDefaults();
        keys.add(cmdCtrlKB, VkK, ssCtrl, VkB, ssCtrl);
        keys.add(cmdCtrlKA, VkK, ssCtrl, VkA, ssCtrl); // its second key alone is ecSelectAll
    }

    // The command each key-down of a sequence produces ("Ctrl+K" style texts).
    std::vector<TEditorCommand> press(std::initializer_list<const char16_t*> sequence)
    {
        std::vector<TEditorCommand> commands;
        for (const char16_t* text : sequence) {
            quint16 key = 0;
            TShiftState shift = 0;
            ShortCutToKey(textToShortCut(text), &key, &shift);
            EXPECT_NE(key, 0) << QString::fromUtf16(text).toStdString();
            const TKeyInputResult r = input.keyDown(key, shift);
            EXPECT_EQ(r.Swallow, r.Command != ecNone) << "a translated key, and only that, is kept from the platform";
            commands.push_back(r.Command);
        }
        return commands;
    }

    TEditorKeyStrokes keys;
    TEditorKeyInput input{&keys};
};

using Cmds = std::vector<TEditorCommand>;

TEST_F(KeyInput, TwoKeyBindingFiresOnlyRightAfterItsFirstKey)
{
    const struct {
        const char* what;
        std::initializer_list<const char16_t*> keys;
        Cmds expected;
    } cases[] = {
        {"the sequence", {u"Ctrl+K", u"Ctrl+B"}, {ecNone, cmdCtrlKB}},
        {"second key alone", {u"Ctrl+B"}, {ecNone}},
        {"sequence beats the single binding of its second key", {u"Ctrl+K", u"Ctrl+A"}, {ecNone, cmdCtrlKA}},
        {"second key alone runs its single binding", {u"Ctrl+A"}, {ecSelectAll}},
        {"an unbound key in between", {u"Ctrl+K", u"X", u"Ctrl+B"}, {ecNone, ecNone, ecNone}},
        {"a bound key in between", {u"Ctrl+K", u"Left", u"Ctrl+B"}, {ecNone, ecLeft, ecNone}},
        {"the first key repeated", {u"Ctrl+K", u"Ctrl+K", u"Ctrl+B"}, {ecNone, ecNone, cmdCtrlKB}},
        {"a modifier key pressed in between", {u"Ctrl+K", u"Shift", u"Ctrl+B"}, {ecNone, ecNone, ecNone}},
        {"second key with other modifiers", {u"Ctrl+K", u"Ctrl+Shift+B"}, {ecNone, ecMatchBracket}},
        {"first key with other modifiers", {u"Ctrl+Shift+K", u"Ctrl+B"}, {ecNone, ecNone}},
        {"a completed sequence is not remembered", {u"Ctrl+K", u"Ctrl+B", u"Ctrl+B"}, {ecNone, cmdCtrlKB, ecNone}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        input.reset();
        EXPECT_EQ(press(c.keys), c.expected);
    }
}

TEST(KeyInputSequences, OnlyCodesFrom30To145StartASequence)
{
    const struct {
        quint16 first;
        bool remembered;
    } cases[] = {
        {VkTab, false},      {VkReturn, false}, {VkBack, false},  {VkEscape, false}, {29, false},
        {30, true},          {VkSpace, true},   {VkF1, true},     {VkScroll, true},  {146, false},
        {VkOemComma, false}, {VkOem7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Only the sequence is bound, so no command of the first key gets in the way.
        TEditorKeyStrokes keys;
        keys.add(ecUserFirst, c.first, 0, VkB, 0);
        TEditorKeyInput input(&keys);
        EXPECT_EQ(input.keyDown(c.first, 0).Command, ecNone);
        EXPECT_EQ(input.hasPendingFirstKey(), c.remembered);
        EXPECT_EQ(input.keyDown(VkB, 0).Command, c.remembered ? ecUserFirst : ecNone);
    }
}

TEST_F(KeyInput, TheCharacterOfATranslatedKeyIsSwallowed)
{
    TKeyInputResult r = input.keyDown(VkReturn, 0);
    EXPECT_EQ(r.Command, ecLineBreak);
    EXPECT_TRUE(r.Swallow);
    r = input.keyPress(U'\r');
    EXPECT_EQ(r.Command, ecNone);
    EXPECT_TRUE(r.Swallow);
    // Only that one character.
    r = input.keyPress(U'x');
    EXPECT_EQ(r.Command, ecChar);
    EXPECT_EQ(r.Char, U'x');

    // A key without a command drops the mark, so a translated key that produced no
    // character does not eat the next typed one.
    EXPECT_EQ(input.keyDown(VkLeft, 0).Command, ecLeft);
    EXPECT_EQ(input.keyDown(VkA, ssShift).Command, ecNone);
    r = input.keyPress(U'A');
    EXPECT_EQ(r.Command, ecChar);
    EXPECT_EQ(r.Char, U'A');
    EXPECT_TRUE(r.Swallow);
}

TEST_F(KeyInput, AltBackspaceUndoesWithoutAMenuCharacter)
{
    EXPECT_EQ(input.keyDown(VkBack, ssAlt).Command, ecUndo);
    TKeyInputResult r = input.systemKeyPress(U'\b');
    EXPECT_EQ(r.Command, ecNone);
    EXPECT_TRUE(r.Swallow);
    // Other Alt characters belong to the menus.
    r = input.systemKeyPress(U'f');
    EXPECT_EQ(r.Command, ecNone);
    EXPECT_FALSE(r.Swallow);
    // Typing goes on normally.
    EXPECT_EQ(input.keyDown(VkX, 0).Command, ecNone);
    EXPECT_EQ(input.keyPress(U'x').Command, ecChar);
}

TEST_F(KeyInput, InputMethodEchoIsCountedOffInBytes)
{
    const QByteArray composed = QByteArray("\xC3\xA4" "b"); // "äb" in UTF-8: three bytes
    TKeyInputResult r = input.imeResult(composed, true);
    EXPECT_EQ(r.Command, ecImeStr);
    EXPECT_EQ(r.Data, composed);
    EXPECT_FALSE(r.Swallow) << "the platform goes on with the message";

    EXPECT_EQ(input.keyPress(U'ä', 2).Command, ecNone);
    EXPECT_EQ(input.imeCount(), 1);
    EXPECT_EQ(input.keyPress(U'b', 1).Command, ecNone);
    r = input.keyPress(U'c', 1);
    EXPECT_EQ(r.Command, ecChar);
    EXPECT_EQ(r.Char, U'c');

    // A platform that sends no echo must not lose the next typed characters.
    input.imeResult(composed, false);
    EXPECT_EQ(input.keyPress(U'd').Command, ecChar);

    // The count never goes below zero when an echo is longer than announced.
    input.imeResult("a", true);
    EXPECT_EQ(input.keyPress(U'ä', 2).Command, ecNone);
    EXPECT_EQ(input.keyPress(U'e').Command, ecChar);
}

TEST(KeyInputWithoutTable, NothingIsTranslated)
{
    TEditorKeyInput input;
    EXPECT_EQ(input.keyDown(VkReturn, 0).Command, ecNone);
    EXPECT_EQ(input.keyPress(U'\r').Command, ecChar);
}

} // namespace

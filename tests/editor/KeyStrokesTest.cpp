// Shortcut encoding and text, the Qt key table, and the keystroke table with its stored form.
#include "editor/EditorCommands.h"
#include "editor/TEditorKeyStrokes.h"
#include "editor/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

// Parses a shortcut text for a test. A text that does not parse gives 0 and a non-fatal failure
// that names the text, so the calling test keeps running and reports the real mismatch.
TShortCut sc(const char16_t* text)
{
    const TShortCut result = textToShortCut(text);
    EXPECT_NE(result, 0) << "test shortcut does not parse: " << QString::fromUtf16(text).toStdString();
    return result;
}

// --- shortcut encoding and text -------------------------------------------------------

TEST(ShortCutText, KnownShortcuts)
{
    // Each row gives a key, its shift state, the encoded value and the text. The numbers show the
    // layout: the key code is the low byte, and Shift, Ctrl and Alt add 0x2000, 0x4000 and 0x8000.
    // For example, Ctrl+Shift+S is 0x53 + 0x4000 + 0x2000 = 0x6053 = 24659.
    const struct {
        quint16 key;
        TShiftState shift;
        TShortCut value;
        const char* text;
    } cases[] = {
        {VkN, ssCtrl, 16462, "Ctrl+N"},
        {VkS, ssCtrl | ssShift, 24659, "Ctrl+Shift+S"},
        {VkF4, ssAlt, 32883, "Alt+F4"},
        {VkA, ssCtrl | ssShift, 0x6041, "Ctrl+Shift+A"},
        {VkDelete, ssCtrl, 0x402E, "Ctrl+Del"},
        {VkInsert, ssShift, 0x202D, "Shift+Ins"},
        {VkX, ssCtrl | ssAlt, 0xC058, "Ctrl+Alt+X"},
        {VkBack, ssShift | ssAlt, 0xA008, "Alt+Shift+Backspace"},
        {VkNext, 0, 0x22, "PgDn"},
        {VkReturn, 0, 0x0D, "Enter"},
        {VkF24, 0, 0x87, "F24"},
        {VkNumpad0 + 5, ssCtrl, 0x4065, "Ctrl+Num 5"},
        {VkAdd, 0, 0x6B, "Num +"},
        {VkOem1, ssCtrl, 0x40BA, "Ctrl+;"},
        {Vk0 + 7, ssCtrl | ssShift, 0x6037, "Ctrl+Shift+7"},
        {0xFF, 0, 0xFF, "#255"},
    };
    // Every row is checked in four directions (encode, to text, from text and decode), so a table
    // fault in any one of them shows up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortCut(c.key, c.shift), c.value);
        EXPECT_EQ(shortCutToText(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(textToShortCut(QString::fromLatin1(c.text)), c.value);
        quint16 key = 0;
        // Shift starts at a value no row expects, so rows with no modifier (PgDn, Enter) prove
        // that ShortCutToKey writes the shift state and doesn't just leave it alone.
        TShiftState shift = 0xFF;
        ShortCutToKey(c.value, &key, &shift);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(shift, c.shift);
    }
}

// Tries all 255 key codes with all 8 combinations of the three modifier bits, 2040 values in all.
// Every one needs non-empty text that parses back to the same value, including keys that only have
// a "#n" name.
TEST(ShortCutText, EveryKeyAndModifierCombinationRoundTrips)
{
    for (int key = 1; key <= 0xFF; ++key) {
        for (int mods = 0; mods < 8; ++mods) {
            // mods runs from 0 to 7, so shifting it by 13 sets every subset of 0x2000, 0x4000 and
            // 0x8000.
            const TShortCut value = TShortCut(key | (mods << 13));
            const QString text = shortCutToText(value);
            // ASSERT stops at the first bad value instead of reporting up to two thousand of them.
            ASSERT_FALSE(text.isEmpty()) << key;
            ASSERT_EQ(textToShortCut(text), value) << text.toStdString();
        }
    }
}

TEST(ShortCutText, NoKeyAndNonShortcuts)
{
    // No key at all gives empty text, and so do modifier bits alone, as the next line shows.
    EXPECT_EQ(shortCutToText(0), QString());
    EXPECT_EQ(shortCutToText(scCtrl | scShift), QString()); // modifiers without a key
    // Mouse-button and double-click bits are no part of a shortcut; keys beyond a byte have none.
    EXPECT_EQ(ShortCut(VkA, ssCtrl | ssLeft | ssDouble), ShortCut(VkA, ssCtrl));
    // 0x100 doesn't fit in the low byte, so no shortcut is formed and the result is 0.
    EXPECT_EQ(ShortCut(0x100, ssCtrl), 0);
}

// The parser accepts any modifier order and any letter case, and it ignores whitespace around the
// text. Aliases such as Control, Delete, Insert, Escape, Return, Page Down and BkSp are read too.
// A modifier name with nothing after it becomes the key itself, as with "Shift" and "Ctrl+Shift".
TEST(ShortCutText, ReadsUsualSpellings)
{
    const struct {
        const char16_t* text;
        // A result of 0 means the text was rejected. Examples are a trailing plus, a modifier
        // after the key, an F number outside 1 to 24, a "#" number outside 1 to 255, and a keypad
        // number above 9.
        TShortCut value;
    } cases[] = {
        {u"shift+ctrl+a", 0x6041},     {u"Control+Shift+A", 0x6041}, {u"ALT+f4", 32883},
        {u"Ctrl+Delete", 0x402E},      {u"Shift+Insert", 0x202D},    {u"Escape", VkEscape},
        {u"Ctrl+Return", 0x400D},      {u"  Alt+F4 ", 32883},        {u"Page Down", VkNext},
        {u"PageUp", VkPrior},          {u"BkSp", VkBack},            {u"Shift", VkShift},
        {u"Ctrl+Shift", scCtrl | VkShift},
        // Not shortcuts.
        {u"", 0},       {u"Ctrl+", 0},  {u"Ctrl+Foo", 0}, {u"F25", 0},  {u"F0", 0}, {u"Ctrl++", 0},
        {u"A+Ctrl", 0}, {u"#0", 0},     {u"#256", 0},     {u"Num 10", 0}, {u"AB", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(textToShortCut(c.text), c.value);
    }
}

// --- Qt keys --------------------------------------------------------------------------

TEST(QtKeyTable, QtKeysToKeyCodes)
{
    using M = Qt::KeyboardModifier;
    // Each case gives a Qt key event and the key code and shift state it must give. Meta is
    // dropped and Keypad is never part of the shift state. A shifted symbol maps to the key that
    // types it, with Shift kept. Backtab always carries Shift.
    const struct {
        const char* what;
        QKeyCombination qt;
        quint16 key;
        TShiftState shift;
    } cases[] = {
        {"letter with Ctrl", QKeyCombination(M::ControlModifier, Qt::Key_A), VkA, ssCtrl},
        {"Meta is not a shift state", QKeyCombination(M::MetaModifier | M::AltModifier, Qt::Key_X), VkX, ssAlt},
        {"shifted digit symbol", QKeyCombination(M::ShiftModifier | M::ControlModifier, Qt::Key_Exclam), Vk1,
         ssShift | ssCtrl},
        {"shifted punctuation", QKeyCombination(M::ShiftModifier, Qt::Key_Colon), VkOem1, ssShift},
        {"backtab is Shift+Tab", QKeyCombination(M::ShiftModifier, Qt::Key_Backtab), VkTab, ssShift},
        {"backtab without the modifier", QKeyCombination(Qt::Key_Backtab), VkTab, ssShift},
        {"keypad digit", QKeyCombination(M::KeypadModifier, Qt::Key_5), VkNumpad0 + 5, 0},
        {"keypad home (Num Lock off)", QKeyCombination(M::KeypadModifier, Qt::Key_Home), VkHome, 0},
        {"keypad enter", QKeyCombination(M::KeypadModifier, Qt::Key_Enter), VkReturn, 0},
        {"keypad decimal comma", QKeyCombination(M::KeypadModifier, Qt::Key_Comma), VkDecimal, 0},
        {"main minus", QKeyCombination(Qt::Key_Minus), VkOemMinus, 0},
        {"keypad minus", QKeyCombination(M::KeypadModifier, Qt::Key_Minus), VkSubtract, 0},
        {"F13", QKeyCombination(Qt::Key_F13), VkF1 + 12, 0},
        {"modifier key itself", QKeyCombination(M::ShiftModifier, Qt::Key_Shift), VkShift, ssShift},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quint16 key = 0;
        TShiftState shift = 0;
        EXPECT_TRUE(qtKeyToVirtualKey(c.qt, &key, &shift));
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(shift, c.shift);
    }
    // The key starts at 1, so a key with no mapping must clear it to 0. A null shift pointer is
    // allowed when the caller needs only the key.
    quint16 key = 1;
    EXPECT_FALSE(qtKeyToVirtualKey(QKeyCombination(Qt::Key_Adiaeresis), &key, nullptr));
    EXPECT_EQ(key, 0);
    // F35 lies past F24, the last function key that has a code, so it gives no shortcut.
    EXPECT_EQ(qtKeyToShortCut(QKeyCombination(Qt::Key_F35)), 0);
}

// Goes from each key code to Qt and back under three shift states. Codes with no Qt key are
// skipped. The count keeps the skipping from quietly emptying the test.
TEST(QtKeyTable, EveryMappedKeyCodeComesBackFromQt)
{
    int mapped = 0;
    for (int key = 1; key <= 0xFF; ++key) {
        // Shift and Ctrl are combined in one state to show that more than one modifier survives
        // the round trip.
        for (TShiftState shift : {TShiftState(0), TShiftState(ssShift | ssCtrl), TShiftState(ssAlt)}) {
            const QKeyCombination qt = virtualKeyToQtKey(quint16(key), shift);
            if (qt.key() == Qt::Key_unknown) continue;
            ++mapped;
            quint16 back = 0;
            TShiftState backShift = 0;
            ASSERT_TRUE(qtKeyToVirtualKey(qt, &back, &backShift)) << key;
            EXPECT_EQ(back, key);
            EXPECT_EQ(backShift, shift) << key;
        }
    }
    // Letters, digits, F1-F24, keypad and the named keys.
    EXPECT_GT(mapped, 3 * 100);
    // 24659 is Ctrl+Shift+S from the table above.
    EXPECT_EQ(shortCutToQtKey(24659), QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S));
    // The keypad divide code goes to the slash key with the Keypad modifier.
    EXPECT_EQ(shortCutToQtKey(ShortCut(VkDivide, 0)), QKeyCombination(Qt::KeypadModifier, Qt::Key_Slash));
    EXPECT_EQ(shortCutToQtKey(0).key(), Qt::Key_unknown);
}

// --- the keystroke table --------------------------------------------------------------

class KeyStrokes : public ::testing::Test {
protected:
    // Every test starts from the default table.
    void SetUp() override { keys.resetDefaults(); }

    // Gives ecNone when the shortcut is not bound as a single key.
    TEditorCommand commandOf(const char16_t* shortCut) const
    {
        const int i = keys.findShortCuts(sc(shortCut));
        return i < 0 ? ecNone : keys.item(i).Command;
    }
    // If the binding is missing, the test failure is recorded and item 0 is returned instead, so
    // the caller still gets a usable reference. The reference points into the table, so changes
    // made through it change the table.
    TEditorKeyStroke& binding(const char16_t* shortCut, const char16_t* shortCut2 = nullptr)
    {
        const int i = keys.findShortCuts(sc(shortCut), shortCut2 ? sc(shortCut2) : 0);
        EXPECT_GE(i, 0);
        return keys.item(std::max(i, 0));
    }
    // A multiset of (command, shortcut, second shortcut) ignores order but keeps duplicates, so
    // two tables compare equal exactly when they hold the same bindings the same number of times.
    static std::multiset<std::tuple<TEditorCommand, TShortCut, TShortCut>> contents(const TEditorKeyStrokes& k)
    {
        std::multiset<std::tuple<TEditorCommand, TShortCut, TShortCut>> s;
        for (int i = 0; i < k.count(); ++i) s.insert({k.item(i).Command, k.item(i).ShortCut(), k.item(i).ShortCut2()});
        return s;
    }

    TEditorKeyStrokes keys;
};

TEST_F(KeyStrokes, DefaultTable)
{
    // ASSERT, because the index checks in the next test rely on this exact size.
    ASSERT_EQ(keys.count(), 82);
    const struct {
        const char16_t* shortCut;
        TEditorCommand command;
    } bound[] = {
        {u"Up", ecUp},                        {u"Ctrl+Up", ecScrollUp},
        {u"Ctrl+Shift+Left", ecSelWordLeft},  {u"Ctrl+PgDn", ecPageBottom},
        {u"Ctrl+Shift+PgUp", ecSelPageTop},   {u"Ctrl+Shift+End", ecSelEditorBottom},
        {u"Ins", ecToggleMode},               {u"Shift+Ins", ecPaste},
        {u"Ctrl+Ins", ecCopy},                {u"Shift+Del", ecCut},
        {u"Shift+Backspace", ecDeleteLastChar}, {u"Ctrl+Backspace", ecDeleteLastWord},
        {u"Alt+Backspace", ecUndo},           {u"Alt+Shift+Backspace", ecRedo},
        {u"Shift+Enter", ecLineBreak},        {u"Shift+Tab", ecShiftTab},
        {u"F1", ecContextHelp},               {u"Ctrl+Shift+B", ecMatchBracket},
        {u"Ctrl+Shift+C", ecColumnSelect},    {u"Ctrl+M", ecLineBreak},
        {u"Ctrl+Shift+N", ecNormalSelect},    {u"Ctrl+T", ecDeleteWord},
        {u"Ctrl+Shift+Y", ecDeleteEOL},       {u"Ctrl+Shift+Z", ecRedo},
        {u"Ctrl+0", ecGotoMarker0},           {u"Ctrl+Shift+9", ecSetMarker9},
    };
    for (const auto& b : bound) {
        SCOPED_TRACE(QString::fromUtf16(b.shortCut).toStdString());
        EXPECT_EQ(commandOf(b.shortCut), b.command);
    }
    for (const char16_t* unbound : {u"Ctrl+Shift+Up", u"Alt+A", u"Ctrl+Shift+Del", u"Ctrl+B", u"Shift+F1", u"Esc"})
        EXPECT_EQ(keys.findShortCuts(sc(unbound)), -1) << QString::fromUtf16(unbound).toStdString();

    // No two defaults share a key, or the later one could never fire.
    std::set<TShortCut> seen;
    // insert reports false for a shortcut already seen. The index printed is that of the later,
    // clashing binding.
    for (int i = 0; i < keys.count(); ++i) EXPECT_TRUE(seen.insert(keys.item(i).ShortCut()).second) << i;
}

TEST_F(KeyStrokes, DefaultOrderIsRowByRowThenColumn)
{
    // Earlier bindings win lookups of a shared command, so the order is part of the table.
    EXPECT_EQ(keys.item(0).displayName(), QStringLiteral("ecUp - Up"));
    // Goto and Set for each marker digit sit next to each other from index 62: Goto for digit d is
    // at 62 + 2d and Set at 63 + 2d, so Set for 9 is at 81, the last item.
    EXPECT_EQ(keys.item(2).displayName(), QStringLiteral("ecScrollUp - Ctrl+Up"));
    EXPECT_EQ(keys.item(38).displayName(), QStringLiteral("ecUndo - Alt+Backspace"));
    EXPECT_EQ(keys.item(39).displayName(), QStringLiteral("ecRedo - Alt+Shift+Backspace"));
    EXPECT_EQ(keys.item(62).displayName(), QStringLiteral("ecGotoMarker0 - Ctrl+0"));
    EXPECT_EQ(keys.item(63).displayName(), QStringLiteral("ecSetMarker0 - Ctrl+Shift+0"));
    EXPECT_EQ(keys.item(64).displayName(), QStringLiteral("ecGotoMarker1 - Ctrl+1"));
    EXPECT_EQ(keys.item(81).displayName(), QStringLiteral("ecSetMarker9 - Ctrl+Shift+9"));
    // findCommand returns the first match. ecLineBreak is also bound to Shift+Enter and Ctrl+M,
    // but Enter comes first.
    EXPECT_EQ(keys.item(keys.findCommand(ecCopy)).ShortCut(), sc(u"Ctrl+Ins"));
    EXPECT_EQ(keys.item(keys.findCommand(ecLineBreak)).ShortCut(), sc(u"Enter"));
}

TEST_F(KeyStrokes, SingleAndTwoKeyLookupsKeepApart)
{
    keys.add(ecUserFirst, VkK, ssCtrl, VkB, ssCtrl);
    // findKey matches only bindings with no second key.
    EXPECT_EQ(keys.findKey(VkK, ssCtrl), -1) << "a two-key binding is no single-key binding";
    const int i = keys.findKeys(VkK, ssCtrl, VkB, ssCtrl);
    ASSERT_GE(i, 0);
    EXPECT_EQ(keys.item(i).Command, ecUserFirst);
    EXPECT_EQ(keys.findKeys(VkK, ssCtrl, VkB, ssCtrl | ssShift), -1);
    EXPECT_EQ(keys.findKey(VkUp, ssCtrl | ssShift), -1) << "shift state must match exactly";
    // A two-key binding shows both shortcuts separated by a space.
    EXPECT_EQ(keys.item(i).displayName(), QStringLiteral("ecUserFirst - Ctrl+K Ctrl+B"));
    EXPECT_EQ(keys.findCommand(ecUserFirst + 1), -1);

    TEditorKeyStroke unnamed(1002, VkX, ssAlt);
    // A command with no name is shown as its number.
    EXPECT_EQ(unnamed.displayName(), QStringLiteral("1002 - Alt+X"));
}

TEST_F(KeyStrokes, DuplicateShortcutIsRefusedAndBindingUnchanged)
{
    // For each case, binding and binding2 pick the binding to change, second picks the key to set,
    // value is the new shortcut, and refused says whether a clash is expected.
    const struct {
        const char* what;
        const char16_t* binding;
        const char16_t* binding2;
        bool second; // set ShortCut2 instead of ShortCut
        const char16_t* value;
        bool refused;
    } cases[] = {
        {"single key taken", u"Ctrl+Z", nullptr, false, u"Ctrl+Y", true},
        {"single key taken with other modifiers", u"Ctrl+Z", nullptr, false, u"Ctrl+Shift+Y", true},
        {"modifiers make it another key", u"Ctrl+Z", nullptr, false, u"Ctrl+Alt+Y", false},
        {"its own pair again", u"Ctrl+Z", nullptr, false, u"Ctrl+Z", false},
        {"first key of a sequence is free as a single key", u"Ctrl+A", nullptr, false, u"Ctrl+K", false},
        {"second key turning a single into a new pair", u"Ctrl+Z", nullptr, true, u"Ctrl+Y", false},
        {"first key giving a taken pair", u"Ctrl+J", u"Ctrl+B", false, u"Ctrl+K", true},
        {"second key giving a taken pair", u"Ctrl+K", u"Ctrl+C", true, u"Ctrl+B", true},
        {"second key giving a free pair", u"Ctrl+K", u"Ctrl+C", true, u"Ctrl+D", false},
    };
    // The table is rebuilt each time so that no case sees what an earlier case changed. There are
    // three pairs: Ctrl+K Ctrl+B, Ctrl+J Ctrl+B and Ctrl+K Ctrl+C.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keys.resetDefaults();
        keys.add(ecUserFirst, VkK, ssCtrl, VkB, ssCtrl);
        keys.add(ecUserFirst + 1, VkJ, ssCtrl, VkB, ssCtrl);
        keys.add(ecUserFirst + 2, VkK, ssCtrl, VkC, ssCtrl);
        TEditorKeyStroke& k = binding(c.binding, c.binding2);
        // Kept so that a refused set can be shown to leave all five fields unchanged, not
        // half-applied.
        const TEditorKeyStroke before = k;
        const TShortCut value = sc(c.value);
        auto set = [&] { c.second ? k.SetShortCut2(value) : k.SetShortCut(value); };
        if (c.refused) {
            try {
                set();
                // The set was expected to throw but did not.
                ADD_FAILURE() << "no EKeyError";
            } catch (const EKeyError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Shortcut already exists"));
            }
            // The command, both keys and both shift states are compared, so no field was changed
            // before the throw.
            EXPECT_EQ(std::tie(k.Command, k.Key, k.Shift, k.Key2, k.Shift2),
                      std::tie(before.Command, before.Key, before.Shift, before.Key2, before.Shift2));
        } else {
            EXPECT_NO_THROW(set());
            EXPECT_EQ(c.second ? k.ShortCut2() : k.ShortCut(), value);
        }
    }
}

TEST_F(KeyStrokes, ZeroAndFreeBindingsAreNeverRefused)
{
    // Zero is never refused, even when it makes a pair that exists.
    TEditorKeyStroke& undo = binding(u"Ctrl+Z");
    // Afterwards Ctrl+Z's binding has shortcut 0, so the next line makes a second binding with the
    // same empty shortcut.
    EXPECT_NO_THROW(undo.SetShortCut(0));
    EXPECT_NO_THROW(binding(u"Ctrl+Y").SetShortCut(0));
    // A binding outside any collection has nothing to clash with.
    TEditorKeyStroke free(ecUndo, VkZ, ssCtrl);
    EXPECT_NO_THROW(free.SetShortCut(sc(u"Ctrl+C")));
}

// assign replaces what the target held; the Alt+Q binding is gone afterwards. Each copied binding
// then belongs to the new table.
TEST_F(KeyStrokes, AssignCopiesIntoAnIndependentTable)
{
    keys.add(ecUserFirst, VkK, ssCtrl, VkB, ssCtrl);
    TEditorKeyStrokes copy;
    copy.add(ecUndo, VkQ, ssAlt);
    copy.assign(keys);
    EXPECT_EQ(contents(copy), contents(keys));
    for (int i = 0; i < copy.count(); ++i) ASSERT_EQ(copy.item(i).collection(), &copy);

    // Changing the copy leaves the source bound as before.
    copy.item(copy.findShortCuts(sc(u"Ctrl+A"))).Command = ecNone;
    EXPECT_EQ(commandOf(u"Ctrl+A"), ecSelectAll);
    // The duplicate check looks at the copy's own bindings.
    keys.item(keys.findShortCuts(sc(u"Ctrl+Y"))).SetShortCut(sc(u"Ctrl+Alt+Y"));
    EXPECT_THROW(copy.item(copy.findShortCuts(sc(u"Ctrl+Z"))).SetShortCut(sc(u"Ctrl+Y")), EKeyError);

    // The copy constructor also makes its bindings point to the new table.
    TEditorKeyStrokes copied(keys);
    EXPECT_EQ(contents(copied), contents(keys));
    EXPECT_EQ(copied.item(0).collection(), &copied);
}

// --- the stored form ------------------------------------------------------------------

TEST_F(KeyStrokes, DefaultsHaveNoDifferences)
{
    // A table with no changes from the defaults stores nothing.
    EXPECT_TRUE(keys.differencesFromDefaults().isEmpty());
    // Built from an empty table in reverse order: order alone is no difference.
    TEditorKeyStrokes reordered;
    for (int i = keys.count() - 1; i >= 0; --i) {
        const TEditorKeyStroke& k = keys.item(i);
        reordered.add(k.Command, k.Key, k.Shift);
    }
    EXPECT_TRUE(reordered.differencesFromDefaults().isEmpty());
}

TEST_F(KeyStrokes, DifferencesRoundTripThroughTheStoredForm)
{
    // The document window's table, plus a two-key binding and a rebound key.
    keys.remove(keys.findShortCuts(sc(u"Shift+Backspace")));
    keys.remove(keys.findShortCuts(sc(u"Shift+Enter")));
    keys.remove(keys.findShortCuts(sc(u"F1")));
    keys.add(ecUserFirst + 1, VkK, ssCtrl, VkB, ssCtrl);
    binding(u"Ctrl+Y").Command = ecRedo;

    const TEditorKeyStrokes::Differences diff = keys.differencesFromDefaults();
    using B = TEditorKeyStrokes::Binding;
    // A binding that now runs another command appears twice: as an added binding and as a removed
    // one with its old command (ecDeleteLine below). The lists are compared in order.
    EXPECT_EQ(diff.Added, (QList<B>{{ecRedo, sc(u"Ctrl+Y"), 0}, {ecUserFirst + 1, sc(u"Ctrl+K"), sc(u"Ctrl+B")}}));
    EXPECT_EQ(diff.Removed, (QList<B>{{ecDeleteLastChar, sc(u"Shift+Backspace"), 0},
                                      {ecLineBreak, sc(u"Shift+Enter"), 0},
                                      {ecContextHelp, sc(u"F1"), 0},
                                      {ecDeleteLine, sc(u"Ctrl+Y"), 0}}));

    // Each entry is a sign, the command (its name, or its number if it has none), the shortcut and
    // the second shortcut, with the numbers in decimal. 112 is F1 (0x70), 16459 is Ctrl+K (0x404B)
    // and 16450 is Ctrl+B (0x4042).
    const QStringList stored = diff.toStringList();
    EXPECT_TRUE(stored.contains(QStringLiteral("-ecContextHelp,112,0")));
    EXPECT_TRUE(stored.contains(QStringLiteral("+1002,16459,16450")));
    EXPECT_EQ(TEditorKeyStrokes::Differences::fromStringList(stored), diff);

    // Loading means starting from the defaults and applying the stored differences. The result
    // must match the edited table and give the same differences again.
    TEditorKeyStrokes loaded;
    loaded.resetDefaults();
    loaded.applyDifferences(TEditorKeyStrokes::Differences::fromStringList(stored));
    EXPECT_EQ(contents(loaded), contents(keys));
    EXPECT_EQ(loaded.item(loaded.findKey(VkY, ssCtrl)).Command, ecRedo);
    EXPECT_EQ(loaded.findKey(VkReturn, ssShift), -1);
    EXPECT_EQ(loaded.differencesFromDefaults(), diff);
}

TEST_F(KeyStrokes, RemovalNeedsTheCommandToMatch)
{
    // The stored removal was made when Ctrl+Y ran ecDeleteLine; the key now runs something
    // else and must survive.
    binding(u"Ctrl+Y").Command = ecRedo;
    // A removal must match the command as well as the keys. The second entry's pair isn't in the
    // table, so it changes nothing and all 82 bindings stay.
    TEditorKeyStrokes::Differences diff;
    diff.Removed << TEditorKeyStrokes::Binding{ecDeleteLine, sc(u"Ctrl+Y"), 0}
                 << TEditorKeyStrokes::Binding{ecCopy, sc(u"Ctrl+C"), sc(u"Ctrl+V")}; // no such pair
    keys.applyDifferences(diff);
    EXPECT_EQ(keys.count(), 82);
    EXPECT_EQ(commandOf(u"Ctrl+Y"), ecRedo);
    EXPECT_EQ(commandOf(u"Ctrl+C"), ecCopy);
}

TEST(KeyStrokeDifferences, DamagedEntriesAreSkipped)
{
    // Entries are dropped when they are empty, have no sign or a sign other than + or -, name an
    // unknown command, or have a shortcut that is too large, negative or not a number. An entry
    // with any field count but three is dropped too. Spaces around fields are allowed and names
    // are read without regard to case; 16474 is Ctrl+Z (0x405A).
    const QStringList stored = {
        QString(), QStringLiteral("x"), QStringLiteral("+"), QStringLiteral("*ecUndo,1,0"),
        QStringLiteral("+ecFoo,16474,0"), QStringLiteral("+ecUndo,70000,0"), QStringLiteral("-ecUndo,16474"),
        QStringLiteral("-ecUndo,16474,0,1"), QStringLiteral("+ecUndo,-1,0"), QStringLiteral("+ecUndo,abc,0"),
        QStringLiteral("  -ecTab , 9 , 0 "), QStringLiteral("+ecundo,16474,0"),
    };
    // Damaged entries are left out without stopping the rest, so the two good entries still come
    // through.
    const auto diff = TEditorKeyStrokes::Differences::fromStringList(stored);
    using B = TEditorKeyStrokes::Binding;
    EXPECT_EQ(diff.Removed, (QList<B>{{ecTab, VkTab, 0}}));
    EXPECT_EQ(diff.Added, (QList<B>{{ecUndo, TShortCut(scCtrl | VkZ), 0}}));
}

} // namespace

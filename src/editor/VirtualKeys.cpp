// Virtual-key codes, the 16-bit shortcut encoding and the one table that maps them to Qt keys.
#include "editor/VirtualKeys.h"

#include <array>

namespace {

// Names used for text; the first entry of a key is the one written, every entry is read.
struct KeyName {
    quint16 key;
    const char* name;
};

// Digits, letters, keypad digits and F keys are not listed, because keyName and keyFromName build
// and parse their names from the key's value.
constexpr std::array keyNames{
    KeyName{VkBack, "Backspace"},  KeyName{VkBack, "BkSp"},
    KeyName{VkTab, "Tab"},         KeyName{VkClear, "Clear"},
    KeyName{VkReturn, "Enter"},    KeyName{VkReturn, "Return"},
    KeyName{VkShift, "Shift"},     KeyName{VkControl, "Ctrl"},
    KeyName{VkMenu, "Alt"},        KeyName{VkPause, "Pause"},
    KeyName{VkCapital, "Caps Lock"},
    KeyName{VkEscape, "Esc"},      KeyName{VkEscape, "Escape"},
    KeyName{VkSpace, "Space"},
    KeyName{VkPrior, "PgUp"},      KeyName{VkPrior, "PageUp"},     KeyName{VkPrior, "Page Up"},
    KeyName{VkNext, "PgDn"},       KeyName{VkNext, "PgDown"},      KeyName{VkNext, "PageDown"},
    KeyName{VkNext, "Page Down"},
    KeyName{VkEnd, "End"},         KeyName{VkHome, "Home"},
    KeyName{VkLeft, "Left"},       KeyName{VkUp, "Up"},
    KeyName{VkRight, "Right"},     KeyName{VkDown, "Down"},
    KeyName{VkSnapshot, "Print"},
    KeyName{VkInsert, "Ins"},      KeyName{VkInsert, "Insert"},
    KeyName{VkDelete, "Del"},      KeyName{VkDelete, "Delete"},
    KeyName{VkHelp, "Help"},
    KeyName{VkLWin, "Left Win"},   KeyName{VkRWin, "Right Win"},   KeyName{VkApps, "Menu"},
    KeyName{VkMultiply, "Num *"},  KeyName{VkAdd, "Num +"},        KeyName{VkSeparator, "Num Sep"},
    KeyName{VkSubtract, "Num -"},  KeyName{VkDecimal, "Num ."},    KeyName{VkDivide, "Num /"},
    KeyName{VkNumLock, "Num Lock"},
    KeyName{VkScroll, "Scroll Lock"},
    KeyName{VkOem1, ";"},          KeyName{VkOemPlus, "="},        KeyName{VkOemComma, ","},
    KeyName{VkOemMinus, "-"},      KeyName{VkOemPeriod, "."},      KeyName{VkOem2, "/"},
    KeyName{VkOem3, "`"},          KeyName{VkOem4, "["},           KeyName{VkOem5, "\\"},
    KeyName{VkOem6, "]"},          KeyName{VkOem7, "'"},
};

QString keyName(quint16 key)
{
    // A digit or letter key is named by the character whose code is the key's own value.
    if ((key >= Vk0 && key <= Vk9) || (key >= VkA && key <= VkZ)) return QString(QChar(key));
    // VkNumpad0 + 3 gives "Num 3"; F keys count from 1, so VkF1 + 4 gives "F5".
    if (key >= VkNumpad0 && key <= VkNumpad9) return QStringLiteral("Num %1").arg(key - VkNumpad0);
    if (key >= VkF1 && key <= VkF24) return QStringLiteral("F%1").arg(key - VkF1 + 1);
    for (const auto& e : keyNames)
        if (e.key == key) return QString::fromLatin1(e.name);
    // A key with no name is written as "#" and its decimal value, which keyFromName reads back for
    // values 1 to 255.
    return QStringLiteral("#%1").arg(key);
}

// 0 for a text that names no key.
quint16 keyFromName(QStringView name)
{
    if (name.size() == 1) {
        // A single character is upper-cased first, so "a" reads as the A key.
        const char16_t c = QChar::toUpper(name.front().unicode());
        if ((c >= Vk0 && c <= Vk9) || (c >= VkA && c <= VkZ)) return c;
    }
    // The prefix must be followed by one to three digits and nothing else, within the range, or
    // the result is -1. For example, "F12" gives 12, while "F0" and "F25" give -1.
    auto numberAfter = [&](QStringView prefix, int low, int high) -> int {
        if (!name.startsWith(prefix, Qt::CaseInsensitive)) return -1;
        const QStringView digits = name.mid(prefix.size());
        if (digits.isEmpty() || digits.size() > 3) return -1;
        for (QChar c : digits)
            if (c < u'0' || c > u'9') return -1;
        const int n = digits.toInt();
        return n >= low && n <= high ? n : -1;
    };
    if (int n = numberAfter(u"F", 1, 24); n >= 0) return quint16(VkF1 + n - 1);
    // "Num Lock" fails here, since "Lock" is not a number, and is then found in the table.
    if (int n = numberAfter(u"Num ", 0, 9); n >= 0) return quint16(VkNumpad0 + n);
    // The range stops at 255 because ShortCut keeps a key only in its low byte.
    if (int n = numberAfter(u"#", 1, 255); n >= 0) return quint16(n);
    for (const auto& e : keyNames)
        if (name.compare(QLatin1StringView(e.name), Qt::CaseInsensitive) == 0) return e.key;
    return 0;
}

TShiftState shiftFromQt(Qt::KeyboardModifiers mods)
{
    // Only Shift, Ctrl and Alt are carried; any other modifier is dropped.
    TShiftState shift = 0;
    if (mods & Qt::ShiftModifier) shift |= ssShift;
    if (mods & Qt::ControlModifier) shift |= ssCtrl;
    if (mods & Qt::AltModifier) shift |= ssAlt;
    return shift;
}

Qt::KeyboardModifiers qtFromShift(TShiftState shift)
{
    // Only Shift, Ctrl and Alt are set; any other bit of shift is ignored.
    Qt::KeyboardModifiers mods;
    if (shift & ssShift) mods |= Qt::ShiftModifier;
    if (shift & ssCtrl) mods |= Qt::ControlModifier;
    if (shift & ssAlt) mods |= Qt::AltModifier;
    return mods;
}

// Qt keys whose key code does not depend on the keypad.
quint16 plainQtKeyToVirtualKey(int key)
{
    // Digit and letter keys pass through unchanged, and virtualKeyToPlainQtKey maps them back the
    // same way.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return quint16(key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return quint16(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return quint16(VkF1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VkBack;
    case Qt::Key_Tab:
    // Backtab becomes Tab; qtKeyToVirtualKey adds the Shift it implies.
    case Qt::Key_Backtab: return VkTab;
    case Qt::Key_Clear: return VkClear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VkReturn;
    case Qt::Key_Shift: return VkShift;
    case Qt::Key_Control: return VkControl;
    case Qt::Key_Alt: return VkMenu;
    case Qt::Key_Pause: return VkPause;
    case Qt::Key_CapsLock: return VkCapital;
    case Qt::Key_Escape: return VkEscape;
    case Qt::Key_Space: return VkSpace;
    case Qt::Key_PageUp: return VkPrior;
    case Qt::Key_PageDown: return VkNext;
    case Qt::Key_End: return VkEnd;
    case Qt::Key_Home: return VkHome;
    case Qt::Key_Left: return VkLeft;
    case Qt::Key_Up: return VkUp;
    case Qt::Key_Right: return VkRight;
    case Qt::Key_Down: return VkDown;
    case Qt::Key_Print: return VkSnapshot;
    case Qt::Key_Insert: return VkInsert;
    case Qt::Key_Delete: return VkDelete;
    case Qt::Key_Help: return VkHelp;
    case Qt::Key_Super_L: return VkLWin;
    case Qt::Key_Super_R: return VkRWin;
    case Qt::Key_Menu: return VkApps;
    case Qt::Key_NumLock: return VkNumLock;
    case Qt::Key_ScrollLock: return VkScroll;
    // Unshifted punctuation.
    case Qt::Key_Semicolon: return VkOem1;
    case Qt::Key_Equal: return VkOemPlus;
    case Qt::Key_Comma: return VkOemComma;
    case Qt::Key_Minus: return VkOemMinus;
    case Qt::Key_Period: return VkOemPeriod;
    case Qt::Key_Slash: return VkOem2;
    case Qt::Key_QuoteLeft: return VkOem3;
    case Qt::Key_BracketLeft: return VkOem4;
    case Qt::Key_Backslash: return VkOem5;
    case Qt::Key_BracketRight: return VkOem6;
    case Qt::Key_Apostrophe: return VkOem7;
    // Shifted symbols, back to the US-layout key that gives them.
    case Qt::Key_Colon: return VkOem1;
    case Qt::Key_Plus: return VkOemPlus;
    case Qt::Key_Less: return VkOemComma;
    case Qt::Key_Underscore: return VkOemMinus;
    case Qt::Key_Greater: return VkOemPeriod;
    case Qt::Key_Question: return VkOem2;
    case Qt::Key_AsciiTilde: return VkOem3;
    case Qt::Key_BraceLeft: return VkOem4;
    case Qt::Key_Bar: return VkOem5;
    case Qt::Key_BraceRight: return VkOem6;
    case Qt::Key_QuoteDbl: return VkOem7;
    case Qt::Key_ParenRight: return Vk0;
    case Qt::Key_Exclam: return Vk1;
    case Qt::Key_At: return Vk2;
    case Qt::Key_NumberSign: return Vk3;
    case Qt::Key_Dollar: return Vk4;
    case Qt::Key_Percent: return Vk5;
    case Qt::Key_AsciiCircum: return Vk6;
    case Qt::Key_Ampersand: return Vk7;
    case Qt::Key_Asterisk: return Vk8;
    case Qt::Key_ParenLeft: return Vk9;
    // 0 means no virtual key, which qtKeyToVirtualKey reports as failure.
    default: return 0;
    }
}

quint16 keypadQtKeyToVirtualKey(int key)
{
    // With the keypad modifier, digits become the numpad keys rather than the top-row digits.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return quint16(VkNumpad0 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return VkMultiply;
    case Qt::Key_Plus: return VkAdd;
    case Qt::Key_Minus: return VkSubtract;
    case Qt::Key_Period:
    // A keypad comma and a keypad period both give the decimal key.
    case Qt::Key_Comma: return VkDecimal;
    case Qt::Key_Slash: return VkDivide;
    default: return plainQtKeyToVirtualKey(key); // navigation keys with Num Lock off
    }
}

// The reverse of the plain mapping picks the unshifted Qt key: Return rather than Enter, Tab
// rather than Backtab, and the top-row key rather than its shifted symbol.
Qt::Key virtualKeyToPlainQtKey(quint16 key)
{
    if ((key >= Vk0 && key <= Vk9) || (key >= VkA && key <= VkZ)) return Qt::Key(key);
    if (key >= VkF1 && key <= VkF24) return Qt::Key(Qt::Key_F1 + (key - VkF1));
    switch (key) {
    case VkBack: return Qt::Key_Backspace;
    case VkTab: return Qt::Key_Tab;
    case VkClear: return Qt::Key_Clear;
    case VkReturn: return Qt::Key_Return;
    case VkShift: return Qt::Key_Shift;
    case VkControl: return Qt::Key_Control;
    case VkMenu: return Qt::Key_Alt;
    case VkPause: return Qt::Key_Pause;
    case VkCapital: return Qt::Key_CapsLock;
    case VkEscape: return Qt::Key_Escape;
    case VkSpace: return Qt::Key_Space;
    case VkPrior: return Qt::Key_PageUp;
    case VkNext: return Qt::Key_PageDown;
    case VkEnd: return Qt::Key_End;
    case VkHome: return Qt::Key_Home;
    case VkLeft: return Qt::Key_Left;
    case VkUp: return Qt::Key_Up;
    case VkRight: return Qt::Key_Right;
    case VkDown: return Qt::Key_Down;
    case VkSnapshot: return Qt::Key_Print;
    case VkInsert: return Qt::Key_Insert;
    case VkDelete: return Qt::Key_Delete;
    case VkHelp: return Qt::Key_Help;
    case VkLWin: return Qt::Key_Super_L;
    case VkRWin: return Qt::Key_Super_R;
    case VkApps: return Qt::Key_Menu;
    case VkNumLock: return Qt::Key_NumLock;
    case VkScroll: return Qt::Key_ScrollLock;
    case VkOem1: return Qt::Key_Semicolon;
    case VkOemPlus: return Qt::Key_Equal;
    case VkOemComma: return Qt::Key_Comma;
    case VkOemMinus: return Qt::Key_Minus;
    case VkOemPeriod: return Qt::Key_Period;
    case VkOem2: return Qt::Key_Slash;
    case VkOem3: return Qt::Key_QuoteLeft;
    case VkOem4: return Qt::Key_BracketLeft;
    case VkOem5: return Qt::Key_Backslash;
    case VkOem6: return Qt::Key_BracketRight;
    case VkOem7: return Qt::Key_Apostrophe;
    default: return Qt::Key_unknown;
    }
}

// Key_unknown tells virtualKeyToQtKey to fall back to the plain mapping.
Qt::Key virtualKeyToKeypadQtKey(quint16 key)
{
    if (key >= VkNumpad0 && key <= VkNumpad9) return Qt::Key(Qt::Key_0 + (key - VkNumpad0));
    switch (key) {
    case VkMultiply: return Qt::Key_Asterisk;
    case VkAdd: return Qt::Key_Plus;
    case VkSubtract: return Qt::Key_Minus;
    case VkDecimal: return Qt::Key_Period;
    case VkDivide: return Qt::Key_Slash;
    default: return Qt::Key_unknown;
    }
}

} // namespace

TShortCut ShortCut(quint16 key, TShiftState shift)
{
    // A shortcut keeps the key in its low byte and the modifier bits above it, so a key above 0xFF
    // cannot be held and gives 0.
    if (key > 0xFF) return 0;
    TShortCut result = key;
    if (shift & ssShift) result |= scShift;
    if (shift & ssCtrl) result |= scCtrl;
    if (shift & ssAlt) result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut shortCut, quint16* key, TShiftState* shift)
{
    // Either output may be null, and only the non-null ones are written.
    if (key) *key = shortCut & 0xFF;
    if (shift) {
        TShiftState s = 0;
        if (shortCut & scShift) s |= ssShift;
        if (shortCut & scCtrl) s |= ssCtrl;
        if (shortCut & scAlt) s |= ssAlt;
        *shift = s;
    }
}

QString shortCutToText(TShortCut shortCut)
{
    const quint16 key = shortCut & 0xFF;
    // A shortcut with no key gives empty text, whatever its modifiers.
    if (key == 0) return {};
    QString text;
    // Modifiers are always written in the order Ctrl, Alt, Shift, so Ctrl+Shift and F5 give
    // "Ctrl+Shift+F5".
    if (shortCut & scCtrl) text += QLatin1StringView("Ctrl+");
    if (shortCut & scAlt) text += QLatin1StringView("Alt+");
    if (shortCut & scShift) text += QLatin1StringView("Shift+");
    return text + keyName(key);
}

TShortCut textToShortCut(QStringView text)
{
    QStringView rest = text.trimmed();
    TShortCut modifiers = 0;
    struct Prefix {
        QStringView text;
        TShortCut bit;
    };
    static constexpr Prefix prefixes[] = {
        {u"Ctrl+", scCtrl}, {u"Control+", scCtrl}, {u"Alt+", scAlt}, {u"Shift+", scShift}};
    // Passes repeat until none of the prefixes match, so prefixes may come in any order:
    // "Shift+Ctrl+A" gives scShift | scCtrl with the A key.
    for (bool found = true; found;) {
        found = false;
        for (const Prefix& p : prefixes) {
            // A lone "Shift" is the Shift key itself, so the key part must not be empty.
            if (rest.size() > p.text.size() && rest.startsWith(p.text, Qt::CaseInsensitive)) {
                modifiers |= p.bit;
                rest = rest.mid(p.text.size());
                found = true;
            }
        }
    }
    const quint16 key = keyFromName(rest);
    // A name that gives no key yields 0, even when modifiers were read.
    return key == 0 ? 0 : TShortCut(key | modifiers);
}

bool qtKeyToVirtualKey(QKeyCombination combination, quint16* key, TShiftState* shift)
{
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    const int qtKey = combination.key();
    TShiftState s = shiftFromQt(mods);
    // Backtab implies Shift even when the modifier is absent.
    if (qtKey == Qt::Key_Backtab) s |= ssShift;
    // The keypad modifier picks the keypad table, which falls back to the plain one for navigation
    // keys.
    const quint16 vk = (mods & Qt::KeypadModifier) ? keypadQtKeyToVirtualKey(qtKey) : plainQtKeyToVirtualKey(qtKey);
    if (key) *key = vk;
    if (shift) *shift = s;
    // The outputs are written even when no virtual key matches, and then key is 0.
    return vk != 0;
}

QKeyCombination virtualKeyToQtKey(quint16 key, TShiftState shift)
{
    Qt::KeyboardModifiers mods = qtFromShift(shift);
    // The keypad table is tried first, so numpad keys get the keypad modifier back.
    Qt::Key qtKey = virtualKeyToKeypadQtKey(key);
    if (qtKey != Qt::Key_unknown)
        mods |= Qt::KeypadModifier;
    else
        qtKey = virtualKeyToPlainQtKey(key);
    // With no Qt key the modifiers are dropped as well.
    if (qtKey == Qt::Key_unknown) return QKeyCombination(Qt::Key_unknown);
    return QKeyCombination(mods, qtKey);
}

TShortCut qtKeyToShortCut(QKeyCombination combination)
{
    quint16 key = 0;
    TShiftState shift = 0;
    // A Qt key with no virtual key gives the empty shortcut 0.
    if (!qtKeyToVirtualKey(combination, &key, &shift)) return 0;
    return ShortCut(key, shift);
}

QKeyCombination shortCutToQtKey(TShortCut shortCut)
{
    quint16 key = 0;
    TShiftState shift = 0;
    ShortCutToKey(shortCut, &key, &shift);
    // An empty shortcut gives Key_unknown without modifiers.
    if (key == 0) return QKeyCombination(Qt::Key_unknown);
    return virtualKeyToQtKey(key, shift);
}

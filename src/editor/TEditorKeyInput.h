// Turns key-downs, typed characters and input-method strings into editor commands.
#pragma once

#include "editor/EditorTypes.h"

#include <QByteArray>
#include <QByteArrayView>

class TEditorKeyStrokes;

// What the caller does with one piece of input.
struct TKeyInputResult {
    // The command to run through the editor's command processor; ecNone for none. For ecChar
    // the caller first runs the owner's key-press event and the key-press handler chain,
    // and runs the command only if the character survives them.
    TEditorCommand Command = 0;
    // The character of ecChar, as the caller gave it.
    char32_t Char = 0;
    // The composed string of ecImeStr, in the document's encoding.
    QByteArray Data;
    // True: the editor has consumed the key or character and the platform must not
    // process it further (no default handling, no beep, no menu). False: let the platform
    // go on with it.
    bool Swallow = false;
};

// The key translation of one editor, independent of any widget. The caller converts
// platform events into these calls:
//
//   key down:       run the owner's key-down event and the key-down handler chain; if the
//                   key survives, keyDown(key, shift).
//   character:      keyPress(ch, encoded length).
//   character typed with Alt held (a menu character): systemKeyPress(ch).
//   input method finished a string: imeResult(bytes, ...).
//
// A platform that delivers a key and its character in one event (Qt) calls keyDown and
// then keyPress for each character of the event; the ignore mark set by a translated key
// then swallows the character the same way as with separate messages.
//
// State: the first key of a possible two-key sequence (kept until the next key-down), the
// mark that the next character follows a translated key, and the number of input-method
// bytes still to be skipped.
class TEditorKeyInput {
public:
    explicit TEditorKeyInput(const TEditorKeyStrokes* keyStrokes = nullptr) : keyStrokes_(keyStrokes) {}

    const TEditorKeyStrokes* keyStrokes() const { return keyStrokes_; }
    void setKeyStrokes(const TEditorKeyStrokes* keyStrokes) { keyStrokes_ = keyStrokes; }

    // Looks the key up: a two-key binding that completes the remembered first key, else a
    // single-key binding. A found command comes back with Swallow set (run it with no
    // character); without one the key goes on to the platform and, unless its code is
    // below 30 or above 145, is remembered as a possible first key.
    TKeyInputResult keyDown(quint16 key, TShiftState shift);

    // A character, with its length in bytes in the document's encoding (the input-method
    // count is kept in bytes). Characters echoing a finished input-method string are
    // swallowed while the count lasts; the one character following a translated key is
    // swallowed; any other comes back as ecChar.
    TKeyInputResult keyPress(char32_t ch, int encodedLength = 1);

    // A character typed while Alt is held. The one for Backspace is swallowed before any
    // other processing (Alt+Backspace is bound to a command, so it must not also beep or
    // reach a menu); any other goes back to the platform for its menus.
    TKeyInputResult systemKeyPress(char32_t ch);

    // A finished input-method string. Comes back as ecImeStr with the string; the platform
    // goes on with it. When the platform then sends the string's characters again as
    // ordinary characters (charactersFollow), their bytes are counted off and swallowed;
    // a platform that sends nothing more (Qt) passes false so that later typing is not
    // swallowed.
    TKeyInputResult imeResult(QByteArrayView composed, bool charactersFollow);

    // Forgets the remembered first key, the ignore mark and the input-method count.
    void reset();

    bool hasPendingFirstKey() const { return pendingKey_ != 0; }
    quint16 pendingFirstKey() const { return pendingKey_; }
    TShiftState pendingFirstShift() const { return pendingShift_; }
    bool ignoresNextChar() const { return ignoreNextChar_; }
    int imeCount() const { return imeCount_; }

private:
    const TEditorKeyStrokes* keyStrokes_ = nullptr;
    quint16 pendingKey_ = 0;
    TShiftState pendingShift_ = 0;
    bool ignoreNextChar_ = false;
    int imeCount_ = 0;
};

// Turns key-downs, typed characters and input-method strings into editor commands.
#include "editor/TEditorKeyInput.h"

#include "editor/EditorCommands.h"
#include "editor/TEditorKeyStrokes.h"

#include <algorithm>

namespace {

// Keys outside this range (control keys such as Tab, Enter, Backspace and Escape below it;
// punctuation and extended keys above it) never start a two-key sequence.
constexpr quint16 FirstKeyLow = 30;
constexpr quint16 FirstKeyHigh = 145;

constexpr char32_t BackspaceChar = 8;

} // namespace

TKeyInputResult TEditorKeyInput::keyDown(quint16 key, TShiftState shift)
{
    TEditorCommand command = ecNone;
    if (keyStrokes_) {
        int index = -1;
        // A first key left pending by the previous key-down is tried as a two-key sequence first;
        // if none matches, the key alone is looked up.
        if (pendingKey_ != 0) index = keyStrokes_->findKeys(pendingKey_, pendingShift_, key, shift);
        if (index < 0) index = keyStrokes_->findKey(key, shift);
        if (index >= 0) command = keyStrokes_->item(index).Command;
    }

    // A key that produced a command, or one outside the range, clears the pending key; any other
    // key is kept so the next key-down can complete a sequence with it.
    if (command != ecNone || key < FirstKeyLow || key > FirstKeyHigh) {
        pendingKey_ = 0;
        pendingShift_ = 0;
    } else {
        pendingKey_ = key;
        pendingShift_ = shift;
    }

    TKeyInputResult result;
    if (command != ecNone) {
        // The key-down already gave a command, so the character event that follows for the same
        // key is swallowed instead of typed.
        ignoreNextChar_ = true;
        result.Command = command;
        result.Swallow = true;
    } else {
        ignoreNextChar_ = false;
    }
    return result;
}

TKeyInputResult TEditorKeyInput::keyPress(char32_t ch, int encodedLength)
{
    TKeyInputResult result;
    result.Swallow = true;
    if (imeCount_ > 0) {
        // Characters delivered after imeResult were already inserted as its string; each one uses
        // up at least one byte of the count. Example: a 6-byte string followed by two 3-byte
        // characters brings the count to 3, then to 0.
        imeCount_ = std::max(0, imeCount_ - std::max(1, encodedLength));
        return result;
    }
    if (ignoreNextChar_) {
        ignoreNextChar_ = false;
        return result;
    }
    result.Command = ecChar;
    result.Char = ch;
    return result;
}

TKeyInputResult TEditorKeyInput::systemKeyPress(char32_t ch)
{
    TKeyInputResult result;
    // Only a Backspace character is swallowed; other system characters pass on.
    result.Swallow = ch == BackspaceChar;
    return result;
}

TKeyInputResult TEditorKeyInput::imeResult(QByteArrayView composed, bool charactersFollow)
{
    // The byte count is kept only when the same text will also arrive as characters, so keyPress
    // can drop them.
    if (charactersFollow) imeCount_ = int(composed.size());
    TKeyInputResult result;
    result.Command = ecImeStr;
    result.Data = composed.toByteArray();
    return result;
}

void TEditorKeyInput::reset()
{
    // Clears the pending key, the skip flag and the input-method count, so no earlier input
    // affects the next key.
    pendingKey_ = 0;
    pendingShift_ = 0;
    ignoreNextChar_ = false;
    imeCount_ = 0;
}

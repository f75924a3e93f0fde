// The word a double click selects, found by character types.
#pragma once

#include "editor/EditorTypes.h"

#include <QByteArrayView>

class TCustomEditor;

// A line is classified character by character: half-width characters (every character
// one cell wide) break a word exactly when they are not word characters; wide symbols,
// and symbols of no other kind, always break it; any other wide character breaks it when
// its type differs from the type the word started with. The starting type is the type of
// the character under the caret, or of the one before it when that is a symbol.
class TEditorWordSelect {
public:
    // Type bits of one character; two characters are of the same type when all bits agree.
    enum CharType : quint8 {
        Symbol = 1,
        Alpha = 2,
        HalfWidth = 4,
        FullWidth = 8,
        Katakana = 16,
        Hiragana = 32,
        Ideograph = 64,
    };
    static quint8 charType(char32_t codePoint);

    // The range [start, end) on p's line that a double click at p selects; both are p
    // when p lies beyond the line end (after the position that follows its last character).
    struct Range {
        TBufferCoord start;
        TBufferCoord end;
    };
    static Range wordRange(const TCustomEditor& editor, TBufferCoord p);

    // Selects the word at the caret with the caret at its end; a caret beyond the line
    // end moves to the line end instead and nothing is selected.
    static void selectWordAtCaret(TCustomEditor& editor);
};

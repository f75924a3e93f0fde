// Changes that scripts and plugins make to a document's text, each one undoable step.
#pragma once

#include "editor/EditorTypes.h"

#include <QByteArrayView>

class TCustomEditor;

// Every change is recorded for undo as one step of its own (never merged with the
// user's typing or with the next change) and marks the document modified, like a user's
// edit, so that a script's or a plugin's change can be undone and is never lost without
// the save prompt. They work in normal selection mode whatever mode the user
// chose, and give the user's mode back. CR, LF and CR LF in a text all break lines.
// Lines are 0-based here; positions are the editor's 1-based buffer positions.
class DocumentEdits {
public:
    explicit DocumentEdits(TCustomEditor& editor) : e_(editor) {}

    // Replaces the text between two positions (each clamped to the text); the caret ends
    // after the new text.
    void replace(TBufferCoord from, TBufferCoord to, QByteArrayView text);
    void replaceAll(QByteArrayView text);
    // Replaces the selection in the user's selection mode, or inserts at the caret.
    void replaceSelection(QByteArrayView text);

    // The list operations keep the caret and the selection where they were (clamped to
    // the new text). index must lie within the lines (insertLine also accepts the count,
    // to append); an empty document has no lines, and deleting its only line leaves one
    // empty line.
    void putLine(int index, QByteArrayView text);
    void insertLine(int index, QByteArrayView text);
    void deleteLine(int index);

private:
    int lineLength(int index) const;
    TBufferCoord clamp(TBufferCoord p) const;
    void recorded(QByteArrayView text);
    void keepingCaret(TBufferCoord from, TBufferCoord to, QByteArrayView text);

    TCustomEditor& e_;
};

// The whole-line commands of the Edit menu: select, duplicate and delete the line.
#pragma once

class TCustomEditor;

// Selects line y (the line of the selection's start, else the caret line) with its line
// break: from its start to the start of the next line, the caret at the end. On the last
// line, which has no break after it, the selection ends at the line's end. In column mode
// the line's text is selected as a block.
void SelectLine(TCustomEditor& editor);

// Inserts a copy of the caret line below it as one undo step and puts the caret at the
// start of the line after the copy. On the last line the copy is followed by a new empty
// last line, part of the same step. The clipboard is not used.
void DuplicateLine(TCustomEditor& editor);

// Deletes every line the selection touches (the caret line without one), whatever the
// columns of the selection's ends, as one undo step. The last line goes with the line
// break before it; when every line goes, one empty line is left. Nothing happens in a
// read-only editor.
void DeleteLine(TCustomEditor& editor);

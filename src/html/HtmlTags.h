// The HTML tag commands' edits of a document: wrapping the selection and inserting blocks.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class CharacterSet;
class TCustomEditor;

// Each edit replaces the selection (or inserts at the caret) and is recorded for undo;
// a read-only editor is left alone. Line breaks inserted are CR LF, which the buffer
// turns into lines. Columns are display columns (tabs and wide characters counted) of
// where the text goes (the start of a selection, else the caret), taken when the
// command starts.
namespace HtmlTags {

// Replaces the selection with open, the selected text and close as one undo step, then
// moves the caret left by the length of close within its line (stopping at column 1),
// which leaves it just before a closing tag. With reselect the wrapped text is selected
// again, all of it even when it spans lines (positions are counted in bytes, so a
// multi-byte character is never split). A column selection is replaced as a block and
// not selected again.
void Wrap(TCustomEditor& editor, QByteArrayView open, QByteArrayView close, bool reselect);

// "<PRE>" and a line break before the selection; after it as many blanks as the
// column minus two, and "</PRE>". The caret ends before those blanks.
void PreFormat(TCustomEditor& editor, bool reselect);

// A list of two empty items, indented by the column minus one, as one undo step;
// the caret ends after it and nothing is selected.
void UnorderedList(TCustomEditor& editor);

// A table of two rows of two cells, indented like the list; painting waits until the
// whole table is in, and each insertion is an undo step of its own.
void Table(TCustomEditor& editor, bool reselect);

// The opening of the picture tag for a file of width x height pixels, in the document's
// encoding; the path is escaped for the attribute.
QByteArray ImageTag(const QString& path, int width, int height, const CharacterSet& charset);

// "#RRGGBB" in upper-case hexadecimal.
QByteArray ColorValue(int red, int green, int blue);

} // namespace HtmlTags

// The HTML tag commands' edits of a document: wrapping the selection and inserting blocks.
#include "html/HtmlTags.h"

#include "editor/CharacterSet.h"
#include "editor/PaintLockGuard.h"
#include "editor/TCustomEditor.h"
#include "html/THtmlExporter.h"

namespace HtmlTags {

namespace {

// Where a text inserted at p ends.
TBufferCoord advance(TBufferCoord p, QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++p.LineNumber;
            p.CharIndex = 1;
        } else {
            ++p.CharIndex;
        }
    }
    return p;
}

// The display column where the command's text goes: the start of a normal selection,
// else the caret. (Indenting by the caret of a selection made forwards would push the
// closing lines out of line with the opening tag.)
int insertColumn(const TCustomEditor& editor)
{
    const TBufferCoord p =
        editor.SelAvail() && editor.SelectionMode() != smColumn ? editor.SelectionStart() : editor.CaretXY();
    return editor.CharIndexToColumn(p.LineNumber, p.CharIndex);
}

QByteArray blanks(int count)
{
    return QByteArray(qMax(count, 0), ' ');
}

} // namespace

void Wrap(TCustomEditor& editor, QByteArrayView open, QByteArrayView close, bool reselect)
{
    if (editor.ReadOnly())
        return;
    PaintLockGuard lock(editor);
    const bool column = editor.SelectionMode() == smColumn && editor.SelAvail();
    const QByteArray selected = editor.SelAvail() ? editor.SelectedText() : QByteArray();
    const TBufferCoord start = editor.SelAvail() ? editor.SelectionStart() : editor.CaretXY();
    QByteArray text;
    text.reserve(open.size() + selected.size() + close.size());
    text.append(open).append(selected).append(close);
    editor.SetSelectedText(text);
    const TBufferCoord end = editor.CaretXY();
    const TBufferCoord caret{qMax(1, end.CharIndex - int(close.size())), end.LineNumber};
    editor.SetCaretXY(caret);
    if (!reselect || selected.isEmpty() || column)
        return;
    const TBufferCoord textStart = advance(start, open);
    const TBufferCoord textEnd = advance(textStart, selected);
    // Only when the caret really stands after the wrapped text (a closing text that
    // holds a line break leaves it elsewhere).
    if (textEnd == caret && advance(textEnd, close) == end)
        editor.PlaceCaretAndSelection(textEnd, textStart, textEnd);
}

void PreFormat(TCustomEditor& editor, bool reselect)
{
    const QByteArray close = blanks(insertColumn(editor) - 2) + "</PRE>";
    Wrap(editor, "<PRE>\r\n", close, reselect);
}

void UnorderedList(TCustomEditor& editor)
{
    if (editor.ReadOnly())
        return;
    const QByteArray indent = blanks(insertColumn(editor) - 1);
    editor.SetSelectedText("<UL>\r\n" + indent + "  <LI></LI>\r\n" + indent + "  <LI></LI>\r\n" + indent + "</UL>");
}

void Table(TCustomEditor& editor, bool reselect)
{
    if (editor.ReadOnly())
        return;
    const QByteArray indent = blanks(insertColumn(editor) - 1);
    PaintLockGuard lock(editor);
    editor.SetSelectedText("<TABLE border=\"1\" cellpadding=\"0\" cellspacing=\"0\">\r\n");
    for (int row = 0; row < 2; ++row) {
        editor.SetSelectedText(indent + "<TR>\r\n");
        for (int cell = 0; cell < 2; ++cell)
            Wrap(editor, indent + "  <TD>", "</TD>\r\n", reselect);
        editor.SetSelectedText(indent + "</TR>\r\n");
    }
    editor.SetSelectedText(indent + "</TABLE>\r\n");
}

QByteArray ImageTag(const QString& path, int width, int height, const CharacterSet& charset)
{
    return "<img src=\"" + THtmlExporter::escaped(charset.fromUnicode(path)) + "\" ALT=\"\" WIDTH=\"" +
           QByteArray::number(width) + "\" HEIGHT=\"" + QByteArray::number(height) + "\">";
}

QByteArray ColorValue(int red, int green, int blue)
{
    return "#" + QByteArray::number(qBound(0, red, 255) << 16 | qBound(0, green, 255) << 8 | qBound(0, blue, 255), 16)
                     .rightJustified(6, '0')
                     .toUpper();
}

} // namespace HtmlTags

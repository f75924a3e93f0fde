// The word a double click selects, found by character types.
#include "editor/TEditorWordSelect.h"

#include "editor/PaintLockGuard.h"
#include "editor/TCustomEditor.h"

#include <QChar>

// Punctuation and symbol categories set Symbol and letter categories set Alpha, while digits,
// marks and spaces set neither. The script can add one more bit, and a cell width of 2 gives
// FullWidth while any other width gives HalfWidth. For example, a two-cell Katakana letter yields
// Alpha | Katakana | FullWidth.
quint8 TEditorWordSelect::charType(char32_t cp)
{
    if (CharacterSet::isEscapedByte(cp))
        return Symbol | HalfWidth;   // an invalid byte is never part of a word
    quint8 type = 0;
    switch (QChar::category(cp)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        type |= Symbol;
        break;
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        type |= Alpha;
        break;
    default:
        break;
    }
    const QChar::Script script = QChar::script(cp);
    if (script == QChar::Script_Katakana) type |= Katakana;
    else if (script == QChar::Script_Hiragana) type |= Hiragana;
    else if (script == QChar::Script_Han) type |= Ideograph;
    type |= CharacterSet::cellWidth(cp) == 2 ? FullWidth : HalfWidth;
    return type;
}

TEditorWordSelect::Range TEditorWordSelect::wordRange(const TCustomEditor& editor, TBufferCoord p)
{
    const QByteArray text = editor.LineText(p.LineNumber);
    const qsizetype length = text.size();
    // A position outside the document, or one past the cell after the last character, gets an
    // empty range at p; CharIndex - 1 == length is allowed and means the line end.
    if (p.LineNumber < 1 || p.LineNumber > editor.LineCount() || p.CharIndex < 1 || p.CharIndex - 1 > length)
        return {p, p};
    const CharacterSet& cs = editor.Charset();
    auto typeAt = [&](qsizetype i) { return charType(cs.decode(text, i)); };

    // The 0-based byte offset is moved back to the start of the character that contains it, so
    // both walks below step over whole characters.
    const qsizetype caret = cs.charStart(text, p.CharIndex - 1);
    quint8 startType = 0;
    if (caret < length) {
        startType = typeAt(caret);
        // On a symbol the word takes the type of the character before it, so a click just after a
        // word still matches that word's type.
        if ((startType & Symbol) && caret > 0)
            startType = typeAt(cs.prevChar(text, caret));
    } else if (caret > 0) {
        startType = typeAt(cs.prevChar(text, caret));
    }
    auto isBoundary = [&](qsizetype i) {
        const quint8 type = typeAt(i);
        if (type & HalfWidth)
            return !editor.IsWordChar(text, i);
        if ((type & Symbol) && ((type & FullWidth) || type == Symbol))
            return true;
        return type != startType;
    };
    // end moves forward to the first boundary character; start moves back while the character
    // before it is not a boundary, so the range never includes a boundary.
    qsizetype end = caret;
    while (end < length && !isBoundary(end)) end = cs.nextChar(text, end);
    qsizetype start = caret;
    while (start > 0 && !isBoundary(cs.prevChar(text, start))) start = cs.prevChar(text, start);
    // The 0-based offsets become 1-based: a word in bytes 4..6 gives start 5 and end 8.
    return {{int(start) + 1, p.LineNumber}, {int(end) + 1, p.LineNumber}};
}

void TEditorWordSelect::selectWordAtCaret(TCustomEditor& editor)
{
    const TBufferCoord caret = editor.CaretXY();
    // lineEnd is the position just after the last character, the last one wordRange accepts.
    const int lineEnd = int(editor.LineText(caret.LineNumber).size()) + 1;
    if (caret.CharIndex > lineEnd) {
        editor.SetCaretXY({lineEnd, caret.LineNumber});
        return;
    }
    const Range range = wordRange(editor, caret);
    // The caret and the selection are placed under one paint lock.
    PaintLockGuard lock(editor);
    editor.PlaceCaretAndSelection(range.end, range.start, range.end);
}

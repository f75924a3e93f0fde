/*
 * Implements CurrentEditor by looking up the frame's active document on each call and acting on
 * its editor engine, so a script always works on whichever document is active at that moment.
 * Reads use the engine directly; text writes go through DocumentEdits in the document's charset,
 * with writable() adding the read-only check. scriptColumn and bufferColumn convert between
 * byte-based buffer columns and the UTF-16 columns scripts use.
 */
#include "extensions/script/TActiveEditorScript.h"

#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "extensions/DocumentEdits.h"
#include "extensions/script/ScriptBridge.h"
#include "extensions/script/ScriptStrings.h"
#include "highlight/TCustomHighlighter.h"
#include "shell/TFrameForm.h"

namespace {

// A buffer position's column as scripts count it, and back. Past the end of the line
// (virtual space) every further column is one blank.
int scriptColumn(const TCustomEditor& e, TBufferCoord p)
{
    const QByteArrayView line = e.Lines().LineView(p.LineNumber - 1);
    // With the UTF-8 line "éx", buffer column 4 covers 3 bytes that decode to 2 units, giving
    // script column 3. On "ab", buffer column 5 adds 2 virtual blanks, giving 5.
    const qsizetype inLine = qMin<qsizetype>(p.CharIndex - 1, line.size());
    return int(e.Charset().toUnicode(line.first(inLine)).size() + (p.CharIndex - 1 - inLine)) + 1;
}

// Decodes one character at a time, counting 2 units for a character above U+FFFF, until the wanted
// units are reached; any units still wanted past the line's end become virtual-space bytes. On
// UTF-8 "éx", column 3 gives i = 3 and result 4, and column 6 gives 3 + 1 + 3 = 7. A column inside
// a surrogate pair lands after the whole character, and a column below 1 counts as 1.
int bufferColumn(const TCustomEditor& e, int lineNumber, int column)
{
    const QByteArrayView line = e.Lines().LineView(lineNumber - 1);
    const int wanted = qMax(column, 1) - 1;
    int units = 0;
    qsizetype i = 0;
    while (i < line.size() && units < wanted) {
        int length = 1;
        const char32_t c = e.Charset().decode(line, i, &length);
        units += c > 0xFFFF ? 2 : 1;
        i += length;
    }
    return int(i) + 1 + qMax(0, wanted - units);
}

} // namespace

TActiveEditorScript::TActiveEditorScript(ScriptBridge& bridge) : ScriptFacade(bridge, &bridge.frame()) {}

TEditForm* TActiveEditorScript::document() const
{
    return bridge().frame().ActiveDocument();
}

TEditForm* TActiveEditorScript::writable() const
{
    TEditForm* d = document();
    if (d && d->engine().ReadOnly())
        throw EScriptError(QStringLiteral("The document \"%1\" is read-only.").arg(d->caption()));
    return d;
}

QString TActiveEditorScript::Highlight() const
{
    TEditForm* d = document();
    // Without a document the result is empty text, not "(No highlight)".
    if (!d)
        return {};
    const TCustomHighlighter* h = d->engine().Highlighter();
    return h ? h->LanguageTitle() : QStringLiteral("(No highlight)");
}

void TActiveEditorScript::SetHighlight(const QString& language)
{
    TEditForm* d = document();
    if (!d)
        return;
    // The first highlighter whose title matches exactly is used; with no match the current
    // highlighter stays.
    for (TCustomHighlighter* h : bridge().frame().highlighters())
        if (h->LanguageTitle() == language) {
            d->setHighlighter(h);
            return;
        }
}

bool TActiveEditorScript::ReadOnly() const
{
    TEditForm* d = document();
    return d && d->engine().ReadOnly();
}

void TActiveEditorScript::SetReadOnly(bool readOnly)
{
    if (TEditForm* d = document())
        d->engine().SetReadOnly(readOnly);
}

bool TActiveEditorScript::Modified() const
{
    TEditForm* d = document();
    return d && d->engine().Modified();
}

void TActiveEditorScript::SetModified(bool modified)
{
    if (TEditForm* d = document())
        d->engine().SetModified(modified);
}

QJSValue TActiveEditorScript::Lines() const
{
    TEditForm* d = document();
    if (!d)
        return QJSValue(QJSValue::NullValue);
    ScriptBridge& b = bridge();
    // The EditorLines is bound to the document d, not to whichever document is active later.
    return b.programObject(d, QStringLiteral("Lines"), [&b, d] { return new EditorLines(b, d); });
}

// Three shapes are tried in order: a string-list facade, an array (elements converted to strings)
// or a text split as SetText does. The entries are joined with CR LF into one edit, so "a\nb\n"
// gives lines a and b with no trailing break.
void TActiveEditorScript::SetLines(const QJSValue& lines)
{
    // A read-only document throws before the value is examined; with no document, nothing happens.
    TEditForm* d = writable();
    if (!d)
        return;
    QStringList entries;
    if (auto* strings = qobject_cast<ScriptStrings*>(bridge().facadeOf(lines))) {
        entries = strings->all();
    } else if (lines.isArray()) {
        const int n = lines.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < n; ++i) entries << lines.property(quint32(i)).toString();
    } else if (lines.isString()) {
        entries = ScriptStrings::splitLines(lines.toString());
    } else {
        throw EScriptError(QStringLiteral("Lines takes a string list, an array or a text."), EScriptError::Type);
    }
    TCustomEditor& e = d->engine();
    DocumentEdits(e).replaceAll(e.Charset().fromUnicode(entries.join(QStringLiteral("\r\n"))));
}

QString TActiveEditorScript::SelText() const
{
    TEditForm* d = document();
    // Line breaks as in every text scripts get: "\n".
    return d ? d->engine().Charset().toUnicode(d->engine().SelectedText()).replace(QLatin1String("\r\n"), QLatin1String("\n"))
             : QString();
}

void TActiveEditorScript::SetSelText(const QString& text)
{
    if (TEditForm* d = writable())
        DocumentEdits(d->engine()).replaceSelection(d->engine().Charset().fromUnicode(text));
}

int TActiveEditorScript::CursorPosX() const
{
    TEditForm* d = document();
    return d ? scriptColumn(d->engine(), d->engine().CaretXY()) : 0;
}

void TActiveEditorScript::SetCursorPosX(int column)
{
    if (TEditForm* d = document()) {
        TCustomEditor& e = d->engine();
        // The column is converted against the caret's current line, so the same script column can
        // fall on different bytes on different lines.
        e.SetCaretXY({bufferColumn(e, e.CaretY(), column), e.CaretY()});
    }
}

int TActiveEditorScript::CursorPosY() const
{
    TEditForm* d = document();
    return d ? d->engine().CaretY() : 0;
}

void TActiveEditorScript::SetCursorPosY(int line)
{
    if (TEditForm* d = document()) {
        TCustomEditor& e = d->engine();
        // The caret keeps its buffer column rather than its script column, so on a line with
        // multi-byte characters its script column can change.
        e.SetCaretXY({e.CaretX(), line});
    }
}

void TActiveEditorScript::Undo()
{
    if (TEditForm* d = document())
        d->engine().Undo();
}

void TActiveEditorScript::Redo()
{
    if (TEditForm* d = document())
        d->engine().Redo();
}

void TActiveEditorScript::SelectRange(int startColumn, int startLine, int endColumn, int endLine)
{
    TEditForm* d = document();
    if (!d)
        return;
    TCustomEditor& e = d->engine();
    const int lines = qMax(e.LineCount(), 1);
    startLine = qBound(1, startLine, lines);
    endLine = qBound(1, endLine, lines);
    const TBufferCoord start{bufferColumn(e, startLine, startColumn), startLine};
    const TBufferCoord end{bufferColumn(e, endLine, endColumn), endLine};
    e.PlaceCaretAndSelection(end, start, end);
}

// CurrentEditor: what scripts reach of the active document's editor.
#pragma once

#include "extensions/script/ScriptFacade.h"

#include <QJSValue>

class TEditForm;

// Holds nothing: every member works on the active document at the moment of the call.
// Without one, reads give 0, empty text, false or null, and writes are ignored. Columns
// count the characters of a line's text as scripts see it (UTF-16 units, as
// String.length does), from 1. Changes of the text are undoable steps that mark the
// document modified; a read-only document refuses them with a script error.
class TActiveEditorScript : public ScriptFacade {
    Q_OBJECT
    Q_PROPERTY(QString Highlight READ Highlight WRITE SetHighlight)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified)
    Q_PROPERTY(QJSValue Lines READ Lines WRITE SetLines)
    Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)
    Q_PROPERTY(int CursorPosX READ CursorPosX WRITE SetCursorPosX)
    Q_PROPERTY(int CursorPosY READ CursorPosY WRITE SetCursorPosY)
public:
    explicit TActiveEditorScript(ScriptBridge& bridge);

    // The language title of the highlighter, "(No highlight)" without one; writing a
    // language title selects that highlighter (nothing when none has it).
    QString Highlight() const;
    void SetHighlight(const QString& language);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool Modified() const;
    void SetModified(bool modified);
    // The document's own lines, live; writing makes them a copy of a string list, an
    // array or a text.
    QJSValue Lines() const;
    void SetLines(const QJSValue& lines);
    // The selected text, lines separated by "\n".
    QString SelText() const;
    // Replaces the selection (or inserts at the caret) as one undo step.
    void SetSelText(const QString& text);
    int CursorPosX() const;
    void SetCursorPosX(int column);
    int CursorPosY() const;
    void SetCursorPosY(int line);

    Q_INVOKABLE void Undo();
    Q_INVOKABLE void Redo();
    // Selects from (startColumn, startLine) to (endColumn, endLine), clamped to the text.
    Q_INVOKABLE void SelectRange(int startColumn, int startLine, int endColumn, int endLine);

    QString text() const override { return QStringLiteral("CurrentEditor"); }

private:
    TEditForm* document() const;
    TEditForm* writable() const;
};

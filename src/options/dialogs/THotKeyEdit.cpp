/*
 * Read-only line edit whose text is replaced by each captured key combination instead of taking
 * typed input.
 */
#include "options/dialogs/THotKeyEdit.h"

#include "editor/VirtualKeys.h"

#include <QKeyEvent>

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setPlaceholderText(QStringLiteral("None"));
}

void THotKeyEdit::setShortCut(TShortCut shortCut)
{
    shortCut_ = shortCut;
    setText(shortCutToText(shortCut));
}

void THotKeyEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Only Shift, Ctrl and Alt count; Meta and keypad flags are dropped before any test.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & ~Qt::ShiftModifier) == 0)
        || (key == Qt::Key_Escape && mods == 0)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr) {
        event->accept();
        return;
    }
    const TShortCut s = qtKeyToShortCut(event->keyCombination());
    // A zero result, or one with a zero low byte, leaves the stored shortcut unchanged; the key is
    // still consumed.
    if (s != 0 && (s & 0xFF) != 0)
        setShortCut(s);
    event->accept();
}

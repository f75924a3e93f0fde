/*
 * A read-only line edit that records a key instead of typing text. event intercepts
 * ShortcutOverride and KeyPress, so the application's shortcuts and Tab reach keyPressEvent
 * instead of acting. keyPressEvent turns the key and its modifiers into a TShortCut and stores it
 * through setShortCut, which updates the text and emits shortCutChanged. When enabled, isDialogKey
 * lets Tab, Shift+Tab and a bare Escape through to the dialog.
 */
#include "extensions/HotKeyEdit.h"

#include "editor/VirtualKeys.h"

#include <QKeyEvent>

HotKeyEdit::HotKeyEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    // This shows "None" from the start; the signal emitted here reaches no one yet.
    setShortCut(0);
}

void HotKeyEdit::setShortCut(TShortCut shortCut)
{
    shortCut_ = shortCut;
    setText(shortCut ? shortCutToText(shortCut) : QStringLiteral("None"));
    // The signal is emitted even when the value has not changed.
    emit shortCutChanged(shortCut);
}

bool HotKeyEdit::isDialogKey(const QKeyEvent* event) const
{
    // Meta and Keypad are ignored when deciding whether a key is a dialog key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // For example Shift+Tab passes through, while Ctrl+Tab or Shift+Escape is recorded as a
    // shortcut.
    return leavesDialogKeys_ && (((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(modifiers & ~Qt::ShiftModifier)) ||
                                 (key == Qt::Key_Escape && modifiers == Qt::NoModifier));
}

bool HotKeyEdit::event(QEvent* event)
{
    // Tab and the application's own shortcuts are keys to record here, not to act on.
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (key && isDialogKey(static_cast<QKeyEvent*>(event)))
        return QLineEdit::event(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override stops the application's shortcut from firing, so the key then
        // arrives as a KeyPress.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // The key goes straight to keyPressEvent, bypassing QLineEdit's own handling, such as Tab
        // moving the focus.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event)
{
    if (isDialogKey(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    // A modifier pressed on its own, or a key with no name, leaves the current shortcut as it is.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_unknown)
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == Qt::NoModifier) {
        setShortCut(0);
        return;
    }
    // Meta is dropped, and the keypad flag is kept alongside Shift, Ctrl and Alt.
    const TShortCut shortCut = qtKeyToShortCut(QKeyCombination(modifiers | (event->modifiers() & Qt::KeypadModifier),
                                                               Qt::Key(key)));
    // A key that qtKeyToShortCut cannot map (result 0) leaves the current shortcut unchanged.
    if (shortCut)
        setShortCut(shortCut);
}

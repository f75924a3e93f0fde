// A box that takes one key with its modifiers as a shortcut, as the hot-key controls of the dialogs do.
#pragma once

#include "editor/EditorTypes.h"

#include <QLineEdit>

class QKeyEvent;

// Shows the shortcut's text ("Ctrl+Alt+K", or "None"). Pressing a key with any
// modifiers makes it the shortcut; Backspace or Delete alone clears it, so that "no key
// at all" can be chosen. Modifier keys on their own change nothing.
class HotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit HotKeyEdit(QWidget* parent = nullptr);

    TShortCut shortCut() const { return shortCut_; }
    void setShortCut(TShortCut shortCut);
    // In a dialog of many fields, Tab and Shift+Tab move on and a bare Escape closes the
    // dialog instead of being taken (off by default: an extension's key may be any key).
    void setLeavesDialogKeys(bool leaves) { leavesDialogKeys_ = leaves; }

signals:
    void shortCutChanged(TShortCut shortCut);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool isDialogKey(const QKeyEvent* event) const;

    TShortCut shortCut_ = 0;
    bool leavesDialogKeys_ = false;
};

// A field that captures one key with its modifiers as a 16-bit shortcut.
#pragma once

#include "editor/EditorTypes.h"

#include <QLineEdit>

// Pressing a key (with Ctrl, Alt, Shift) makes it the field's shortcut, shown as menus
// write it. Tab and Shift+Tab still move the focus and a bare Escape still closes the
// dialog; modifier keys alone and keys without a shortcut form are not taken.
class THotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit THotKeyEdit(QWidget* parent = nullptr);

    TShortCut shortCut() const { return shortCut_; }
    void setShortCut(TShortCut shortCut);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TShortCut shortCut_ = 0;
};

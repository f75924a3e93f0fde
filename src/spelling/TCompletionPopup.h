// The completion list's window: the words that fit what is typed, beside the caret.
#pragma once

#include <QListWidget>

// A window without focus of its own: the editor keeps the keyboard and hands it the keys
// that move in the list (see SpellCommands).
class TCompletionPopup : public QListWidget {
    Q_OBJECT
public:
    TCompletionPopup();

    // Shows words at a global position, the first selected; hides when there are none.
    void showWords(const QStringList& words, const QPoint& at);
    QString currentWord() const;
    // Moves the selection by delta rows, clamped to the list.
    void moveSelection(int delta);
};

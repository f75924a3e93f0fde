// The commands' keyboard shortcuts as a table: stored in "ShortCuts"/"ShortCutsExt", assigned without clashes.
#pragma once

#include "editor/EditorTypes.h"

#include <QList>
#include <QString>

class SettingsFile;

// One row per command: the built-in ones keyed in section "ShortCuts", the extension
// commands in "ShortCutsExt", each by the command's name. A shortcut is the 16-bit form
// (virtual-key code plus scShift, scCtrl, scAlt); 0 is none.
class ShortcutTable {
public:
    struct Entry {
        QString name;       // the action's name, also its settings key
        QString caption;    // without "&"
        TShortCut shortcut = 0;
        bool extension = false;
    };

    QList<Entry>& entries() { return entries_; }
    const QList<Entry>& entries() const { return entries_; }
    void append(const Entry& entry) { entries_.append(entry); }
    int indexOf(const QString& name) const;

    // Each entry whose key is stored takes that shortcut; the others keep theirs. A
    // stored value outside 0 .. 65535 is no shortcut form and is ignored.
    void load(const SettingsFile& settings);
    // Every entry, also those without a shortcut (0), so that a cleared shortcut stays
    // cleared at the next start.
    void save(SettingsFile& settings) const;

    // The first entry, built-in or extension, that holds key; -1 for none or for key 0.
    int holderOf(TShortCut key) const;

    enum class Outcome { Assigned, Unchanged, Taken };
    // Gives entry index the shortcut key unless another entry holds it (two commands
    // with one key would both stop answering it): then nothing changes, the result is
    // Taken and *holder is that entry. Key 0 always clears. A key the entry itself
    // holds is Unchanged.
    Outcome assign(int index, TShortCut key, int* holder = nullptr);

    // The two-line message for a key that another command holds.
    static QString takenMessage(const QString& holderCaption);

private:
    QList<Entry> entries_;
};

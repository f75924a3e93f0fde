// The keystroke table of an editor: which key, or pair of keys, runs which command.
#pragma once

#include "core/NorvelError.h"
#include "editor/EditorTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Raised when a binding would get the same pair of shortcuts as another binding; the
// binding keeps what it had.
class EKeyError : public ENorvelError {
public:
    using ENorvelError::ENorvelError;
};

class TEditorKeyStrokes;

// One binding: a key with its shift state, optionally followed by a second key (a two-key
// sequence), runs Command. Key2 = 0 means a single-key binding.
//
// The key fields may be written directly (no check); ShortCut and ShortCut2 are the
// checked way to change the keys of a binding that belongs to a collection.
class TEditorKeyStroke {
public:
    TEditorKeyStroke() = default;
    TEditorKeyStroke(TEditorCommand command, quint16 key, TShiftState shift, quint16 key2 = 0, TShiftState shift2 = 0)
        : Command(command), Key(key), Shift(shift), Key2(key2), Shift2(shift2) {}
    TEditorKeyStroke(const TEditorKeyStroke& other)
        : Command(other.Command), Key(other.Key), Shift(other.Shift), Key2(other.Key2), Shift2(other.Shift2) {}
    // Copies the binding only; the collection it belongs to stays the same.
    TEditorKeyStroke& operator=(const TEditorKeyStroke& other);

    TEditorCommand Command = 0;
    quint16 Key = 0;
    TShiftState Shift = 0;
    quint16 Key2 = 0;
    TShiftState Shift2 = 0;

    TShortCut ShortCut() const;
    TShortCut ShortCut2() const;
    // A non-zero value that would give this binding the same (ShortCut, ShortCut2) pair as
    // another binding of its collection raises EKeyError "Shortcut already exists".
    void SetShortCut(TShortCut value);
    void SetShortCut2(TShortCut value);

    // "ecSelectAll - Ctrl+A", with " " and the second shortcut for a two-key binding.
    QString displayName() const;

    // The collection this binding belongs to; none for a free-standing binding.
    TEditorKeyStrokes* collection() const { return collection_; }

private:
    friend class TEditorKeyStrokes;
    TEditorKeyStrokes* collection_ = nullptr;
};

// The ordered bindings of one editor. Lookups return the first match, so where two
// bindings share a key pair the earlier one wins. Bindings live at stable addresses until
// they are removed.
class TEditorKeyStrokes {
public:
    // A binding as it is stored: command and shortcut pair.
    struct Binding {
        TEditorCommand Command = 0;
        TShortCut ShortCut = 0;
        TShortCut ShortCut2 = 0;
        friend bool operator==(const Binding&, const Binding&) = default;
    };
    // How a table differs from the default one: loading applies Removed, then Added.
    struct Differences {
        QList<Binding> Added;
        QList<Binding> Removed;
        bool isEmpty() const { return Added.isEmpty() && Removed.isEmpty(); }
        friend bool operator==(const Differences&, const Differences&) = default;
        // One entry per binding: "+" for an added and "-" for a removed one, then the
        // command's name (or its number), the first and the second shortcut as integers,
        // separated by commas: "+ecUndo,32776,0". Removals come first.
        QStringList toStringList() const;
        // Reads toStringList's form; entries it does not understand are skipped.
        static Differences fromStringList(const QStringList& entries);
    };

    // Starts empty; resetDefaults fills in the default table.
    TEditorKeyStrokes() = default;
    TEditorKeyStrokes(const TEditorKeyStrokes& other) { assign(other); }
    TEditorKeyStrokes& operator=(const TEditorKeyStrokes& other);

    int count() const { return int(items_.size()); }
    TEditorKeyStroke& item(int index) { return *items_[size_t(index)]; }
    const TEditorKeyStroke& item(int index) const { return *items_[size_t(index)]; }

    // Appends a binding without checking for a duplicate key pair.
    TEditorKeyStroke& add(TEditorCommand command, quint16 key, TShiftState shift, quint16 key2 = 0, TShiftState shift2 = 0);
    void remove(int index);
    void clear();

    // Index of the first single-key binding of key with exactly this shift state; -1 if none.
    int findKey(quint16 key, TShiftState shift) const;
    // Index of the first two-key binding of this key pair; -1 if none.
    int findKeys(quint16 key, TShiftState shift, quint16 key2, TShiftState shift2) const;
    // Index of the first binding of command; -1 if none.
    int findCommand(TEditorCommand command) const;
    // Index of the first binding with this shortcut pair (0 as the second for a
    // single-key binding); -1 if none.
    int findShortCuts(TShortCut shortCut, TShortCut shortCut2 = 0) const;

    // Replaces every binding with the default table, row by row, in the order of
    // none, Shift, Ctrl, Shift+Ctrl, Alt, Shift+Alt within a row.
    void resetDefaults();
    // Replaces every binding with copies of other's.
    void assign(const TEditorKeyStrokes& other);

    // Bindings whose (shortcut pair, command) is not among the defaults are added; defaults
    // that no binding matches are removed. Both in table order.
    Differences differencesFromDefaults() const;
    // Each removal deletes the first binding with the same shortcut pair and command (a
    // binding of the pair that now runs another command stays); then each addition is
    // appended. Meant for a table that holds the defaults.
    void applyDifferences(const Differences& differences);

private:
    friend class TEditorKeyStroke;
    // Whether a binding other than except has this shortcut pair.
    bool pairTaken(TShortCut shortCut, TShortCut shortCut2, const TEditorKeyStroke* except) const;

    std::vector<std::unique_ptr<TEditorKeyStroke>> items_;
};

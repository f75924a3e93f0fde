// The flags of one find or replace run, as the find dialogs and the editor pass them on.
#pragma once

#include <QFlags>

// Bit positions are fixed: the set travels as one byte.
enum class SearchOption : quint8 {
    MatchCase = 1 << 0,     // letters must match in case
    WholeWord = 1 << 1,     // no word character may touch the occurrence (plain engine only)
    Backwards = 1 << 2,
    EntireScope = 1 << 3,   // ignore the caret
    SelectedOnly = 1 << 4,
    Replace = 1 << 5,
    ReplaceAll = 1 << 6,
    Prompt = 1 << 7,
};
Q_DECLARE_FLAGS(SearchOptions, SearchOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(SearchOptions)

// The answer for one occurrence when a replace asks before replacing.
enum class ReplaceAction { Cancel = 0, Skip = 1, Replace = 2, ReplaceAll = 3 };

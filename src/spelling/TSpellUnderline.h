// Underlines unknown words in the visible lines of an editor while the user types.
#pragma once

#include "editor/view/TEditorPlugin.h"
#include "highlight/ColorRef.h"
#include "spelling/SpellSettings.h"

#include <QHash>

#include <vector>

class SpellDictionary;

// Only painted lines are checked, and a line is checked again only when its bytes or the
// state it starts in changed since its last check, so a keystroke costs the check of the
// line it changed. The dictionary must outlive the plug-in.
class TSpellUnderline : public TEditorPlugin {
public:
    TSpellUnderline(TEditor& editor, const SpellDictionary& dictionary);

    void setOptions(TSpellCheckOptions options);
    void setPenColor(TColorRef color);
    // Forgets every answer (the dictionary or the user's words changed) and repaints.
    void invalidate();

    // The unknown words of a 0-based line as (start byte, length) pairs, for tests.
    std::vector<std::pair<qsizetype, qsizetype>> unknownWords(int lineIndex);
    // Lines checked since the plug-in was made (each recheck counts), for tests.
    int checks() const { return checks_; }

    void AfterPaint(QPainter& canvas, const QRect& clip, int firstLine, int lastLine) override;
    void LinesInserted(int firstLine, int count) override;
    void LinesDeleted(int firstLine, int count) override;

private:
    struct Entry {
        size_t key = 0;                                  // hash of the line and its start state
        std::vector<std::pair<qsizetype, qsizetype>> words;
    };
    const Entry& entryFor(int lineIndex);
    void shift(int firstIndex, int delta);

    const SpellDictionary& dictionary_;
    TSpellCheckOptions options_ = 0;
    TColorRef penColor_ = 255;
    QHash<int, Entry> cache_;   // by 0-based line; only lines near the view are kept
    int checks_ = 0;
};

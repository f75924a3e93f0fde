// The highlighter for differences and patches.
#pragma once

#include "highlight/TTableHighlighter.h"

#include <algorithm>

// Each line is one token, by its first characters: file headers ("diff", "---", "+++",
// "index" ...), hunk headers ("@@ -1,3 +1,4 @@"), added, removed and changed lines, and
// context. Inside a hunk the header's line counts decide: "--- x" there is a removed
// line, not a file header. The state word holds, in a hunk, the old and new lines it
// still has.
class TDiffHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Added, Changed, Context, FileHeader, HunkHeader, Removed, Text, EndOfLine };
    enum State : TScanState { Normal = 0, InHunk = 0x40000000 };
    static constexpr int MaxCount = 0x7FFF;
    static TScanState hunkState(int oldLines, int newLines)
    {
        return oldLines <= 0 && newLines <= 0 ? Normal : InHunk | std::min(oldLines, MaxCount) | (std::min(newLines, MaxCount) << 15);
    }

    TDiffHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Diff"); }
    void Advance() override;

private:
    // The line's kind outside a hunk; a hunk header also sets the state.
    int headerOrOther();

    THighlighterAttributes* contextAttribute_;
    THighlighterAttributes* fileHeaderAttribute_;
    THighlighterAttributes* hunkHeaderAttribute_;
    THighlighterAttributes* textAttribute_;
};

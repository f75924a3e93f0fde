// The colours of selected text.
#pragma once

#include "editor/view/EditorColors.h"

#include <functional>

// Defaults: the system highlight and highlight-text colours. A change calls OnChange.
class TSelectedColor {
public:
    TColorRef Background() const { return background_; }
    void SetBackground(TColorRef value) { set(background_, value); }
    TColorRef Foreground() const { return foreground_; }
    void SetForeground(TColorRef value) { set(foreground_, value); }

    std::function<void()> OnChange;

private:
    void set(TColorRef& field, TColorRef value)
    {
        if (field == value)
            return;
        field = value;
        if (OnChange) OnChange();
    }

    TColorRef background_ = ClHighlight;
    TColorRef foreground_ = ClHighlightText;
};

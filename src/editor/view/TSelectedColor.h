// The colours of selected text.
#pragma once

#include "editor/view/ChangeNotifier.h"
#include "editor/view/EditorColors.h"

// Defaults: the system highlight and highlight-text colours. A change calls OnChange.
class TSelectedColor : public ChangeNotifier {
public:
    TColorRef Background() const { return background_; }
    void SetBackground(TColorRef value) { set(background_, value); }
    TColorRef Foreground() const { return foreground_; }
    void SetForeground(TColorRef value) { set(foreground_, value); }

private:
    TColorRef background_ = ClHighlight;
    TColorRef foreground_ = ClHighlightText;
};

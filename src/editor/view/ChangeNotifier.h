// The change notice shared by the editor's groups of drawing properties.
#pragma once

#include <functional>

// OnChange is called once for every assignment that really changes a value (the editor
// then repaints or re-measures what the group affects).
class ChangeNotifier {
public:
    std::function<void()> OnChange;

protected:
    template <typename T>
    void set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        if (OnChange) OnChange();
    }
};

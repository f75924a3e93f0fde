// A small picture the gutter draws, with a mask colour that stays transparent.
#pragma once

#include "editor/view/EditorColors.h"

#include <QPixmap>

#include <functional>

// Without a picture of its own the owner draws its built-in one. A change calls OnChange.
class TGlyph {
public:
    const QPixmap& Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph)
    {
        glyph_ = glyph;
        changed();
    }
    TColorRef MaskColor() const { return maskColor_; }
    void SetMaskColor(TColorRef color)
    {
        maskColor_ = color;
        changed();
    }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible)
    {
        if (visible == visible_) return;
        visible_ = visible;
        changed();
    }

    // The picture to draw: the own glyph, or builtIn, with the mask colour made transparent.
    QPixmap masked(const QPixmap& builtIn) const;

    std::function<void()> OnChange;

private:
    void changed()
    {
        cache_ = QPixmap();
        if (OnChange) OnChange();
    }

    QPixmap glyph_;
    TColorRef maskColor_ = ClLime;
    bool visible_ = true;
    mutable QPixmap cache_;
};

// A named token style (foreground, background, font style) that reports its changes.
#include "highlight/THighlighterAttributes.h"

void THighlighterAttributes::changed()
{
    // Before a handler is installed, changes are silent.
    if (onChange_)
        onChange_(this);
}

void THighlighterAttributes::SetBackground(TColorRef color)
{
    if (background_ == color)
        return;
    background_ = color;
    changed();
}

void THighlighterAttributes::SetForeground(TColorRef color)
{
    if (foreground_ == color)
        return;
    foreground_ = color;
    changed();
}

void THighlighterAttributes::SetStyle(TFontStyles style)
{
    // Masking before the comparison means a value that differs only in high bits counts as no
    // change.
    style &= AllFontStyles;
    if (style_ == style)
        return;
    style_ = style;
    changed();
}

void THighlighterAttributes::assignColorAndStyle(const THighlighterAttributes& source)
{
    // Comparing all three fields first means one notification covers up to three changes, whereas
    // three setter calls would send three.
    if (background_ == source.background_ && foreground_ == source.foreground_
        && style_ == source.style_)
        return;
    background_ = source.background_;
    foreground_ = source.foreground_;
    style_ = source.style_;
    changed();
}

void THighlighterAttributes::takeDefaultSnapshot()
{
    // Taking the snapshot changes no visible value and notifies nobody.
    defaultBackground_ = background_;
    defaultForeground_ = foreground_;
    defaultStyle_ = style_;
}

// Turns the editor's 32-bit colour references into Qt colours.
#include "editor/view/EditorColors.h"

QColor EditorColor(TColorRef color, const QPalette& palette)
{
    if (color == ClNone)
        return {};
    if ((color & 0xFF000000u) != 0xFF000000u)
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    switch (color & 0xFFu) {
    case 1: return palette.color(QPalette::Window);            // desktop
    case 4: return palette.color(QPalette::Window);            // menu
    case 5: return palette.color(QPalette::Base);              // window
    case 6: return palette.color(QPalette::Shadow);            // window frame
    case 7: return palette.color(QPalette::WindowText);        // menu text
    case 8: return palette.color(QPalette::Text);              // window text
    case 12: return palette.color(QPalette::Dark);             // application workspace
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);           // button face
    case 16: return palette.color(QPalette::Dark);             // button shadow
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);   // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);            // button highlight
    case 21: return palette.color(QPalette::Shadow);           // dark 3-D shadow
    case 22: return palette.color(QPalette::Midlight);         // 3-D light
    case 23: return palette.color(QPalette::ToolTipText);      // info text
    case 24: return palette.color(QPalette::ToolTipBase);      // info background
    case 26: return palette.color(QPalette::Link);             // hot light
    case 29: return palette.color(QPalette::Highlight);        // menu highlight
    case 30: return palette.color(QPalette::Window);           // menu bar
    default: return palette.color(QPalette::Window);
    }
}

// How the gutter draws marks and bookmarks, and whether the bookmark keys work.
#pragma once

#include "editor/view/ChangeNotifier.h"
#include <QList>
#include <QPixmap>

// Every change that alters something calls OnChange once (the editor repaints the
// gutter). The image list is not owned and must outlive its use here; without one,
// bookmarks use the built-in glyphs.
class TBookMarkOpt : public ChangeNotifier {
public:
    const QList<QPixmap>* BookmarkImages() const { return images_; }
    void SetBookmarkImages(const QList<QPixmap>* images) { set(images_, images); }
    bool DrawBookmarksFirst() const { return drawBookmarksFirst_; }
    void SetDrawBookmarksFirst(bool value) { set(drawBookmarksFirst_, value); }
    bool EnableKeys() const { return enableKeys_; }
    void SetEnableKeys(bool value) { set(enableKeys_, value); }
    bool GlyphsVisible() const { return glyphsVisible_; }
    void SetGlyphsVisible(bool value) { set(glyphsVisible_, value); }
    int LeftMargin() const { return leftMargin_; }
    void SetLeftMargin(int value) { set(leftMargin_, value); }
    // The horizontal step between the marks of one line, and the width of each mark's
    // slot for gutter clicks.
    int Xoffset() const { return xoffset_; }
    void SetXoffset(int value) { set(xoffset_, value); }

private:
    const QList<QPixmap>* images_ = nullptr;
    bool drawBookmarksFirst_ = true;
    bool enableKeys_ = true;
    bool glyphsVisible_ = true;
    int leftMargin_ = 2;
    int xoffset_ = 12;
};

// A small picture the gutter draws, with a mask colour that stays transparent.
#include "editor/view/TGlyph.h"

#include <QBitmap>
#include <QImage>

QPixmap TGlyph::masked(const QPixmap& builtIn) const
{
    if (!cache_.isNull())
        return cache_;
    QPixmap source = glyph_.isNull() ? builtIn : glyph_;
    if (source.isNull())
        return source;
    const QColor mask = EditorColor(maskColor_, QPalette());
    if (mask.isValid())
        source.setMask(QBitmap::fromImage(source.toImage().createMaskFromColor(mask.rgb(), Qt::MaskInColor)));
    cache_ = source;
    return cache_;
}

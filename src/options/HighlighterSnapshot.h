// The colours, styles and filters of the shared highlighters at one moment, to put back on Cancel.
#pragma once

#include "highlight/ColorRef.h"

#include <QList>
#include <QString>

#include <span>

class TCustomHighlighter;

// Taken when the options dialog opens. restore() sets every attribute and filter back
// through the normal setters, so each open document with a changed language repaints,
// also for attributes the settings files do not hold (a first run, before any save).
// The highlighters must outlive the snapshot.
class HighlighterSnapshot {
public:
    explicit HighlighterSnapshot(std::span<TCustomHighlighter* const> highlighters);
    void restore() const;

private:
    struct Attribute {
        TColorRef foreground, background;
        TFontStyles style;
    };
    struct Entry {
        TCustomHighlighter* highlighter;
        QString filter;
        QList<Attribute> attributes;   // in AttributeAt order
    };
    QList<Entry> entries_;
};

/*
 * Saves each highlighter's default filter and, per attribute index, its foreground, background and
 * style; restore writes them back through the setters in the same index order.
 */
#include "options/HighlighterSnapshot.h"

#include "highlight/TCustomHighlighter.h"
#include "highlight/THighlighterAttributes.h"

HighlighterSnapshot::HighlighterSnapshot(std::span<TCustomHighlighter* const> highlighters)
{
    for (TCustomHighlighter* h : highlighters) {
        Entry e{h, h->DefaultFilter(), {}};
        for (int i = 0; i < h->AttributeCount(); ++i) {
            const THighlighterAttributes* a = h->AttributeAt(i);
            e.attributes.append({a->Foreground(), a->Background(), a->Style()});
        }
        entries_.append(std::move(e));
    }
}

void HighlighterSnapshot::restore() const
{
    for (const Entry& e : entries_) {
        e.highlighter->SetDefaultFilter(e.filter);
        // Stops at the smaller of the saved and current attribute counts, so a highlighter that
        // now has fewer attributes is not indexed past its end.
        for (int i = 0; i < e.attributes.size() && i < e.highlighter->AttributeCount(); ++i) {
            THighlighterAttributes* a = e.highlighter->AttributeAt(i);
            a->SetForeground(e.attributes[i].foreground);
            a->SetBackground(e.attributes[i].background);
            a->SetStyle(e.attributes[i].style);
        }
    }
}

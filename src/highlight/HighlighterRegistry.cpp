// The members of the highlighter family that the frame owns, one instance each, in component order.
#include "highlight/HighlighterRegistry.h"

#include "highlight/EHighlighterError.h"
#include "highlight/TCustomHighlighter.h"

// HighlighterMembers.inc lists the members in alphabetical order of the class names; the
// build generates it from the files in src/highlight/languages/. This is the frame's
// component order (the order HighlighterByName and the settings load and save walk; the
// catalogue sorts by display name itself).
#define X(Class)  \
    class Class;  \
    template <>   \
    std::unique_ptr<TCustomHighlighter> createFrameHighlighter<Class>();
#include "HighlighterMembers.inc"
#undef X

namespace {

#define X(Class) {#Class, &createFrameHighlighter<Class>},
const HighlighterRegistry::Member Members[] = {
#include "HighlighterMembers.inc"
};
#undef X

} // namespace

std::span<const HighlighterRegistry::Member> HighlighterRegistry::members()
{
    return Members;
}

std::vector<std::unique_ptr<TCustomHighlighter>> HighlighterRegistry::createAll()
{
    std::vector<std::unique_ptr<TCustomHighlighter>> all;
    all.reserve(std::size(Members));
    for (const Member& m : Members)
        all.push_back(m.create());
    return all;
}

void applyFrameDefaults(TCustomHighlighter& highlighter, std::initializer_list<FrameAttributeDefault> defaults)
{
    highlighter.beginLoading();
    for (const FrameAttributeDefault& d : defaults) {
        THighlighterAttributes* a = highlighter.attributeByName(QString::fromLatin1(d.attribute));
        if (!a) {
            highlighter.endLoading();
            throw EHighlighterError(QStringLiteral("%1 has no attribute \"%2\"")
                                        .arg(highlighter.LanguageTitle(), QString::fromLatin1(d.attribute)));
        }
        a->SetForeground(d.foreground);
        if (d.style)
            a->SetStyle(*d.style);
    }
    highlighter.endLoading();
}

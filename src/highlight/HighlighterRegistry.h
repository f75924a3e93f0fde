// The members of the highlighter family that the frame owns, one instance each, in component order.
#pragma once

#include "highlight/ColorRef.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class TCustomHighlighter;

// Each language file defines the specialisation for its class: it builds the member and
// applies the colours the frame sets over the language's own defaults, e.g.
//   template <> std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TCppHighlighter>()
// The build makes every class in src/highlight/languages/ a member.
template <class Member>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter();

class HighlighterRegistry {
public:
    struct Member {
        const char* className;
        std::unique_ptr<TCustomHighlighter> (*create)();
    };

    // Every member, in the frame's component order.
    static std::span<const Member> members();
    // One instance of every member, in component order.
    static std::vector<std::unique_ptr<TCustomHighlighter>> createAll();
};

// A default the frame gives one attribute; a style, when given, replaces the language's.
struct FrameAttributeDefault {
    const char* attribute;
    TColorRef foreground;
    std::optional<TFontStyles> style = std::nullopt;
};

// Applies the frame's defaults inside a loading bracket, so they notify nobody until
// the one notification at the end. Throws EHighlighterError for an attribute the
// member does not have.
void applyFrameDefaults(TCustomHighlighter& highlighter, std::initializer_list<FrameAttributeDefault> defaults);

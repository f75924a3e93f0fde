// The error a highlighter raises when it is built or configured wrongly.
#pragma once

#include "core/NorvelError.h"

// A duplicate attribute or keyword, or a frame colour for an attribute that does not
// exist. Raised while a highlighter is being built, before it is used.
class EHighlighterError : public ENorvelError {
public:
    using ENorvelError::ENorvelError;
};

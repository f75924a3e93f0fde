// Tests of the resource script highlighter: directive lines continued by a backslash.
#include "HighlightTestSupport.h"

#include "highlight/languages/TRCHighlighter.h"

#include <gtest/gtest.h>

namespace {

using R = TRCHighlighter;

TEST(TRCHighlighter, ABackslashContinuesADirectiveOnlyOntoTheNextLine)
{
    TRCHighlighter h;
    expectDocument(h, "a directive over two lines and an empty one", {
        {"#define IDC_OK \\", {{R::Directive, "#define IDC_OK \\"}}, R::ContinuedDirective},
        {"  101 \\", {{R::Directive, "  101 \\"}}, R::ContinuedDirective},
        {"", {}, R::Normal},
        {"IDOK 1", {{R::Identifier, "IDOK"}, {R::Space, " "}, {R::Number, "1"}}, R::Normal},
    });
}

} // namespace

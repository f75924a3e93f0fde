// Tests of the C/C++ highlighter: tokens, carried-over states, keywords and colours.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/languages/TCppHighlighter.h"

#include <gtest/gtest.h>

namespace {

using C = TCppHighlighter;

void checkCases(const std::vector<LineCase>& cases)
{
    // Builds a new TCppHighlighter for each call, so no state carries over between tests.
    TCppHighlighter h;
    expectLineCases(h, cases);
}

TEST(TCppHighlighter, AttributesAndDescription)
{
    TCppHighlighter h;
    QStringList names;
    // Fourteen attributes are expected, in alphabetical order by name. By default only Comment is
    // italic and only Reserved Word is bold, and only Space has a foreground, ClWindow.
    for (int i = 0; i < h.AttributeCount(); ++i) names << h.AttributeAt(i)->name();
    EXPECT_EQ(names, QStringList({"Assembler", "Character", "Comment", "Float", "Hexadecimal", "Identifier",
                                  "Illegal Char", "Number", "Octal", "Preprocessor", "Reserved Word", "Space",
                                  "String", "Symbol"}));
    for (int i = 0; i < h.AttributeCount(); ++i) {
        const THighlighterAttributes* a = h.AttributeAt(i);
        SCOPED_TRACE(a->name().toStdString());
        EXPECT_EQ(a->Style(), a->name() == "Comment" ? fsItalic : a->name() == "Reserved Word" ? fsBold : 0);
        EXPECT_EQ(a->Foreground(), a->name() == "Space" ? ClWindow : ClNone);
        EXPECT_EQ(a->Background(), ClNone);
    }
    // The filter holds a description and the file patterns, separated by "|".
    EXPECT_EQ(h.DefaultFilter(), "C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp");
    EXPECT_EQ(h.LanguageTitle(), "C/C++");
    EXPECT_EQ(h.capabilities(), hcUserSettings | hcRegistry);
    // Roles 0 to 5 map to attributes in this order, and the roles 6 and -1 fall outside that range
    // and give nullptr.
    const char* roles[] = {"Comment", "Identifier", "Reserved Word", "String", "Space", "Symbol"};
    for (int role = 0; role < 6; ++role)
        EXPECT_EQ(h.DefaultAttribute(role)->name(), roles[role]);
    EXPECT_EQ(h.DefaultAttribute(6), nullptr);
    EXPECT_EQ(h.DefaultAttribute(-1), nullptr);
    // The identifier set takes "_", ASCII letters and the Latin-1 letters up to 0xFF. It excludes
    // the multiplication and division signs 0xD7 and 0xF7 that lie among those letters, as well as
    // "$" and 0xBF.
    const ByteSet ident = h.IdentifierCharSet();
    EXPECT_TRUE(ident.contains('_') && ident.contains('Z') && ident.contains(0xFF) && ident.contains(0xC0));
    EXPECT_FALSE(ident.contains(0xD7) || ident.contains(0xF7) || ident.contains('$') || ident.contains(0xBF));
}

TEST(TCppHighlighter, FrameColoursOverTheLanguageDefaults)
{
    auto h = createFrameHighlighter<TCppHighlighter>();
    // Each row gives an attribute's expected foreground and style after the frame's settings have
    // been applied over the language defaults.
    struct Row {
        const char* attribute;
        TColorRef foreground;
        TFontStyles style;
    } rows[] = {
        {"Assembler", 0xFF0000, 0}, {"Character", ClNone, 0}, {"Comment", 0x008000, fsItalic},
        {"Float", 0x808000, 0}, {"Hexadecimal", 0x808000, 0}, {"Identifier", 0x800000, fsBold},
        {"Illegal Char", 0x0000FF, fsBold}, {"Number", 0x800080, 0}, {"Octal", ClNone, 0},
        {"Preprocessor", 0x000080, 0}, {"Reserved Word", 0x000000, fsBold}, {"Space", ClWindow, 0},
        {"String", 0x800000, 0}, {"Symbol", ClNone, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.attribute);
        const THighlighterAttributes* a = h->attributeByName(QString::fromLatin1(r.attribute));
        EXPECT_EQ(a->Foreground(), r.foreground) << "colour references keep red in the low byte";
        EXPECT_EQ(a->Style(), r.style);
    }
}

TEST(TCppHighlighter, CaseSensitiveKeywordsHashedUpTo206)
{
    TCppHighlighter h;
    // The hasher has MaxKeywordHash + 1 slots, one for each hash from 0 up to MaxKeywordHash. The
    // loop checks that the largest keyword hash is exactly 206, from "reinterpret_cast".
    const KeywordHashTable hasher(C::MaxKeywordHash + 1, KeywordHashTable::caseSensitiveWeights(), false);
    ASSERT_EQ(C::keywords().size(), 130u);
    qint64 largest = 0;
    std::string_view largestWord;
    // Every listed keyword must be recognised by the highlighter, and its hash is tracked to find
    // the largest one.
    for (std::string_view k : C::keywords()) {
        EXPECT_TRUE(h.isKeyword(QByteArrayView(k.data(), qsizetype(k.size())))) << k;
        const qint64 hash = hasher.hash(k.data(), qsizetype(k.size()));
        if (hash > largest) { largest = hash; largestWord = k; }
    }
    EXPECT_EQ(largest, 206);
    EXPECT_EQ(largestWord, "reinterpret_cast");
    // Fixes the weighted sum for a word that mixes a capital, a lower-case letter, an underscore
    // and a digit, so any change to the case-sensitive weights shows up here.
    EXPECT_EQ(hasher.hash("Az_9", 4), 1 + 27);
    // Near misses: another case, an added underscore or letter, a prefix, and a keyword with a
    // letter appended.
    for (const char* word : {"Int", "INT", "int_", "_int", "intx", "in", "reinterpret_casts", "wchar"})
        EXPECT_FALSE(h.isKeyword(word)) << word;
    // Newer language keywords that the 130-word list must contain.
    for (const char* word : {"nullptr", "constexpr", "consteval", "constinit", "decltype", "noexcept", "override",
                             "final", "static_assert", "thread_local", "alignas", "alignof", "char8_t", "char16_t",
                             "char32_t", "concept", "requires", "co_await", "co_return", "co_yield", "module",
                             "import", "export", "_Static_assert", "typeof"})
        EXPECT_TRUE(h.isKeyword(word)) << word;
}

TEST(TCppHighlighter, WordsAndSymbols)
{
    // Operators take the longest match, so ">>=" is one token, while brackets always stay single.
    // Control bytes and "\r" count as space. Each of "@", "$", "`", "\\" and DEL is its own
    // invalid token, and a complete UTF-8 sequence is one token while a stray byte is another. The
    // NUL case gives the length 3 explicitly, because the literal would otherwise end at the NUL.
    checkCases({
        {"the declaration", 0, "int x = 0x1F;",
         {{C::Keyword, "int"}, {C::Space, " "}, {C::Identifier, "x"}, {C::Space, " "}, {C::Symbol, "="},
          {C::Space, " "}, {C::Hexadecimal, "0x1F"}, {C::Symbol, ";"}}, 0},
        {"keywords compare with case", 0, "Int INT int",
         {{C::Identifier, "Int"}, {C::Space, " "}, {C::Identifier, "INT"}, {C::Space, " "}, {C::Keyword, "int"}}, 0},
        {"a word takes digits and underscores", 0, "__int64 a_1",
         {{C::Keyword, "__int64"}, {C::Space, " "}, {C::Identifier, "a_1"}}, 0},
        {"longest operators", 0, "a>>=b<<=c->d::e...f",
         {{C::Identifier, "a"}, {C::Symbol, ">>="}, {C::Identifier, "b"}, {C::Symbol, "<<="}, {C::Identifier, "c"},
          {C::Symbol, "->"}, {C::Identifier, "d"}, {C::Symbol, "::"}, {C::Identifier, "e"}, {C::Symbol, "..."},
          {C::Identifier, "f"}}, 0},
        {"two-character operators", 0, "&&&=||!=%=^=*=++--+=-=/=",
         {{C::Symbol, "&&"}, {C::Symbol, "&="}, {C::Symbol, "||"}, {C::Symbol, "!="}, {C::Symbol, "%="},
          {C::Symbol, "^="}, {C::Symbol, "*="}, {C::Symbol, "++"}, {C::Symbol, "--"}, {C::Symbol, "+="},
          {C::Symbol, "-="}, {C::Symbol, "/="}}, 0},
        {"brackets stay single", 0, "(([]{}));?~,",
         {{C::Symbol, "("}, {C::Symbol, "("}, {C::Symbol, "["}, {C::Symbol, "]"}, {C::Symbol, "{"},
          {C::Symbol, "}"}, {C::Symbol, ")"}, {C::Symbol, ")"}, {C::Symbol, ";"}, {C::Symbol, "?"},
          {C::Symbol, "~"}, {C::Symbol, ","}}, 0},
        {"blanks and control bytes", 0, "\t \x01x\ry",
         {{C::Space, "\t \x01"}, {C::Identifier, "x"}, {C::Space, "\r"}, {C::Identifier, "y"}}, 0},
        {"invalid characters", 0, "@$`\\\x7F",
         {{C::Invalid, "@"}, {C::Invalid, "$"}, {C::Invalid, "`"}, {C::Invalid, "\\"}, {C::Invalid, "\x7F"}}, 0},
        {"a UTF-8 character is one token, a stray byte another", 0, "\xC3\xA9\xE9x",
         {{C::Invalid, "\xC3\xA9"}, {C::Invalid, "\xE9"}, {C::Identifier, "x"}}, 0},
        {"a NUL byte inside the line is a character", 0, QByteArray("a\0b", 3),
         {{C::Identifier, "a"}, {C::Invalid, QByteArray("\0", 1)}, {C::Identifier, "b"}}, 0},
        {"an empty line", 0, "", {}, 0},
    });
}

TEST(TCppHighlighter, Numbers)
{
    // A malformed number becomes one invalid token up to the byte where the fault is found, and a
    // new token starts there: "12abc" splits into "12" and "abc", "1LLL" into "1LL" and "L". In
    // "1..2" the first dot stays a symbol and the second starts the float ".2". A separator counts
    // only between digits, so in "1'x'" the quote opens a character literal. "0.9" is a valid
    // float, while "08" is invalid.
    checkCases({
        {"octal", 0, "017", {{C::Octal, "017"}}, 0},
        {"8 in an octal number", 0, "019", {{C::Invalid, "019"}}, 0},
        {"float with signed exponent", 0, "1.5e+3", {{C::Float, "1.5e+3"}}, 0},
        {"float by exponent alone", 0, "1e5", {{C::Float, "1e5"}}, 0},
        {"letters behind digits", 0, "12abc", {{C::Invalid, "12"}, {C::Identifier, "abc"}}, 0},
        {"a range", 0, "1..2", {{C::Number, "1"}, {C::Symbol, "."}, {C::Float, ".2"}}, 0},
        {"leading dot", 0, ".5f", {{C::Float, ".5f"}}, 0},
        {"zero", 0, "0", {{C::Number, "0"}}, 0},
        {"decimal with suffixes", 0, "10uL", {{C::Number, "10uL"}}, 0},
        {"hexadecimal with every digit", 0, "0xABCDEFabcdef09", {{C::Hexadecimal, "0xABCDEFabcdef09"}}, 0},
        {"0x without digits", 0, "0x;", {{C::Invalid, "0x"}, {C::Symbol, ";"}}, 0},
        {"0x before a letter", 0, "0xg", {{C::Invalid, "0"}, {C::Identifier, "xg"}}, 0},
        {"a dot in a hexadecimal number", 0, "0x1.5", {{C::Invalid, "0x1"}, {C::Float, ".5"}}, 0},
        {"a second exponent", 0, "1e5e3", {{C::Invalid, "1e5"}, {C::Identifier, "e3"}}, 0},
        {"an exponent sign without digits", 0, "1e+x", {{C::Invalid, "1e+"}, {C::Identifier, "x"}}, 0},
        {"minus after a plain number", 0, "1-2", {{C::Number, "1"}, {C::Symbol, "-"}, {C::Number, "2"}}, 0},
        {"negative exponent", 0, "2.5E-10", {{C::Float, "2.5E-10"}}, 0},
        {"a second F", 0, "1.5ff", {{C::Invalid, "1.5f"}, {C::Identifier, "f"}}, 0},
        {"F after L in a float", 0, "1.0Lf", {{C::Invalid, "1.0L"}, {C::Identifier, "f"}}, 0},
        {"long long", 0, "1LL 2ull", {{C::Number, "1LL"}, {C::Space, " "}, {C::Number, "2ull"}}, 0},
        {"a third L", 0, "1LLL", {{C::Invalid, "1LL"}, {C::Identifier, "L"}}, 0},
        {"L and l are no pair", 0, "1Ll", {{C::Invalid, "1L"}, {C::Identifier, "l"}}, 0},
        {"digit separators", 0, "0xD'EAD'BE'EF 1'000'000 0'17",
         {{C::Hexadecimal, "0xD'EAD'BE'EF"}, {C::Space, " "}, {C::Number, "1'000'000"}, {C::Space, " "},
          {C::Octal, "0'17"}}, 0},
        {"a separator needs a digit on either side", 0, "1'x'",
         {{C::Number, "1"}, {C::Character, "'x'"}}, 0},
        {"binary", 0, "0b1010u 0B1'0", {{C::Number, "0b1010u"}, {C::Space, " "}, {C::Number, "0B1'0"}}, 0},
        {"a binary number holds 0 and 1 only", 0, "0b102", {{C::Invalid, "0b102"}}, 0},
        {"U in a float", 0, "1.5u", {{C::Invalid, "1.5"}, {C::Identifier, "u"}}, 0},
        {"8 after a leading zero", 0, "08", {{C::Invalid, "08"}}, 0},
        {"9 in a float after zero", 0, "0.9", {{C::Float, "0.9"}}, 0},
    });
}

TEST(TCppHighlighter, StringsAndCharacters)
{
    // A backslash at the very end of a line continues a string into the next line, and an empty
    // line ends that continuation. Two backslashes at the end escape each other and continue
    // nothing. An unterminated string or character literal simply runs to the end of the line.
    checkCases({
        {"escaped quote and backslash", 0, "\"a\\\"b\\\\\"x",
         {{C::String, "\"a\\\"b\\\\\""}, {C::Identifier, "x"}}, 0},
        {"unterminated", 0, "\"abc", {{C::String, "\"abc"}}, 0},
        {"continued by a backslash", 0, "s = \"abc\\",
         {{C::Identifier, "s"}, {C::Space, " "}, {C::Symbol, "="}, {C::Space, " "}, {C::String, "\"abc\\"}},
         C::ContinuedString},
        {"the continuation", C::ContinuedString, "def\" x",
         {{C::String, "def\""}, {C::Space, " "}, {C::Identifier, "x"}}, 0},
        {"an empty line ends the continuation", C::ContinuedString, "", {}, 0},
        {"continued again", C::ContinuedString, "more\\", {{C::String, "more\\"}}, C::ContinuedString},
        {"an escaped backslash at the end does not continue", 0, "\"a\\\\", {{C::String, "\"a\\\\"}}, 0},
        {"character", 0, "'\\'' 'a'", {{C::Character, "'\\''"}, {C::Space, " "}, {C::Character, "'a'"}}, 0},
        {"unterminated character", 0, "'ab", {{C::Character, "'ab"}}, 0},
        {"character ending in a backslash", 0, "'\\", {{C::Character, "'\\"}}, 0},
    });
}

TEST(TCppHighlighter, EncodingPrefixesBelongToTheirLiteral)
{
    // Only u8, u, U and L join the quote that follows them. Other words, such as "u16" and "R"
    // before an ordinary literal, stay identifiers.
    checkCases({
        {"strings", 0, "u8\"a\" u\"b\" U\"c\" L\"d\\\"\"",
         {{C::String, "u8\"a\""}, {C::Space, " "}, {C::String, "u\"b\""}, {C::Space, " "}, {C::String, "U\"c\""},
          {C::Space, " "}, {C::String, "L\"d\\\"\""}}, 0},
        {"characters", 0, "L'a' u8'b' U'\\''",
         {{C::Character, "L'a'"}, {C::Space, " "}, {C::Character, "u8'b'"}, {C::Space, " "},
          {C::Character, "U'\\''"}}, 0},
        {"a prefixed string continued by a backslash", 0, "L\"ab\\", {{C::String, "L\"ab\\"}}, C::ContinuedString},
        {"other words are no prefixes", 0, "x\"a\" u16\"b\" R'c'",
         {{C::Identifier, "x"}, {C::String, "\"a\""}, {C::Space, " "}, {C::Identifier, "u16"}, {C::String, "\"b\""},
          {C::Space, " "}, {C::Identifier, "R"}, {C::Character, "'c'"}}, 0},
    });
}

TEST(TCppHighlighter, RawStringsRunToTheirDelimiterOverAnyNumberOfLines)
{
    TCppHighlighter h;
    // A raw string needs "(" after its delimiter, and a ")" or quote inside that is not followed
    // by the whole delimiter does not close it. A delimiter of seventeen characters makes the R an
    // identifier and leaves the rest an ordinary string.
    expectLineCases(h, {
        {"on one line, quotes and backslashes inside", 0, "R\"(a\"b\\)\" x",
         {{C::String, "R\"(a\"b\\)\""}, {C::Space, " "}, {C::Identifier, "x"}}, 0},
        {"a delimiter, and a bracket with another inside", 0, "u8R\"xy(a)\")x\" b)xy\";",
         {{C::String, "u8R\"xy(a)\")x\" b)xy\""}, {C::Symbol, ";"}}, 0},
        {"no bracket after the delimiter: no raw string", 0, "R\"x\"",
         {{C::Identifier, "R"}, {C::String, "\"x\""}}, 0},
        {"a delimiter longer than sixteen characters", 0, "R\"abcdefghijklmnopq(x)abcdefghijklmnopq\"",
         {{C::Identifier, "R"}, {C::String, "\"abcdefghijklmnopq(x)abcdefghijklmnopq\""}}, 0},
    });
    h.ClearScanState();
    const std::vector<ScannedLine> lines = scanLines(h, {"f(R\"--(first", "", "  )\" )-\" /* \\", "last)--\"); // c"});
    EXPECT_EQ(joinedTokens(lines[0]), "3:f | 9:( | 8:R\"--(first");
    EXPECT_TRUE(lines[0].endState & C::RawString);
    EXPECT_EQ(lines[1].endState, lines[0].endState) << "an empty line is part of the string";
    EXPECT_EQ(joinedTokens(lines[2]), "8:  )\" )-\" /* \\");
    EXPECT_EQ(lines[2].endState, lines[0].endState) << "only the whole delimiter closes it";
    EXPECT_EQ(joinedTokens(lines[3]), "8:last)--\" | 9:) | 9:; | 7:  | 1:// c");
    EXPECT_EQ(lines[3].endState, C::Normal);
}

// An empty line does not end in a backslash: the continuation stops there.
TEST(TCppHighlighter, ABackslashContinuesOnlyOntoTheNextLine)
{
    TCppHighlighter h;
    const std::vector<ExpectedToken> code = {{C::Keyword, "int"}, {C::Space, " "}, {C::Identifier, "i"},
                                             {C::Space, " "}, {C::Symbol, "="}, {C::Space, " "},
                                             {C::Number, "0"}, {C::Symbol, ";"}};
    // The string line leaves ContinuedString, the first empty line returns the state to Normal,
    // and the second empty line and the code after it stay plain.
    expectDocument(h, "a string", {
        {"char* str = \"string \\",
         {{C::Keyword, "char"}, {C::Symbol, "*"}, {C::Space, " "}, {C::Identifier, "str"}, {C::Space, " "},
          {C::Symbol, "="}, {C::Space, " "}, {C::String, "\"string \\"}}, C::ContinuedString},
        {"", {}, C::Normal},
        {"", {}, C::Normal},
        {"int i = 0;", code, C::Normal},
    });
    // The directive continues over each line that ends in a backslash, and the empty line ends it.
    expectDocument(h, "a directive", {
        {"#define one \\", {{C::Directive, "#define one \\"}}, C::ContinuedDirective},
        {"two \\", {{C::Directive, "two \\"}}, C::ContinuedDirective},
        {"", {}, C::Normal},
        {"int i = 0;", code, C::Normal},
    });
}

TEST(TCppHighlighter, Comments)
{
    checkCases({
        {"closed on its line", 0, "a /* b */ c",
         {{C::Identifier, "a"}, {C::Space, " "}, {C::Comment, "/* b */"}, {C::Space, " "}, {C::Identifier, "c"}}, 0},
        {"left open", 0, "x /* open", {{C::Identifier, "x"}, {C::Space, " "}, {C::Comment, "/* open"}}, C::BlockComment},
        {"inside", C::BlockComment, "still", {{C::Comment, "still"}}, C::BlockComment},
        {"an empty line inside", C::BlockComment, "", {}, C::BlockComment},
        {"closed", C::BlockComment, "x */ y", {{C::Comment, "x */"}, {C::Space, " "}, {C::Identifier, "y"}}, 0},
        {"/*/ does not close itself", 0, "/*/", {{C::Comment, "/*/"}}, C::BlockComment},
        {"line comment", 0, "a // b /* c", {{C::Identifier, "a"}, {C::Space, " "}, {C::Comment, "// b /* c"}}, 0},
    });
}

TEST(TCppHighlighter, Directives)
{
    checkCases({
        {"a comment opened on a directive line", 0, "#define A /* x",
         {{C::Directive, "#define A "}, {C::Comment, "/* x"}}, C::DirectiveComment},
        {"the directive goes on after the comment", C::DirectiveComment, "y */ B",
         {{C::Comment, "y */"}, {C::Directive, " B"}}, 0},
        {"a comment ending the line ends the directive", C::DirectiveComment, "y */", {{C::Comment, "y */"}}, 0},
        {"an empty line inside the directive comment", C::DirectiveComment, "", {}, C::DirectiveComment},
        {"comment within one line", 0, "#if 0 /*/ x */ y",
         {{C::Directive, "#if 0 "}, {C::Comment, "/*/ x */"}, {C::Directive, " y"}}, 0},
        {"indented, with a line comment", 0, "  #include <a> // c",
         {{C::Space, "  "}, {C::Directive, "#include <a> "}, {C::Comment, "// c"}}, 0},
        {"continued by a backslash", 0, "#define X \\", {{C::Directive, "#define X \\"}}, C::ContinuedDirective},
        {"the continuation", C::ContinuedDirective, "  more", {{C::Directive, "  more"}}, 0},
        {"an empty line ends it", C::ContinuedDirective, "", {}, 0},
        {"a continuation that is only a comment", C::ContinuedDirective, "// c", {{C::Comment, "// c"}}, 0},
        {"a continuation that opens a comment", C::ContinuedDirective, "/*/ c",
         {{C::Comment, "/*/ c"}}, C::DirectiveComment},
        {"two comments in a row", 0, "#x /* a *//* b */ c",
         {{C::Directive, "#x "}, {C::Comment, "/* a */"}, {C::Comment, "/* b */"}, {C::Directive, " c"}}, 0},
        {"# not first on the line", 0, "a # b",
         {{C::Identifier, "a"}, {C::Space, " "}, {C::Invalid, "#"}, {C::Space, " "}, {C::Identifier, "b"}}, 0},
    });
}

} // namespace

// Tests of the literal finder that the search shortcuts of both engines rely on.
#include "search/LiteralFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Every start position, text length and alignment against a naive search: the vector
// path, its overlapping last block and the memchr path must agree.
TEST(LiteralFinder, AgreesWithNaiveSearch)
{
    unsigned char caseTable[256];
    for (int b = 0; b < 256; ++b)
        caseTable[b] = static_cast<unsigned char>((b >= 'a' && b <= 'z') ? b - 32 : (b >= 'A' && b <= 'Z') ? b + 32 : b);
    const char alphabet[] = "abQqZz 1.e\xC3\xA9";
    std::mt19937 rng(99);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 3000; ++round) {
        QByteArray needle;
        for (int k = 1 + pick(7); k > 0; --k)
            needle += alphabet[pick(sizeof(alphabet) - 1)];
        QByteArray text;
        for (int k = pick(80); k > 0; --k)
            text += alphabet[pick(sizeof(alphabet) - 1)];
        if (pick(2) && text.size() > needle.size())
            text.replace(pick(int(text.size() - needle.size())), needle.size(), needle);
        const bool caseless = pick(3) == 0;
        // Guarded: a byte of 0x80 or more before the answer's end makes it Unsure.
        const bool ascii = std::all_of(needle.begin(), needle.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const bool guarded = caseless && ascii && pick(2) == 0;
        LiteralFinder finder;
        finder.assign(needle, caseless ? caseTable : nullptr, guarded);
        const QByteArray t = caseless ? text.toLower() : text, n = caseless ? needle.toLower() : needle;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
        for (qsizetype from = 0; from <= text.size() + 1; ++from) {
            qsizetype expected = from > text.size() ? -1 : t.indexOf(n, from);
            if (guarded && from <= text.size()) {
                const qsizetype end = expected < 0 ? text.size() : expected + needle.size();
                for (qsizetype i = from; i < end; ++i)
                    if (static_cast<unsigned char>(text[i]) >= 0x80)
                        expected = LiteralFinder::Unsure;
            }
            ASSERT_EQ(finder.find(bytes, text.size(), from), expected)
                << needle.constData() << " in " << text.constData() << " from " << from << (caseless ? " caseless" : "")
                << (guarded ? " guarded" : "");
        }
    }
}

} // namespace

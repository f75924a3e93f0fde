// Tests of the URI highlighter: where a URI starts and ends in running text, and visited URIs.
#include "HighlightTestSupport.h"

#include "highlight/languages/TURIHighlighter.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using U = TURIHighlighter;

// The URIs a line holds, in order.
std::vector<std::string> uris(TURIHighlighter& h, const QByteArray& line)
{
    // Each call clears the state so the line is scanned alone. A contract fault is reported but
    // does not stop collection, and only tokens of the two URI kinds are gathered.
    h.ClearScanState();
    const ScannedLine scanned = scanLine(h, line, 0);
    EXPECT_TRUE(scanned.contractFault.isEmpty()) << scanned.contractFault.toStdString();
    std::vector<std::string> found;
    for (const Token& t : scanned.tokens)
        if (t.kind == U::Uri || t.kind == U::VisitedUri)
            found.push_back(t.text.toStdString());
    return found;
}

TEST(TURIHighlighter, UrisEndWhereTheSentenceGoesOn)
{
    struct Row {
        QByteArray line;
        std::vector<std::string> uris;
    } rows[] = {
        {"see http://a.example/x.html, then", {"http://a.example/x.html"}},
        {"(at https://a.example/b)", {"https://a.example/b"}},
        {"https://en.example/wiki/C_(language).", {"https://en.example/wiki/C_(language)"}},
        {"<ftp://files.example/pub/>", {"ftp://files.example/pub/"}},
        {"\"file:///etc/hosts\" 'telnet://h:23'", {"file:///etc/hosts", "telnet://h:23"}},
        {"mailto:me@example.com? news:comp.lang!", {"mailto:me@example.com", "news:comp.lang"}},
        {"WWW.Example.COM/Path and gopher://g/1", {"WWW.Example.COM/Path", "gopher://g/1"}},
        {"nntp://n/g wais://w/db", {"nntp://n/g", "wais://w/db"}},
        {"http:/one-slash www-dash mailto: http:// www.", {}},
        {"xhttp://no-scheme-word httpx://neither", {}},
        {"http://é.example/ü", {"http://é.example/ü"}},
    };
    TURIHighlighter h;
    for (const Row& r : rows)
        EXPECT_EQ(uris(h, r.line), r.uris) << r.line.toStdString();
    // Each scheme name is a keyword, with case ignored as "HTTPS" shows.
    for (const char* scheme : {"http", "HTTPS", "ftp", "file", "mailto", "news", "nntp", "telnet", "gopher", "wais", "www"})
        EXPECT_TRUE(h.isKeyword(scheme)) << scheme;
}

TEST(TURIHighlighter, VisitedUrisAreAskedFor)
{
    TURIHighlighter h;
    std::set<std::string> visited = {"http://seen.example/"};
    std::vector<std::string> asked;
    // The callback records each URI it is asked about and answers from the set. The scan asks once
    // per URI, in line order, and the answer chooses between VisitedUri and Uri.
    h.SetAlreadyVisitedURI([&](QByteArrayView uri) {
        asked.push_back(uri.toByteArray().toStdString());
        return visited.count(uri.toByteArray().toStdString()) > 0;
    });
    h.ClearScanState();
    const ScannedLine scanned = scanLine(h, "http://seen.example/ and http://new.example/", 0);
    std::vector<int> kinds;
    for (const Token& t : scanned.tokens)
        if (t.attribute.contains("URI")) kinds.push_back(t.kind);
    EXPECT_EQ(kinds, std::vector<int>({U::VisitedUri, U::Uri}));
    EXPECT_EQ(asked, std::vector<std::string>({"http://seen.example/", "http://new.example/"}));
    EXPECT_EQ(scanned.tokens[0].attribute, "Visited URI");
}

} // namespace

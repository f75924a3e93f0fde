// The highlighter that finds URIs in plain text.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

#include <functional>

// Text is words ("Identifier") and blanks; a URI is a known scheme with its separator
// ("http://", "mailto:", "www.") and the URI characters after it. Nothing crosses a
// line: the state word is always 0.
class TURIHighlighter final : public TTableHighlighter {
public:
    enum Kind : int { Identifier, Space, Uri, VisitedUri, EndOfLine };
    // Answers whether the user has already followed the URI; such URIs are "Visited URI".
    using VisitedCheck = std::function<bool(QByteArrayView uri)>;

    TURIHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("URI"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    void SetAlreadyVisitedURI(VisitedCheck check) { visited_ = std::move(check); }

    // "https" has the largest sum of letter values of the schemes.
    static constexpr int MaxKeywordHash = 97;

private:
    void spaceRule();
    void wordRule();
    void otherRule();
    // The end of a URI whose scheme word ends at schemeEnd, or -1 when none follows.
    qsizetype uriEnd(qsizetype schemeEnd, int scheme) const;

    DispatchTable<TURIHighlighter> rules_;
    KeywordHashTable schemes_;
    VisitedCheck visited_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* spaceAttribute_;
};

// The VRML97 and X3D highlighter, with the script language of Script nodes.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/KeywordHashTable.h"
#include "highlight/TTableHighlighter.h"

class TVrml97Highlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        Comment, Event, Identifier, NonReservedKeyword, Number, Keyword, Space, String, Symbol,
        Appearance, Attribute, Definition, VrmlEvent, Grouping, Interpolator, Light, Node, Parameter, Proto,
        Sensor, Shape, ShapeHint, TimeDependent, Viewpoint, WorldInfo, X3DDocType, X3DHeader, EndOfLine,
    };
    enum State : TScanState {
        Normal = 0,
        BlockComment = 1,   // inside "/*" ... "*/"
        HtmlComment = 2,    // inside "<!--" ... "-->"
        HeaderState = 3,    // inside "<?" ... "?>"
        DocTypeState = 4,   // inside "<!DOCTYPE" ... ">"
    };

    TVrml97Highlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("Vrml97"); }
    bool isKeyword(QByteArrayView word) const override;
    void Advance() override;

    // The kind of a word, or -1 when it is none of the 799 words.
    int wordKind(QByteArrayView word) const { return keywords_.find(word.data(), word.size()); }
    // Letters count 1..26 (upper case) and 2..27 (lower case); no word sums to more.
    static constexpr int MaxKeywordHash = 354;

private:
    void spaceRule();
    void wordRule();
    void numberRule();
    void dotRule();
    void stringRule();
    void hashRule();
    void slashRule();
    void lessRule();
    void symbolRule();
    // Scans a section up to and including its closing text, or to the line end.
    void sectionBody(std::string_view close, int kind);
    void continueSection();

    DispatchTable<TVrml97Highlighter> rules_;
    KeywordHashTable keywords_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* identifierAttribute_;
    THighlighterAttributes* keywordAttribute_;
    THighlighterAttributes* spaceAttribute_;
    THighlighterAttributes* stringAttribute_;
    THighlighterAttributes* symbolAttribute_;
};

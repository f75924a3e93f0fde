// The XML highlighter.
#pragma once

#include "highlight/DispatchTable.h"
#include "highlight/TTableHighlighter.h"

// Every construct may cross lines: a tag, an attribute value, a comment, a CDATA
// section, a DOCTYPE declaration with its internal subset and a processing instruction
// each have a state of their own.
class TXMLHighlighter final : public TTableHighlighter {
public:
    enum Kind : int {
        AttributeName, AttributeValue, CData, Comment, Doctype, ElementName, EntityReference,
        NamespaceAttributeName, NamespaceAttributeValue, ProcessingInstruction, Symbol, Text, Whitespace,
        EndOfLine,
    };
    enum State : TScanState {
        TextState = 0,          // between tags
        TagOpen = 1,            // after "<" or "</", before the element name
        InTag = 2,              // inside a tag, after its element name
        InTagNamespace = 3,     // inside a tag, after a namespace attribute's name
        ValueDouble = 4,        // inside an attribute value in double quotes
        ValueSingle = 5,        // ... in apostrophes
        NamespaceValueDouble = 6,
        NamespaceValueSingle = 7,
        CommentState = 8,       // inside "<!--" ... "-->"
        CDataState = 9,         // inside "<![CDATA[" ... "]]>"
        DoctypeState = 10,      // inside "<!DOCTYPE" ... ">"
        DoctypeSubset = 11,     // inside the "[" ... "]" of a DOCTYPE declaration
        ProcessingState = 12,   // inside "<?" ... "?>"
        DoctypeDouble = 13,     // inside a literal in double quotes of a DOCTYPE declaration
        DoctypeSingle = 14,     // ... in apostrophes
        SubsetDouble = 15,      // inside a literal in double quotes of the internal subset
        SubsetSingle = 16,      // ... in apostrophes
        SubsetComment = 17,     // inside "<!--" ... "-->" in the internal subset
    };

    TXMLHighlighter();

    THighlighterAttributes* DefaultAttribute(int role) const override;
    ByteSet IdentifierCharSet() const override;
    QByteArray SampleText() const override;
    QString LanguageTitle() const override { return QStringLiteral("XML"); }
    void Advance() override;

    // When on, "{" and "}" in text and attribute values are symbols of their own (the
    // attribute value templates of XSLT); when off they are part of the text.
    bool WantBracesParsed() const { return wantBracesParsed_; }
    void SetWantBracesParsed(bool on) { wantBracesParsed_ = on; }

private:
    // Text between tags.
    void whitespaceRule();
    void textRule();
    void lessRule();
    void entityRule();
    void braceRule();
    // Inside a tag.
    void tagWhitespaceRule();
    void nameRule();
    void valueRule();
    void tagSymbolRule();

    void tagOpen();
    void valueBody();
    // Scans a section up to and including its closing text, or to the line end.
    void sectionBody(std::string_view close, int kind);
    void doctypeBody();
    bool inValue() const { return state_ >= ValueDouble && state_ <= NamespaceValueSingle; }

    DispatchTable<TXMLHighlighter> textRules_;
    DispatchTable<TXMLHighlighter> tagRules_;
    bool wantBracesParsed_ = true;
    THighlighterAttributes* attributeNameAttribute_;
    THighlighterAttributes* attributeValueAttribute_;
    THighlighterAttributes* commentAttribute_;
    THighlighterAttributes* elementNameAttribute_;
    THighlighterAttributes* symbolAttribute_;
    THighlighterAttributes* whitespaceAttribute_;
};

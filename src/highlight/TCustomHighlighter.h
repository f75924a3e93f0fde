// The base of every highlighter: attributes, listeners, persistence and the scanning contract.
#pragma once

#include "highlight/ByteSet.h"
#include "highlight/THighlighterAttributes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

class SettingsFile;

// The state a line ends in, which is the state the next line begins in. Only the
// highlighter that produced it knows what it means; it is stored per line by the text
// buffer (TEditorStringList::LineRange) and never equals NoRange (-1).
using TScanState = qint32;

// Roles for DefaultAttribute.
enum TDefaultAttributeRole : int {
    darComment = 0, darIdentifier = 1, darKeyword = 2, darString = 3, darWhitespace = 4, darSymbol = 5
};

// Class-level capabilities; nothing in the program asks for them.
enum THighlighterCapability : int { hcUserSettings = 1, hcRegistry = 2 };

// Scanning contract, relied on by the editor and by RescanRanges:
//  1. Set the starting state: ClearScanState for the first line of a text, otherwise
//     RestoreScanState with the state stored for the line before.
//  2. BeginLine(text, lineIndex) scans the first token at once. The highlighter keeps
//     a view of text: the caller keeps those bytes alive and unchanged until it stops
//     scanning the line.
//  3. While AtLineEnd is false, TokenStart/TokenText/TokenAttribute/TokenKind describe
//     the current token; Advance moves to the next one.
//  4. Tokens are consecutive and cover the line without gaps or overlaps; every token
//     but the last is non-empty; the last is an empty end-of-line token, the only one
//     for which AtLineEnd is true.
//  5. ScanState read at the end-of-line token is the state to store for the line.
// A highlighter never reads outside the bytes it was given; a NUL byte inside a line
// is an ordinary character.
//
// One object serves every editor of its language, on the user-interface thread only:
// the steps 1-5 for one line must not interleave with another scan on the same object.
class TCustomHighlighter {
public:
    TCustomHighlighter();
    virtual ~TCustomHighlighter();
    TCustomHighlighter(const TCustomHighlighter&) = delete;
    TCustomHighlighter& operator=(const TCustomHighlighter&) = delete;

    // --- attributes, listed alphabetically (without regard to case) ----------------
    virtual int AttributeCount() const;
    // None outside 0 .. AttributeCount() - 1.
    virtual THighlighterAttributes* AttributeAt(int index) const;
    // The attribute for a TDefaultAttributeRole; none for other roles.
    virtual THighlighterAttributes* DefaultAttribute(int role) const = 0;
    // Looked up without regard to case; none when missing.
    THighlighterAttributes* attributeByName(QStringView name) const;

    // --- descriptive properties ------------------------------------------------------
    // "Description|*.a;*.b" for the file dialogs; empty in the base class.
    virtual QString DefaultFilter() const { return defaultFilter_; }
    virtual void SetDefaultFilter(const QString& filter) { defaultFilter_ = filter; }
    // Bytes that make up identifiers: 0x21-0xFF in the base class.
    virtual ByteSet IdentifierCharSet() const;
    const ByteSet& WordBreakCharSet() const { return wordBreakCharSet_; }
    virtual void SetWordBreakCharSet(const ByteSet& set) { wordBreakCharSet_ = set; }
    // A short program for the options preview; empty in the base class.
    virtual QByteArray SampleText() const { return {}; }
    virtual void SetSampleText(const QByteArray&) {}
    virtual int capabilities() const { return hcRegistry; }
    // The language as users know it ("C/C++"); "<Unknown>" in the base class.
    virtual QString LanguageTitle() const;

    // --- scanning ----------------------------------------------------------------------
    virtual bool AtLineEnd() const = 0;
    virtual TScanState ScanState() const { return 0; }
    virtual QByteArray TokenText() const = 0;
    // May be none; the editor then paints in its own colours and font style.
    virtual THighlighterAttributes* TokenAttribute() const = 0;
    virtual int TokenKind() const = 0;
    // 0-based offset of the current token in the line.
    virtual int TokenStart() const = 0;
    virtual bool isKeyword(QByteArrayView) const { return false; }
    virtual void Advance() = 0;
    virtual void BeginLine(QByteArrayView text, int lineIndex) = 0;
    virtual void RestoreScanState(TScanState) {}
    virtual void ClearScanState() {}
    void SkipToLineEnd();

    // --- change notification --------------------------------------------------------------
    // Changing it notifies the listeners with no sender; nothing else reads it.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // A listener is a (handler, owner) pair. The same pair may be added twice and is
    // then called twice; removing a pair removes every registration of it. Listeners
    // are called in the order they were added, with the changed attribute as sender, or
    // none for a change of the whole highlighter. A listener may add or remove
    // listeners while it is called; the change applies from the next notification.
    using TChangeHandler = void (*)(void* owner, THighlighterAttributes* sender);
    void addChangeListener(TChangeHandler handler, void* owner);
    void removeChangeListener(TChangeHandler handler, void* owner);
    int changeListenerCount() const { return int(listeners_.size()); }

    // Called when the highlighter is destroyed, so that editors can drop it.
    using TDestroyHandler = void (*)(void* owner, TCustomHighlighter* highlighter);
    void addDestroyListener(TDestroyHandler handler, void* owner);
    void removeDestroyListener(TDestroyHandler handler, void* owner);

    // Values the owner applies after construction (the frame's colours) go inside a
    // loading bracket: they notify nobody, and endLoading sends one notification with
    // no sender.
    void beginLoading() { loading_ = true; }
    void endLoading();
    bool isLoading() const { return loading_; }

    // --- persistence ------------------------------------------------------------------------
    // Writes "Background", "Foreground" (signed decimal) and "Style" (0-15) in a section
    // named after each attribute. The file overloads read or write the whole file once
    // and throw EFileWriteError when it cannot be written.
    bool SaveAttributesToIni(const QString& fileName) const;
    bool SaveAttributesToIni(SettingsFile& file) const;
    // Reads each attribute's section through the normal setters, so a changed value
    // notifies. An attribute whose section has no keys is left as it is and makes the
    // result false; a missing file therefore changes nothing and gives false.
    bool LoadAttributesFromIni(const QString& fileName);
    bool LoadAttributesFromIni(const SettingsFile& file);

    // Copies, for every attribute of this highlighter, the colours and style of the
    // source's attribute with the same name; the sample text when both are of the same
    // class; then the word-break set, DefaultFilter and Enabled.
    void assign(const TCustomHighlighter& source);

protected:
    // Takes ownership. Throws EHighlighterError("String list does not allow duplicates")
    // when an attribute of that name (compared without regard to case) exists.
    THighlighterAttributes* RegisterAttribute(std::unique_ptr<THighlighterAttributes> attribute);
    // Creates and registers an attribute with the given language defaults.
    THighlighterAttributes* addAttribute(const QString& name, TColorRef foreground = ClNone,
                                         TColorRef background = ClNone, TFontStyles style = 0);
    // The last step of a language's construction: installs AttributeChanged in every
    // attribute and takes their default snapshots.
    void finishAttributes();
    // Notifies the listeners unless the highlighter is loading.
    void AttributeChanged(THighlighterAttributes* sender);

private:
    struct Listener {
        TChangeHandler handler;
        void* owner;
    };
    struct DestroyListener {
        TDestroyHandler handler;
        void* owner;
    };

    std::vector<std::unique_ptr<THighlighterAttributes>> attributes_;   // sorted by name
    std::vector<Listener> listeners_;
    std::vector<DestroyListener> destroyListeners_;
    QString defaultFilter_;
    ByteSet wordBreakCharSet_;
    bool enabled_ = true;
    bool loading_ = false;
};

// A named token style (foreground, background, font style) that reports its changes.
#pragma once

#include "highlight/ColorRef.h"

#include <QString>

#include <functional>

// An attribute belongs to one highlighter, which lists it by name and installs its own
// change handler in it. The name is fixed at creation: it is the label users see, the
// key in the highlighter's list and the section name in a settings file.
//
// The defaults are a snapshot taken once the owning highlighter has built all of its
// attributes; a value "is stored" when it differs from its snapshot.
class THighlighterAttributes {
public:
    explicit THighlighterAttributes(QString name) : name_(std::move(name)) {}
    THighlighterAttributes(const THighlighterAttributes&) = delete;
    THighlighterAttributes& operator=(const THighlighterAttributes&) = delete;

    const QString& name() const { return name_; }

    TColorRef Background() const { return background_; }
    TColorRef Foreground() const { return foreground_; }
    TFontStyles Style() const { return style_; }
    // Each setter stores a different value and then calls the change handler once; the
    // same value is no change and notifies nobody.
    void SetBackground(TColorRef color);
    void SetForeground(TColorRef color);
    // Bits above the four styles are dropped.
    void SetStyle(TFontStyles style);

    // Takes the source's colours and style; one notification when any of them differed.
    void assignColorAndStyle(const THighlighterAttributes& source);

    void takeDefaultSnapshot();
    bool backgroundStored() const { return background_ != defaultBackground_; }
    bool foregroundStored() const { return foreground_ != defaultForeground_; }
    bool styleStored() const { return style_ != defaultStyle_; }
    TColorRef defaultBackground() const { return defaultBackground_; }
    TColorRef defaultForeground() const { return defaultForeground_; }
    TFontStyles defaultStyle() const { return defaultStyle_; }

    // There is exactly one handler; installing another replaces it.
    void setChangeHandler(std::function<void(THighlighterAttributes*)> handler) { onChange_ = std::move(handler); }

private:
    void changed();

    TColorRef background_ = ClNone;
    TColorRef defaultBackground_ = ClNone;
    TColorRef foreground_ = ClNone;
    TColorRef defaultForeground_ = ClNone;
    QString name_;
    TFontStyles style_ = 0;
    TFontStyles defaultStyle_ = 0;
    std::function<void(THighlighterAttributes*)> onChange_;
};

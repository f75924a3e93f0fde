// The options dialog's "Highlight" page: colours, styles and filters of the shared highlighters, live against a sample.
#pragma once

#include "highlight/ColorRef.h"

#include <QWidget>

#include <span>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class TColorPicker;
class TCustomHighlighter;
class TEditor;
class THighlighterAttributes;

// Edits the frame's highlighter objects directly, so every open document of the
// language repaints at once; the dialog's Cancel puts the old values back.
class THighlightOptionsPage : public QWidget {
    Q_OBJECT
public:
    // names: the catalogue's display names in its order; each is looked up among
    // highlighters by HighlighterByName.
    THighlightOptionsPage(std::span<TCustomHighlighter* const> highlighters, const QStringList& names,
                          QWidget* parent = nullptr);

    QComboBox* schemes() const { return schemes_; }
    QListWidget* attributes() const { return attributes_; }
    QLineEdit* filter() const { return filter_; }
    TColorPicker* foreground() const { return foreground_; }
    TColorPicker* background() const { return background_; }
    QCheckBox* bold() const { return bold_; }
    TEditor* sample() const { return sample_; }
    TCustomHighlighter* highlighter() const { return current_; }

    void selectScheme(const QString& displayName);
    void selectAttribute(const QString& name);

private:
    void schemeChosen(int index);
    void attributeChosen();
    THighlighterAttributes* attribute() const;
    void setStyleBit(int bit, bool on);

    std::span<TCustomHighlighter* const> highlighters_;
    TCustomHighlighter* current_ = nullptr;
    QComboBox* schemes_;
    QLineEdit* filter_;
    QListWidget* attributes_;
    TColorPicker* foreground_;
    TColorPicker* background_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QCheckBox* underline_;
    TEditor* sample_;
    bool loading_ = false;
};

// The options dialog's "Editor" page with its inner pages "General", "Gutter" and "Options".
#pragma once

#include "options/OptionValues.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class TColorPicker;

// Shows one EditorOptionValues across three tabs. load fills the fields and the preview, and
// values reads them back on top of the last loaded struct, so fields without a widget pass through
// untouched.
class TEditorOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit TEditorOptionsPage(QWidget* parent = nullptr);

    void load(const EditorOptionValues& values);
    EditorOptionValues values() const;

    // These getters hand out the page's own widgets, so a change made through them changes what
    // values returns.
    QTabWidget* innerPages() const { return pages_; }
    QSpinBox* tabWidth() const { return tabWidth_; }
    QSpinBox* maxUndo() const { return maxUndo_; }
    QSpinBox* rightEdge() const { return rightEdge_; }
    QSpinBox* extraLineSpace() const { return extraLineSpace_; }
    QSpinBox* gutterWidth() const { return gutterWidth_; }
    QSpinBox* gutterDigits() const { return gutterDigits_; }
    QLabel* fontPreview() const { return fontPreview_; }
    // The font the preview shows (name, size and styles; its colour is the picker's).
    void setPreviewFont(const QFont& font);
    // Built from the name, size and styles kept in shown_, not read from the preview label.
    QFont previewFont() const;

private:
    // Each builder creates its tab's widgets into the members below and returns the tab; the
    // constructor adds the tabs in this order.
    QWidget* generalPage();
    QWidget* gutterPage();
    QWidget* optionsPage();
    void changeFont();
    void showFont();

    QTabWidget* pages_;
    EditorOptionValues shown_;   // what the fields do not hold themselves (the font)
    // Every widget pointer starts null and is set by the builder of its tab. showFont tests
    // backColor_ for null before using it.
    QLabel* fontPreview_ = nullptr;
    TColorPicker* fontColor_ = nullptr;
    QCheckBox* wantTabs_ = nullptr;
    QSpinBox* tabWidth_ = nullptr;
    QSpinBox* maxUndo_ = nullptr;
    QSpinBox* rightEdge_ = nullptr;
    QSpinBox* extraLineSpace_ = nullptr;
    TColorPicker* backColor_ = nullptr;
    TColorPicker* selFore_ = nullptr;
    TColorPicker* selBack_ = nullptr;
    QCheckBox* gutterVisible_ = nullptr;
    QSpinBox* gutterWidth_ = nullptr;
    TColorPicker* gutterColor_ = nullptr;
    QCheckBox* gutterLineNumbers_ = nullptr;
    QCheckBox* gutterAutoSize_ = nullptr;
    QSpinBox* gutterDigits_ = nullptr;
    QCheckBox* gutterLeadingZero_ = nullptr;
    QCheckBox* autoIndent_ = nullptr;
    QCheckBox* groupUndo_ = nullptr;
    QCheckBox* halfPageScroll_ = nullptr;
    QCheckBox* pastEOF_ = nullptr;
    QCheckBox* pastEOL_ = nullptr;
    QCheckBox* showScrollHint_ = nullptr;
    QCheckBox* tabIndent_ = nullptr;
    QCheckBox* tabsToSpace_ = nullptr;
    QCheckBox* trimTrailingSpaces_ = nullptr;
    QCheckBox* highlightCurLine_ = nullptr;
    TColorPicker* curLineColor_ = nullptr;
    TColorPicker* bracketsColor_ = nullptr;
};

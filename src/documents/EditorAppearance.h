// The editor settings of section "Editor" that every document window applies.
#pragma once

#include "editor/EditorTypes.h"
#include "highlight/ColorRef.h"

#include <QString>

class SettingsFile;
class TEditForm;

struct EditorAppearance {
    bool selTagText = true;
    TColorRef backColor = 16777215;
    int maxUndo = 1024;
    TColorRef fontColor = 0;
    QString fontName = QStringLiteral("Courier New");
    int fontSize = 10;
    bool fontBold = false, fontItalic = false, fontUnderline = false;
    TColorRef selBack = ClHighlight;
    TColorRef selFore = 16777215;
    bool wantTabs = true;
    int tabWidth = 3;
    int rightEdge = 80;
    int extraLineSpace = 0;
    TEditorOptions options = eoDragDropEditing | eoAutoIndent | eoGroupUndo | eoShowScrollHint;
    TColorRef bracketsColor = 12937777;
    TColorRef activeLineColor = ClNone;
    bool gutterVisible = true;
    int gutterWidth = 20;
    bool gutterAutoSize = true;
    TColorRef gutterColor = 16054008;
    int gutterDigits = 2;
    bool gutterLeadingZero = false;
    bool gutterLineNumbers = true;

    // The keys in their order, with their defaults for missing keys.
    static EditorAppearance read(const SettingsFile& settings);
    // The option set is replaced as a whole: eoDragDropEditing plus the options whose
    // keys are true.
    void applyTo(TEditForm& form) const;
};

// The values of the options dialog's General and Editor pages, read and written with the dialog's defaults and ranges.
#pragma once

#include "highlight/ColorRef.h"

#include <QString>

class SettingsFile;

// Each read() gives the dialog's default for a missing key (some differ from what the
// document windows assume, so the first "OK" writes them) and clamps every number into
// its field's range, so that a damaged value never reaches a field or, through it, a
// document. write() stores the keys in the order the dialog saves them.
struct GeneralOptionValues {
    TColorRef tabsSel1 = 16755322;
    TColorRef tabsSel2 = 16777215;
    TColorRef tabsOr1 = ClBtnFace;
    TColorRef tabsOr2 = ClBtnFace;
    QString dateTimeFormat = QStringLiteral("dd mmm yyy, tt");
    bool backUpActive = false;
    int backUpSeconds = 10;        // stored as milliseconds in "BackUp"
    bool maxHTML = false;
    bool selTagText = true;
    bool newOnStart = true;
    bool editMaximized = true;     // "Position"/"EditMaxi": 2 when set, 0 when not

    static constexpr int MinBackUpSeconds = 1;
    static constexpr int MaxBackUpSeconds = 10000;

    static GeneralOptionValues read(const SettingsFile& settings);
    void write(SettingsFile& settings) const;
};

struct EditorOptionValues {
    QString fontName = QStringLiteral("Courier New");
    int fontSize = 10;
    TColorRef fontColor = 0;
    bool fontBold = false;
    bool fontItalic = false;
    bool fontUnderline = false;
    bool wantTabs = true;
    int tabWidth = 3;
    int maxUndo = 1024;
    int rightEdge = 80;            // 0: no line
    int extraLineSpace = 0;
    TColorRef backColor = 16777215;
    TColorRef selFore = 16777215;
    TColorRef selBack = ClHighlight;

    bool gutterVisible = true;
    int gutterWidth = 20;
    TColorRef gutterColor = ClBtnFace;
    bool gutterLineNumbers = true;
    bool gutterAutoSize = true;
    int gutterDigits = 2;
    bool gutterLeadingZero = false;

    bool autoIndent = true;
    bool groupUndo = true;
    bool halfPageScroll = false;
    bool pastEOF = false;
    bool pastEOL = false;
    bool showScrollHint = true;
    bool tabIndent = false;
    bool tabsToSpace = false;
    bool trimTrailingSpaces = false;
    bool highlightCurLine = false;
    TColorRef curLineColor = 16772573;
    TColorRef bracketsColor = 15780518;

    struct Range {
        int min, max;
        int clamp(int v) const { return v < min ? min : v > max ? max : v; }
    };
    static constexpr Range FontSizeRange{1, 200};
    static constexpr Range TabWidthRange{1, 20};
    static constexpr Range MaxUndoRange{0, 100000};     // 0 keeps no undo steps
    static constexpr Range RightEdgeRange{0, 1024};
    static constexpr Range ExtraLineSpaceRange{0, 100};
    static constexpr Range GutterWidthRange{0, 300};
    static constexpr Range GutterDigitsRange{1, 10};    // a line number has at most 10 digits

    static EditorOptionValues read(const SettingsFile& settings);
    void write(SettingsFile& settings) const;
};

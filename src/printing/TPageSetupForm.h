// What the page setup dialog shows and edits, and how it reaches the settings file and the engine.
#pragma once

#include "printing/TPageSetup.h"

#include <QList>
#include <QLocale>
#include <QString>

class SettingsFile;

// The margin fields in the order they are applied.
enum TMarginField : int {
    mfLeft, mfRight, mfTop, mfBottom, mfGutter, mfHeader, mfFooter, mfLeftHFTextIndent, mfRightHFTextIndent,
    mfHFInternalMargin, MarginFieldCount
};

// The six header and footer parts.
enum TPagePart : int { ppHeaderLeft, ppHeaderCenter, ppHeaderRight, ppFooterLeft, ppFooterCenter, ppFooterRight, PagePartCount };

// The dialog's content. Margins are the texts of their fields (a field may hold anything
// while the user types); parts are lines, each with the font of its characters.
struct TPageSetupForm {
    struct PartLine {
        QString text;
        TPrintFont font;
        bool operator==(const PartLine&) const = default;
    };
    struct Frame {
        bool line = false, box = false, shadow = false;
        TColorRef lineColor = 0;
        TColorRef shadedColor = 0xFFFFFF;
        bool mirrorPosition = false;
        bool operator==(const Frame&) const = default;
    };

    int units = puMillimetres;
    QString margins[MarginFieldCount];
    bool mirrorMargins = false, lineNumbers = false, lineNumbersInMargin = false;
    bool highlight = true, colors = true, wrap = true;
    Frame header, footer;
    QList<PartLine> parts[PagePartCount];

    // The settings keys of the margin fields ("EditLeft", ...) and of the parts
    // ("HeaderLeft", ...).
    static const char* marginKey(int field);
    static const char* partKey(int part);
    // The stored default of a field: "25", "15", ..., "0.5".
    static QString marginDefault(int field);

    // Section "Print": every field from its key (a missing key gives its default); part
    // lines take the default font.
    static TPageSetupForm fromSettings(const SettingsFile& settings);
    // Writes every key. A margin that is a number is written with "." whatever the
    // user's format; a part is written as one line with its line breaks escaped, so that
    // several lines survive the settings file.
    void saveTo(SettingsFile& settings) const;

    // The engine's values, margins as the shortest text of their number in the locale's
    // format, items in their parts in their own fonts.
    static TPageSetupForm fromEngine(const TPageSetup& setup, const QLocale& locale = QLocale());
    // Gives the engine the units, then each margin in field order; returns the first
    // field that is not a valid margin (that one and those after it keep the engine's
    // values, the other settings are applied all the same), or -1.
    int applyTo(TPageSetup& setup) const;
    // The same at start: a margin that is not valid falls back to its default (taken as
    // millimetres, shown in the units), quietly: a bad value must not bring a message at
    // every start.
    void applyAtStart(TPageSetup& setup) const;

    // Shows every margin field again converted from the current units to newUnits
    // (lengths stay; a field that is not a number is left as it is).
    void convertUnits(int newUnits, const QLocale& locale = QLocale());
};

// A margin as typed: a number with "." or "," as its decimal separator (either is
// accepted whatever the locale), not negative, not absurd. Blanks around it are ignored.
bool ParseMargin(const QString& text, double& value);
// The shortest text of the number with the locale's decimal separator, no grouping.
QString FormatMargin(double value, const QLocale& locale = QLocale());

// A header or footer part's lines as one settings value ("\n" for a line break, "\\" for
// a backslash) and back. Backslashes followed by anything else are kept, so a value
// written as one plain line reads back unchanged.
QString JoinPartLines(const QStringList& lines);
QStringList SplitPartLines(const QString& value);

// The print engine's page setup: margins and their units, switches, header and footer.
#pragma once

#include "highlight/ColorRef.h"

#include <QList>
#include <QString>

// Units of the margins, as stored in "Units".
enum TPrintUnits : int { puMillimetres = 0, puCentimetres = 1, puInches = 2, puThousandthsOfInches = 3 };

// Millimetres in one unit; unknown units count as millimetres.
double MillimetresPerUnit(int units);

// A font for header and footer lines without depending on a paint system: the height is
// in pixels of a 96-per-inch screen, as the settings and the dialogs think of it.
struct TPrintFont {
    QString name = QStringLiteral("Arial");
    double pixelHeight = 13;
    TFontStyles style = 0;
    TColorRef color = 0;   // black
    bool operator==(const TPrintFont&) const = default;
};

enum THeaderFooterAlignment : int { hfaLeft = 0, hfaCenter = 1, hfaRight = 2 };

// One line of a header or footer part.
struct THeaderFooterItem {
    QString text;
    TPrintFont font;
    THeaderFooterAlignment alignment = hfaLeft;
    int lineNumber = 1;   // 1 for the first line of its part
    bool operator==(const THeaderFooterItem&) const = default;
};

// The frame of a header or footer: any of these together.
enum THeaderFooterFrame : int { hffLine = 1, hffBox = 2, hffShaded = 4 };

struct THeaderFooter {
    int frameTypes = 0;
    TColorRef lineColor = 0;
    TColorRef shadedColor = 0xFFFFFF;
    bool mirrorPosition = false;   // left and right parts swap on even pages
    TPrintFont defaultFont;
    QList<THeaderFooterItem> items;

    // The number of lines: the highest line number of an item.
    int lineCount() const;
};

// Margins in the setup's units; left and right swap on even pages with mirrorMargins.
// The header's text starts "header" from the top edge of the paper, the footer's ends
// "footer" from the bottom edge; the body runs from "top" to "bottom". The gutter is
// added on the binding side (left, or right on even pages with mirror margins).
struct TPrintMargins {
    int units = puMillimetres;
    double left = 25, right = 15, top = 25, bottom = 25, gutter = 0;
    double header = 15, footer = 15;
    double leftHFTextIndent = 2, rightHFTextIndent = 2, hfInternalMargin = 0.5;
    bool mirrorMargins = false;

    double inMillimetres(double value) const { return value * MillimetresPerUnit(units); }
};

// Held by the frame for the whole run and shared by every document's printing.
struct TPageSetup {
    TPrintMargins margins;
    bool lineNumbers = false;
    bool lineNumbersInMargin = false;
    bool highlight = true;     // "Syntax print"
    bool colors = true;
    bool wrap = true;
    THeaderFooter header;
    THeaderFooter footer;
    QString title;             // what $TITLE$ prints
    int copies = 1;

    // The default values before any setting is applied: a boxed, shaded header.
    TPageSetup();
};

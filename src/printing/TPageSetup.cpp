// The print engine's page setup: margins and their units, switches, header and footer.
#include "printing/TPageSetup.h"

double MillimetresPerUnit(int units)
{
    switch (units) {
    case puCentimetres: return 10.0;
    case puInches: return 25.4;
    case puThousandthsOfInches: return 0.0254;
    default: return 1.0;
    }
}

int THeaderFooter::lineCount() const
{
    int lines = 0;
    for (const THeaderFooterItem& item : items)
        lines = qMax(lines, item.lineNumber);
    return lines;
}

TPageSetup::TPageSetup()
{
    header.frameTypes = hffBox | hffShaded;
}

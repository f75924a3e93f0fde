// The macros of header and footer texts ($PAGENUM$, $PAGECOUNT$, $TITLE$, $DATE$, $TIME$, ...).
#pragma once

#include <QString>

// What the macros stand for on one page. Date and time are taken once, when the job
// (or the preview) starts, so that every page shows the same.
struct TPrintMacroValues {
    int page = 1;
    int pageCount = 1;
    QString title;
    QString date;   // the locale's short date
    QString time;   // the locale's long time
};

// Replaces $PAGENUM$, $PAGECOUNT$, $TITLE$, $DATE$, $TIME$, $DATETIME$ (date, blank,
// time) and $TIMEDATE$ (time, blank, date), names compared without regard to case. A
// "$" pair around any other word stays as it is and scanning goes on from the second
// "$" (which may open a macro). A text of blanks only gives the empty text.
QString ExpandPrintMacros(const QString& text, const TPrintMacroValues& values);

// Whether the text uses $PAGECOUNT$ (which needs every page laid out first).
bool UsesPageCount(const QString& text);

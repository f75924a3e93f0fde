// The print engine: lays out one document's pages with a page setup and paints them on any device.
#pragma once

#include "printing/PrintMacros.h"
#include "printing/TPageSetup.h"
#include "printing/TPrintLayout.h"

#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

class CharacterSet;
class QPagedPaintDevice;
class QPainter;
class StyledRunWalker;
class TCustomHighlighter;
class TEditorStringList;
struct StyledRun;

// Works in the device's pixels with the paper's top-left corner at (0, 0): margins are
// turned into pixels with the device's resolution, fonts get pixel sizes for it (so a
// preview that scales the painter shows exactly the printed page). The body font is
// fixed pitch; every character takes one cell (two when wide), like on screen.
//
// Pages are laid out lazily (TPrintLayout): painting the first page of a long document
// measures one page, unless a header or footer shows $PAGECOUNT$. The document must not
// change while the engine lives.
class TEditorPrint {
public:
    struct Document {
        const TEditorStringList* lines = nullptr;
        TCustomHighlighter* highlighter = nullptr;   // used only with "Syntax print"
        const CharacterSet* charset = nullptr;        // UTF-8 when none
        QFont font;                                    // the editor's font
        int tabWidth = 8;
    };

    TEditorPrint(const TPageSetup& setup, const Document& document);
    ~TEditorPrint();

    // The paper's size in device pixels and the device's resolution (pixels per inch).
    void setPaper(QSizeF size, double dpi);
    QSizeF paperSize() const { return paper_; }
    double dpi() const { return dpi_; }
    // When the job started: what $DATE$ and $TIME$ show. Set at creation and by print().
    void setJobTime(const QDateTime& when);

    int pageCount();
    bool hasPage(int page);
    // Paints a 1-based page; the painter's coordinates are the device's pixels.
    void paintPage(QPainter& painter, int page);

    // Prints the pages from .. to (1-based; 0 for the first or the last) on the device,
    // which the engine measures first, copies times over (for devices that cannot make
    // copies themselves). False with a reason when the device cannot start, a page
    // cannot be added or the output cannot be finished.
    bool print(QPagedPaintDevice& device, int from, int to, QString& error, int copies = 1);

    // Laid-out figures, for the preview and the tests.
    int columnsPerRow();
    int rowsPerPage();

private:
    struct Geometry;
    void layOut();
    double mm(double millimetres) const { return millimetres * dpi_ / 25.4; }
    double marginPx(double value) const { return mm(setup_.margins.inMillimetres(value)); }
    QFont fontOf(const TPrintFont& font) const;
    QFont bodyFont(TFontStyles style) const;
    QRectF bodyRect(int page) const;
    void paintHeaderFooter(QPainter& painter, const THeaderFooter& part, bool header, int page);
    void paintBody(QPainter& painter, int page);
    TPrintMacroValues macroValues(int page);

    TPageSetup setup_;
    Document document_;
    QSizeF paper_{595, 842};   // A4 at 72 per inch until told otherwise
    double dpi_ = 72;
    QDateTime jobTime_;
    std::unique_ptr<TPrintLayout> layout_;
    std::unique_ptr<StyledRunWalker> walker_;
    std::unique_ptr<Geometry> geometry_;
};

// Painting of the editor widget, checked on the pixels of an offscreen rendering.
#include "ViewTestSupport.h"

#include "editor/EditorCommands.h"
#include "editor/PaintLockGuard.h"
#include "editor/TCustomEditor.h"
#include "editor/TEditorDragDrop.h"
#include "editor/view/TBracketHighlight.h"
#include "editor/view/TEditorPlugin.h"
#include "highlight/languages/TCppHighlighter.h"

#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using F = ViewFixture;

// The background at the top-left corner of a cell, where no glyph reaches.
QColor background(const QImage& image, const F& f, int column, int row)
{
    return image.pixelColor(f.cellOrigin(column, row) + QPoint(1, 0));
}

// For columns 1..n of a row: 'S' where the cell is painted in the selection colour,
// '.' where it is in the text background, '?' otherwise.
std::string selectionCells(const QImage& image, const F& f, int row, int n)
{
    std::string out;
    for (int column = 1; column <= n; ++column) {
        const QColor c = background(image, f, column, row);
        out += c == rgb(F::Red) ? 'S' : c == rgb(F::White) ? '.' : '?';
    }
    return out;
}

struct SelectionCase {
    const char* name;
    TSelectionMode mode;
    TBufferCoord anchor, end;
    const char* rows[4];   // the expected cells of rows 1-4, 12 columns each
};

class SelectionPaint : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionPaint, CellsInSelectionColour)
{
    const SelectionCase& c = GetParam();
    F f("abcdefgh\nab\nabcdefgh\nabcdefgh");
    f.engine().SetSelectionMode(c.mode);
    f.engine().PlaceCaretAndSelection(c.end, c.anchor, c.end);
    const QImage image = f.render();
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(selectionCells(image, f, row, 12), c.rows[row - 1]) << c.name << " row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SelectionPaint,
    ::testing::Values(
        // The line break belongs to the selection, so the rows before the last are
        // selected past their end.
        SelectionCase{"normal", smNormal, {3, 1}, {5, 3},
                      {"..SSSSSSSSSS", "SSSSSSSSSSSS", "SSSS........", "............"}},
        SelectionCase{"normal, anchor after end", smNormal, {5, 3}, {3, 1},
                      {"..SSSSSSSSSS", "SSSSSSSSSSSS", "SSSS........", "............"}},
        SelectionCase{"line", smLine, {3, 2}, {5, 3},
                      {"............", "SSSSSSSSSSSS", "SSSSSSSSSSSS", "............"}},
        // The same columns on every row, past the end of the short line too.
        SelectionCase{"column", smColumn, {3, 1}, {6, 3},
                      {"..SSS.......", "..SSS.......", "..SSS.......", "............"}},
        SelectionCase{"column, right to left", smColumn, {6, 3}, {3, 1},
                      {"..SSS.......", "..SSS.......", "..SSS.......", "............"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(EditorPaint, SelectedTextTakesTheSelectionForeground)
{
    F f("MMMM");
    f.engine().PlaceCaretAndSelection({3, 1}, {1, 1}, {3, 1});
    const QImage image = f.render();
    // The darkest pixel of a cell is the glyph's colour at full coverage.
    auto ink = [&](int column, QColor paper) {
        const QRect r = f.cellRect(column, 1);
        QColor best = paper;
        int bestDistance = -1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int d = std::abs(c.red() - paper.red()) + std::abs(c.green() - paper.green())
                              + std::abs(c.blue() - paper.blue());
                if (d > bestDistance) { bestDistance = d; best = c; }
            }
        return best;
    };
    const QColor selected = ink(1, rgb(F::Red)), plain = ink(3, rgb(F::White));
    EXPECT_GT(selected.green(), 200);   // yellow over red
    EXPECT_LT(plain.red() + plain.green() + plain.blue(), 200);   // black over white
}

TEST(EditorPaint, HideSelectionWithoutFocus)
{
    F f("abcdef");
    f.engine().PlaceCaretAndSelection({4, 1}, {1, 1}, {4, 1});
    EXPECT_EQ(selectionCells(f.render(), f, 1, 4), "SSS.");
    f.ed().SetHideSelection(true);
    EXPECT_EQ(selectionCells(f.render(), f, 1, 4), "....");
}

TEST(EditorPaint, RightEdgeIsOnePixelAfterItsColumn)
{
    F f("short\nline");
    f.ed().SetRightEdgeColor(F::Blue);
    f.ed().SetRightEdge(10);
    const QImage image = f.render();
    const int x = 10 * f.ed().CharWidth() + f.ed().TextOffset();
    EXPECT_EQ(x, f.cellOrigin(11, 1).x());
    for (int y : {0, f.ed().LineHeight() + 3, image.height() - 1}) {   // text rows and below the text
        EXPECT_EQ(image.pixelColor(x, y), rgb(F::Blue)) << y;
        EXPECT_EQ(image.pixelColor(x - 1, y), rgb(F::White)) << y;
        EXPECT_EQ(image.pixelColor(x + 1, y), rgb(F::White)) << y;
    }

    f.engine().SetLeftColumn(3);   // the edge scrolls with the text
    const QImage scrolled = f.render();
    EXPECT_EQ(scrolled.pixelColor(x - 2 * f.ed().CharWidth(), 0), rgb(F::Blue));
    EXPECT_EQ(scrolled.pixelColor(x, 0), rgb(F::White));

    f.ed().SetRightEdge(0);
    const QImage none = f.render();
    for (int px = 0; px < none.width(); ++px)
        ASSERT_NE(none.pixelColor(px, 0), rgb(F::Blue)) << px;
}

TEST(EditorPaint, GutterWidthFollowsTheDigitsOfTheLineCount)
{
    QByteArray text;
    for (int i = 1; i <= 1234; ++i) text += "line\n";
    F f(text);
    TGutter& g = f.ed().Gutter();
    EXPECT_EQ(f.ed().GutterWidth(), 30);   // Width while line numbers are off
    g.SetShowLineNumbers(true);
    g.SetDigitCount(2);
    const int cw = f.ed().CharWidth();
    EXPECT_EQ(f.ed().GutterWidth(), 16 + 2 + 2 * cw + 2);
    g.SetAutoSize(true);
    EXPECT_EQ(f.ed().GutterWidth(), 16 + 2 + 4 * cw + 2);
    EXPECT_EQ(f.engine().VisibleColumns(), (f.ed().viewport()->width() - f.ed().GutterWidth() - 2) / cw);

    // The gutter colour reaches the border: the middle style draws the text colour at
    // width - 2 and the gutter colour at width - 1.
    const QImage image = f.render();
    const int w = f.ed().GutterWidth();
    EXPECT_EQ(image.pixelColor(w - 3, 0), rgb(F::Grey));
    EXPECT_EQ(image.pixelColor(w - 2, 0), rgb(F::White));
    EXPECT_EQ(image.pixelColor(w - 1, 0), rgb(F::Grey));
    EXPECT_EQ(image.pixelColor(w, 0), rgb(F::White));

    // Deleting lines down to 99 narrows it back to two digits.
    TEditorStringList& lines = f.engine().Lines();
    lines.BeginUpdate();
    lines.DeleteLines(99, lines.Count() - 99);
    lines.EndUpdate();
    EXPECT_EQ(f.engine().LineCount(), 99);
    EXPECT_EQ(f.ed().GutterWidth(), 16 + 2 + 2 * cw + 2);

    g.SetZeroStart(true);   // numbers 0..98
    EXPECT_EQ(g.EffectiveDigits(100), 2);
    EXPECT_EQ(g.EffectiveDigits(101), 3);
    g.SetVisible(false);
    EXPECT_EQ(f.ed().GutterWidth(), 0);
}

TEST(EditorPaint, GutterBorderStyles)
{
    F f("a");
    TGutter& g = f.ed().Gutter();
    const int w = f.ed().GutterWidth();
    g.SetBorderStyle(gbsRight);
    QImage image = f.render();
    EXPECT_EQ(image.pixelColor(w - 2, 0), rgb(F::Grey));
    EXPECT_EQ(image.pixelColor(w - 1, 0), rgb(F::White));
    g.SetBorderStyle(gbsNone);
    image = f.render();
    EXPECT_EQ(image.pixelColor(w - 2, 0), rgb(F::Grey));
    EXPECT_EQ(image.pixelColor(w - 1, 0), rgb(F::Grey));
}

struct NumberCase {
    bool leadingZeros;
    bool zeroStart;
    int line;
    int digits;
    const char* text;
};

TEST(EditorPaint, LineNumberTexts)
{
    const NumberCase cases[] = {
        {false, false, 7, 4, "   7"},
        {true, false, 7, 4, "0007"},
        {false, true, 1, 4, "   0"},
        {true, true, 1, 4, "0000"},
        {true, false, 12345, 4, "12345"},
    };
    for (const NumberCase& c : cases) {
        TGutter g;
        g.SetLeadingZeros(c.leadingZeros);
        g.SetZeroStart(c.zeroStart);
        EXPECT_EQ(g.FormatLineNumber(c.line, c.digits).toStdString(), c.text) << c.line;
    }
}

TEST(EditorPaint, GutterNumbersGoThroughOnGutterGetText)
{
    F f("a\nb\nc");
    f.ed().Gutter().SetShowLineNumbers(true);
    std::vector<int> asked;
    f.ed().OnGutterGetText = [&](TEditor*, int line, QString& text) {
        asked.push_back(line);
        if (line == 2) text.clear();
    };
    f.ed().Gutter().SetFontColor(F::Black);
    const QImage image = f.render();
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
    const int lh = f.ed().LineHeight();
    const QRect numbers(0, 0, f.ed().GutterWidth() - 2, lh);
    EXPECT_TRUE(F::hasInk(image, numbers, rgb(F::Grey)));
    EXPECT_FALSE(F::hasInk(image, numbers.translated(0, lh), rgb(F::Grey)));
}

TEST(EditorPaint, SpecialCharacterGlyphsSitInTheirCells)
{
    // A tab at column 1 spans columns 1-4 (tab width 4); x, a space and y follow.
    F f("\tx y\n\nz");
    f.engine().SetTabWidth(4);
    const QColor white = rgb(F::White);
    QImage image = f.render();
    for (int column : {1, 2, 3, 4, 6, 8})
        EXPECT_FALSE(F::hasInk(image, f.cellRect(column, 1), white)) << column;

    f.engine().SetOptions(f.engine().Options() | eoShowSpecialChars);
    image = f.render();
    // The guillemet is centred on the boundary between columns 2 and 3.
    EXPECT_FALSE(F::hasInk(image, f.cellRect(1, 1), white));
    EXPECT_FALSE(F::hasInk(image, f.cellRect(4, 1), white));
    EXPECT_TRUE(F::hasInk(image, f.cellRect(2, 1), white));
    EXPECT_TRUE(F::hasInk(image, f.cellRect(3, 1), white));
    long left = 0, right = 0;
    const int boundary = f.cellOrigin(3, 1).x();
    const QRect span = f.cellRect(2, 1).united(f.cellRect(3, 1));
    for (int y = span.top(); y <= span.bottom(); ++y)
        for (int x = span.left(); x <= span.right(); ++x)
            if (image.pixelColor(x, y) != white) (x < boundary ? left : right) += 1;
    EXPECT_LE(std::abs(left - right), (left + right) / 3) << left << " " << right;
    EXPECT_TRUE(F::hasInk(image, f.cellRect(6, 1), white));   // the middle dot of the space
    EXPECT_TRUE(F::hasInk(image, f.cellRect(8, 1), white));   // the pilcrow at the line end
    EXPECT_TRUE(F::hasInk(image, f.cellRect(1, 2), white));   // an empty line ends too
    EXPECT_FALSE(F::hasInk(image, f.cellRect(9, 1), white));
}

TEST(EditorPaint, UnicodeTakesOneCellPerCharacterAndTwoForWideOnes)
{
    // "é" is two bytes and one cell, "漢" three bytes and two cells; an invalid byte is a
    // placeholder of one cell.
    F f(QByteArray("\xC3\xA9x\n\xE6\xBC\xA2x\n\xFFx"));
    const QImage image = f.render();
    const QColor white = rgb(F::White);
    EXPECT_TRUE(F::hasInk(image, f.cellRect(2, 1), white));
    EXPECT_FALSE(F::hasInk(image, f.cellRect(3, 1), white));
    EXPECT_TRUE(F::hasInk(image, f.cellRect(3, 2), white));
    EXPECT_FALSE(F::hasInk(image, f.cellRect(4, 2), white));
    EXPECT_TRUE(F::hasInk(image, f.cellRect(1, 3), white));   // the placeholder shows
    EXPECT_TRUE(F::hasInk(image, f.cellRect(2, 3), white));
    EXPECT_FALSE(F::hasInk(image, f.cellRect(3, 3), white));
}

TEST(EditorPaint, ClustersPaintAsOneUnitInTheirCells)
{
    // A letter with its accent in one cell; an emoji with a skin tone and a flag in two
    // each, so the x after them stands in cell 3.
    F f(QByteArray("e\xCC\x81x\n\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx\n\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7x"));
    const QImage image = f.render();
    const QColor white = rgb(F::White);
    EXPECT_TRUE(F::hasInk(image, f.cellRect(1, 1), white));
    EXPECT_TRUE(F::hasInk(image, f.cellRect(2, 1), white));
    EXPECT_FALSE(F::hasInk(image, f.cellRect(3, 1), white)) << "the accent drew a cell of its own";
    for (int row : {2, 3}) {
        EXPECT_TRUE(F::hasInk(image, f.cellRect(3, row), white)) << row;
        EXPECT_FALSE(F::hasInk(image, f.cellRect(5, row), white)) << row;
    }
}

TEST(EditorPaint, ActiveLineColourOnTheCaretLineOnly)
{
    F f("one\ntwo\nthree");
    f.ed().SetActiveLineColor(F::Green);
    f.engine().SetCaretXY({1, 2});
    QImage image = f.render();
    EXPECT_EQ(background(image, f, 10, 2), rgb(F::Green));
    EXPECT_EQ(background(image, f, 1, 2), rgb(F::Green));
    EXPECT_EQ(background(image, f, 10, 1), rgb(F::White));
    EXPECT_EQ(background(image, f, 10, 3), rgb(F::White));
    // The 2-pixel strip before column 1 keeps the colour of the other lines.
    EXPECT_EQ(image.pixelColor(f.ed().GutterWidth(), f.cellOrigin(1, 2).y()), rgb(F::White));

    f.engine().SetCaretXY({1, 3});
    image = f.render();
    EXPECT_EQ(background(image, f, 10, 2), rgb(F::White));
    EXPECT_EQ(background(image, f, 10, 3), rgb(F::Green));
}

TEST(EditorPaint, SpecialLinesTakeTheirColoursAndSwapThemForTheSelection)
{
    F f("abc\ndef");
    f.ed().OnSpecialLineColors = [](TEditor*, int line, bool& special, TColorRef& fg, TColorRef& bg) {
        if (line != 2) return;
        special = true;
        fg = F::Blue;
        bg = F::Green;
    };
    f.engine().PlaceCaretAndSelection({2, 2}, {1, 1}, {2, 2});
    const QImage image = f.render();
    EXPECT_EQ(background(image, f, 2, 1), rgb(F::Red));
    EXPECT_EQ(background(image, f, 1, 2), rgb(F::Blue));    // selected: the colours exchanged
    EXPECT_EQ(background(image, f, 2, 2), rgb(F::Green));
    EXPECT_EQ(background(image, f, 9, 2), rgb(F::Green));   // past the end as well
}

// With the C/C++ highlighter every bracket is a token of its own.
struct BracketFixture : F {
    TCppHighlighter cpp;
    TBracketHighlight brackets{ed()};

    explicit BracketFixture(const QByteArray& text) : F(text) { ed().SetHighlighter(&cpp); }
    // The columns of row 1 painted in the bracket colour.
    std::vector<int> highlighted(int columns = 20)
    {
        const QImage image = render();
        std::vector<int> found;
        for (int column = 1; column <= columns; ++column)
            if (background(image, *this, column, 1) == rgb(0xC56A31)) found.push_back(column);
        return found;
    }
};

TEST(EditorPaint, BracketHighlightMarksTheBracketAndItsPartner)
{
    BracketFixture f("f(a[1]) \"(x)\" )");
    f.engine().SetCaretXY({2, 1});   // before (
    EXPECT_EQ(f.highlighted(), (std::vector<int>{2, 7}));
    f.engine().SetCaretXY({6, 1});   // before ]
    EXPECT_EQ(f.highlighted(), (std::vector<int>{4, 6}));
    f.engine().SetCaretXY({8, 1});   // just after ): the bracket before the caret counts
    EXPECT_EQ(f.highlighted(), (std::vector<int>{2, 7}));
    f.engine().SetCaretXY({10, 1});  // inside the string
    EXPECT_TRUE(f.highlighted().empty());
    f.engine().SetCaretXY({15, 1});  // a closing bracket without partner
    EXPECT_TRUE(f.highlighted().empty());
    f.engine().PlaceCaretAndSelection({2, 1}, {1, 1}, {2, 1});
    EXPECT_TRUE(f.highlighted().empty());
    f.engine().SetCaretXY({2, 1});
    f.brackets.SetBracketHighlight(false);
    EXPECT_TRUE(f.highlighted().empty());
}

TEST(EditorPaint, HighlightedBracketsStayReadableInTheTextColour)
{
    BracketFixture f("f(a)");
    f.engine().SetCaretXY({2, 1});
    const QImage image = f.render();
    for (int column : {2, 4}) {
        // Glyph ink in the text's own colour (black) inside the framed cell.
        const QRect cell = f.cellRect(column, 1).adjusted(1, 1, -1, -1);
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(image.pixel(x, y)) < 64) ++dark;
        EXPECT_GT(dark, 3) << "column " << column;
    }
}

TEST(EditorPaint, BracketInColumnOneWithTheCaretAfterItIsNotHighlighted)
{
    BracketFixture f("(a)");
    f.engine().SetCaretXY({2, 1});
    EXPECT_TRUE(f.highlighted().empty());
    f.engine().SetCaretXY({1, 1});
    EXPECT_EQ(f.highlighted(), (std::vector<int>{1, 3}));
}

TEST(EditorPaint, HighlighterColoursAndTheWhitespaceBackground)
{
    F f("int x;");
    TCppHighlighter cpp;
    cpp.attributeByName(u"Reserved Word")->SetBackground(F::Green);
    cpp.attributeByName(u"Space")->SetBackground(F::Blue);
    f.ed().SetHighlighter(&cpp);
    const QImage image = f.render();
    EXPECT_EQ(background(image, f, 1, 1), rgb(F::Green));
    EXPECT_EQ(background(image, f, 3, 1), rgb(F::Green));
    // A blank token joins a run only with the same background, so the space keeps its own.
    EXPECT_EQ(background(image, f, 4, 1), rgb(F::Blue));
    EXPECT_EQ(background(image, f, 10, 1), rgb(F::Blue));   // the whitespace colour fills the line
    EXPECT_EQ(background(image, f, 10, 3), rgb(F::Blue));   // and the area below the text
}

TEST(EditorPaint, WordWrapPaintsContinuationRowsWithTheGlyph)
{
    F f("aaaa bbbb cccc dddd eeee ffff gggg", QSize(160, 200));
    f.engine().SetWordWrap(true);
    ASSERT_GT(f.engine().RowCount(), 1);
    const QImage image = f.render();
    const int lh = f.ed().LineHeight();
    const QRect gutterRow(0, 0, f.ed().GutterWidth() - 2, lh);
    EXPECT_FALSE(F::hasInk(image, gutterRow, rgb(F::Grey)));                  // the line's first row
    EXPECT_TRUE(F::hasInk(image, gutterRow.translated(0, lh), rgb(F::Grey)));  // a continuation row
    f.ed().WordWrapGlyph().SetVisible(false);
    EXPECT_FALSE(F::hasInk(f.render(), gutterRow.translated(0, lh), rgb(F::Grey)));
}

TEST(EditorPaint, BookmarkGlyphsAndImageListMarks)
{
    F f("a\nb\nc");
    f.engine().SetBookMark(3, 1, 2);
    const QImage image = f.render();
    const int lh = f.ed().LineHeight();
    const QRect glyph(2, lh, 11, lh);
    EXPECT_TRUE(F::hasInk(image, glyph, rgb(F::Grey)));
    EXPECT_FALSE(F::hasInk(image, glyph.translated(0, -lh), rgb(F::Grey)));

    // With an image list, a mark draws its image; an index beyond the list draws nothing.
    QPixmap green(8, 8);
    green.fill(rgb(F::Green));
    const QList<QPixmap> images{green};
    f.ed().BookMarkOptions().SetBookmarkImages(&images);
    auto mark = std::make_unique<TEditorMark>();
    mark->Line = 3;
    mark->ImageIndex = 0;
    f.engine().Marks().Add(std::move(mark));
    auto beyond = std::make_unique<TEditorMark>();
    beyond->Line = 1;
    beyond->ImageIndex = 5;
    f.engine().Marks().Add(std::move(beyond));
    const QImage withImages = f.render();
    EXPECT_EQ(withImages.pixelColor(2 + 12 + 1, 2 * lh + 1), rgb(F::Green));   // plain marks start at Xoffset
    EXPECT_FALSE(F::hasInk(withImages, QRect(0, 0, f.ed().GutterWidth() - 2, lh), rgb(F::Grey)));
}

class CountingPlugin : public TEditorPlugin {
public:
    using TEditorPlugin::TEditorPlugin;
    void AfterPaint(QPainter& canvas, const QRect&, int first, int last) override
    {
        painted = {first, last};
        canvas.fillRect(QRect(100, 0, 4, 4), rgb(F::Green));
    }
    void LinesInserted(int first, int count) override { inserted.push_back({first, count}); }
    void LinesDeleted(int first, int count) override { deleted.push_back({first, count}); }
    std::pair<int, int> painted{0, 0};
    std::vector<std::pair<int, int>> inserted, deleted;
};

TEST(EditorPaint, PluginsPaintAfterTheTextAndFollowLineChanges)
{
    F f("a\nb\nc");
    auto* plugin = new CountingPlugin(f.ed());
    EXPECT_EQ(f.ed().Plugins().size(), 1);
    EXPECT_EQ(f.render().pixelColor(101, 1), rgb(F::Green));
    EXPECT_EQ(plugin->painted, std::make_pair(1, 3));
    f.engine().SetCaretXY({2, 1});
    f.engine().RunCommand(ecLineBreak);
    f.engine().Undo();
    EXPECT_EQ(plugin->inserted, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(plugin->deleted, (std::vector<std::pair<int, int>>{{2, 1}}));
    delete plugin;
    EXPECT_TRUE(f.ed().Plugins().isEmpty());
    new CountingPlugin(f.ed());   // the editor destroys what is still attached
}

TEST(EditorPaint, OnPaintAndTransientPaintRunAfterTheText)
{
    F f("abc");
    std::vector<int> order;
    f.ed().OnPaint = [&](TEditor*, QPainter& canvas) {
        order.push_back(1);
        canvas.fillRect(QRect(200, 0, 4, 4), canvas.brush());
    };
    f.ed().OnPaintTransient = [&](TEditor*, QPainter* canvas, TTransientType type) {
        if (canvas) order.push_back(type == ttAfter ? 2 : -2);
    };
    const QImage image = f.render();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(image.pixelColor(201, 1), rgb(F::White));   // the brush is the editor's Color
}

TEST(EditorPaint, ScrollingByLessThanAWindowRepaintsOnlyTheUncoveredStrip)
{
    QByteArray text;
    for (int i = 1; i <= 100; ++i) text += "line " + QByteArray::number(i) + "\n";
    F f(text);
    f.engine().SetOptions(f.engine().Options() | eoNoCaret);   // no blinking between the pictures
    f.ed().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.ed()));
    QCoreApplication::processEvents();

    struct Recorder : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder;
    f.ed().viewport()->installEventFilter(&recorder);
    f.engine().SetTopRow(3);
    QCoreApplication::processEvents();
    const int lh = f.ed().LineHeight();
    const QRect bounds = recorder.painted.boundingRect();
    EXPECT_FALSE(recorder.painted.isEmpty());
    EXPECT_LE(bounds.height(), 2 * lh + lh);   // the two rows that came into view (and the partial row)
    EXPECT_GE(bounds.top(), (f.engine().VisibleRows() - 2) * lh);

    // What is on the screen equals a fresh rendering of the new position.
    const QRect area(f.ed().viewport()->mapTo(&f.ed(), QPoint(0, 0)), f.ed().viewport()->size());
    const QImage onScreen = f.ed().screen()->grabWindow(f.ed().winId()).toImage().copy(area);
    EXPECT_EQ(onScreen.convertToFormat(QImage::Format_RGB32), f.render());

    // A change and a scroll in one operation: the changed row is repainted where it went.
    {
        PaintLockGuard lock(f.engine());
        f.engine().SetCaretXY({1, 6});
        f.engine().SetSelectedText("changed ");
        f.engine().SetTopRow(4);
    }
    QCoreApplication::processEvents();
    const QImage changed = f.ed().screen()->grabWindow(f.ed().winId()).toImage().copy(area);
    EXPECT_EQ(changed.convertToFormat(QImage::Format_RGB32), f.render());

    recorder.painted = QRegion();
    f.engine().SetTopRow(4 + f.engine().VisibleRows());   // a whole window: everything
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.painted.boundingRect().height(), f.ed().viewport()->height());
}

// ---- what is on screen after a run of changes ------------------------------------------------

// A move with the left button held.
void dragTo(TEditor& ed, QPoint to)
{
    QMouseEvent event(QEvent::MouseMove, to, ed.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(ed.viewport(), &event);
    QCoreApplication::processEvents();
}

// What the window shows: the pixels painted bit by bit as things changed.
QImage onScreen(TEditor& ed)
{
    QCoreApplication::processEvents();
    const QImage window = ed.screen()->grabWindow(ed.winId()).toImage();
    return window.copy(QRect(ed.viewport()->mapTo(&ed, QPoint(0, 0)), ed.viewport()->size()))
        .convertToFormat(QImage::Format_RGB32);
}

struct RepaintCase {
    const char* name;
    std::function<void(F&)> act;
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

class IncrementalPaint : public ::testing::TestWithParam<std::tuple<RepaintCase, bool>> {};

// Every change repaints what it changed: the window, painted piecemeal, looks as a
// complete repaint of the editor does.
TEST_P(IncrementalPaint, MatchesAFullPaint)
{
    const auto& [c, wrap] = GetParam();
    QByteArray text;
    for (int i = 0; i < 60; ++i) text += "line " + QByteArray::number(i) + " with words to wrap at the window's edge\n";
    F f(text, QSize(300, 200));
    f.engine().SetOptions(f.engine().Options() | eoNoCaret);   // a blinking caret is neither
    f.engine().SetWordWrap(wrap);
    f.ed().show();
    QCoreApplication::processEvents();
    c.act(f);
    const QImage screen = onScreen(f.ed());
    EXPECT_TRUE(screen == f.render()) << c.name << (wrap ? " with word wrap" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Editor, IncrementalPaint,
    ::testing::Combine(
        ::testing::Values(
            RepaintCase{"DragDownThenBackUp",
                        [](F& f) {
                            QTest::mousePress(f.ed().viewport(), Qt::LeftButton, {}, f.cellPoint(3, 2));
                            for (int r = 2; r <= 8; ++r) dragTo(f.ed(), f.cellPoint(10, r));
                            for (int r = 8; r >= 1; --r) dragTo(f.ed(), f.cellPoint(4, r));
                            QTest::mouseRelease(f.ed().viewport(), Qt::LeftButton, {}, f.cellPoint(4, 1));
                        }},
            RepaintCase{"DragPastTheBottomScrollsThenBack",
                        [](F& f) {
                            QTest::mousePress(f.ed().viewport(), Qt::LeftButton, {}, f.cellPoint(3, 2));
                            dragTo(f.ed(), QPoint(50, f.ed().viewport()->height() + 20));
                            QTest::qWait(350);
                            dragTo(f.ed(), f.cellPoint(5, f.engine().TopRow() + 2));
                            QTest::mouseRelease(f.ed().viewport(), Qt::LeftButton, {},
                                                f.cellPoint(5, f.engine().TopRow() + 2));
                        }},
            RepaintCase{"DroppedTextMovesAndIsSelected",
                        [](F& f) {
                            f.engine().PlaceCaretAndSelection({5, 6}, {2, 3}, {5, 6});
                            QCoreApplication::processEvents();
                            TEditorDragDrop::dropText(f.engine(), f.engine(), {3, 9}, true);
                        }},
            RepaintCase{"ABufferChangeElsewhereCollapsesTheSelection",
                        [](F& f) {
                            f.engine().PlaceCaretAndSelection({5, 6}, {2, 5}, {5, 6});
                            QCoreApplication::processEvents();
                            f.engine().Lines().Put(0, "changed");
                        }}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Wrapped" : "");
    });

} // namespace

// Shared pieces of the editor widget tests: the application, a sized editor and pixel probes.
#include "ViewTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Widgets need an application; the tests run on the offscreen platform unless told otherwise.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_editor_view";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

QColor rgb(TColorRef color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

ViewFixture::ViewFixture(const QByteArray& text, QSize size) : editor(std::make_unique<TEditor>())
{
    TEditor& e = *editor;
    e.resize(size);
    e.SetColor(White);
    e.SetFontColor(Black);
    e.Gutter().SetColor(Grey);
    e.SelectedColor().SetBackground(Red);
    e.SelectedColor().SetForeground(Yellow);
    e.SetRightEdge(0);
    // A hidden widget learns its size when it is first shown or rendered.
    e.grab();
    e.engine().SetText(text);
}

QImage ViewFixture::render() const
{
    return editor->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QPoint ViewFixture::cellOrigin(int column, int row) const
{
    return editor->RowColumnToPixels({column, row});
}

QPoint ViewFixture::cellPoint(int column, int row, double fraction) const
{
    const QPoint o = cellOrigin(column, row);
    return {o.x() + int(editor->CharWidth() * fraction), o.y() + editor->LineHeight() / 2};
}

QRect ViewFixture::cellRect(int column, int row) const
{
    return QRect(cellOrigin(column, row), QSize(editor->CharWidth(), editor->LineHeight()));
}

bool ViewFixture::hasInk(const QImage& image, QRect cell, QColor background)
{
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixelColor(x, y) != background) return true;
    return false;
}

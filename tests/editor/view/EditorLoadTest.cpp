// The editor widget while its text arrives in slices: with word wrap on, lines arriving
// below the window are neither wrapped nor highlighted until the idle scan reaches them.
#include "ViewTestSupport.h"

#include "editor/IEditorLoadSource.h"
#include "editor/TCustomEditor.h"
#include "editor/TEditorStringList.h"
#include "highlight/languages/TCppHighlighter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MemorySource : public IEditorLoadSource {
public:
    explicit MemorySource(QByteArray bytes) : bytes_(std::move(bytes)) {}
    qint64 read(char* dest, qint64 max) override
    {
        const qint64 n = qMin(max, bytes_.size() - at_);
        std::memcpy(dest, bytes_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }

private:
    QByteArray bytes_;
    qint64 at_ = 0;
};

TEST(EditorLoad, ArrivingLinesStayUnwrappedAndUnscannedBelowTheWindow)
{
    ViewFixture f({}, QSize(480, 240));
    TCppHighlighter cpp;
    f.engine().SetWordWrap(true);
    f.engine().SetHighlighter(&cpp);
    // Every line wraps into two rows at the window's width.
    const int columns = f.engine().VisibleColumns();
    ASSERT_GT(columns, 10);
    const QByteArray line(columns + columns / 2, 'w');
    QByteArray text;
    const int lines = 60000;
    for (int i = 0; i < lines; ++i) text += line + '\n';

    f.engine().Lines().BeginLoad(std::make_unique<MemorySource>(text), text.size(), 4096, QStringLiteral("f"));
    while (!f.engine().Lines().ContinueLoad(64 << 10)) {
    }

    ASSERT_EQ(f.engine().LineCount(), lines);
    EXPECT_LT(f.engine().RowCount(), lines + lines / 2) << "arriving lines count one row each until wrapped";
    EXPECT_LT(f.engine().ScannedLines(), lines / 2);
    EXPECT_EQ(f.engine().RowToLine(1), 1);
    EXPECT_EQ(f.engine().RowToLine(3), 2) << "the lines shown are wrapped";
}

} // namespace

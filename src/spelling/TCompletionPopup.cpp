/*
 * A frameless tool-tip list that shows completion words near the caret without taking focus from
 * the editor. showWords() fills and sizes it, and moveSelection() and currentWord() let the editor
 * steer it.
 */
#include "spelling/TCompletionPopup.h"

TCompletionPopup::TCompletionPopup()
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
}

void TCompletionPopup::showWords(const QStringList& words, const QPoint& at)
{
    clear();
    if (words.isEmpty()) {
        hide();
        return;
    }
    addItems(words);
    setCurrentRow(0);
    // At most 8 rows are shown. The width is at least 160 pixels or the widest word plus 24, and
    // the row height is at least one pixel.
    const int rows = qMin(int(words.size()), 8);
    resize(qMax(160, sizeHintForColumn(0) + 24), rows * qMax(sizeHintForRow(0), 1) + 2 * frameWidth());
    move(at);
    show();
}

QString TCompletionPopup::currentWord() const
{
    const QListWidgetItem* item = currentItem();
    return item ? item->text() : QString();
}

void TCompletionPopup::moveSelection(int delta)
{
    // Clamped to the ends: at row 2 of 5, a delta of 10 lands on row 4.
    if (count() > 0)
        setCurrentRow(qBound(0, currentRow() + delta, count() - 1));
}

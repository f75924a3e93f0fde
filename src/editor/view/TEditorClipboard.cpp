// The desktop clipboard as the editor engine uses it.
#include "editor/view/TEditorClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString TEditorClipboard::BlockMimeType()
{
    return QStringLiteral("application/x-norvel-editor-block");
}

bool TEditorClipboard::setContents(const QString& plainText, const QByteArray& block)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto* data = new QMimeData;
    data->setText(plainText);
    if (!block.isEmpty())
        data->setData(BlockMimeType(), block);
    clipboard->setMimeData(data);
    return true;
}

bool TEditorClipboard::hasText() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

bool TEditorClipboard::hasBlock() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(BlockMimeType());
}

QString TEditorClipboard::text() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

QByteArray TEditorClipboard::block() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data ? data->data(BlockMimeType()) : QByteArray();
}

// The desktop clipboard as the editor engine uses it.
#include "editor/view/TEditorClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// The block format is stored and looked up under this MIME type. setContents, setDeferredContents,
// hasBlock and block all read it from here, so writer and readers always agree on the string.
QString TEditorClipboard::BlockMimeType()
{
    return QStringLiteral("application/x-norvel-editor-block");
}

namespace {

// Plain text made only when asked for: the desktop asks when another program pastes, and
// a copy of a large document then costs no conversion on the window's thread.
class DeferredTextData : public QMimeData {
public:
    // retrieveData calls the source on each request for text/plain. It must therefore stay
    // callable for as long as the clipboard holds this data.
    explicit DeferredTextData(IEditorClipboard::PlainTextSource source) : source_(std::move(source)) {}

    bool hasFormat(const QString& mimeType) const override
    {
        // Reports text/plain as present even though no text was stored, so other programs see text
        // on offer before any conversion runs.
        return mimeType == TextPlain() || QMimeData::hasFormat(mimeType);
    }
    QStringList formats() const override
    {
        QStringList list = QMimeData::formats();
        // Lists text/plain even though setData was never called for it, and puts it first when the
        // base list lacks it.
        if (!list.contains(TextPlain())) list.prepend(TextPlain());
        return list;
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType != TextPlain())
            return QMimeData::retrieveData(mimeType, type);
        const QString text = source_();
        // A request for bytes gets the text as UTF-8. Any other request gets the QString itself.
        if (type.id() == QMetaType::QByteArray) return text.toUtf8();
        return text;
    }

private:
    static QString TextPlain() { return QStringLiteral("text/plain"); }
    IEditorClipboard::PlainTextSource source_;
};

} // namespace

bool TEditorClipboard::setDeferredContents(PlainTextSource plainText, const QByteArray& block)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With no clipboard nothing is set and the caller gets false.
    if (!clipboard)
        return false;
    // QClipboard::setMimeData takes ownership of this object. An empty block adds no block format,
    // so hasBlock reports false for this content.
    auto* data = new DeferredTextData(std::move(plainText));
    if (!block.isEmpty())
        data->setData(BlockMimeType(), block);
    clipboard->setMimeData(data);
    return true;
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
    // Gives an empty array when there is no clipboard, no data, or no block format.
    return data ? data->data(BlockMimeType()) : QByteArray();
}

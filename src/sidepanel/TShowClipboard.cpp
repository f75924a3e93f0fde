/*
 * Reports the clipboard's content as a signal each time it changes, and on demand through
 * StartClip: an image if it holds a non-null one, otherwise its text.
 */
#include "sidepanel/TShowClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

TShowClipboard::TShowClipboard(QObject* parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TShowClipboard::report);
}

void TShowClipboard::StartClip()
{
    report();
}

void TShowClipboard::report()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return;
    // An image wins over text; a null image falls through to the text check, and when there is
    // neither, nothing is emitted.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            emit OnImage(image);
            return;
        }
    }
    if (data->hasText())
        emit OnText(data->text());
}

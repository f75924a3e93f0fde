// Follows the system clipboard and reports each new content as a picture or as text.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// Reports every change of the clipboard for the whole run, whichever page shows it: a
// picture when the clipboard holds one, else text when it holds text; anything else
// reports nothing. Other programs watching the clipboard are not affected.
class TShowClipboard : public QObject {
    Q_OBJECT
public:
    explicit TShowClipboard(QObject* parent = nullptr);

    // Reports the current content once.
    void StartClip();

signals:
    void OnImage(const QImage& image);
    void OnText(const QString& text);

private:
    void report();
};

// The HTML preview window: one browser view filling it.
#pragma once

#include <QDialog>

class QWebEngineView;

// Caption "HTML preview (<width>x<height>)" with the browser view's size, kept current
// whenever the window is shown or resized. Sized to the screen less 100 pixels across
// and 200 down; Escape closes it.
class TBrowserForm : public QDialog {
    Q_OBJECT
public:
    explicit TBrowserForm(QWidget* parent = nullptr);

    void showFile(const QString& fileName);
    QWebEngineView* view() const { return view_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCaption();

    QWebEngineView* view_;
};

// What the browser engine needs before the application object exists: a graphics
// context shared with Qt, and, only when running as root, its sandbox off (it refuses
// to start as root otherwise).
void PrepareBrowserEngine();

// The HTML preview window: one browser view filling it.
#pragma once

#include <QDialog>

class QWebEngineView;

// Caption "HTML preview (<width>x<height>)" with the browser view's size, kept current
// whenever the window is shown or resized. Sized to the screen less 100 pixels across
// and 200 down, or maximized.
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

// Makes the HTML commands preview through TBrowserForm. Call before the application
// object exists: the browser engine must share the graphics context with Qt, and when
// the program runs as root it needs its sandbox off.
void InstallBrowserPreview();

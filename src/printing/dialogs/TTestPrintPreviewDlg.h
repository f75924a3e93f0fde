// The print preview window: pages of the print engine with navigation, zoom and printing.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
class TEditorPrint;
class TPreviewPage;

// Caption "Print Preview", shown maximized at the first page, scaled to the whole page.
// Tool bar: "First page" (Alt+F), "Previous" (Alt+P), "Next" (Alt+N), "Last page"
// (Alt+L), "Zoom" (Alt+Z: whole page; its menu offers "Whole page", "Page width", "25%",
// "50%", "100%", "200%", "400%"), "Print" (Ctrl+P), "Close" (Alt+C). The status bar shows
// the hint of the control under the mouse and " Page: " with the page shown. A left click
// on the page shows it at 100% from the whole page, else doubles the zoom up to 400%;
// another button halves it down to 25%. Only the page shown is drawn, so the first page
// of a long document appears at once.
class TTestPrintPreviewDlg : public QDialog {
    Q_OBJECT
public:
    TTestPrintPreviewDlg(TEditorPrint& engine, std::function<void()> print, QWidget* parent = nullptr);

    TPreviewPage* pageView() const { return page_; }
    TEditorPrint& engine() const { return engine_; }
    QToolButton* button(const QString& hint) const;
    QString statusHint() const;
    QString statusPage() const;

    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void showPage(int page);
    // "Whole page", "Page width" or a percentage such as "200%".
    void zoomTo(const QString& choice);
    void pageClicked(Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateState();

    TEditorPrint& engine_;
    std::function<void()> print_;
    QScrollArea* scroll_;
    TPreviewPage* page_;
    QLabel* hintPanel_;
    QLabel* pagePanel_;
    QList<QToolButton*> buttons_;
};

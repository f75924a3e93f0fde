// The side panel's content: a two-button bar over the file tree and the clipboard viewer.
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class TFileTree;
class TShowClipboard;

// The explorer button (pressed at first) shows the file tree, the clipboard button the
// clipboard page. The clipboard page shows a picture, or text in a read-only,
// word-wrapped view, whichever the clipboard last held. Text is shown up to
// ShownTextLimit characters, with a note of what was left out: the page follows every
// copy, and laying out a whole copied document would hold the window for seconds.
class TSidePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int ShownTextLimit = 100000;

    explicit TSidePanel(QWidget* parent = nullptr);

    // Fills the tree with the system's places and reports the clipboard once.
    void start();

    TFileTree& fileTree() { return *tree_; }
    TShowClipboard& clipboardViewer() { return *clipboard_; }
    QToolButton& explorerButton() { return *explorerButton_; }
    QToolButton& clipboardButton() { return *clipboardButton_; }
    // The page shown: the tree or the clipboard page.
    QWidget* currentPage() const;
    QWidget* clipboardPage() const { return clipboardPage_; }
    QLabel& imageView() { return *image_; }
    QScrollArea& imageArea() { return *imageArea_; }
    QPlainTextEdit& textView() { return *text_; }

signals:
    // A file chosen in the tree.
    void openFile(const QString& path);

private:
    void showImage(const QImage& image);
    void showText(const QString& text);

    TFileTree* tree_;
    TShowClipboard* clipboard_;
    QToolButton* explorerButton_;
    QToolButton* clipboardButton_;
    QStackedWidget* pages_;
    QWidget* clipboardPage_;
    QScrollArea* imageArea_;
    QLabel* image_;
    QPlainTextEdit* text_;
};

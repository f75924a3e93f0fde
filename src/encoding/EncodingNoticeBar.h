// The quiet bar above a document's text that says how its file was read.
#pragma once

#include <QFrame>

class QLabel;
class QMenu;
class QToolButton;

// Shows one sentence, a "Reopen with encoding" button that opens the menu it is given,
// and a close button. Hidden while it has nothing to say.
class EncodingNoticeBar : public QFrame {
    Q_OBJECT
public:
    explicit EncodingNoticeBar(QWidget* parent = nullptr);

    void setReopenMenu(QMenu* menu);
    // Shows the sentence, or hides the bar for an empty one.
    void showNotice(const QString& text);
    QString text() const;
    QToolButton* reopenButton() const { return reopen_; }

signals:
    void dismissed();

private:
    QLabel* label_;
    QToolButton* reopen_;
    QToolButton* close_;
};

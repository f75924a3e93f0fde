// The small window that shows the top line while the vertical scroll-bar thumb is dragged.
#pragma once

#include <QColor>
#include <QWidget>

class TScrollHint : public QWidget {
public:
    explicit TScrollHint(QWidget* parent);

    // Sets the text and colour and resizes to fit the text.
    void setHint(const QString& text, const QColor& background);
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor background_;
};

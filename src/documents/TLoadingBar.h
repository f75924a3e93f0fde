// The bar above a document whose large file is still being read.
#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TEditForm;

// Reads the rest of the document's file in slices while the window answers input (the
// first lines are already shown), with how far it is and a Cancel button. The load may
// also end elsewhere (an edit or a command reads it all first, a reload replaces it): the
// bar then just goes. It deletes itself when the load has ended, after its signal.
class TLoadingBar : public QFrame {
    Q_OBJECT
public:
    explicit TLoadingBar(TEditForm& form);

    // Bytes read before the window first shows the document (a few thousand lines), bytes
    // read in one slice, and the time one turn of the event loop may give to reading.
    static constexpr qint64 FirstSliceBytes = 1 << 20;
    static constexpr qint64 SliceBytes = 1 << 20;
    static constexpr int TurnMilliseconds = 8;

    int percent() const;
    QPushButton* cancelButton() const { return cancel_; }

signals:
    void finished();
    // The read failed: the document holds only the lines read before.
    void failed(const QString& message);
    // Cancel: the document should close.
    void cancelled();

private:
    void readOn();
    void end();

    TEditForm& form_;
    QLabel* label_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QTimer* timer_;
    bool ended_ = false;
};

// The small window that shows an FTP call running, with its progress and a Cancel button.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class TFTPProgressDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { Downloading, Uploading, Working };
    TFTPProgressDialog(QWidget* owner, Kind kind);

    // done and total in bytes (total 0 when unknown).
    void setProgress(qint64 done, qint64 total);

signals:
    void cancelRequested();

protected:
    void reject() override;   // Escape or Cancel: ask the call to stop

private:
    QLabel* text_;
    QProgressBar* bar_;
};

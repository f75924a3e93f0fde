/*
 * Shows a waiting box for FTP calls whose title and text follow the kind: download, upload, or a
 * generic wait for the server. The bar spins as a busy indicator until setProgress gets a positive
 * total, then shows per-mille progress with sizes in its tooltip. Cancel and Escape do not close
 * the box. They only emit cancelRequested, so the code running the call decides when to stop and
 * close it.
 */
#include "ftp/dialogs/TFTPProgressDialog.h"

#include "core/SharedHelpers.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFTPProgressDialog::TFTPProgressDialog(QWidget* owner, Kind kind)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), text_(new QLabel),
      bar_(new QProgressBar)
{
    setObjectName(QStringLiteral("FTPProgressDialog"));
    setCursor(Qt::WaitCursor);
    setWindowTitle(kind == Downloading ? QStringLiteral("Downloading File")
                   : kind == Uploading ? QStringLiteral("Uploading File")
                                       : QStringLiteral("FTP"));
    text_->setText(kind == Downloading ? QStringLiteral("Downloading File in progress, please hold by...")
                   : kind == Uploading ? QStringLiteral("Uploading File in progress, please hold by...")
                                       : QStringLiteral("Waiting for the server..."));
    auto* picture = new QLabel;
    picture->setPixmap(QIcon::fromTheme(QStringLiteral("network-server")).pixmap(32, 32));
    auto* heading = new QLabel(QStringLiteral("FTP Connection"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // A 0..0 range makes the bar an indeterminate busy indicator.
    bar_->setRange(0, 0);
    bar_->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFTPProgressDialog::reject);
    auto* texts = new QVBoxLayout;
    texts->addWidget(heading);
    texts->addWidget(text_);
    texts->addWidget(bar_);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void TFTPProgressDialog::setProgress(qint64 done, qint64 total)
{
    if (total > 0) {
        bar_->setRange(0, 1000);
        // Progress is in thousandths, e.g. 250 of 1000 bytes gives 250. qBound keeps the value
        // within 0..1000 even if done exceeds total.
        bar_->setValue(int(qBound(qint64(0), done * 1000 / total, qint64(1000))));
        bar_->setToolTip(QStringLiteral("%1 of %2").arg(FormatFileSize(done), FormatFileSize(total)));
    } else {
        // With an unknown total, the bar goes back to busy and the tooltip shows only the bytes
        // done so far.
        bar_->setRange(0, 0);
        bar_->setToolTip(FormatFileSize(done));
    }
}

// Overriding reject keeps the dialog open and only signals the request.
void TFTPProgressDialog::reject()
{
    emit cancelRequested();
}

/*
 * A banner that finishes reading a document's file from within the event loop. A zero-interval
 * timer calls readOn, which reads slices until TurnMilliseconds pass, updates the progress bar,
 * and calls end once the line list has stopped loading. Both Cancel and end set ended_, so exactly
 * one of finished, failed or cancelled is emitted before the bar deletes itself.
 */
#include "documents/TLoadingBar.h"

#include "core/NorvelError.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "encoding/EncodedDocument.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

TLoadingBar::TLoadingBar(TEditForm& form)
    : form_(form), label_(new QLabel(this)), progress_(new QProgressBar(this)), cancel_(new QPushButton(this)),
      timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("LoadingBar"));
    setFrameShape(QFrame::StyledPanel);
    label_->setTextFormat(Qt::PlainText);
    label_->setText(QStringLiteral("Loading %1...").arg(QFileInfo(form.DocumentFileName()).fileName()));
    progress_->setRange(0, 100);
    progress_->setValue(percent());
    progress_->setMaximumWidth(240);
    cancel_->setText(QStringLiteral("Cancel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(label_);
    layout->addWidget(progress_, 1);
    layout->addWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // After end has run, a late click on Cancel does nothing.
        if (ended_)
            return;
        ended_ = true;
        timer_->stop();
        emit cancelled();
        // deleteLater lets the slots of the signal still use the bar before it goes away.
        deleteLater();
    });
    // A zero timer: each turn reads for a moment, then the event loop runs again.
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &TLoadingBar::readOn);
    form.addBanner(this);
    show();
    timer_->start();
}

int TLoadingBar::percent() const
{
    const TEditorStringList& lines = form_.engine().Lines();
    // For example, 3 MiB loaded of 12 MiB gives 25; a load size of 0 counts as complete and gives
    // 100.
    return lines.LoadSize() > 0 ? int(lines.LoadedBytes() * 100 / lines.LoadSize()) : 100;
}

void TLoadingBar::readOn()
{
    TEditorStringList& lines = form_.engine().Lines();
    QElapsedTimer clock;
    clock.start();
    try {
        while (lines.Loading() && !clock.hasExpired(TurnMilliseconds))
            lines.ContinueLoad(SliceBytes);
    } catch (const ENorvelError&) {
        // Told below, from what the document kept of it.
    }
    // While the file is still loading, the timer fires again on the next pass of the event loop.
    if (lines.Loading()) {
        progress_->setValue(percent());
        return;
    }
    end();
}

void TLoadingBar::end()
{
    if (ended_)
        return;
    ended_ = true;
    timer_->stop();
    const QString error = form_.encoding().sliceError();
    // An empty sliceError means the whole file was read.
    if (error.isEmpty()) emit finished();
    else emit failed(error);
    deleteLater();
}

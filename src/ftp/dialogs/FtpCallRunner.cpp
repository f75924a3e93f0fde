#include "ftp/dialogs/FtpCallRunner.h"

#include "ftp/FtpClient.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <thread>

// Keeps the user-interface thread waiting in a local event loop while call runs on a worker
// thread. A Working call first gets up to 400 ms without a window; any other kind shows the
// progress window at once. Worker and waiter share finished, result and the loop by reference, so
// the worker is joined before they go out of scope.
bool RunFtpCall(QWidget* owner, FtpClient& client, TFTPProgressDialog::Kind kind, const std::function<bool()>& call)
{
    std::atomic<bool> finished{false};
    bool result = false;
    QEventLoop loop;
    QObject notifier;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::thread worker([&] {
        result = call();
        finished = true;
        // finished is set before the quit is queued, so the loop always sees it set when the quit
        // arrives. notifier runs the quit on the user-interface thread.
        QMetaObject::invokeMethod(&notifier, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });

    // Quick calls finish before anything shows; user input waits meanwhile.
    if (kind == TFTPProgressDialog::Working) {
        QTimer::singleShot(400, &loop, [&loop] { loop.quit(); });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!finished) {
        TFTPProgressDialog progress(owner, kind);
        progress.setWindowModality(Qt::ApplicationModal);
        QObject::connect(&progress, &TFTPProgressDialog::cancelRequested, &progress, [&client] { client.cancel(); });
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &progress,
                         [&] { progress.setProgress(client.bytesDone(), client.bytesTotal()); });
        ticker.start(200);
        progress.show();
        if (owner) progress.move(owner->window()->geometry().center() - progress.rect().center());
        while (!finished) loop.exec();
        progress.hide();
    }
    worker.join();
    QApplication::restoreOverrideCursor();
    return result;
}

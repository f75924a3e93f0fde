// Runs the HTML preview window (the program norvel-preview) as a modal window of the frame.
#include "html/dialogs/PreviewProcess.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace {

// What a modal window does for its owner: while the preview runs, input to this
// program's windows goes nowhere (painting goes on), and they cannot be closed.
class InputBlocker : public QObject {
public:
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::InputMethod:
            return true;
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

} // namespace

QString PreviewProgram()
{
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {dir + QStringLiteral("/norvel-preview"),
                                     dir + QStringLiteral("/../libexec/norvel/norvel-preview")}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

bool RunPreviewProcess(const QString& program, QWidget* owner, const QString& file, bool maximized, QString& error)
{
    QStringList arguments;
    if (maximized) arguments << QStringLiteral("--maximized");
    if (owner && owner->window()->windowHandle())
        arguments << QStringLiteral("--parent") << QString::number(quintptr(owner->window()->winId()));
    arguments << file;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        error = QStringLiteral("Cannot start the HTML preview (%1): %2").arg(program, process.errorString());
        return false;
    }
    {
        // Not by disabling the owner: a disabled document area forgets its active
        // document.
        InputBlocker modal;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    }
    // The keyboard comes back to the owner, as a window manager would give it back
    // (without one it would go nowhere).
    if (owner) {
        owner->window()->raise();
        owner->window()->activateWindow();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("The HTML preview ended abnormally (%1).").arg(program);
        return false;
    }
    return true;
}

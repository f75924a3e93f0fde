/*
 * Resolves a path or address to a URL, relative paths against the current directory, and asks the
 * desktop to open it.
 */
#include "shell/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

bool ShellOpen(const QString& fileOrAddress, bool hidden)
{
    Q_UNUSED(hidden);
    const QUrl url = QUrl::fromUserInput(fileOrAddress, QDir::currentPath(), QUrl::AssumeLocalFile);
    return url.isValid() && QDesktopServices::openUrl(url);
}

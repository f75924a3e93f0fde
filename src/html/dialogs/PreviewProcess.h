// Runs the HTML preview window (the program norvel-preview) as a modal window of the frame.
#pragma once

#include <QString>

class QWidget;

// The preview program beside this one (a build tree), or in ../libexec/norvel (an
// installed copy); empty when there is none.
QString PreviewProgram();

// Starts program on file and waits until its window closes; meanwhile this program's
// windows take no input and cannot close, as under a modal window, but keep painting.
// False, with the reason, when the program cannot start or ends abnormally.
bool RunPreviewProcess(const QString& program, QWidget* owner, const QString& file, bool maximized, QString& error);

// Runs one FTP call off the user-interface thread, which keeps painting meanwhile.
#pragma once

#include "ftp/dialogs/TFTPProgressDialog.h"

#include <functional>

class FtpClient;
class QWidget;

// The call runs on a worker thread while the caller waits in a local event loop: the
// windows repaint, timers run, and user input waits. A progress window with a Cancel
// button shows at once for transfers and after a short moment for other calls; Cancel
// asks the client to stop, which the library notices within a second. Returns the
// call's result.
bool RunFtpCall(QWidget* owner, FtpClient& client, TFTPProgressDialog::Kind kind, const std::function<bool()>& call);

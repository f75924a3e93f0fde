// Hands a file or an address to the desktop's default "open" action.
#pragma once

#include <QString>

// Opens the file (a local path) or address (a URL) with the desktop's default program.
// The hidden flag is accepted for callers that ask for it; the desktop decides how the
// program shows itself. Returns false when the desktop refused.
bool ShellOpen(const QString& fileOrAddress, bool hidden = false);

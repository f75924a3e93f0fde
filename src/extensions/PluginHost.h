// Runs a plugin: loads its library, calls its RunPlugin once with the function table, unloads it.
#pragma once

#include <QString>

class TFrameForm;

// The table's functions work on the frame's active document at the moment of each call
// (NorvelPlugin.h states what plugins may rely on). A library that cannot be loaded or
// has no RunPlugin, an error the plugin reports, and an exception it lets escape are
// shown through the frame's dialogs once the library has been unloaded.
class PluginHost {
public:
    explicit PluginHost(TFrameForm& frame) : frame_(frame) {}

    void run(const QString& path);

private:
    TFrameForm& frame_;
};

// Documents that live on a server rather than in a local file.
#pragma once

#include <QString>

class TEditForm;

// Where a remote document lives: enough to find its login again, never a local path.
struct RemoteOrigin {
    QString server;
    QString path;    // absolute remote path
    QString alias;   // the stored account it came through, if any
};

// Saves and reloads remote documents for DocumentCommands (the FTP commands do it).
class RemoteDocumentHandler {
public:
    virtual ~RemoteDocumentHandler() = default;
    // False when nothing was saved (cancelled or failed); the document stays modified.
    virtual bool saveRemote(TEditForm& form) = 0;
    virtual void reloadRemote(TEditForm& form) = 0;
};

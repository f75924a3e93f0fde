// The "Open Recent" submenu: the paths of recently opened files, most recent first.
#pragma once

#include <QMenu>
#include <QStringList>

class TFrameForm;

// Stored in section "MRU" ("Count", then keys "0", "1", ...). Every stored entry is loaded
// (each path once); a run adds at most RecentFilesMax entries; saving writes the menu's
// entries and nothing else.
class RecentFiles {
public:
    static constexpr int RecentFilesMax = 7;

    explicit RecentFiles(TFrameForm& frame);

    QMenu& menu() { return menu_; }
    QStringList paths() const;

    void load();
    void save() const;
    // Moves path to the top (paths of FTP transfers, containing "NvUpload", are skipped).
    void add(const QString& path);

private:
    QAction* itemFor(const QString& path);

    TFrameForm& frame_;
    QMenu menu_;
};

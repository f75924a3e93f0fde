// The bytes of one file for the hex view: read page by page as they are looked at, with
// the changed bytes kept apart, so that a file of any size opens at once.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class RegularFileReader;

// Bytes are only overwritten, never inserted or deleted, so an offset always names the
// same byte of the file on disk and the model never holds more than its page cache
// (CachedPages pages) and the changes. Every file is read through RegularFileReader:
// only regular files open, and nothing blocks.
class HexByteModel {
public:
    static constexpr qint64 PageSize = 64 * 1024;
    static constexpr int CachedPages = 64;

    enum ByteFlag : quint8 {
        Changed = 1,
        // The byte could not be read (a read error, or the file became shorter than it
        // was when opened): it reads as 0 and cannot be saved.
        Unreadable = 2,
    };
    // Called between pages while saving with the bytes written so far and the total;
    // returning false cancels the save.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    HexByteModel();
    ~HexByteModel();
    HexByteModel(const HexByteModel&) = delete;
    HexByteModel& operator=(const HexByteModel&) = delete;

    // Shows the file at path instead of the current one, whose changes are dropped.
    // Throws ENotRegularFile or EFileError, and then keeps the current file and changes.
    void open(const QString& path);
    bool isOpen() const { return reader_ != nullptr; }
    // Empty until a file is open.
    const QString& fileName() const { return fileName_; }
    // The size the file had when it was opened.
    qint64 size() const { return size_; }

    // Up to count bytes from offset as they are now (changes applied), and each byte's
    // ByteFlags when flags is given; returns how many, fewer only at the end of the file.
    qint64 read(qint64 offset, qint64 count, quint8* bytes, quint8* flags = nullptr) const;
    quint8 byteAt(qint64 offset) const;

    // Overwrites the byte at offset (inside the file), as one undo step. A byte set back
    // to the file's own value no longer counts as changed.
    void setByte(qint64 offset, quint8 value);
    bool isModified() const { return !changes_.empty(); }
    qint64 changeCount() const { return qint64(changes_.size()); }
    bool canUndo() const { return !undo_.empty(); }
    // Takes back the last setByte; returns its offset, or -1 when there was none.
    qint64 undo();
    // Drops every change.
    void revert();

    // Writes every byte to path and then shows that file, with no changes. The write is
    // atomic (a temporary file renamed over path), streams the unchanged pages from the
    // open file, keeps a sparse file's holes, and leaves any file it replaces beside it
    // under path + backupExtension (none for an empty extension). Returns false, having
    // written nothing, when progress cancels. Throws EFileError (also ENotRegularFile when
    // path names a device, pipe or folder), and then path, the model's file and its
    // changes are as they were.
    bool save(const QString& path, const QString& backupExtension = QStringLiteral(".bak"),
              const Progress& progress = {});

private:
    struct Page {
        qint64 index = -1;
        quint64 lastUse = 0;
        bool unreadable = false;
        std::unique_ptr<quint8[]> bytes;
    };

    const Page& page(qint64 index) const;
    quint8 fileByte(qint64 offset) const;

    std::unique_ptr<RegularFileReader> reader_;
    QString fileName_;
    qint64 size_ = 0;
    std::map<qint64, quint8> changes_;
    // Each step: the offset and the change it replaced (-1: the byte was unchanged).
    std::vector<std::pair<qint64, int>> undo_;
    mutable std::vector<Page> pages_;
    mutable quint64 useClock_ = 0;
};

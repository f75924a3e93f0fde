/*
 * Presents a file's bytes as edited without loading it whole: page() caches up to CachedPages
 * pages read through reader_, read() copies from them and overlays changes_, a map of offset to
 * new byte, and setByte() and undo() edit changes_ while undo_ records each step's prior state.
 * save() streams pages plus changes into an atomic writer, then reopens the result.
 */
#include "hexview/HexByteModel.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"

#include <algorithm>
#include <cstring>

HexByteModel::HexByteModel() = default;
HexByteModel::~HexByteModel() = default;

// The reader is built before any member changes, so a constructor that throws leaves the current
// file and its changes as they were.
void HexByteModel::open(const QString& path)
{
    auto reader = std::make_unique<RegularFileReader>(path);
    reader_ = std::move(reader);
    fileName_ = path;
    size_ = reader_->size();
    changes_.clear();
    undo_.clear();
    pages_.clear();
}

const HexByteModel::Page& HexByteModel::page(qint64 index) const
{
    // Each lookup stamps the page with a fresh tick, so once the cache is full the page with the
    // smallest lastUse is the one reused.
    ++useClock_;
    for (Page& p : pages_)
        if (p.index == index) {
            p.lastUse = useClock_;
            return p;
        }
    Page* slot = nullptr;
    if (int(pages_.size()) < CachedPages) {
        pages_.emplace_back();
        slot = &pages_.back();
        slot->bytes = std::make_unique<quint8[]>(PageSize);
    } else {
        slot = &*std::min_element(pages_.begin(), pages_.end(),
                                  [](const Page& a, const Page& b) { return a.lastUse < b.lastUse; });
    }
    slot->index = index;
    slot->lastUse = useClock_;
    const qint64 start = index * PageSize;
    // Only the last page is cut short: with size_ 100000, page 1 starts at 65536 and wants 34464
    // bytes, and the rest of its buffer is zero-filled.
    const qint64 wanted = qMin(PageSize, size_ - start);
    qint64 got = 0;
    try {
        got = reader_->readAt(start, reinterpret_cast<char*>(slot->bytes.get()), wanted);
    } catch (const EFileError&) {
        got = 0;
    }
    // A page that comes back short reads as zeros and is marked, never shown as data.
    slot->unreadable = got < wanted;
    std::memset(slot->bytes.get() + got, 0, size_t(PageSize - got));
    return *slot;
}

quint8 HexByteModel::fileByte(qint64 offset) const
{
    return page(offset / PageSize).bytes[offset % PageSize];
}

qint64 HexByteModel::read(qint64 offset, qint64 count, quint8* bytes, quint8* flags) const
{
    if (!reader_ || offset < 0 || offset >= size_ || count <= 0)
        return 0;
    // A range crossing a page edge is copied in parts: offset 65530 with count 10 takes 6 bytes
    // from page 0 and 4 from page 1.
    count = qMin(count, size_ - offset);
    for (qint64 done = 0; done < count;) {
        const qint64 at = offset + done;
        const Page& p = page(at / PageSize);
        const qint64 inPage = at % PageSize;
        const qint64 n = qMin(count - done, PageSize - inPage);
        std::memcpy(bytes + done, p.bytes.get() + inPage, size_t(n));
        if (flags)
            std::memset(flags + done, p.unreadable ? Unreadable : 0, size_t(n));
        done += n;
    }
    for (auto it = changes_.lower_bound(offset); it != changes_.end() && it->first < offset + count; ++it) {
        bytes[it->first - offset] = it->second;
        if (flags)
            flags[it->first - offset] |= Changed;
    }
    return count;
}

quint8 HexByteModel::byteAt(qint64 offset) const
{
    quint8 byte = 0;
    read(offset, 1, &byte);
    return byte;
}

void HexByteModel::setByte(qint64 offset, quint8 value)
{
    if (!reader_ || offset < 0 || offset >= size_)
        return;
    // The step records what changes_ held at offset before this call (-1 for nothing), so undo()
    // restores exactly that, even an earlier change.
    const auto it = changes_.find(offset);
    undo_.emplace_back(offset, it == changes_.end() ? -1 : int(it->second));
    // Comparing with the file's own byte drops the entry when a byte is typed back to its disk
    // value, so isModified() can become false again.
    if (value == fileByte(offset))
        changes_.erase(offset);
    else
        changes_[offset] = value;
}

qint64 HexByteModel::undo()
{
    if (undo_.empty())
        return -1;
    const auto [offset, previous] = undo_.back();
    undo_.pop_back();
    if (previous < 0)
        changes_.erase(offset);
    else
        changes_[offset] = quint8(previous);
    return offset;
}

void HexByteModel::revert()
{
    changes_.clear();
    undo_.clear();
}

bool HexByteModel::save(const QString& path, const QString& backupExtension, const Progress& progress)
{
    if (!reader_)
        return false;
    const FileKind kind = KindOfFile(path);
    if (kind != FileKind::Missing && kind != FileKind::Regular)
        throw ENotRegularFile(path, kind);

    AtomicFileWriter writer(path);
    if (kind == FileKind::Regular && !backupExtension.isEmpty())
        writer.setBackupPath(path + backupExtension);
    std::vector<char> buffer(size_t(qMin(PageSize, qMax<qint64>(size_, 1))));
    // The source's layout: [pos, holeEnd) is a hole, [pos, dataEnd) data, as far as known.
    qint64 holeEnd = 0, dataEnd = 0;
    for (qint64 pos = 0; pos < size_;) {
        const qint64 length = qMin(PageSize, size_ - pos);
        // The reader is asked only once pos has passed both known ends: data further on means a
        // hole up to it, otherwise nextHole ends the data run, and no later hole means data to the
        // end.
        if (pos >= holeEnd && pos >= dataEnd) {
            const qint64 data = reader_->nextData(pos);
            if (data > pos) {
                holeEnd = data;
            } else {
                dataEnd = reader_->nextHole(pos);
                if (dataEnd <= pos) dataEnd = size_;
            }
        }
        const auto change = changes_.lower_bound(pos);
        const bool unchanged = change == changes_.end() || change->first >= pos + length;
        // Only a page lying wholly in the hole and unchanged is skipped; with holeEnd 100000, the
        // page at 65536 ends at 131072 and is read and written as data.
        if (pos + length <= holeEnd && unchanged) {
            writer.skip(length);
        } else {
            if (reader_->readAt(pos, buffer.data(), length) != length)
                throw EFileError(QStringLiteral("\"%1\" became shorter while it was shown; it was not saved to \"%2\".")
                                     .arg(fileName_, path));
            for (auto it = change; it != changes_.end() && it->first < pos + length; ++it)
                buffer[size_t(it->first - pos)] = char(it->second);
            writer.write(buffer.data(), length);
        }
        pos += length;
        if (progress && !progress(pos, size_))
            return false;
    }
    writer.commit();

    // The saved file is the one shown from now on.
    open(path);
    return true;
}

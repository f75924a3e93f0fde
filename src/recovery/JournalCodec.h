// The bytes of a crash journal: its frames, its records, and reading them back.
#pragma once

#include "recovery/JournalState.h"

#include <QByteArray>
#include <QByteArrayView>

// A journal file is Magic followed by frames. A frame is its payload's length (8 bytes,
// little-endian), the CRC-32 of the payload (4 bytes) and the payload: whole records,
// as many as one flush wrote. A frame cut short or damaged by a crash or a power loss
// fails its check; it and everything after it are ignored, so the journal reads as it was
// at the end of its last complete flush.
//
// A record is its kind (1 byte), its body's length (varint) and the body, so a reader
// skips kinds it does not know. Numbers are LEB128 varints (signed ones zigzagged);
// byte strings are a varint length and the bytes. Line indexes are 0-based.
namespace JournalCodec {

inline constexpr QByteArrayView Magic = "NvJrnl01";
inline constexpr int FrameHeaderSize = 12;

enum class Record : quint8 {
    State = 1,      // the document's JournalState
    Snapshot = 2,   // the whole text: a line count, then each line
    Base = 3,       // the whole text is a copy of the document's file beside the journal: its name and size
    Put = 4,        // a line, an offset, bytes removed there, bytes inserted there
    Insert = 5,     // a line, a count, then each inserted line
    Delete = 6,     // a line, a count
    Exchange = 7,   // two lines
    Clear = 8,      // no body
};

// ---- writing (appends to out) ----------------------------------------------------------
void appendVarint(QByteArray& out, quint64 value);
int varintSize(quint64 value);
void appendBytes(QByteArray& out, QByteArrayView bytes);
void appendState(QByteArray& out, const JournalState& state);
// The smallest splice that turns oldText into newText: what they share at both ends is
// left out.
void appendPut(QByteArray& out, int line, QByteArrayView oldText, QByteArrayView newText);
void appendDelete(QByteArray& out, int line, int count);
void appendExchange(QByteArray& out, int first, int second);
void appendClear(QByteArray& out);
void appendBase(QByteArray& out, const QString& name, qint64 size);
// Insert and Snapshot records take their lines from a buffer.
void appendInsert(QByteArray& out, const TEditorStringList& lines, int first, int count);
void appendSnapshot(QByteArray& out, const TEditorStringList& lines);

// A whole frame around records.
QByteArray frame(QByteArrayView records);
quint32 crc32(QByteArrayView bytes);

// ---- reading ---------------------------------------------------------------------------
// Reads one record or one value at a time from a frame's payload. Every read checks the
// bounds: a malformed payload makes ok() false and the reads return nothing more.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
    bool atEnd() const { return pos_ >= bytes_.size(); }
    bool ok() const { return ok_; }
    quint64 varint();
    qint64 signedVarint();
    QByteArrayView bytes();
    quint8 byte();
    // The next record's kind and body (a reader of its own).
    bool next(Record& kind, Reader& body);

private:
    bool fail() { ok_ = false; pos_ = bytes_.size(); return false; }
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

bool readState(Reader body, JournalState& state);

// The payloads of the complete, intact frames of a journal file's content, and where the
// last of them ends.
struct Frames {
    QList<QByteArrayView> payloads;
    qsizetype validLength = 0;
    bool magicOk = false;
};
Frames splitFrames(QByteArrayView file);

} // namespace JournalCodec

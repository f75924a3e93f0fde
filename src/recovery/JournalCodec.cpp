/*
 * Encodes the journal's records and reads them back. Each record is a kind byte, its body length
 * as a varint, and the body. A frame wraps a run of records in an 8-byte length and a CRC-32,
 * after the file's magic. Writers append records to a QByteArray and frame them. Reader walks
 * records with a sticky failure flag, and splitFrames keeps the frames up to the first torn or
 * corrupt one.
 */
#include "recovery/JournalCodec.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace JournalCodec {

namespace {

// Slicing-by-8 tables of the reflected CRC-32 (polynomial 0xEDB88320).
struct CrcTables {
    std::array<std::array<quint32, 256>, 8> t{};
    // t[0] holds each byte value divided bit by bit. Each t[s][i] is t[s-1][i] advanced by one
    // more zero byte, which lets crc32 consume eight bytes per step.
    CrcTables()
    {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (quint32 i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};
const CrcTables& tables()
{
    // Built once, on first use; a function-local static is initialized only once, even across
    // threads.
    static const CrcTables instance;
    return instance;
}

// Maps small negatives to small codes so their varints stay short: 0→0, -1→1, 1→2, -2→3. v >> 63
// is all ones when v is negative.
quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
// Reverses zigzag: 3 gives (3 >> 1) ^ -1 = 1 ^ -1 = -2.
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

void appendLE(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

quint64 readLE(const char* p, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i) v |= quint64(quint8(p[i])) << (8 * i);
    return v;
}

// The length prefix lets a reader skip any record, including a kind it does not know.
void appendHeader(QByteArray& out, Record kind, qsizetype bodySize)
{
    out.append(char(kind));
    appendVarint(out, quint64(bodySize));
}

// The size that appendBytes will write: a 200-byte line costs 2 + 200 = 202 bytes.
int bytesSize(qsizetype n) { return varintSize(quint64(n)) + int(qMin<qsizetype>(n, INT32_MAX)); }

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the word-wise comparisons below count bytes from the low end");

// How many bytes a and b share at their start, and at their end, within n bytes; eight
// at a time, since a line of a minified file may be megabytes long.
qsizetype sharedPrefix(const char* a, const char* b, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return i + __builtin_ctzll(x ^ y) / 8;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

qsizetype sharedSuffix(const char* aEnd, const char* bEnd, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, aEnd - i - 8, 8);
        std::memcpy(&y, bEnd - i - 8, 8);
        if (x != y)
            return i + __builtin_clzll(x ^ y) / 8;
    }
    while (i < n && aEnd[-i - 1] == bEnd[-i - 1]) ++i;
    return i;
}

} // namespace

quint32 crc32(QByteArrayView bytes)
{
    const auto& t = tables().t;
    quint32 c = 0xFFFFFFFFu;
    const auto* p = reinterpret_cast<const quint8*>(bytes.data());
    qsizetype n = bytes.size();
    while (n >= 8) {
        quint32 lo;
        quint32 hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        // The running CRC is folded into the first four bytes. The first byte uses t[7] because
        // seven more bytes follow it in this step.
        lo ^= c;
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n-- > 0) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---- writing ---------------------------------------------------------------------------

void appendVarint(QByteArray& out, quint64 value)
{
    char buffer[10];
    int n = 0;
    // Seven bits per byte, lowest first, with the high bit marking that more bytes follow: 300
    // becomes 0xAC 0x02. Ten bytes are enough for 64 bits.
    while (value >= 0x80) {
        buffer[n++] = char((value & 0x7F) | 0x80);
        value >>= 7;
    }
    buffer[n++] = char(value);
    out.append(buffer, n);
}

// Must count exactly the bytes appendVarint writes, because record bodies are sized before they
// are written.
int varintSize(quint64 value)
{
    int n = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++n;
    }
    return n;
}

void appendBytes(QByteArray& out, QByteArrayView bytes)
{
    appendVarint(out, quint64(bytes.size()));
    out.append(bytes.data(), bytes.size());
}

void appendState(QByteArray& out, const JournalState& s)
{
    QByteArray body;
    // The version of this record's layout: 2 adds the tab position at the end. Readers of
    // version 1 read as far as they know and ignore the rest.
    const bool withPosition = s.tabPosition >= 0;
    // A negative tabPosition writes version 1 and leaves the position field out.
    appendVarint(body, withPosition ? 2 : 1);
    appendBytes(body, s.fileName.toUtf8());
    appendBytes(body, s.remote);
    body.append(char(s.encoding.form));
    appendBytes(body, s.encoding.codePage);
    body.append(char(s.encoding.byteOrderMark));
    body.append(char(s.lineBreak));
    body.append(char(s.modified));
    // Zigzag is needed here because a missing file's size is -1.
    appendVarint(body, zigzag(s.stamp.size));
    appendVarint(body, zigzag(s.stamp.modifiedNs));
    appendVarint(body, s.stamp.inode);
    appendVarint(body, s.stamp.device);
    // A caret below 1 is written as 1.
    appendVarint(body, quint64(qMax(s.caretLine, 1)));
    appendVarint(body, quint64(qMax(s.caretChar, 1)));
    appendBytes(body, s.preview);
    if (withPosition)
        appendVarint(body, quint64(s.tabPosition));
    appendHeader(out, Record::State, body.size());
    out.append(body);
}

void appendPut(QByteArray& out, int line, QByteArrayView oldText, QByteArrayView newText)
{
    // What both share at the start and, of the rest, at the end.
    const qsizetype shorter = qMin(oldText.size(), newText.size());
    // For "hello world" becoming "hello there world": shorter is 11 and prefix is 6. The suffix is
    // "world" (5), so removed is 0 and inserted is "there ".
    const qsizetype prefix = shorter ? sharedPrefix(oldText.data(), newText.data(), shorter) : 0;
    // The suffix search is limited to what the prefix left, so the two never overlap. It is
    // skipped when one text starts with the whole of the other.
    const qsizetype suffix = shorter - prefix
        ? sharedSuffix(oldText.data() + oldText.size(), newText.data() + newText.size(), shorter - prefix) : 0;
    const qsizetype removed = oldText.size() - prefix - suffix;
    const QByteArrayView inserted = newText.sliced(prefix, newText.size() - prefix - suffix);
    // The header carries the body length before the body, so the length is computed first and must
    // equal the bytes appended below.
    const qsizetype body = varintSize(quint64(line)) + varintSize(quint64(prefix)) + varintSize(quint64(removed)) +
                           varintSize(quint64(inserted.size())) + inserted.size();
    appendHeader(out, Record::Put, body);
    appendVarint(out, quint64(line));
    appendVarint(out, quint64(prefix));
    appendVarint(out, quint64(removed));
    appendBytes(out, inserted);
}

void appendDelete(QByteArray& out, int line, int count)
{
    // Only the position and count are recorded; the deleted lines' text is not kept.
    appendHeader(out, Record::Delete, varintSize(quint64(line)) + varintSize(quint64(count)));
    appendVarint(out, quint64(line));
    appendVarint(out, quint64(count));
}

void appendExchange(QByteArray& out, int first, int second)
{
    appendHeader(out, Record::Exchange, varintSize(quint64(first)) + varintSize(quint64(second)));
    appendVarint(out, quint64(first));
    appendVarint(out, quint64(second));
}

void appendClear(QByteArray& out)
{
    appendHeader(out, Record::Clear, 0);
}

// Names the copy of the base file and its size, which the writer produces separately.
void appendBase(QByteArray& out, const QString& name, qint64 size)
{
    QByteArray body;
    appendBytes(body, name.toUtf8());
    appendVarint(body, quint64(size));
    appendHeader(out, Record::Base, body.size());
    out.append(body);
}

void appendInsert(QByteArray& out, const TEditorStringList& lines, int first, int count)
{
    // The sizes are summed first, so the header can be written and one reserve covers all the
    // lines. The extra 12 bytes cover the kind byte and the length varint.
    qsizetype body = varintSize(quint64(first)) + varintSize(quint64(count));
    for (int i = first; i < first + count; ++i) body += bytesSize(lines.LineView(i).size());
    out.reserve(out.size() + body + 12);
    appendHeader(out, Record::Insert, body);
    appendVarint(out, quint64(first));
    appendVarint(out, quint64(count));
    for (int i = first; i < first + count; ++i) appendBytes(out, lines.LineView(i));
}

void appendSnapshot(QByteArray& out, const TEditorStringList& lines)
{
    // The line count comes first, then each line with its own length.
    const int count = lines.Count();
    qsizetype body = varintSize(quint64(count));
    for (int i = 0; i < count; ++i) body += bytesSize(lines.LineView(i).size());
    out.reserve(out.size() + body + 12);
    appendHeader(out, Record::Snapshot, body);
    appendVarint(out, quint64(count));
    for (int i = 0; i < count; ++i) appendBytes(out, lines.LineView(i));
}

QByteArray frame(QByteArrayView records)
{
    QByteArray out;
    out.reserve(FrameHeaderSize + records.size());
    // The 8 + 4 header bytes written here are the ones splitFrames reads back at the same offsets.
    appendLE(out, quint64(records.size()), 8);
    appendLE(out, crc32(records), 4);
    out.append(records.data(), records.size());
    return out;
}

// ---- reading ---------------------------------------------------------------------------

quint64 Reader::varint()
{
    quint64 value = 0;
    // A varint is at most ten bytes (shifts 0 to 63). Running out of input or needing an eleventh
    // byte fails and yields 0.
    for (int shift = 0; shift < 64; shift += 7) {
        if (pos_ >= bytes_.size()) {
            fail();
            return 0;
        }
        const quint8 b = quint8(bytes_[pos_++]);
        value |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return value;
    }
    fail();
    return 0;
}

qint64 Reader::signedVarint()
{
    return unzigzag(varint());
}

quint8 Reader::byte()
{
    if (pos_ >= bytes_.size()) {
        fail();
        return 0;
    }
    return quint8(bytes_[pos_++]);
}

QByteArrayView Reader::bytes()
{
    const quint64 n = varint();
    // A length longer than what remains fails instead of slicing beyond the input.
    if (!ok_ || n > quint64(bytes_.size() - pos_)) {
        fail();
        return {};
    }
    const QByteArrayView view = bytes_.sliced(pos_, qsizetype(n));
    pos_ += qsizetype(n);
    return view;
}

bool Reader::next(Record& kind, Reader& body)
{
    // Each body gets its own Reader over its slice, so a body read short or past its end fails
    // only in that reader, and the outer position still moves to the next record.
    if (atEnd())
        return false;
    kind = Record(byte());
    const quint64 n = varint();
    // A truncated header or body ends the walk with the reader failed.
    if (!ok_ || n > quint64(bytes_.size() - pos_))
        return fail();
    body = Reader(bytes_.sliced(pos_, qsizetype(n)));
    pos_ += qsizetype(n);
    return true;
}

bool readState(Reader body, JournalState& s)
{
    // Version 0 is rejected. Newer versions are read like version 2, and anything after the known
    // fields is left unread in the body slice.
    const quint64 version = body.varint();
    if (version < 1)
        return false;
    JournalState read;
    // Reads after a failure yield empty values; the single ok() check at the end rejects the
    // record and leaves s unchanged.
    read.fileName = QString::fromUtf8(body.bytes());
    read.remote = body.bytes().toByteArray();
    const quint8 form = body.byte();
    if (form > DocumentEncoding::Utf32BE)
        return false;
    read.encoding.form = DocumentEncoding::Form(form);
    read.encoding.codePage = body.bytes().toByteArray();
    read.encoding.byteOrderMark = body.byte() != 0;
    const quint8 lineBreak = body.byte();
    if (lineBreak > quint8(LineBreakStyle::Cr))
        return false;
    read.lineBreak = LineBreakStyle(lineBreak);
    read.modified = body.byte() != 0;
    read.stamp.size = body.signedVarint();
    read.stamp.modifiedNs = body.signedVarint();
    read.stamp.inode = body.varint();
    read.stamp.device = body.varint();
    // Values too large for an int are clamped to INT32_MAX.
    read.caretLine = int(qMin<quint64>(body.varint(), INT32_MAX));
    read.caretChar = int(qMin<quint64>(body.varint(), INT32_MAX));
    read.preview = body.bytes().toByteArray();
    if (version >= 2)
        read.tabPosition = int(qMin<quint64>(body.varint(), INT32_MAX));
    if (!body.ok())
        return false;
    s = std::move(read);
    return true;
}

Frames splitFrames(QByteArrayView file)
{
    Frames frames;
    // Without the magic, the result has magicOk false and no frames.
    if (!file.startsWith(Magic))
        return frames;
    frames.magicOk = true;
    qsizetype pos = Magic.size();
    frames.validLength = pos;
    // validLength ends just after the last frame that fits and whose CRC matches, so a frame torn
    // by a crash is where reading stops.
    while (file.size() - pos >= FrameHeaderSize) {
        const quint64 length = readLE(file.data() + pos, 8);
        const quint32 crc = quint32(readLE(file.data() + pos + 8, 4));
        // A length beyond the end of the file marks a torn frame.
        if (length > quint64(file.size() - pos - FrameHeaderSize))
            break;
        const QByteArrayView payload = file.sliced(pos + FrameHeaderSize, qsizetype(length));
        if (crc32(payload) != crc)
            break;
        frames.payloads.append(payload);
        pos += FrameHeaderSize + qsizetype(length);
        frames.validLength = pos;
    }
    return frames;
}

} // namespace JournalCodec

/*
 * Turns a file's bytes into buffer text and back. DecodeFile lets a byte-order mark decide first;
 * without one, a scan for valid UTF-8 and NUL bytes chooses between UTF-8 and the fallback.
 * DecodeFileAs strips a matching mark and then does one of two things: it keeps the bytes (UTF-8,
 * single-byte), or it turns UTF-16/32 units into UTF-8 through decodeUnits. ScanFileBytes is the
 * same scan done piece by piece, with its verdict carried in a FileBytesScan. For writing,
 * AppendUnicodeForm and FirstUnwritable walk the UTF-8 text with writableAt. It accepts the
 * three-byte surrogate forms that decodeUnits writes, so a lone surrogate comes back unchanged.
 */
#include "encoding/FileTextCodec.h"

#include "encoding/UnicodeConversion.h"

#include <cstring>

namespace {

constexpr quint64 HighBits = 0x8080808080808080ull;
constexpr quint64 LowBits = 0x0101010101010101ull;

bool hasZeroByte(quint64 word)
{
    // Nonzero exactly when some byte is zero. A zero byte becomes 0xFF after the subtraction, so
    // its high bit is set, and ~word keeps that bit. ~word clears the high bit of any byte that
    // was already 0x80 or above.
    return ((word - LowBits) & ~word & HighBits) != 0;
}

// The whole of text: a sequence cut off by its end is not UTF-8 either.
FileBytesScan scanBytes(QByteArrayView text)
{
    FileBytesScan scan;
    // ScanFileBytes leaves a sequence cut off at the end unchecked. Nothing follows this text, so
    // any unchecked tail makes it invalid.
    if (ScanFileBytes(scan, text) < text.size())
        scan.validUtf8 = false;
    return scan;
}

// Writes cp as UTF-8 at d (a surrogate in its three-byte form); returns the bytes written.
int putUtf8(char* d, char32_t cp)
{
    if (cp < 0x80) {
        d[0] = char(cp);
        return 1;
    }
    // Example: U+00E9 gives 0xC0|0x03 = 0xC3 and 0x80|0x29 = 0xA9.
    if (cp < 0x800) {
        d[0] = char(0xC0 | (cp >> 6));
        d[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        d[0] = char(0xE0 | (cp >> 12));
        d[1] = char(0x80 | ((cp >> 6) & 0x3F));
        d[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    d[0] = char(0xF0 | (cp >> 18));
    d[1] = char(0x80 | ((cp >> 12) & 0x3F));
    d[2] = char(0x80 | ((cp >> 6) & 0x3F));
    d[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

bool isLittleEndian(DocumentEncoding::Form form)
{
    return form == DocumentEncoding::Utf16LE || form == DocumentEncoding::Utf32LE;
}

bool isUtf32(DocumentEncoding::Form form)
{
    return form == DocumentEncoding::Utf32LE || form == DocumentEncoding::Utf32BE;
}

// UTF-16 or UTF-32 units to UTF-8. A lone surrogate keeps its three-byte form so that
// saving gives it back; bytes that form no unit, and UTF-32 values beyond U+10FFFF,
// become U+FFFD.
DecodedFile decodeUnits(QByteArrayView body, DocumentEncoding encoding)
{
    DecodedFile result;
    result.encoding = encoding;
    const bool wide = isUtf32(encoding.form);
    const bool little = isLittleEndian(encoding.form);
    const int unitSize = wide ? 4 : 2;
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    const qsizetype units = body.size() / unitSize;
    auto unitAt = [&](qsizetype k) -> char32_t {
        const unsigned char* u = p + k * unitSize;
        if (!wide) return little ? char32_t(u[0] | u[1] << 8) : char32_t(u[1] | u[0] << 8);
        return little ? char32_t(u[0]) | char32_t(u[1]) << 8 | char32_t(u[2]) << 16 | char32_t(u[3]) << 24
                      : char32_t(u[3]) | char32_t(u[2]) << 8 | char32_t(u[1]) << 16 | char32_t(u[0]) << 24;
    };
    // Upper bound on the output size. A UTF-16 unit writes at most 3 bytes, and a surrogate pair
    // writes 4 bytes for its two units. A UTF-32 unit writes at most 4 bytes. The extra 3 bytes
    // hold the U+FFFD for a trailing partial unit.
    QByteArray out(units * (wide ? 4 : 3) + 3, Qt::Uninitialized);
    char* const start = out.data();
    char* d = start;
    auto replaced = [&] {
        if (result.firstReplaced < 0) result.firstReplaced = d - start;
        d += putUtf8(d, 0xFFFD);
    };
    for (qsizetype k = 0; k < units; ++k) {
        char32_t cp = unitAt(k);
        if (cp < 0x80) {
            *d++ = char(cp);
            continue;
        }
        // A high surrogate is combined only when a low one follows it. Any other surrogate reaches
        // putUtf8 and keeps its three-byte form. Example: D83D DE00 gives U+1F600, written as four
        // bytes.
        if (!wide && QChar::isHighSurrogate(cp) && k + 1 < units && QChar::isLowSurrogate(unitAt(k + 1))) {
            cp = QChar::surrogateToUcs4(char16_t(cp), char16_t(unitAt(k + 1)));
            ++k;
        }
        if (cp > 0x10FFFF) replaced();
        else d += putUtf8(d, cp);
    }
    // Bytes left over that make no whole unit become one U+FFFD at the end. Example: 5 bytes of
    // UTF-16 give two units and one U+FFFD.
    if (body.size() % unitSize != 0)
        replaced();
    out.truncate(d - start);
    result.text = std::move(out);
    result.notice = result.firstReplaced >= 0 ? FileNotice::Undecodable : FileNotice::None;
    return result;
}

bool startsWith(QByteArrayView bytes, const QByteArray& prefix)
{
    return !prefix.isEmpty() && bytes.startsWith(prefix);
}

// The notice for text that reached the buffer: NUL bytes outrank everything.
void noteBinary(DecodedFile& file)
{
    // The test runs on the decoded text. A NUL unit in UTF-16 therefore counts, while the zero
    // halves of ordinary units do not. Binary then overrides an Undecodable notice.
    if (file.text.contains('\0'))
        file.notice = FileNotice::Binary;
}

} // namespace

bool IsValidUtf8(QByteArrayView text)
{
    return scanBytes(text).validUtf8;
}

qsizetype ScanFileBytes(FileBytesScan& scan, QByteArrayView piece)
{
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const qsizetype size = piece.size();
    if (!scan.validUtf8) {
        // Only NUL bytes matter any more.
        if (!scan.nul && size > 0) scan.nul = std::memchr(p, 0, size_t(size)) != nullptr;
        return size;
    }
    qsizetype i = 0;
    while (i < size) {
        // Eight bytes at a time: a word with no high bit set is all ASCII and needs only the NUL
        // test.
        if (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if (!(word & HighBits)) {
                if (hasZeroByte(word)) scan.nul = true;
                i += 8;
                continue;
            }
        }
        if (p[i] < 0x80) {
            if (p[i] == 0) scan.nul = true;
            ++i;
            continue;
        }
        char32_t cp;
        const int n = Utf8SequenceLength(p + i, size - i, &cp);
        if (n > 0) {
            i += n;
            continue;
        }
        // A lead byte whose continuation bytes so far are all there is may be completed
        // by the next piece.
        const int wanted = p[i] >= 0xF0 ? 4 : p[i] >= 0xE0 ? 3 : 2;
        const bool lead = p[i] >= 0xC2 && p[i] <= 0xF4;
        // Example: a piece ends with 0xE2 0x82. wanted is 3, only 2 bytes are left, and 0x82 is a
        // continuation byte. The scan returns the offset of 0xE2, and the caller passes those two
        // bytes again with the next piece.
        bool cut = lead && size - i < wanted;
        for (qsizetype k = i + 1; cut && k < size; ++k)
            cut = (p[k] & 0xC0) == 0x80;
        if (cut)
            return i;
        // The first real fault decides the verdict. Only NUL is still looked for in the rest of
        // this piece, and later pieces take the early path at the top.
        scan.validUtf8 = false;
        if (!scan.nul) scan.nul = std::memchr(p + i, 0, size_t(size - i)) != nullptr;
        return size;
    }
    return size;
}

DecodedFile DecodeFileAs(QByteArray bytes, const DocumentEncoding& encoding)
{
    // The mark bytes are asked for with the flag forced on, so the flag the caller passed does not
    // matter. The result's flag says only whether the file had the mark.
    DocumentEncoding marked = encoding;
    marked.byteOrderMark = true;
    const QByteArray mark = marked.byteOrderMarkBytes();
    marked.byteOrderMark = startsWith(bytes, mark);
    if (marked.byteOrderMark)
        bytes.remove(0, mark.size());
    switch (encoding.form) {
    case DocumentEncoding::Utf8: {
        const FileBytesScan scan = scanBytes(bytes);
        // The text is the file's bytes; the notice is Binary first, then InvalidUtf8, then None.
        DecodedFile file{std::move(bytes), marked, FileNotice::None, -1};
        file.notice = scan.nul ? FileNotice::Binary : scan.validUtf8 ? FileNotice::None : FileNotice::InvalidUtf8;
        return file;
    }
    case DocumentEncoding::SingleByte: {
        DecodedFile file{std::move(bytes), encoding, FileNotice::None, -1};
        noteBinary(file);
        return file;
    }
    default: {
        DecodedFile file = decodeUnits(bytes, marked);
        noteBinary(file);
        return file;
    }
    }
}

DecodedFile DecodeFile(QByteArray bytes, const DocumentEncoding& fallback)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return DecodeFileAs(std::move(bytes), DocumentEncoding::utf8(true));
    // A UTF-32 LE mark also starts like a UTF-16 LE one: UTF-32 only when the rest reads
    // as UTF-32 without a fault.
    if (view.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) && (bytes.size() - 4) % 4 == 0) {
        // The bytes are passed as a copy, not moved. A UTF-32 read with a fault falls back to the
        // UTF-16 LE test below, which needs the same bytes.
        DecodedFile file = DecodeFileAs(bytes, DocumentEncoding::utf32(true));
        if (file.firstReplaced < 0)
            return file;
    }
    if (view.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return DecodeFileAs(std::move(bytes), DocumentEncoding::utf32(false));
    if (view.startsWith("\xFF\xFE"))
        return DecodeFileAs(std::move(bytes), DocumentEncoding::utf16(true));
    if (view.startsWith("\xFE\xFF"))
        return DecodeFileAs(std::move(bytes), DocumentEncoding::utf16(false));

    // With no mark, the scan alone decides. The fallback is used only for invalid UTF-8, so pure
    // ASCII opens as UTF-8 with no notice.
    const FileBytesScan scan = scanBytes(bytes);
    const DocumentEncoding encoding = scan.validUtf8 ? DocumentEncoding::utf8() : fallback;
    const FileNotice notice = scan.nul ? FileNotice::Binary : scan.validUtf8 ? FileNotice::None : FileNotice::NotUtf8;
    return {std::move(bytes), encoding, notice, -1};
}

namespace {

// The code point of the character at i of UTF-8 text written out in a Unicode form, its
// length in *n; false for a byte that no form can hold.
bool writableAt(const unsigned char* p, qsizetype size, qsizetype i, char32_t* cp, int* n)
{
    *n = Utf8SequenceLength(p + i, size - i, cp);
    if (*n > 0)
        return true;
    // The three-byte form of a surrogate (0xED 0xA0..0xBF 0x80..0xBF) stands for itself.
    if (p[i] == 0xED && i + 2 < size && (p[i + 1] & 0xE0) == 0xA0 && (p[i + 2] & 0xC0) == 0x80) {
        *cp = 0xD000 | char32_t(p[i + 1] & 0x3F) << 6 | char32_t(p[i + 2] & 0x3F);
        *n = 3;
        return true;
    }
    *n = 1;
    return false;
}

} // namespace

qsizetype AppendUnicodeForm(QByteArray& out, QByteArrayView text, DocumentEncoding::Form form)
{
    const bool wide = isUtf32(form);
    const bool little = isLittleEndian(form);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    const qsizetype base = out.size();
    // Each input byte yields at most 2 bytes of UTF-16 or 4 of UTF-32. A 4-byte sequence becomes a
    // surrogate pair, and a bad byte becomes one U+FFFD unit. The surplus is cut off by the
    // truncate at the end.
    out.resize(base + size * (wide ? 4 : 2));   // every character takes at least as many bytes
    char* d = out.data() + base;
    char* const start = d;
    auto unit16 = [&](char32_t u) {
        if (little) { d[0] = char(u & 0xFF); d[1] = char(u >> 8); }
        else { d[0] = char(u >> 8); d[1] = char(u & 0xFF); }
        d += 2;
    };
    qsizetype loss = -1;
    for (qsizetype i = 0; i < size;) {
        char32_t cp;
        int n;
        if (p[i] < 0x80) {
            cp = p[i];
            n = 1;
        } else if (!writableAt(p, size, i, &cp, &n)) {
            if (loss < 0) loss = i;
            cp = 0xFFFD;
        }
        i += n;
        if (wide) {
            // k counts bytes from the least significant one. Little-endian puts byte k at d[k];
            // big-endian puts it at d[3-k].
            for (int k = 0; k < 4; ++k) d[little ? k : 3 - k] = char((cp >> (8 * k)) & 0xFF);
            d += 4;
        } else if (cp >= 0x10000) {
            unit16(QChar::highSurrogate(cp));
            unit16(QChar::lowSurrogate(cp));
        } else {
            unit16(cp);
        }
    }
    out.truncate(base + (d - start));
    return loss;
}

qsizetype FirstUnwritable(QByteArrayView text, DocumentEncoding::Form form)
{
    if (form == DocumentEncoding::Utf8 || form == DocumentEncoding::SingleByte)
        return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        int n;
        if (!writableAt(p, size, i, &cp, &n))
            return i;
        i += n;
    }
    return -1;
}

bool LineBreaksSurviveSaving(QByteArrayView text)
{
    if (text.isEmpty())
        return true;
    const char last = text.back();
    if (last != '\n' && last != '\r')
        return false;
    bool pairs = false, lonelyCr = false, lonelyLf = false;
    const char* p = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (p[i] == '\r') {
            if (i + 1 < size && p[i + 1] == '\n') {
                pairs = true;
                ++i;
            } else {
                lonelyCr = true;
            }
        } else if (p[i] == '\n') {
            lonelyLf = true;
        }
    }
    // Passes when exactly one kind of break was seen. Example: "a\r\nb\n" sets pairs and lonelyLf,
    // so it fails; "a\r\nb\r\n" sets only pairs, so it passes.
    return int(pairs) + int(lonelyCr) + int(lonelyLf) == 1;
}

// Turning a file's bytes into a document's text and back: detection, byte-order marks, UTF-16 and UTF-32.
#pragma once

#include "encoding/DocumentEncoding.h"

#include <QByteArray>
#include <QByteArrayView>

// What a document window tells the user about how its file was read.
enum class FileNotice : quint8 {
    None,
    Binary,        // the file holds NUL bytes
    NotUtf8,       // not valid UTF-8: opened in the fallback code page
    InvalidUtf8,   // opened as UTF-8 on request; the bytes that are not UTF-8 show as placeholders
    Undecodable,   // some bytes could not be read in the chosen encoding and became U+FFFD
};

struct DecodedFile {
    QByteArray text;   // what the document's buffer holds (UTF-8 for every Unicode form)
    DocumentEncoding encoding;
    FileNotice notice = FileNotice::None;
    // The offset in text of the first U+FFFD that stands for bytes that could not be
    // read (Undecodable), else -1.
    qsizetype firstReplaced = -1;
};

// Reads a file's bytes as a user expects: a byte-order mark decides (UTF-8, UTF-16 LE or
// BE, UTF-32 LE or BE, the mark itself left out of the text); otherwise valid UTF-8 opens
// as UTF-8 and anything else in fallback, a single-byte code page. Single-byte and UTF-8
// text keeps every byte (the result shares the given array).
DecodedFile DecodeFile(QByteArray bytes, const DocumentEncoding& fallback);
// Reads the bytes in the given encoding; a leading mark of that encoding is taken as the
// mark, and the result's encoding says whether there was one.
DecodedFile DecodeFileAs(QByteArray bytes, const DocumentEncoding& encoding);

// Whether every byte belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(QByteArrayView text);

// What DecodeFile decides on, found by a scan of a file's bytes in pieces as they are read.
struct FileBytesScan {
    bool validUtf8 = true;
    bool nul = false;
};
// Scans piece, which starts where the previous piece's checked bytes ended; returns how
// many of its bytes are checked. Only a sequence cut off by the end of the piece stays
// unchecked, to be passed again at the start of the next piece; at the end of the file
// such bytes are not valid UTF-8.
qsizetype ScanFileBytes(FileBytesScan& scan, QByteArrayView piece);

// UTF-8 text (a line of a Unicode document) in a UTF-16 or UTF-32 form, appended to out.
// The three-byte forms of lone surrogates, which reading such a file produces, give the
// surrogate back. Any other byte that is not UTF-8 cannot be written: it becomes U+FFFD,
// and the result is the offset of the first such byte in text, else -1.
qsizetype AppendUnicodeForm(QByteArray& out, QByteArrayView text, DocumentEncoding::Form form);
// The offset of the first byte AppendUnicodeForm could not write, or -1.
qsizetype FirstUnwritable(QByteArrayView text, DocumentEncoding::Form form);

// Whether loading the text into a buffer and saving it with the style the buffer finds
// gives back the same bytes: the text is empty, or it ends with a line break and uses one
// kind of break throughout.
bool LineBreaksSurviveSaving(QByteArrayView text);

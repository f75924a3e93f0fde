// The encoding a document's file is read and written in.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class CharacterSet;

// A document's buffer holds either UTF-8 (for every Unicode form: a UTF-16 or UTF-32 file
// is edited as UTF-8 and converted back when saved) or the bytes of a single-byte code
// page. A byte-order mark is not part of the text; it is written back when the file
// had one.
struct DocumentEncoding {
    enum Form : quint8 { Utf8, SingleByte, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

    Form form = Utf8;
    QByteArray codePage;   // SingleByte only: the code page's name as the codec layer spells it
    bool byteOrderMark = false;

    static DocumentEncoding utf8(bool byteOrderMark = false) { return {Utf8, {}, byteOrderMark}; }
    // A code page by any of its names; a name that stands for a Unicode form gives that
    // form (with a mark for UTF-16 and UTF-32), an unknown name gives windows-1252.
    static DocumentEncoding named(const QByteArray& name);
    static DocumentEncoding utf16(bool littleEndian, bool byteOrderMark = true)
    {
        return {littleEndian ? Utf16LE : Utf16BE, {}, byteOrderMark};
    }
    static DocumentEncoding utf32(bool littleEndian, bool byteOrderMark = true)
    {
        return {littleEndian ? Utf32LE : Utf32BE, {}, byteOrderMark};
    }

    bool isSingleByte() const { return form == SingleByte; }
    // Whether the buffer holds UTF-8.
    bool holdsUtf8() const { return form != SingleByte; }
    // The character set of the buffer's bytes.
    const CharacterSet& charset() const;
    // "UTF-8", "UTF-8 BOM", "UTF-16 LE", "windows-1252", "KOI8-R", ...
    QString name() const;
    // A name for menus: the code pages of the Encoding dialog under its names
    // ("Windows 1251", "DOS 866", "Mac Cyrillic"), the others as name() gives them.
    QString label() const;
    // The mark's bytes for this form (empty without a mark).
    QByteArray byteOrderMarkBytes() const;

    friend bool operator==(const DocumentEncoding&, const DocumentEncoding&) = default;
};

// The encodings a document can be reopened or saved in, in menu order: UTF-8, UTF-16 LE
// and BE, windows-1252, ISO-8859-1, ISO-8859-15, then the code pages of the Encoding
// dialog.
const QList<DocumentEncoding>& OfferedEncodings();

// The code page files that are not UTF-8 open in: the setting "General" / "AnsiCodePage"
// of the settings file (windows-1252 when it is missing or names no single-byte code page).
DocumentEncoding AnsiCodePage();

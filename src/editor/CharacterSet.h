// What a character is in a document's encoding: its bytes, its class, its case, its width.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A document is bytes. In a UTF-8 document a valid multi-byte sequence is one character;
// every other byte (ASCII, or a byte that is not part of a valid sequence) is a
// character of its own. In a single-byte document every byte is a character and its
// meaning comes from the code page's table.
//
// Code points: a valid character decodes to its Unicode code point; an invalid byte b
// decodes to U+DC00 + b (a lone surrogate, which no valid text contains), so decoding
// and encoding round-trip any bytes. Such a character is neither a letter nor a digit
// and paints as a placeholder.
//
// Instances are immutable and shared; utf8() and singleByte() return long-lived objects.
class CharacterSet {
public:
    static const CharacterSet& utf8();
    // A single-byte code page by name ("windows-1252", "ISO-8859-5", "KOI8-R", ...);
    // an unknown name gives windows-1252.
    static const CharacterSet& singleByte(const QByteArray& codePage);

    bool isUtf8() const { return utf8_; }
    const QByteArray& name() const { return name_; }

    // Bytes of the character starting at i (1 at an invalid byte or past the end).
    int charLength(QByteArrayView line, qsizetype i) const;
    // Whether byte i lies inside a character that starts before it (the second or a
    // later byte of a multi-byte character).
    bool isContinuation(QByteArrayView line, qsizetype i) const;
    // The first byte of the character containing byte i (i itself when i is at a
    // character start or outside the line).
    qsizetype charStart(QByteArrayView line, qsizetype i) const;
    // The start of the next character after the one at i, and of the one before i.
    qsizetype nextChar(QByteArrayView line, qsizetype i) const { return i + charLength(line, i); }
    qsizetype prevChar(QByteArrayView line, qsizetype i) const;

    // The code point of the character at i; *length gets its byte count when given.
    char32_t decode(QByteArrayView line, qsizetype i, int* length = nullptr) const;
    // The bytes of a code point (an escaped invalid byte gives that byte back; a code
    // point the code page lacks gives "?").
    QByteArray encode(char32_t codePoint) const;
    // Appends the encoding of codePoint to out.
    void appendEncoded(QByteArray& out, char32_t codePoint) const;

    bool isLetterOrDigit(char32_t codePoint) const;
    bool isLetter(char32_t codePoint) const;
    char32_t toUpper(char32_t codePoint) const;
    char32_t toLower(char32_t codePoint) const;
    // Whole texts, character by character (invalid bytes stay as they are).
    QByteArray upper(QByteArrayView text) const;
    QByteArray lower(QByteArrayView text) const;
    // Swaps the case of every letter.
    QByteArray toggledCase(QByteArrayView text) const;

    // Screen cells the character takes: 2 for East Asian wide and full-width
    // characters, 1 for everything else (tabs are the caller's business).
    static int cellWidth(char32_t codePoint);
    // Cells of a whole text without tab expansion.
    int cellCount(QByteArrayView text) const;

    QString toUnicode(QByteArrayView text) const;
    // Characters the code page lacks become "?".
    QByteArray fromUnicode(QStringView text) const;

    static bool isEscapedByte(char32_t codePoint) { return codePoint >= 0xDC80 && codePoint <= 0xDCFF; }

private:
    CharacterSet(bool utf8, QByteArray name);
    char32_t mapCase(char32_t codePoint, bool upper) const;

    bool utf8_;
    QByteArray name_;
    char32_t toUnicode_[256] = {};   // single-byte: the code point of each byte
};

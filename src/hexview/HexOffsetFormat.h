// The offset column's format text, and reading an offset the user typed.
#pragma once

#include <QString>

// A format text has the form "[-]![radix]:[prefix]|[suffix]":
//   "-"        the number has as many digits as the file's largest offset needs (at
//              least 2), so every row lines up; without it at least 8 digits
//   "!radix"   the radix, itself written in hexadecimal ("!10" is sixteen, "!A" ten),
//              2 to 36
//   ":prefix"  text before the number, up to "|"
//   "|suffix"  text after the number
// Digits above 9 are capital letters. A text that does not have this form gives the
// default, "-!10:0x|": "0x" and hexadecimal digits, as wide as the file needs.
class HexOffsetFormat {
public:
    static constexpr const char* DefaultText = "-!10:0x|";

    explicit HexOffsetFormat(const QString& text = QString::fromLatin1(DefaultText));

    int radix() const { return radix_; }
    const QString& prefix() const { return prefix_; }
    const QString& suffix() const { return suffix_; }
    // The digits every offset of a file of this size is written with.
    int digitsFor(qint64 fileSize) const;
    // The whole width in characters, prefix and suffix included.
    int widthFor(qint64 fileSize) const;
    QString format(qint64 offset, qint64 fileSize) const;

private:
    bool parse(const QString& text);

    bool fitToFile_ = true;
    int radix_ = 16;
    QString prefix_;
    QString suffix_;
};

// An offset typed into "Go to offset": hexadecimal, with or without "0x" or a trailing
// "h"; a leading "#" makes it decimal. Blanks around it are ignored. False for anything
// else, a negative number or one that does not fit.
bool ParseHexOffset(const QString& text, qint64* offset);

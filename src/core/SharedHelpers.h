// Small text and file helpers shared by every subsystem.
#pragma once

#include <QLocale>
#include <QString>

// The text with every "&" removed (menu accelerators out of captions).
QString StripAmpersands(const QString& text);

// Removes one final "/" from a text that ends in one.
QString ExcludeTrailingSlash(const QString& text);
// Appends "/" to a text that does not end in one; an empty text gives "/".
QString IncludeTrailingSlash(const QString& text);
// n - 1 blanks; empty for n of 1 or less.
QString Blanks(int n);

// A file size as people read it: "0 Byte", "1.5 KB", "5.0 MB", "20 MB", "2 GB", with the
// locale's separators; under a comma locale a zero decimal is dropped ("5 MB").
// A negative size (unknown) gives "n.a.".
QString FormatFileSize(qint64 size, const QLocale& locale = QLocale());

// One value of the program's version facts: "FileVersion" (a.b.c.d) or "Comments" (the
// program's description). Empty for any other name, or for a file that is not this
// program (other files carry no version facts on this platform).
QString VersionInfoString(const QString& programFile, const QString& name);

// "Folder" for a folder; otherwise the system's type name for the file name's extension
// (the file is not touched), else "<EXT>-File", or "Unknown File" without an extension.
QString FileTypeName(const QString& fileName, bool isFolder);

// A replacement text with its escape sequences resolved: "\\" a backslash, "\n" CR LF,
// "\r" CR, "\f" LF, "\t" tab, "\s" a blank, "\a" 7, "\b" 8, "\v" 11, a backslash and up to
// three decimal digits the character of that code below 256 (from 256 on the digits stay);
// before any other character the backslash goes. A backslash at the very end stays.
QString UnescapeText(const QString& text);

// The text rewrites of the Format menu as functions of bytes: case, tabs and spaces, sorting, numbering.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class CharacterSet;

// Every byte a..z becomes A..Z (and back); nothing else changes, letters outside ASCII
// included. ASCII bytes never occur inside a UTF-8 sequence, so no character is split.
QByteArray UpperCaseAscii(QByteArrayView text);
QByteArray LowerCaseAscii(QByteArrayView text);

// The three commands that follow the document's character set: they work per character
// (a UTF-8 sequence, or a byte of a single-byte code page), so a change of case may
// change the byte length (U+0131 ı becomes I) but never splits a character. Bytes that
// are not valid in the encoding stay as they are.
//
// InvertCase: upper-case letters become lower case, lower-case letters upper case.
QByteArray InvertCase(QByteArrayView text, const CharacterSet& charset);
// The first character and every character after a run of word delimiters (blanks and
// controls 9..13, ! " ' ( ) , . / : ; < > ? [ \ ] { } and « ») become upper case, every
// other character after a non-delimiter lower case. Hyphen, equals sign and digits are
// not delimiters: "hello wORLD-wide (test)" gives "Hello World-wide (Test)".
QByteArray CapitalizeCase(QByteArrayView text, const CharacterSet& charset);
// Everything becomes lower case except the first character, the first non-blank
// character after a sentence end (! . : ; ?) followed by blanks, which become upper case,
// and the character right after a sentence end that is not followed by a blank, which
// keeps its case: "file.TXT is here" gives "File.Txt is here".
QByteArray SentensizeCase(QByteArrayView text, const CharacterSet& charset);

// Every TAB becomes tabWidth spaces, whatever its column.
QByteArray TabsToSpaces(QByteArrayView text, int tabWidth);
// Tabs become spaces first; then every run of spaces gives one TAB per tabWidth spaces
// from its left and keeps the rest (nine spaces at width 4: two TABs and a space).
QByteArray SpacesToTabs(QByteArrayView text, int tabWidth);

// The lines of a selected text: split at CR LF, CR and LF, a final break giving no
// empty last line (an empty text has no lines).
QList<QByteArrayView> SelectionLines(QByteArrayView text);
// The lines in ascending order, compared without case by the characters of the
// document's character set (lines that compare equal keep their order), each followed
// by CR LF when finalBreak is set, else joined by CR LF.
QByteArray SortLines(QByteArrayView text, const CharacterSet& charset, bool finalBreak = true);
// Line k (from 1) becomes indent spaces, k, ")", a space and the line; joined as above.
QByteArray NumberLines(QByteArrayView text, int indent, bool finalBreak = true);

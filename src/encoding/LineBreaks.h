// Rewriting the line breaks of a text (documents, FTP uploads).
#pragma once

#include <QByteArray>

// The target of ConvertLineBreaks; the numbers are the ones stored and passed around.
enum LineBreakConversion : int {
    lbcWindows = 1,   // CR LF
    lbcUnix = 2,      // LF
    lbcMac = 3,       // CR
};

// Style 1: every CR LF, lone CR and lone LF becomes CR LF. Style 2: every CR LF becomes
// LF and lone breaks stay. Style 3: every CR LF becomes CR and lone breaks stay. Any
// other style gives the text unchanged.
QByteArray ConvertLineBreaks(const QByteArray& text, int style);

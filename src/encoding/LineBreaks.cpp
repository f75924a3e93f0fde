/*
 * Rewrites each line break of a byte text to one target style in a single forward pass: runs
 * without breaks are copied whole, and each break is judged by whether it is a CR LF pair.
 */
#include "encoding/LineBreaks.h"

#include <cstring>

QByteArray ConvertLineBreaks(const QByteArray& text, int style)
{
    if (style != lbcWindows && style != lbcUnix && style != lbcMac)
        return text;
    QByteArray out;
    out.reserve(style == lbcWindows ? text.size() + text.size() / 16 : text.size());
    const char* p = text.constData();
    const char* const end = p + text.size();
    while (p < end) {
        // Copy the run up to the next break in one go.
        const char* brk = p;
        while (brk < end && *brk != '\r' && *brk != '\n') ++brk;
        out.append(p, brk - p);
        if (brk == end)
            break;
        const bool pair = *brk == '\r' && brk + 1 < end && brk[1] == '\n';
        if (style == lbcWindows) out.append("\r\n", 2);
        else if (!pair) out.append(*brk);
        else out.append(style == lbcUnix ? '\n' : '\r');
        // A pair advances two bytes and a lone break one, so "a\r\nb\rc" to Unix gives "a\nb\rc".
        p = brk + (pair ? 2 : 1);
    }
    return out;
}

/*
 * Scrambles bytes by XOR with a repeating key and writes each result as two hexadecimal digits;
 * decoding reads the digit pairs back and applies the same XOR, which undoes itself.
 */
#include "encoding/XorHex.h"

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

QByteArray XorHexEncode(const QByteArray& key, const QByteArray& text)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        quint8 v = quint8(text[i]);
        // The key byte is chosen by i modulo the key length, e.g. key "ab" over three bytes uses
        // a, b, a; the empty check avoids a modulo by zero.
        if (!key.isEmpty()) v ^= quint8(key[i % key.size()]);
        out[2 * i] = digits[v >> 4];
        out[2 * i + 1] = digits[v & 15];
    }
    return out;
}

QByteArray XorHexDecode(const QByteArray& key, const QByteArray& hex)
{
    const qsizetype pairs = hex.size() / 2;
    QByteArray out(pairs, Qt::Uninitialized);
    for (qsizetype j = 0; j < pairs; ++j) {
        const int hi = hexValue(hex[2 * j]), lo = hexValue(hex[2 * j + 1]);
        // A bad pair becomes 32 before the key is applied, so with a key the output is 32 XOR the
        // key byte.
        quint8 v = hi < 0 || lo < 0 ? 32 : quint8(hi * 16 + lo);
        if (!key.isEmpty()) v ^= quint8(key[j % key.size()]);
        out[j] = char(v);
    }
    return out;
}

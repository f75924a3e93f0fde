// The reversible XOR-and-hexadecimal scrambling of selections and stored passwords.
#pragma once

#include <QByteArray>

// Two lower-case hexadecimal digits per byte of text, each byte XORed with the key's
// byte at the same position modulo the key's length (an empty key XORs nothing).
QByteArray XorHexEncode(const QByteArray& key, const QByteArray& text);
// One byte per pair of characters (an odd last character is ignored); a pair that is
// not two hexadecimal digits stands for 32. Undoes XorHexEncode with the same key.
QByteArray XorHexDecode(const QByteArray& key, const QByteArray& hex);

#pragma once
// Level text in the encodings a hostile answer may declare, for the tests and the benchmarks.
#include <QByteArray>

namespace testsupport {

// Text in IBM037 (EBCDIC), for the characters a level document is written in: no byte of its
// markup is a '<'. Other characters become '?'.
inline QByteArray inEbcdic(const QByteArray& ascii)
{
    static const QByteArray from = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<>/!=\"'[]&;?.-_ :,\n";
    static const QByteArray to = QByteArray::fromHex(
        "818283848586878889919293949596979899a2a3a4a5a6a7a8a9c1c2c3c4c5c6c7c8c9d1d2d3d4d5d6d7d8d9e2e3e4e5e6e7e8e9f0f1f2"
        "f3f4f5f6f7f8f94c6e615a7e7f7dbabb505e6f4b606d407a6b25");
    QByteArray out(ascii.size(), '\x6f');
    for (qsizetype i = 0; i < ascii.size(); ++i)
        if (const qsizetype at = from.indexOf(ascii[i]); at >= 0)
            out[i] = to[at];
    return out;
}

// An XML declaration naming that encoding, then the rest as it is.
inline QByteArray declaring(const char* encoding, const QByteArray& rest)
{
    return "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>" + rest;
}

} // namespace testsupport

#pragma once

// Data helpers.

#include <QByteArray>
#include <QString>

#include <array>

class QVRFoundationData {
public:
    // MD5 of the bytes as 32 lower-case hexadecimal digits.
    static QString md5(const QByteArray &data);
    // The 16 bytes of that digest.
    static std::array<char, 16> md5Bytes(QByteArrayView data);
    // The bytes as lower-case hexadecimal digits.
    static QString hexText(QByteArrayView bytes);
};

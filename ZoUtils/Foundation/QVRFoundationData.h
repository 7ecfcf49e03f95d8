#pragma once

// Data helpers.

#include <QByteArray>
#include <QString>

class QVRFoundationData {
public:
    // MD5 of the bytes as 32 lower-case hexadecimal digits.
    static QString md5(const QByteArray &data);
};

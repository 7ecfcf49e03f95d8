#include "QVRFoundationData.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

// Layout keys ask for one digest per text measured: the hash object is kept
// per thread, and the hex digits are written straight into the answer.
QString QVRFoundationData::md5(const QByteArray &data)
{
    const std::array<char, 16> digest = md5Bytes(data);
    return hexText(QByteArrayView(digest.data(), qsizetype(digest.size())));
}

std::array<char, 16> QVRFoundationData::md5Bytes(QByteArrayView data)
{
    thread_local QCryptographicHash hash(QCryptographicHash::Md5);
    hash.reset();
    hash.addData(data);
    const QByteArrayView result = hash.resultView();
    std::array<char, 16> digest{};
    std::memcpy(digest.data(), result.data(), std::min(digest.size(), size_t(result.size())));
    return digest;
}

QString QVRFoundationData::hexText(QByteArrayView bytes)
{
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    QString hex(bytes.size() * 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(hex.data());
    for (const char byte : bytes) {
        *out++ = kDigits[(uchar(byte) >> 4) & 0xF];
        *out++ = kDigits[uchar(byte) & 0xF];
    }
    return hex;
}

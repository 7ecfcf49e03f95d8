#include "QVRFoundationData.h"

#include <QCryptographicHash>

// Layout keys ask for one digest per text measured: the hash object is kept
// per thread, and the hex digits are written straight into the answer.
QString QVRFoundationData::md5(const QByteArray &data)
{
    thread_local QCryptographicHash hash(QCryptographicHash::Md5);
    hash.reset();
    hash.addData(data);
    const QByteArrayView digest = hash.resultView();
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    QString hex(digest.size() * 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(hex.data());
    for (const char byte : digest) {
        *out++ = kDigits[(uchar(byte) >> 4) & 0xF];
        *out++ = kDigits[uchar(byte) & 0xF];
    }
    return hex;
}

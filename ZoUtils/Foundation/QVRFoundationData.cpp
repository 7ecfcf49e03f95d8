#include "QVRFoundationData.h"

#include <QCryptographicHash>

QString QVRFoundationData::md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

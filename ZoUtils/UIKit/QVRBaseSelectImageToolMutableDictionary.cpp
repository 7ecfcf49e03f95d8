/*
 * Reads and writes picker options in a plain QVariantMap, with each key string defined in one
 * place.
 */
#include "QVRBaseSelectImageToolMutableDictionary.h"

const QString &QVRBaseSelectImageToolMutableDictionary::selectImageOptionKey()
{
    // Static, so the returned reference stays valid after the call.
    static const QString key = QStringLiteral("selectImageOption");
    return key;
}

const QString &QVRBaseSelectImageToolMutableDictionary::defaultCameraKey()
{
    static const QString key = QStringLiteral("defaultCamera");
    return key;
}

quint32 QVRBaseSelectImageToolMutableDictionary::selectImageOption(const QVariantMap &options)
{
    // A stored value that cannot be converted to a number also reads as 0.
    return options.value(selectImageOptionKey(), 0).toUInt();
}

void QVRBaseSelectImageToolMutableDictionary::setSelectImageOption(QVariantMap &options, quint32 option)
{
    options.insert(selectImageOptionKey(), option);
}

void QVRBaseSelectImageToolMutableDictionary::setDefaultCamera(QVariantMap &options, qint64 camera)
{
    options.insert(defaultCameraKey(), camera);
}

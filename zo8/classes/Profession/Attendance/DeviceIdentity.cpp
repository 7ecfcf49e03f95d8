/*
 * Derives the values that identify the device from two keychain items and the device version
 * string. Reads and writes pass through one pair of helpers that prefer an injected store to the
 * real keychain. openUUID supplies the base identifier, mac hashes it, and modelMsg joins that
 * hash with a second, separately kept one in a JSON text. Replacements affect only calls made
 * after they are set.
 */
#include "DeviceIdentity.h"

#include "Foundation/QVRFoundationDevice.h"
#include "Foundation/QVRFoundationString.h"
#include "foundation/DeviceIdentifier.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

const QString kOpenUUID = QStringLiteral("openUUID");
const QString kPrivateUUID = QStringLiteral("privateUUID");

DeviceIdentity::Store &store()
{
    static DeviceIdentity::Store s;
    return s;
}

std::function<QString()> &platformIdentifier()
{
    static std::function<QString()> f;
    return f;
}

Keychain::ReadResult readItem(const QString &key, QByteArray *value)
{
    // Each half falls back on its own: a store with only a read function still writes to the real
    // keychain.
    if (store().read)
        return store().read(key, value);
    return Keychain::read(key, value);
}

bool writeItem(const QString &key, const QByteArray &value)
{
    if (store().write)
        return store().write(key, value);
    return Keychain::setValue(key, value);
}

}  // namespace

void DeviceIdentity::setStore(Store s)
{
    store() = std::move(s);
}

void DeviceIdentity::setPlatformIdentifier(std::function<QString()> identifier)
{
    platformIdentifier() = std::move(identifier);
}

QString DeviceIdentity::ret32bitString()
{
    QString letters;
    letters.reserve(32);
    QRandomGenerator *random = QRandomGenerator::system();
    // bounded(26) gives 0 to 25, so the letters run from 'A' to 'Z'.
    for (int i = 0; i < 32; ++i)
        letters.append(QChar(char16_t(u'A' + random->bounded(26))));
    return letters;
}

QString DeviceIdentity::openUUID()
{
    QByteArray stored;
    // An item that is present but empty counts as missing.
    if (readItem(kOpenUUID, &stored) == Keychain::ReadResult::Found && !stored.isEmpty())
        return QString::fromUtf8(stored);
    const QString identifier = platformIdentifier() ? platformIdentifier()() : DeviceIdentifier::value();
    writeItem(kOpenUUID, identifier.toUtf8());
    return identifier;
}

QString DeviceIdentity::mac()
{
    return QVRFoundationString::md5(openUUID());
}

QString DeviceIdentity::modelMsg()
{
    QJsonObject object;
    object.insert(QStringLiteral("wmac"), mac());
    QByteArray privateId;
    const Keychain::ReadResult read = readItem(kPrivateUUID, &privateId);
    // Only a definite NotFound creates an identifier. An Unavailable read may hide an existing
    // one, which a write would replace.
    if (read == Keychain::ReadResult::NotFound) {
        // When storing fails, the next call makes another one.
        privateId = ret32bitString().toLatin1();
        writeItem(kPrivateUUID, privateId);
    }
    if (read != Keychain::ReadResult::Unavailable && !privateId.isEmpty())
        object.insert(QStringLiteral("imei"), QVRFoundationString::md5(QString::fromLatin1(privateId)));
    const QString sim = QVRFoundationDevice::getDeviceVersion();
    if (!sim.isEmpty())
        object.insert(QStringLiteral("sim"), sim);
    // QJsonObject keeps its keys sorted, so the text lists imei, sim, wmac whatever the insertion
    // order.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

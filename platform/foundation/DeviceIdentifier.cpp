/*
 * Prefers the machine's id; without one, reads a UUID from the keychain, first making and storing
 * it when the entry is empty, for later calls to read.
 */
#include "DeviceIdentifier.h"

#include "Keychain.h"

#include <QByteArray>
#include <QSysInfo>
#include <QUuid>

QString DeviceIdentifier::value()
{
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!machine.isEmpty())
        return QString::fromLatin1(machine);
    static const QString kName = QStringLiteral("deviceIdentifier");
    QByteArray stored = Keychain::value(kName);
    if (stored.isEmpty()) {
        stored = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
        Keychain::setValue(kName, stored);
    }
    return QString::fromUtf8(stored);
}

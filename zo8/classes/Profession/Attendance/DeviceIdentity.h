#pragma once

// How the server recognises the device a member works on: the device key
// ("mac", the MD5 of the per-device identifier kept in the keychain item
// "openUUID") and the identity text ("modelMsg": the device key, the MD5 of
// a private identifier kept in the keychain and the hardware identifier).
// None of these values reaches a log.

#include "foundation/Keychain.h"

#include <QByteArray>
#include <QString>

#include <functional>

class DeviceIdentity {
public:
    // The keychain as this class uses it; tests put a fake in its place.
    struct Store {
        std::function<Keychain::ReadResult(const QString &key, QByteArray *value)> read;
        std::function<bool(const QString &key, const QByteArray &value)> write;
    };
    static void setStore(Store store);  // an empty store restores the keychain
    // The per-device identifier that the login's "mobileId" rests on;
    // tests put a fixed one in its place (null restores the platform's).
    static void setPlatformIdentifier(std::function<QString()> identifier);

    // The identity text, pretty-printed JSON with "wmac", "imei" and "sim";
    // "imei" is left out when the keychain cannot be read.
    static QString modelMsg();
    // 32 capital letters from the system's random source.
    static QString ret32bitString();
    // The device key: 32 lower-case hexadecimal digits.
    static QString mac();
    // The per-device identifier: the keychain item "openUUID", else the
    // platform's identifier, which is then kept there.
    static QString openUUID();
};

#pragma once

// The per-device identifier: a text that stays the same for one device. The
// machine's own id, else one made once and kept in the keychain. The login
// sends its MD5 as "mobileId"; the attendance requests derive their device
// key from it too. The value never reaches a log.

#include <QString>

class DeviceIdentifier {
public:
    static QString value();
};

#pragma once

// Small secret values. The Secret Service (libsecret) when a session bus
// offers it, otherwise a file inside the data root readable only by the user
// (mode 0600). Values never reach the log.

#include <QByteArray>
#include <QString>

class Keychain {
public:
    static bool setValue(const QString &key, const QByteArray &value);
    static QByteArray value(const QString &key);  // empty when missing
    // A read that tells a missing item from a store that cannot be read.
    enum class ReadResult { Found, NotFound, Unavailable };
    static ReadResult read(const QString &key, QByteArray *value);
    static bool contains(const QString &key);
    static bool remove(const QString &key);
    // Tests and headless runs force the file store.
    static void setUseFileStoreOnly(bool fileOnly);
};

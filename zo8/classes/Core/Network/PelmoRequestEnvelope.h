#pragma once

// The wire form of a service request: the sorted, escaped parameter text, its
// MD5 signature, and the gzip + Base64 body posted as the form field "s".

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class PelmoRequestEnvelope {
public:
    // Request codes from here on need a logged-in member and are signed with
    // the session key.
    static constexpr qint64 kSessionCodeFloor = 300;

    // A pair value as text: numbers in decimal, booleans as "1"/"0".
    static QString valueText(const QVariant &value);
    // Escapes everything but A-Z a-z 0-9 - . _ ~ as %XX of the UTF-8 bytes.
    static QString percentEscape(const QString &text);
    // The pairs joined as "k=v&k=v" in ascending character-code order of the
    // keys; every value but that of "urls" is escaped. Answers nothing when
    // the request needs a member and "mid" is "0".
    static std::optional<QString> parameterText(qint64 itype, const QVariantMap &pairs);
    // 32 lower-case hexadecimal digits of the text, or of the text followed by
    // the session key from request code 300 on when the key is not empty.
    static QString signature(qint64 itype, const QString &text, const QString &sessionKey);
    // The parameter text with "&sign=<digest>" appended.
    static std::optional<QString> signedText(qint64 itype, const QVariantMap &pairs,
                                             const QString &sessionKey);
    // gzip (zlib window bits 31, default level, memory level 8) of the bytes;
    // empty on a zlib failure.
    static QByteArray gzip(const QByteArray &data);
    // The value of the form field "s": Base64 of the gzip of the UTF-8 text.
    static QByteArray encodeBody(const QString &signedText);
    // Time-out in seconds: the login requests get 50, everything else 60.
    static int timeoutSeconds(qint64 itype);
};

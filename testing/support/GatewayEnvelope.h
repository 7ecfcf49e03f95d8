#pragma once

// Reads the request envelope the way the server does, with code of its own
// (zlib directly, no client code): the form field "s" is Base64 of a gzip
// stream holding "k=v&k=v...&sign=<md5>". Every step reports what was wrong
// instead of guessing, so a faulty client shows up as a clear refusal.

#include <QByteArray>
#include <QMap>
#include <QString>

class GatewayEnvelope {
public:
    struct Decoded {
        QString error;                  // empty when decoding worked
        QString text;                   // the whole parameter text
        QString signedText;             // the text before "&sign="
        QString sign;                   // the signature as sent
        QMap<QString, QString> pairs;   // values decoded; "sign" included
        int itype = -1;
        bool ok() const { return error.isEmpty(); }
    };

    // The value of one field of an application/x-www-form-urlencoded body
    // ("+" is a blank there). found is false when the field is missing.
    static bool formField(const QByteArray &body, const QByteArray &name,
                          QByteArray *value, bool *found, QString *error);

    // "%XX" to bytes. False on a "%" not followed by two hex digits.
    static bool percentDecode(const QByteArray &in, bool plusIsSpace, QByteArray *out);

    // A single finished gzip stream (window bits 31), nothing after it.
    static bool gunzip(const QByteArray &in, QByteArray *out, QString *error);

    // Base64, gunzip, UTF-8, then the pairs. Values are percent-decoded,
    // except "urls", which the client sends unescaped; the pairs that its
    // value carries along (a thumbnail "&th=4") stay raw as well.
    static Decoded decode(const QByteArray &fieldS);
    static Decoded decodeText(const QString &text);

    // The lower-case MD5 hex the client signs with: of the text alone below
    // request code 300 (or without a session key), else of the text with
    // the session key appended.
    static QString signature(const QString &signedText, int itype, const QString &sessionKey);
    static bool verify(const Decoded &decoded, const QString &sessionKey, QString *error);

    // Upper bound on the unpacked text; a larger one is refused.
    static constexpr qsizetype kMaxTextBytes = 64 * 1024 * 1024;
};

#pragma once

// Logging. Debug lines are written only after setDebugEnabled(true), in the
// colour form "[fg30,128,30;" ... "[;". Anything that may carry a secret goes
// through redact() first.

#include <QString>
#include <QVariantMap>

class Log {
public:
    static void setDebugEnabled(bool enabled);
    static bool debugEnabled();
    static void debug(const QString &text);
    static void info(const QString &text);
    static void warning(const QString &text);
    static void error(const QString &text);

    // Masks the values of secret-bearing keys (key, pwd, password, session
    // key, ticket, check code, sign, names ending in Pwd or Token ...)
    // wherever they stand: in JSON (also JSON inside JSON strings, escaped
    // key names included), in "a=b&c=d" text and in "key: value" text,
    // whatever the value's type.
    static QString redact(const QString &text);
    static QVariantMap redact(const QVariantMap &map);
    static bool isSecretKey(const QString &key);

    // Tests capture lines through this hook; nullptr restores stderr.
    using Sink = void (*)(const QString &line);
    static void setSink(Sink sink);
};

#pragma once

// Values the gateway's feature classes read from requests, world sections
// and events, whether they arrive as JSON numbers, texts or lists.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace GatewayValues {

// A number in full decimal (ids keep every digit); any other value as text.
inline QString text(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toVariant().toString();
}

// A positive 64-bit id; 0 for anything else.
inline qint64 idOf(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

inline QJsonObject failure(const QString &msg)
{
    return QJsonObject{{"ret", -1}, {"msg", msg}};
}

// Member ids from a JSON array or a comma-separated text, empty ones left out.
inline QStringList members(const QJsonValue &value)
{
    QStringList out;
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            out.append(text(v));
    } else {
        for (const QString &part : value.toVariant().toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            out.append(part.trimmed());
    }
    out.removeAll(QString());
    return out;
}

}  // namespace GatewayValues

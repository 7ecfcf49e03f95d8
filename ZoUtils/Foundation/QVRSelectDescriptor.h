#pragma once

// Selecting list elements by one property: equal to a value, or text that a
// pattern matches.

#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <optional>

struct QVRSelectDescriptor {
    QString key;
    QVariant value;                           // invalid: none
    std::optional<QRegularExpression> regular;

    static QVRSelectDescriptor selectDescriptor(const QString &key, const QVariant &value)
    {
        return QVRSelectDescriptor{key, value, std::nullopt};
    }
    static QVRSelectDescriptor selectDescriptor(const QString &key, const QRegularExpression &regular)
    {
        return QVRSelectDescriptor{key, QVariant(), regular};
    }
};

#pragma once

// JSON text of a map, by the rules of QVRJSONSerializingArray.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class QVRJSONSerializingDictionary {
public:
    static QByteArray JSONData(const QVariantMap &map);
    static QString QVRJSONString(const QVariantMap &map);
};

#pragma once

// JSON text of a text: the text itself; it has no JSON data of its own.

#include <QByteArray>
#include <QString>

class QVRJSONSerializingString {
public:
    static QString QVRJSONString(const QString &text) { return text; }
    static QByteArray JSONData(const QString &) { return QByteArray(); }
};

#pragma once

// JSON text of a list. Records in it (at any depth) are written as their
// maps; texts, numbers, flags and nulls beside them are kept. Values with no
// JSON form (dates, bytes, images) are left out.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QVRJSONSerializingArray {
public:
    // Pretty-printed UTF-8 JSON; null when it cannot be written.
    static QByteArray JSONData(const QVariantList &list);
    // The text of JSONData; null when JSONData is null.
    static QString QVRJSONString(const QVariantList &list);

    // The value made JSON-safe as described above; `keep` is false when the
    // value itself has no JSON form.
    static QVariant jsonSafeValue(const QVariant &value, bool *keep);
};

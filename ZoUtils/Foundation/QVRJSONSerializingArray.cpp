/*
 * Writes a list as JSON text, first bringing it into a form the writer accepts. A list that is
 * JSON throughout goes straight to the writer; any other is rebuilt by jsonSafeValue, which calls
 * itself for every element, map entry and record. Its keep flag travels up one level: the
 * container that asked drops the element when the flag is false.
 */
#include "QVRJSONSerializingArray.h"

#include "QVRFoundationNumber.h"
#include "QVRJsonModel.h"
#include "QVRJsonWriter.h"
#include "QVRModelRegistry.h"

#include <QVariantHash>
#include <QVariantMap>

QVariant QVRJSONSerializingArray::jsonSafeValue(const QVariant &value, bool *keep)
{
    *keep = true;
    const int t = value.typeId();
    if (!value.isValid() || t == QMetaType::Nullptr || t == QMetaType::QString
        || QVRFoundationNumber::isNumber(value))
        return value;
    if (t == QMetaType::QStringList)
        return QVariant(value.toList());
    // The record's map can still hold dates or nested lists, so it is made safe in turn.
    if (auto model = QVRJsonModel::modelFromValue(value))
        return jsonSafeValue(model->toDictionary(), keep);
    QVariantList models;
    // A typed list of records is first unpacked into a plain list, after which both kinds share
    // one loop.
    if (t == QMetaType::QVariantList || QVRModelRegistry::modelListFromValue(value, &models)) {
        const QVariantList list = t == QMetaType::QVariantList ? value.toList() : models;
        QVariantList out;
        out.reserve(list.size());
        for (const QVariant &item : list) {
            bool itemKeep = false;
            QVariant safe = jsonSafeValue(item, &itemKeep);
            // Dropped elements leave no gap: 1, a date, 2 becomes [1, 2], so positions can shift.
            if (itemKeep)
                out.append(safe);
        }
        return out;
    }
    if (t == QMetaType::QVariantMap || t == QMetaType::QVariantHash) {
        // A hash also ends up in a QVariantMap, which gives its keys a sorted order.
        QVariantMap out;
        auto add = [&out](const QString &key, const QVariant &item) {
            bool itemKeep = false;
            QVariant safe = jsonSafeValue(item, &itemKeep);
            if (itemKeep)
                out.insert(key, safe);
        };
        if (t == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                add(it.key(), it.value());
        } else {
            const QVariantHash hash = value.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                add(it.key(), it.value());
        }
        return out;
    }
    // A null model pointer is written as null; other kinds have no JSON form.
    if (QVRModelRegistry::classOfPointerType(value.metaType()))
        return QVariant::fromValue(nullptr);
    *keep = false;
    return QVariant();
}

QByteArray QVRJSONSerializingArray::JSONData(const QVariantList &list)
{
    const QVariant whole(list);
    if (QVRJsonWriter::isJsonValue(whole))
        return QVRJsonWriter::write(whole, true);
    bool keep = false;
    // The flag needs no test here, because a list always comes back as a list, if need be an empty
    // one.
    return QVRJsonWriter::write(jsonSafeValue(whole, &keep), true);
}

QString QVRJSONSerializingArray::QVRJSONString(const QVariantList &list)
{
    const QByteArray data = JSONData(list);
    return data.isNull() ? QString() : QString::fromUtf8(data);
}

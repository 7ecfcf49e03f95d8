#pragma once

// Server objects into records whose JSON-valued fields are kept as JSON
// text: arrays and objects the server sends under such a key become their
// text. Ids keep every digit (never through doubles).

#include "Foundation/QVRJsonModel.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

class PelmoFileModel;

namespace RecordJson {
// The JSON text of a list or map; a text stays as it is.
QString text(const QVariant &value);
// A JSON text or an already parsed list; empty for anything else.
QVariantList list(const QVariant &value);
// The file objects of a JSON array (text or list).
QList<std::shared_ptr<PelmoFileModel>> fileModels(const QVariant &files);
// The record of `cls` from a JSON text or map; the keys in `jsonKeys` that
// hold a list or object are stored as their JSON text.
QVRJsonModelPtr decode(const QMetaObject *cls, const QVariant &value, const QStringList &jsonKeys);
template <class T>
std::shared_ptr<T> decode(const QVariant &value)
{
    return std::dynamic_pointer_cast<T>(decode(&T::staticMetaObject, value, T::jsonKeys()));
}
// One record per object of a JSON array (text or list).
template <class T>
QList<std::shared_ptr<T>> decodeList(const QVariant &value)
{
    QList<std::shared_ptr<T>> out;
    for (const QVariant &item : list(value)) {
        if (auto record = decode<T>(item))
            out.append(record);
    }
    return out;
}
}  // namespace RecordJson

/*
 * Moves values between parsed JSON and JSON text, and builds records from either form. The decode
 * function takes text or a map, and for both it turns the containers under the given keys into
 * text through the text function, because those record fields hold strings. Input of another kind
 * yields null or an empty list, so callers need no type check first.
 */
#include "RecordJson.h"

#include "Core/Model/File/PelmoFileModel.h"
#include "Foundation/QVRJsonReader.h"
#include "Foundation/QVRJsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace RecordJson {

QString text(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QVariantMap: {
        // Parsed JSON is written directly, without the QJsonValue round trip
        // (every pulled attachment passes here twice).
        bool ok = false;
        const QByteArray written = QVRJsonWriter::write(value, false, &ok);
        if (ok)
            return QString::fromUtf8(written);
        // Fallback when the direct writer refuses the value. A map needs a JSON object at the top
        // and a list an array, hence the two branches.
        if (value.typeId() == QMetaType::QVariantMap)
            return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact));
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(value.toList())).toJson(QJsonDocument::Compact));
    }
    // Numbers, booleans and null are not containers and give null text, not their printed form.
    default:
        return {};
    }
}

QVariantList list(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList();
    if (value.typeId() != QMetaType::QString)
        return {};
    // The view borrows a temporary string that lives only until this statement ends, so parsing
    // must finish within it.
    const QVariant parsed = QVRJsonReader::parse(QStringView(value.toString()));
    // Valid JSON with an object at the top, such as {"a":1}, also gives an empty list.
    return parsed.typeId() == QMetaType::QVariantList ? parsed.toList() : QVariantList();
}

QList<std::shared_ptr<PelmoFileModel>> fileModels(const QVariant &files)
{
    QList<std::shared_ptr<PelmoFileModel>> out;
    if (files.typeId() == QMetaType::QString) {
        // Read straight into the records (every pulled attachment).
        const QString text = files.toString();
        // Text that cannot be read as an array falls back to the still empty list.
        return QVRJsonModel::objectsFromJsonArray<PelmoFileModel>(QStringView(text)).value_or(out);
    }
    for (const QVariant &item : list(files)) {
        // Items that are not objects are skipped, so the result can be shorter than the input.
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        auto file = std::make_shared<PelmoFileModel>();
        file->initWithDictionary(item.toMap());
        out.append(file);
    }
    return out;
}

QVRJsonModelPtr decode(const QMetaObject *cls, const QVariant &value, const QStringList &jsonKeys)
{
    if (value.typeId() == QMetaType::QString) {
        // Text is read straight into the record.
        QVRJsonModelPtr record = QVRJsonModel::create(cls);
        if (!record)
            return nullptr;
        // Runs on members as they are read, before they are stored, so a list or object under one
        // of the keys arrives as text.
        const auto toText = [&jsonKeys](const QString &name, QVariant &member) {
            const int type = member.typeId();
            if ((type == QMetaType::QVariantList || type == QMetaType::QVariantMap) && jsonKeys.contains(name))
                member = text(member);
        };
        return record->initWithJson(QStringView(value.toString()), toText) ? record : nullptr;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return nullptr;
    QVariantMap map = value.toMap();
    for (const QString &key : jsonKeys) {
        // Looked up afresh for each key, because the insert below may detach the map and leave
        // older iterators behind. An absent key is not added.
        const auto found = map.constFind(key);
        if (found == map.cend())
            continue;
        const int type = found->typeId();
        if (type == QMetaType::QVariantList || type == QMetaType::QVariantMap || type == QMetaType::QStringList)
            map.insert(key, text(*found));
    }
    return QVRJsonModel::objectFromDictionary(cls, map);
}

}  // namespace RecordJson

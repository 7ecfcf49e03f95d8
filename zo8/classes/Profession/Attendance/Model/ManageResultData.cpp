/*
 * Turns an answer's manager or viewer entry into a storable record and reads its staff range back.
 * fromAnswer() flattens the range array to JSON text, which getDeptLst() parses again.
 */
#include "ManageResultData.h"

#include "Core/Database/DatabaseConfiguration.h"

#include <QJsonArray>
#include <QJsonDocument>

QVR_MODEL_DEFINE(ManageResultData)
PELMO_DATABASE_TABLE(ManageResultData)

std::shared_ptr<ManageResultData> ManageResultData::fromAnswer(const QVariantMap &entry)
{
    QVariantMap fields = entry;
    const QVariant range = entry.value(QStringLiteral("manList"));
    if (range.typeId() == QMetaType::QVariantList)
        fields.insert(QStringLiteral("manList"),
                      QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(range.toList())).toJson(QJsonDocument::Compact)));
    // Ids sent as numbers become whole decimal text before the text fields are filled: 1024.0
    // turns into "1024".
    for (const char *id : {"maId", "auId", "mid", "createMid", "modifyMid"}) {
        const QVariant value = fields.value(QLatin1String(id));
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            fields.insert(QLatin1String(id), QString::number(value.toLongLong()));
    }
    return QVRJsonModel::objectFromDictionary<ManageResultData>(fields);
}

QVariantList ManageResultData::getDeptLst() const
{
    // Text that is empty, malformed or not a JSON array yields an empty list, so callers need no
    // parse check.
    const QJsonDocument document = QJsonDocument::fromJson(manList.toUtf8());
    QVariantList items;
    for (const QVariant &item : document.array().toVariantList())
        if (item.typeId() == QMetaType::QVariantMap)
            items.append(item);
    return items;
}

QString ManageResultData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3+%4").arg(userMid(), coId()).arg(temp ? 1 : 0).arg(entryId());
}

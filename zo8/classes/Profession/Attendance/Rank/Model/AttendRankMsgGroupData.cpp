/*
 * Turns the JSON text of a stored message into a record. The text is parsed to a map, the map
 * fills the declared properties, and the company id is then set by a separate step.
 */
#include "AttendRankMsgGroupData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "Foundation/QVRJsonReader.h"

QVR_MODEL_DEFINE(AttendRankMsgGroupData)
PELMO_DATABASE_TABLE(AttendRankMsgGroupData)

std::shared_ptr<AttendRankMsgGroupData> AttendRankMsgGroupData::fromContent(const QString &content)
{
    // Ids keep every digit: never through a double.
    const QVariant json = QVRJsonReader::parse(QStringView(content));
    // Text that parses to an array or a bare value ends here too, so callers have to expect null.
    if (json.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap map = json.toMap();
    auto record = std::dynamic_pointer_cast<AttendRankMsgGroupData>(
        QVRJsonModel::objectFromDictionary(&staticMetaObject, map));
    if (!record)
        return nullptr;
    // A missing key gives an invalid QVariant, which counts as null.
    const QVariant coId = map.value(QStringLiteral("coId"));
    record->setCoId(coId.isNull() ? QString() : coId.toString());
    return record;
}

std::shared_ptr<AttendRankMsgGroupData> AttendRankMsgGroupData::fromMessage(const PelmoMsgReceivedModel &message)
{
    return fromContent(message.content);
}

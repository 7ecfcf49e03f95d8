/*
 * Unpacks permission and change-history records from server answers. fromList builds the records,
 * and getDeatils later parses the changed items out of a record's JSON text.
 */
#include "CRMPurviewData.h"

#include "CRMHistoryAmendLogData.h"

#include "Core/Model/RecordJson.h"

#include <QJsonDocument>
#include <QJsonParseError>

QVR_MODEL_DEFINE(CRMPurviewData)

CRMPurviewData::CRMPurviewData() = default;
CRMPurviewData::~CRMPurviewData() = default;

std::shared_ptr<QList<std::shared_ptr<CRMHistoryAmendLogData>>> CRMPurviewData::getDeatils() const
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(detailList.toUtf8(), &error);
    // Empty text is a parse error and gives null, while "[]" gives an empty list, so callers must
    // check the pointer first.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return nullptr;
    auto out = std::make_shared<QList<std::shared_ptr<CRMHistoryAmendLogData>>>();
    for (const QVariant &element : document.toVariant().toList()) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        // This decode works from the meta object, so its result is cast to the concrete type; an
        // element that yields none is dropped.
        if (auto line = std::dynamic_pointer_cast<CRMHistoryAmendLogData>(
                RecordJson::decode(&CRMHistoryAmendLogData::staticMetaObject, element, {})))
            out->append(line);
    }
    return out;
}

QString CRMPurviewData::createPrimaryKey() const
{
    // `mid` is the last part, not historyId, so two history entries by one member share a key.
    return QStringLiteral("%1+%2+%3+%4").arg(userMid(), coId(), QString::number(temp ? 1 : 0), mid);
}

QList<CRMPurviewDataPtr> CRMPurviewData::fromList(const QVariant &list)
{
    QList<CRMPurviewDataPtr> out;
    for (const QVariant &item : RecordJson::list(list)) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        if (auto record = RecordJson::decode<CRMPurviewData>(item))
            out.append(record);
    }
    return out;
}

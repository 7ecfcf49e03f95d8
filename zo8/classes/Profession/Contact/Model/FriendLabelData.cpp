#include "FriendLabelData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Foundation/QVRJsonReader.h"

PELMO_DATABASE_TABLE(FriendLabelData)

FriendLabelData::FriendLabelData() = default;
FriendLabelData::~FriendLabelData() = default;

QString FriendLabelData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2").arg(userMid()).arg(quint64(lid));
}

bool FriendLabelData::couldInsertToDb(const QString &name) const
{
    return BaseData::couldInsertToDb(name) && name != QLatin1String("selected");
}

std::optional<FriendLabelList> FriendLabelData::labelsFromJson(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QVariant value = QVRJsonReader::parse(QStringView(text));
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    FriendLabelList labels;
    for (const QVariant &element : value.toList()) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        labels.append(QVRJsonModel::objectFromDictionary<FriendLabelData>(element.toMap()));
    }
    return labels;
}

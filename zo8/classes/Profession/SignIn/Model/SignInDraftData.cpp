#include "SignInDraftData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include <QJsonDocument>
#include <QJsonObject>

QVR_MODEL_DEFINE(SignInDraftData)
PELMO_DATABASE_TABLE(SignInDraftData)

std::shared_ptr<PelmoAddressModel> SignInDraftData::place() const
{
    const QJsonDocument parsed = QJsonDocument::fromJson(addressJson.toUtf8());
    if (!parsed.isObject())
        return nullptr;
    return QVRJsonModel::objectFromDictionary<PelmoAddressModel>(parsed.object().toVariantMap());
}

QString SignInDraftData::createPrimaryKey() const
{
    return QString::number(draftId);
}

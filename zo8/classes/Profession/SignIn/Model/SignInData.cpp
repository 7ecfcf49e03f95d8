#include "SignInData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Foundation/NSStrUtil.h"

#include <QJsonArray>
#include <QJsonDocument>

QVR_MODEL_DEFINE(SignInData)
PELMO_DATABASE_TABLE(SignInData)

SignInData::SignInData() = default;
SignInData::~SignInData() = default;

QString SignInData::sdate() const
{
    return NSStrUtil::notEmptyOrNull(m_sdate) ? m_sdate : cdate;
}

std::optional<QVariantList> SignInData::filesArray() const
{
    if (files.metaType().id() == QMetaType::QVariantList)
        return files.toList();
    if (files.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const QJsonDocument parsed = QJsonDocument::fromJson(files.toString().toUtf8());
    if (!parsed.isArray())
        return std::nullopt;
    return parsed.array().toVariantList();
}

QString SignInData::filesJson() const
{
    if (files.metaType().id() == QMetaType::QString)
        return files.toString();
    const auto list = filesArray();
    if (!list)
        return {};
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(*list)).toJson(QJsonDocument::Compact));
}

void SignInData::setFilesJson(const QString &text)
{
    if (!text.isEmpty() && (files.isNull() || !files.isValid()))
        files = text;
}

std::shared_ptr<PelmoAddressModel> SignInData::address() const
{
    return PelmoAddressModel::fromFields(addr, adName, pointx, pointy);
}

QString SignInData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3").arg(siId, userMid(), lookAll ? QStringLiteral("1") : QStringLiteral("0"));
}

#include "PelmoResponseModel.h"

#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationString.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// The JSON value of a text; invalid when it is not JSON.
QVariant parseJson(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QVariant();
    return doc.toVariant();
}

}  // namespace

PelmoResponseModel::PelmoResponseModel() = default;
PelmoResponseModel::~PelmoResponseModel() = default;

bool PelmoResponseModel::isSuccess() const
{
    return QVRFoundationString::integerValue(ret) >= 0;
}

bool PelmoResponseModel::isSystemError() const
{
    const qint64 code = QVRFoundationString::integerValue(ret);
    return code == -596 || code == -636 || code == -634;
}

QVRJsonModelPtr PelmoResponseModel::getSingleObject(const QMetaObject *cls) const
{
    if (!cls)
        return nullptr;
    QVariant value = object;
    if (value.typeId() == QMetaType::QString)
        value = parseJson(value.toString());
    if (value.typeId() != QMetaType::QVariantMap)
        return nullptr;
    return QVRJsonModel::objectFromDictionary(cls, value.toMap());
}

std::optional<QList<QVRJsonModelPtr>> PelmoResponseModel::getArrayObjects(const QMetaObject *cls) const
{
    QString text;
    if (list.typeId() == QMetaType::QString)
        text = list.toString();
    else if (list.isValid() && !list.isNull())
        text = QString::fromUtf8(QJsonDocument::fromVariant(list).toJson(QJsonDocument::Compact));
    if (!NSStrUtil::notEmptyOrNull(text) || !cls)
        return std::nullopt;
    const QVariant parsed = parseJson(text);
    // The server sends arrays; anything else holds no list.
    if (parsed.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QVRJsonModelPtr> records;
    for (const QVariant &element : parsed.toList()) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        if (QVRJsonModelPtr record = QVRJsonModel::objectFromDictionary(cls, element.toMap()))
            records.append(record);
    }
    return records;
}

QVariant PelmoResponseModel::getErrorObject() const
{
    return msg.isNull() ? QVariant() : QVariant(msg);
}

QString PelmoResponseModel::responseString() const
{
    return m_responseString;
}

void PelmoResponseModel::setResponseString(const QString &responseString)
{
    m_responseString = responseString;
}

QVRJsonModelPtr PelmoResponseModel::param() const
{
    return m_param;
}

void PelmoResponseModel::setParam(const QVRJsonModelPtr &param)
{
    m_param = param;
}

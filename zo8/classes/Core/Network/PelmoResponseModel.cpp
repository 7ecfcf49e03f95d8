#include "PelmoResponseModel.h"

#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationNumber.h"
#include "Foundation/QVRFoundationString.h"
#include "Foundation/QVRJsonReader.h"

QVR_MODEL_DEFINE(PelmoResponseModel)

namespace {

// The JSON value of a text, read like every answer (integers stay exact);
// invalid when it is not JSON.
QVariant parseJson(const QString &text)
{
    return QVRJsonReader::parse(QStringView(text));
}

}  // namespace

PelmoResponseModel::PelmoResponseModel() = default;
PelmoResponseModel::~PelmoResponseModel() = default;

QVariant PelmoResponseModel::retValue() const
{
    return ret.isNull() ? QVariant() : QVariant(ret);
}

void PelmoResponseModel::setRetValue(const QVariant &value)
{
    m_malformedRet = false;
    if (!value.isValid() || value.isNull()) {
        ret = QString();
    } else if (value.typeId() == QMetaType::QString) {
        ret = value.toString();
        bool numeric = false;
        ret.trimmed().toDouble(&numeric);
        m_malformedRet = !numeric;
    } else if (value.typeId() != QMetaType::Bool && QVRFoundationNumber::isNumber(value)) {
        ret = QVRFoundationNumber::description(value);
    } else {
        // A list, an object or a flag.
        ret = QString();
        m_malformedRet = true;
    }
}

bool PelmoResponseModel::isSuccess() const
{
    return !m_malformedRet && QVRFoundationString::integerValue(ret) >= 0;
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
    if (!cls || !list.isValid() || list.isNull())
        return std::nullopt;
    // A list as it came is taken as it is; only a text is read.
    QVariant parsed = list;
    if (list.typeId() == QMetaType::QString) {
        if (!NSStrUtil::notEmptyOrNull(list.toString()))
            return std::nullopt;
        parsed = parseJson(list.toString());
    }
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

#include "PelmoResponseModel.h"

#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationNumber.h"
#include "Foundation/QVRFoundationString.h"
#include "Foundation/QVRJsonReader.h"

#include <cmath>

QVR_MODEL_DEFINE(PelmoResponseModel)

namespace {

// The JSON value of a text, read like every answer (integers stay exact);
// invalid when it is not JSON.
QVariant parseJson(const QString &text)
{
    return QVRJsonReader::parse(QStringView(text));
}

// A result code is a whole number: "-0.5" or 1e300 is no code at all.
bool integralCode(const QString &text, qint64 *code)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    *code = trimmed.toLongLong(&ok);
    if (ok)
        return true;
    const double value = trimmed.toDouble(&ok);
    // Inside the range where every double of an integral value is exact.
    constexpr double kExact = 9007199254740992.0;
    if (!ok || !std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > kExact)
        return false;
    *code = qint64(value);
    return true;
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
        qint64 code = 0;
        m_malformedRet = !integralCode(ret, &code);
    } else if (value.typeId() != QMetaType::Bool && QVRFoundationNumber::isNumber(value)) {
        ret = QVRFoundationNumber::description(value);
        qint64 code = 0;
        m_malformedRet = !integralCode(ret, &code);
    } else {
        // A list, an object or a flag.
        ret = QString();
        m_malformedRet = true;
    }
}

bool PelmoResponseModel::isSuccess() const
{
    if (m_malformedRet)
        return false;
    // No code at all counts as success.
    if (ret.trimmed().isEmpty())
        return true;
    qint64 code = 0;
    return integralCode(ret, &code) && code >= 0;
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

/*
 * Presents a failure through the same interface as a server answer, so failed blocks can treat
 * both alike. Success is always false and no records are made.
 */
#include "Network/QVRNetErrorModel.h"

QVRNetErrorModel::QVRNetErrorModel(uint code, const QVRJsonModelPtr &param, const QString &message)
    : errorCode(code), msg(message), m_param(param)
{
}

std::shared_ptr<QVRNetErrorModel> QVRNetErrorModel::create(uint code, const QVRJsonModelPtr &param,
                                                           const QString &message)
{
    return std::make_shared<QVRNetErrorModel>(code, param, message);
}

QString QVRNetErrorModel::ret() const { return QStringLiteral("-1"); }
void QVRNetErrorModel::setRet(const QString &) {}

std::optional<QList<QVRJsonModelPtr>> QVRNetErrorModel::getArrayObjects(const QMetaObject *) const
{
    // nullopt rather than an empty list: by the interface's rule an empty list would mean the
    // answer held one.
    return std::nullopt;
}
QVRJsonModelPtr QVRNetErrorModel::getSingleObject(const QMetaObject *) const { return nullptr; }
// msg is not used here: with msg set and shownReason empty the caller gets an invalid QVariant.
QVariant QVRNetErrorModel::getErrorObject() const { return shownReason.isEmpty() ? QVariant() : QVariant(shownReason); }
bool QVRNetErrorModel::isSuccess() const { return false; }
QString QVRNetErrorModel::responseString() const { return m_responseString; }
void QVRNetErrorModel::setResponseString(const QString &text) { m_responseString = text; }
QVRJsonModelPtr QVRNetErrorModel::param() const { return m_param; }
void QVRNetErrorModel::setParam(const QVRJsonModelPtr &param) { m_param = param; }

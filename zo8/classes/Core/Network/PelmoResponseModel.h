#pragma once

// One answer of the service endpoint: {"ret", "msg", "object", "list",
// "total"}. A missing or null "ret" counts as success; a "ret" that is no
// whole number (as a number or as text) makes the answer malformed, a
// failure; a whole "ret" of 0 or more is success.

#include "Core/Model/BaseData.h"
#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QVariant>

class PelmoResponseModel : public BaseData, public QVRNetworkResponseParserProtocol {
    Q_GADGET
    QVR_MODEL(PelmoResponseModel)
    Q_PROPERTY(QVariant ret READ retValue WRITE setRetValue)
    Q_PROPERTY(QVariant object MEMBER object)
    Q_PROPERTY(QVariant list MEMBER list)
    Q_PROPERTY(QString msg MEMBER msg)
    Q_PROPERTY(qint64 total MEMBER total)
public:
    PelmoResponseModel();
    ~PelmoResponseModel() override;

    QString ret;      // 0 or more: success; negative: failure
    QVariant object;  // a JSON object, or a text holding one
    QVariant list;    // a JSON array, or a text holding one
    QString msg;      // shown to the user on failure
    qint64 total = 0;

    // "ret" as it came, so that a malformed one is seen before conversion.
    QVariant retValue() const;
    void setRetValue(const QVariant &value);
    bool isMalformed() const { return m_malformedRet; }

    bool isSuccess() const override;
    // Failures that no resend mends (-596, -636, -634).
    bool isSystemError() const;
    QVRJsonModelPtr getSingleObject(const QMetaObject *cls) const override;
    std::optional<QList<QVRJsonModelPtr>> getArrayObjects(const QMetaObject *cls) const override;
    QVariant getErrorObject() const override;
    QString responseString() const override;
    void setResponseString(const QString &responseString) override;
    // The caller's own request object.
    QVRJsonModelPtr param() const override;
    void setParam(const QVRJsonModelPtr &param) override;

private:
    bool m_malformedRet = false;
    QString m_responseString;
    QVRJsonModelPtr m_param;
};

#pragma once

// One expense line as the form edits it and sends it back. In memory only.

#include "Core/Model/BaseData.h"

#include <QVariantMap>

class ApprovalDetailedListData : public BaseData {
    Q_GADGET
    QVR_MODEL(ApprovalDetailedListData)
    Q_PROPERTY(QString money MEMBER money)
    Q_PROPERTY(qint64 happenDate MEMBER happenDate)
    Q_PROPERTY(QString costId MEMBER costId)
    Q_PROPERTY(QString costValue MEMBER costValue)
    Q_PROPERTY(QString paymentMethodId MEMBER paymentMethodId)
    Q_PROPERTY(QString paymentMethodValue MEMBER paymentMethodValue)
    Q_PROPERTY(QString paymentTypeId MEMBER paymentTypeId)
    Q_PROPERTY(QString paymentTypeValue MEMBER paymentTypeValue)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString opposite MEMBER opposite)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString detailId MEMBER detailId)
    Q_PROPERTY(QString editApproval MEMBER editApproval)
public:
    ApprovalDetailedListData();
    ~ApprovalDetailedListData() override;

    QString money;
    qint64 happenDate = 0;  // milliseconds
    QString costId;
    QString costValue;
    QString paymentMethodId;
    QString paymentMethodValue;
    QString paymentTypeId;
    QString paymentTypeValue;
    QString source;    // the typed source of funds
    QString opposite;  // the typed counter-party
    QString content;
    QString detailId;
    QString editApproval;  // "editApproval" while an approval is modified

    // The nine keys the server takes; display texts and the marker stay
    // out, and a text key only when set.
    QVariantMap toDictionary() const;
};

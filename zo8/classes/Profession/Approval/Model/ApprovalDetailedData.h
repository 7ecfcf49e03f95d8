#pragma once

// One expense line as the server sends it inside an approval's detailList:
// each item's caption with its chosen value. In memory only.

#include "Core/Model/BaseData.h"

#include <memory>

class ApprovalDetailedListData;

class ApprovalDetailedData : public BaseData {
    Q_GADGET
    QVR_MODEL(ApprovalDetailedData)
    Q_PROPERTY(QString money MEMBER money)
    Q_PROPERTY(QString happenDate MEMBER happenDate)
    Q_PROPERTY(QString costId MEMBER costId)
    Q_PROPERTY(QString costType MEMBER costType)
    Q_PROPERTY(QString costValue MEMBER costValue)
    Q_PROPERTY(QString paymentMethodType MEMBER paymentMethodType)
    Q_PROPERTY(QString paymentMethodId MEMBER paymentMethodId)
    Q_PROPERTY(QString paymentMethodValue MEMBER paymentMethodValue)
    Q_PROPERTY(QString paymentType MEMBER paymentType)
    Q_PROPERTY(QString paymentTypeId MEMBER paymentTypeId)
    Q_PROPERTY(QString paymentTypeValue MEMBER paymentTypeValue)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString sourceValue MEMBER sourceValue)
    Q_PROPERTY(QString opposite MEMBER opposite)
    Q_PROPERTY(QString oppositeValue MEMBER oppositeValue)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString detailId MEMBER detailId)
public:
    ApprovalDetailedData();
    ~ApprovalDetailedData() override;

    QString money;
    QString happenDate;  // milliseconds as text
    QString costId;
    QString costType;
    QString costValue;
    QString paymentMethodType;  // caption
    QString paymentMethodId;
    QString paymentMethodValue;
    QString paymentType;        // caption
    QString paymentTypeId;
    QString paymentTypeValue;
    QString source;             // caption
    QString sourceValue;
    QString opposite;           // caption
    QString oppositeValue;
    QString content;
    QString detailId;

    static QStringList jsonKeys() { return {}; }

    // The line as the form edits it: values, never captions.
    std::shared_ptr<ApprovalDetailedListData> getDetailListData() const;
};

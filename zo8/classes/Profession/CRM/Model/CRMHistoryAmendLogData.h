#pragma once

// One line of a client's change history: what changed (`opDetail`) in which
// item (`editType`).

#include "Core/Model/BaseData.h"

#include <QString>

class CRMHistoryAmendLogData : public BaseData {
    Q_GADGET
    QVR_MODEL(CRMHistoryAmendLogData)
    Q_PROPERTY(QString opDetail MEMBER opDetail)
    Q_PROPERTY(QString editType MEMBER editType)
public:
    CRMHistoryAmendLogData();
    ~CRMHistoryAmendLogData() override;

    QString opDetail;
    QString editType;
};

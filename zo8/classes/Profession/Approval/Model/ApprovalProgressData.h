#pragma once

// One approver's entry in an approval's approver list (inside lMans): his
// decision ("12" pending, "13" agreed, "14" rejected), its time and comment.
// Never stored on its own.

#include "Core/Model/BaseData.h"

class ApprovalProgressData : public BaseData {
    Q_GADGET
    QVR_MODEL(ApprovalProgressData)
    Q_PROPERTY(QString aId MEMBER aId)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString dStatus MEMBER dStatus)
    Q_PROPERTY(QString amId MEMBER amId)
    Q_PROPERTY(QString content MEMBER content)
public:
    ApprovalProgressData();
    ~ApprovalProgressData() override;

    QString aId;
    QString date;  // milliseconds as text
    QString dStatus;
    QString amId;
    QString content;
};

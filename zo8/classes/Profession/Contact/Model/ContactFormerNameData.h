#pragma once

// A name a stored person went by before his current one, kept per owner, so
// that a text that named him then ("@old name") still names him.

#include "Core/Model/BaseData.h"

class ContactFormerNameData : public BaseData {
    Q_GADGET
    QVR_MODEL(ContactFormerNameData)
    Q_PROPERTY(QString mid MEMBER mid)
    Q_PROPERTY(QString mName MEMBER mName)
public:
    ContactFormerNameData();
    ~ContactFormerNameData() override;

    QString mid;
    QString mName;

    // userMid + mid + mName: one row per name a member had.
    QString createPrimaryKey() const override;
};

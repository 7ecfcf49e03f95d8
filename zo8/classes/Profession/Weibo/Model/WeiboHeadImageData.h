#pragma once

// The cover picture of a member's circle header (key: the record's setId).
// mid is whose cover it is, userMid who stored it, coId the company ("0"
// for the work circle).

#include "Core/Model/BaseData.h"

class WeiboHeadImageData : public BaseData {
    Q_GADGET
    QVR_MODEL(WeiboHeadImageData)
    Q_PROPERTY(QString photo MEMBER photo)
    Q_PROPERTY(QString setId MEMBER setId)
public:
    WeiboHeadImageData();
    ~WeiboHeadImageData() override;

    QString photo;  // address of the picture
    QString setId;

    static QStringList jsonKeys() { return {}; }

    QString createPrimaryKey() const override { return setId; }
};

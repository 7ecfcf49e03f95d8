#pragma once

// One category a company defines on the server (notice categories,
// colleague-circle categories). Each feature derives its own record class,
// and with it its own table; every row belongs to one member and company.

#include "Core/Model/BaseData.h"

class TypeData : public BaseData {
    Q_GADGET
    QVR_MODEL(TypeData)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString clId MEMBER clId)
public:
    QString icon;  // address of the category's icon
    QString name;
    QString clId;  // the category's id, decimal digits

    // userMid "+" coId "+" clId
    QString createPrimaryKey() const override;
};

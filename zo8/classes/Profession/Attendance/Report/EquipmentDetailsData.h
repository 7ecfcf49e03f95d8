#pragma once

// The devices of one punch: the one it was made with against the member's
// registered one, and the photos taken with it. Filled from the answer;
// never stored.

#include "Core/Model/BaseData.h"

#include <QString>

class EquipmentDetailsData : public BaseData {
    Q_GADGET
    QVR_MODEL(EquipmentDetailsData)
    Q_PROPERTY(QString mrId MEMBER mrId)
    Q_PROPERTY(QString model MEMBER model)
    Q_PROPERTY(QString mac MEMBER mac)
    Q_PROPERTY(QString oModel MEMBER oModel)
    Q_PROPERTY(QString oMac MEMBER oMac)
    Q_PROPERTY(QString files MEMBER files)
public:
    QString mrId;
    QString model;
    QString mac;
    QString oModel;
    QString oMac;
    QString files;
};

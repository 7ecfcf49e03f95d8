#pragma once

// The full detail of one client: the located place, its contact persons and
// followers. Also the rows of the deleted-clients list.

#include "CRMClientData.h"

#include <QList>

class CRMLinkData;

class CRMClientInofData : public CRMClientData {
    Q_GADGET
    QVR_MODEL(CRMClientInofData)
    Q_PROPERTY(QString customerAddress MEMBER customerAddress)
    Q_PROPERTY(QString mName MEMBER mName)
    Q_PROPERTY(QString linkMans MEMBER linkMans)
    Q_PROPERTY(QString mids MEMBER mids)
    Q_PROPERTY(QString province MEMBER province)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString district MEMBER district)
    Q_PROPERTY(QString street MEMBER street)
    Q_PROPERTY(QString street_number MEMBER street_number)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString gmtModify MEMBER gmtModify)
    Q_PROPERTY(QString time MEMBER time)
public:
    CRMClientInofData();
    ~CRMClientInofData() override;

    QString customerAddress;
    QString mName;
    QString linkMans;  // JSON text of the contact persons
    QString mids;      // followers joined by ","
    QString province;
    QString city;
    QString district;
    QString street;
    QString street_number;
    QString gmtCreate;
    QString gmtModify;
    QString time;

    static QStringList jsonKeys();
    static std::shared_ptr<CRMClientInofData> fromObject(const QVariant &value);

    // The contact persons in order; entries that are no object are skipped.
    QList<std::shared_ptr<CRMLinkData>> getLinkMans() const;
};

#pragma once

// One contact person of a client, carried as JSON inside the client's
// "linkMans"; it has no table of its own.

#include "Core/Model/BaseData.h"
#include "Core/Model/QVRDisplayInCellModelProtocol.h"

#include <QString>
#include <QVariantMap>

class CRMLinkData : public BaseData, public QVRDisplayInCellModelProtocol {
    Q_GADGET
    QVR_MODEL(CRMLinkData)
    Q_PROPERTY(QString linkName MEMBER linkName)
    Q_PROPERTY(QString linkTelephone MEMBER linkTelephone)
    Q_PROPERTY(QString linkMobile MEMBER linkMobile)
    Q_PROPERTY(QString linkPosition MEMBER linkPosition)
    Q_PROPERTY(QString linkQq MEMBER linkQq)
    Q_PROPERTY(QString linkEmail MEMBER linkEmail)
    Q_PROPERTY(QString linkFax MEMBER linkFax)
    Q_PROPERTY(QString linkSummary MEMBER linkSummary)
    Q_PROPERTY(QString linkManId MEMBER linkManId)
public:
    CRMLinkData();
    ~CRMLinkData() override;

    QString linkName;
    QString linkTelephone;
    QString linkMobile;
    QString linkPosition;
    QString linkQq;
    QString linkEmail;
    QString linkFax;
    QString linkSummary;
    QString linkManId;  // empty until the server saved the person

    // Exactly the nine person keys: the element of a "linkMans" list.
    QVariantMap toDictionary() const;
};

using CRMLinkDataPtr = std::shared_ptr<CRMLinkData>;
Q_DECLARE_METATYPE(CRMLinkDataPtr)

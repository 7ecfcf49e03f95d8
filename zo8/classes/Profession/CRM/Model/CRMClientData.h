#pragma once

// A client as the lists, the search and the pickers show it; the client
// form edits one as its working copy. Key "userMid+coId+temp+customerId".
// `info` may come as a JSON array or as its text; it is kept as text.

#include "Core/Model/BaseData.h"
#include "Core/Model/QVRDisplayInCellModelProtocol.h"

#include <QString>
#include <QStringList>
#include <memory>

class PelmoAddressModel;

class CRMClientData : public BaseData, public QVRDisplayInCellModelProtocol {
    Q_GADGET
    QVR_MODEL(CRMClientData)
    Q_PROPERTY(QString customerName MEMBER customerName)
    Q_PROPERTY(QString busiStatus MEMBER busiStatus)
    Q_PROPERTY(QString areaId MEMBER areaId)
    Q_PROPERTY(QString areaName MEMBER areaName)
    Q_PROPERTY(QString orientationName MEMBER orientationName)
    Q_PROPERTY(QString adName MEMBER adName)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString customerId MEMBER customerId)
    Q_PROPERTY(QString clientClassify MEMBER clientClassify)
    Q_PROPERTY(QString clientLevel MEMBER clientLevel)
    Q_PROPERTY(QString clientIndustry MEMBER clientIndustry)
    Q_PROPERTY(QString info MEMBER info)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString addName MEMBER addName)
    Q_PROPERTY(QString px MEMBER px)
    Q_PROPERTY(QString py MEMBER py)
    Q_PROPERTY(QString distance MEMBER distance)
    Q_PROPERTY(QString names MEMBER names)
    Q_PROPERTY(QString nextId MEMBER nextId)
    Q_PROPERTY(QString customerParam MEMBER customerParam)
public:
    CRMClientData();
    ~CRMClientData() override;

    QString customerName;
    QString busiStatus;  // "1" to "5"; the form's working copy holds the name
    QString areaId;
    QString areaName;
    QString orientationName;
    QString adName;
    QString summary;
    QString customerId;
    QString clientClassify;
    QString clientLevel;
    QString clientIndustry;
    QString info;  // JSON text: [{"dictKey", "dictValue"}]
    QString addr;
    QString addName;
    QString px;  // latitude
    QString py;  // longitude
    QString distance;  // metres, answers to a nearby query only
    QString names;
    QString nextId;
    QString customerParam;

    // Fields whose JSON value is kept as its text.
    static QStringList jsonKeys();
    // A server object (map or JSON text) as a client; null for anything else.
    static std::shared_ptr<CRMClientData> fromObject(const QVariant &value);
    static QList<std::shared_ptr<CRMClientData>> fromList(const QVariant &list);

    // The place of the client; null without an address text.
    std::shared_ptr<PelmoAddressModel> address() const;
    // Whether an edit changed nothing the form compares (name, area, place,
    // status, remarks); absent equals absent only.
    bool comparisonClientData(const CRMClientData &other) const;

    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override { return customerId; }
};

using CRMClientDataPtr = std::shared_ptr<CRMClientData>;
Q_DECLARE_METATYPE(CRMClientDataPtr)

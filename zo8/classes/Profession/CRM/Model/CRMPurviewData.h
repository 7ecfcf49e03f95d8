#pragma once

// Which clients one member may see (the permission screens), and one entry
// of a change history (client changes, a folder's rights): who changed
// (`mid`), when (`opTime`, milliseconds), the entry id (`historyId`, the
// paging cursor) and the changed items (`detailList`, a JSON array of
// {"editType", "opDetail"}). In memory only; the table exists like every
// record's. Key "userMid+coId+temp+mid".

#include "Core/Model/Contact/ContactData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class CRMHistoryAmendLogData;

class CRMPurviewData : public ContactData {
    Q_GADGET
    QVR_MODEL(CRMPurviewData)
    Q_PROPERTY(QString authorityId MEMBER authorityId)
    Q_PROPERTY(QString mids MEMBER mids)
    Q_PROPERTY(QString dpIds MEMBER dpIds)
    Q_PROPERTY(QString empNames MEMBER empNames)
    Q_PROPERTY(QString deptName MEMBER deptName)
    Q_PROPERTY(qint64 fCount MEMBER fCount)
    Q_PROPERTY(QString detailList MEMBER detailList)
    Q_PROPERTY(QString opTime MEMBER opTime)
    Q_PROPERTY(QString historyId MEMBER historyId)
    Q_PROPERTY(QString opDetail MEMBER opDetail)
    Q_PROPERTY(QString editType MEMBER editType)
public:
    CRMPurviewData();
    ~CRMPurviewData() override;

    QString authorityId;
    QString mids;  // "all", or member ids joined by ","
    QString dpIds;
    QString empNames;
    QString deptName;
    qint64 fCount = 0;
    QString detailList;  // JSON text; an array in the answer is kept as its text
    QString opTime;
    QString historyId;
    QString opDetail;
    QString editType;

    // Keys whose arrays are kept as JSON text.
    static QStringList jsonKeys() { return {QStringLiteral("detailList")}; }

    // The changed items; null when detailList is no JSON array. Elements
    // that are not objects are skipped.
    std::shared_ptr<QList<std::shared_ptr<CRMHistoryAmendLogData>>> getDeatils() const;

    // "all": everyone's clients, whatever dpIds says.
    bool seesEveryone() const { return mids == QLatin1String("all"); }

    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override { return mid; }

    // Records of an answer's "list" (objects; anything else skipped).
    static QList<std::shared_ptr<CRMPurviewData>> fromList(const QVariant &list);
};

using CRMPurviewDataPtr = std::shared_ptr<CRMPurviewData>;

#pragma once

// An attendance manager ("ManageResult" "1", id "maId") or report viewer
// ("2", "auId"): a member and the range of staff the entry covers, kept as
// the JSON text of its items ({"type", "did"}; "type" 3 the whole company,
// "did" 0 the staff without a department). Stored per login member,
// company and kind, replaced by every first page from the server.

#include "Core/Model/BaseData.h"

#include <QVariantList>

class ManageResultData : public BaseData {
    Q_GADGET
    QVR_MODEL(ManageResultData)
    Q_PROPERTY(QString createMid MEMBER createMid)
    Q_PROPERTY(QString modifyMid MEMBER modifyMid)
    Q_PROPERTY(QString manList MEMBER manList)
    Q_PROPERTY(QString maId MEMBER maId)
    Q_PROPERTY(QString auId MEMBER auId)
    Q_PROPERTY(QString ManageResult MEMBER ManageResult)
public:
    QString createMid;
    QString modifyMid;
    QString manList;
    QString maId;
    QString auId;
    QString ManageResult;

    // An entry of an answer's list; a range sent as an array becomes its text.
    static std::shared_ptr<ManageResultData> fromAnswer(const QVariantMap &entry);
    // The range items; non-dictionary elements are skipped.
    QVariantList getDeptLst() const;
    QString entryId() const { return ManageResult == QLatin1String("1") ? maId : auId; }
    // "userMid+coId+temp+entry id".
    QString createPrimaryKey() const override;
};

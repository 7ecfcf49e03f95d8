#pragma once

// One configurable client-management information item of a company (such
// as the client classification) with its option list, cached per member
// and company. Key "userMid+coId+temp+dictKey".

#include "Core/Model/BaseData.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class CRMClientInformationData : public BaseData {
    Q_GADGET
    QVR_MODEL(CRMClientInformationData)
    Q_PROPERTY(QString updateTime MEMBER updateTime)
    Q_PROPERTY(QString info MEMBER info)
    Q_PROPERTY(QString dictKey MEMBER dictKey)
    Q_PROPERTY(QString dictName MEMBER dictName)
public:
    CRMClientInformationData();
    ~CRMClientInformationData() override;

    QString updateTime;  // milliseconds since 1970 when stored
    QString info;        // JSON text of the option list
    QString dictKey;
    QString dictName;

    // The option list parsed from `info`; none when `info` is empty or
    // holds no JSON array.
    std::optional<QVariantList> getInfoArr() const;
    // `info` may come as a list; it is kept as its text.
    static QStringList jsonKeys();

    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override { return dictKey; }
};

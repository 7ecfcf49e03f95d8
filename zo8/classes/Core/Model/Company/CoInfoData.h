#pragma once

// One company as the login member sees it: a company he belongs to or has
// applied to. One row per member and company (key "userMid+coId"); the
// server answers companies in this form (requests 356, 103, 350), and the
// hub keeps the member's companies in memory by company id.

#include "Core/Model/BaseData.h"

#include <QString>
#include <memory>

class CoInfoData : public BaseData {
    Q_GADGET
    QVR_MODEL(CoInfoData)
    Q_PROPERTY(QString coLogo MEMBER coLogo)
    Q_PROPERTY(QString coName MEMBER coName)
    Q_PROPERTY(QString coNo MEMBER coNo)
    Q_PROPERTY(QString fullName READ fullName WRITE setFullName)
    Q_PROPERTY(QString mNoCount MEMBER mNoCount)
    Q_PROPERTY(QString cityId MEMBER cityId)
    Q_PROPERTY(QString cityName MEMBER cityName)
    Q_PROPERTY(QString adminLogo MEMBER adminLogo)
    Q_PROPERTY(QString coFullName MEMBER coFullName)
    Q_PROPERTY(qint64 status MEMBER status)
    Q_PROPERTY(qint64 roleId MEMBER roleId)
    Q_PROPERTY(qint64 coNum MEMBER coNum)
    Q_PROPERTY(qint64 bCurrent MEMBER bCurrent)
    Q_PROPERTY(qint64 unReadCount MEMBER unReadCount)
public:
    // Member standing: 1 and 3 mean joined.
    static constexpr qint64 kStatusMember = 1;
    static constexpr qint64 kStatusApplied = 2;
    static constexpr qint64 kStatusAdmitted = 3;

    CoInfoData();
    ~CoInfoData() override;

    QString coLogo;      // logo address; thumbnails append "&th=4"
    QString coName;      // short name shown in lists
    QString coNo;        // public company number
    QString mNoCount;    // decimal text
    QString cityId;
    QString cityName;
    QString adminLogo;
    QString coFullName;  // fallback of fullName
    qint64 status = 0;
    qint64 roleId = 0;
    qint64 coNum = 0;
    qint64 bCurrent = 0;
    qint64 unReadCount = 0;

    // The stored full name unless empty, else coFullName.
    QString fullName() const;
    void setFullName(const QString &value);

    bool isJoined() const { return status == kStatusMember || status == kStatusAdmitted; }

    // userMid "+" coId
    QString createPrimaryKey() const override;

private:
    QString m_fullName;
};

using CoInfoDataPtr = std::shared_ptr<CoInfoData>;

#pragma once

// The profile of one member. Never stored under its own class: it is the
// base of every contact record, and the user module keeps the member's own
// profile in one of them.

#include "Core/Model/BaseData.h"

#include <QString>
#include <memory>

class UserInfoData : public BaseData {
    Q_GADGET
    QVR_MODEL(UserInfoData)
    Q_PROPERTY(QString mNo MEMBER mNo)
    Q_PROPERTY(QString mName MEMBER mName)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString mLogo MEMBER mLogo)
    Q_PROPERTY(QString mSign MEMBER mSign)
    Q_PROPERTY(QString cityName MEMBER cityName)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString pinyin MEMBER pinyin)
    Q_PROPERTY(QString name_acronym MEMBER name_acronym)
    Q_PROPERTY(QString qq MEMBER qq)
    Q_PROPERTY(QString modifyTime MEMBER modifyTime)
    Q_PROPERTY(QString shortCode MEMBER shortCode)
    Q_PROPERTY(quint64 sex MEMBER sex)
    Q_PROPERTY(int cityId MEMBER cityId)
    Q_PROPERTY(int mNoCount MEMBER mNoCount)
    Q_PROPERTY(quint64 mobileStatus MEMBER mobileStatus)
    Q_PROPERTY(quint64 emailStatus MEMBER emailStatus)
public:
    UserInfoData();
    ~UserInfoData() override;

    QString mNo;
    QString mName;
    QString mobile;
    QString mLogo;
    QString mSign;
    QString cityName;
    QString email;
    QString pinyin;
    QString name_acronym;
    QString qq;
    QString modifyTime;      // server change time; the contact store asks from the largest
    QString shortCode;
    quint64 sex = 0;         // 1 male, 2 female, other unknown
    int cityId = 0;          // region database id
    int mNoCount = 0;        // kept as sent
    quint64 mobileStatus = 0;  // 1 phone bound
    quint64 emailStatus = 0;   // 1 e-mail bound

    // "男", "女", or empty for an unknown sex.
    QString sexText() const;
    bool isMobileBound() const { return mobileStatus == 1; }
    bool isEmailBound() const { return emailStatus == 1; }

    // The person contract's shown name; the contact subclass refines it.
    virtual QString displayName() const { return mName; }
};

using UserInfoDataPtr = std::shared_ptr<UserInfoData>;

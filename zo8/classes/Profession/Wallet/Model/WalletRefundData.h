#pragma once

// One wallet notice of the login member: a refund of an expired red
// envelope (kind "1"), a withdrawal that started ("2") or arrived ("3").
// Filled from the message content by field name; keyed by its trade number,
// so a later notice of the same trade replaces the row. A notice without a
// trade number gets a key of its own (setUntradedKey) and never replaces
// another.

#include "Core/Model/BaseData.h"

#include <QString>

class WalletRefundData : public BaseData {
    Q_GADGET
    QVR_MODEL(WalletRefundData)
    Q_PROPERTY(QString tradeAmount MEMBER tradeAmount)
    Q_PROPERTY(QString returnType MEMBER returnType)
    Q_PROPERTY(QString returnTime MEMBER returnTime)
    Q_PROPERTY(QString returnCause MEMBER returnCause)
    Q_PROPERTY(QString tradeno MEMBER tradeno)
    Q_PROPERTY(QString tradeStatus MEMBER tradeStatus)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString custUid MEMBER custUid)
    Q_PROPERTY(QString bankCardNo MEMBER bankCardNo)
    Q_PROPERTY(QString redeemTime MEMBER redeemTime)
    Q_PROPERTY(QString redeemType MEMBER redeemType)
    Q_PROPERTY(QString redeemDesc MEMBER redeemDesc)
    Q_PROPERTY(QString sign MEMBER sign)
    Q_PROPERTY(bool showTime MEMBER showTime)
    Q_PROPERTY(QString creatTime MEMBER creatTime)
    Q_PROPERTY(QString pushTime MEMBER pushTime)
    Q_PROPERTY(QString myWalletType MEMBER myWalletType)
public:
    static inline const QString kRefund = QStringLiteral("1");
    static inline const QString kWithdrawStarted = QStringLiteral("2");
    static inline const QString kWithdrawArrived = QStringLiteral("3");

    WalletRefundData();
    ~WalletRefundData() override;

    QString tradeAmount;   // yuan
    QString returnType;
    QString returnTime;    // arrival time, or the expected one
    QString returnCause;   // refund reason, or the notice text of a withdrawal
    QString tradeno;
    QString tradeStatus;   // kept as delivered
    QString summary;       // remark; present when not null, empty included
    QString custUid;       // kept as delivered
    QString bankCardNo;
    QString redeemTime;
    QString redeemType;    // kept as delivered
    QString redeemDesc;    // kept as delivered
    QString sign;          // kept as delivered, never checked here
    bool showTime = false; // the list's time header; set while listing
    QString creatTime;     // milliseconds since 1970
    QString pushTime;      // the list's sort key
    QString myWalletType;

    // The trade number; for a notice without one, the key set below.
    QString createPrimaryKey() const override;
    // A key of its own for a notice without trade number, made from the
    // member and the message's send number (so a repeated offer of the same
    // message lands on the same row).
    void setUntradedKey(const QString &member, const QString &sendNo);
    bool couldInsertToDb(const QString &name) const override;

private:
    QString m_untradedKey;
};

#pragma once

// One entry of the phone's address book as the contact store keeps it, with
// the user's relation to the number's owner (fStatus) and its own look-up of
// that relation (request 1306), at most once every five days.

#include "Core/Model/BaseData.h"
#include "Network/QVRHttpRequest.h"

#include <functional>
#include <memory>
#include <mutex>

class LocalPhoneContactData : public BaseData {
    Q_GADGET
    QVR_MODEL(LocalPhoneContactData)
    Q_PROPERTY(qint64 recordId MEMBER recordId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(QString updateTime MEMBER updateTime)
    Q_PROPERTY(QString mobileMid MEMBER mobileMid)
    Q_PROPERTY(quint64 fStatus MEMBER fStatus)
    Q_PROPERTY(bool selected MEMBER selected)
public:
    // 0 unknown, 1 not registered, 2 can be added, 3 my request pending,
    // 4 his request waits for me, 5 friend, 6 blacklisted.
    enum FStatus : quint64 { Unknown = 0, NotRegistered = 1, CanAdd = 2, Pending = 3, WaitsForMe = 4, IsFriend = 5,
                             Blacklisted = 6 };
    static constexpr qint64 kLookupInterval = 432000000;  // five days in ms
    static constexpr int kLookupRequest = 1306;

    LocalPhoneContactData();
    ~LocalPhoneContactData() override;

    qint64 recordId = 0;
    QString name;
    QString mobile;  // without "-"
    QString email;
    QString image;       // "PhoneprimaryKey:%d"
    QString updateTime;  // last answer, ms since 1970 as text
    QString mobileMid;
    quint64 fStatus = Unknown;
    bool selected = false;

    QString displayName() const { return name; }
    QString mLogo() const { return image; }
    QString pinyin() const { return QString(); }

    // Asks the server for the entry's state when the last answer is five
    // days old or more; the callback (main thread) gets the entry after an
    // answer. The record must be held by a std::shared_ptr.
    void updateStatus(std::function<void(LocalPhoneContactData *)> callback);
    void stopUpdateStatus();

    QString createPrimaryKey() const override { return QString::number(quint64(recordId)); }
    bool couldInsertToDb(const QString &name) const override;

private:
    std::mutex m_requestLock;
    std::weak_ptr<QVRHttpRequest> m_request;
};

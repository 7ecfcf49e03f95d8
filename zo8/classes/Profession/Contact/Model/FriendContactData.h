#pragma once

// A personal friend of the login user (one row per user and friend), and
// the records of people on the way to becoming friends: the new-friends
// list entry, a friend application, a search result.

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/FriendLabelData.h"

#include <optional>

class LocalPhoneContactData;

class FriendContactData : public ContactData {
    Q_GADGET
    QVR_MODEL(FriendContactData)
    Q_PROPERTY(QString fmid MEMBER fmid)
    Q_PROPERTY(QString birthday READ birthdayValue WRITE setbirthdayValue)
    Q_PROPERTY(QString summary READ summaryValue WRITE setsummaryValue)
    Q_PROPERTY(quint64 status MEMBER status)
    Q_PROPERTY(quint64 msgAuthority READ msgAuthorityValue WRITE setmsgAuthorityValue)
    Q_PROPERTY(quint64 msgMask READ msgMaskValue WRITE setmsgMaskValue)
    Q_PROPERTY(QString labelList READ labelListValue WRITE setlabelListValue)
    Q_PROPERTY(FriendLabelList labels READ labels WRITE setLabels)
    Q_PROPERTY(QString mid READ friendMid WRITE setFriendMid)
    Q_PROPERTY(QString coId READ friendCoId WRITE setFriendCoId)

    CONTACT_DETAIL_FIELD(QString, birthday)
    CONTACT_DETAIL_FIELD(QString, summary)
    CONTACT_DETAIL_FIELD(quint64, msgAuthority)
    CONTACT_DETAIL_FIELD(quint64, msgMask)
    CONTACT_DETAIL_FIELD(QString, labelList)

public:
    // 1 friend, 2 deleted, 3 blacklisted, 4 the customer-service contact.
    enum Status : quint64 { Active = 1, Deleted = 2, Blacklisted = 3, Service = 4 };

    FriendContactData();
    ~FriendContactData() override;
    bool takeRow(const ContactData &row) override { return takeRowOf(*this, row); }

    QString fmid;
    QString birthday;
    QString summary;  // the user's remark for this friend
    quint64 status = 0;
    quint64 msgAuthority = 0;
    quint64 msgMask = 0;
    QString labelList;

    // The record's own member id, else fmid.
    QString friendMid() const { return mid.isEmpty() ? fmid : mid; }
    void setFriendMid(const QString &value) { mid = value; }
    // A friend belongs to no company.
    QString friendCoId() const { return QString(); }
    void setFriendCoId(const QString &) {}

    // Parsed from labelList on first read; kept until replaced.
    FriendLabelList labels() const;
    void setLabels(const FriendLabelList &labels);

    QString createPrimaryKey() const override;
    quint64 source() const override { return Friend; }
    // Stored and deleted rows keep the contact search index current.
    void dbDidInserted(bool result) override;
    void dbDidUpdated(bool result) override;
    void dbDidIDeleted(bool result) override;
    QString msgMid() const override { return friendMid(); }
    // The remark when there is one, else the name.
    QString displayName() const override;

private:
    ContactLabels m_labels;
};

// The part the three new-friend records share.
class NewFriendEntry {
public:
    virtual ~NewFriendEntry() = default;
    // The phone-book entry with the same mobile number, looked up once.
    virtual std::shared_ptr<LocalPhoneContactData> localPhoneContact() = 0;

protected:
    // The entry of that number (any owner), read on the first call only.
    std::shared_ptr<LocalPhoneContactData> phoneEntryOnce(const QString &mobile);

private:
    bool m_phoneLooked = false;
    std::shared_ptr<LocalPhoneContactData> m_phone;
};

// One entry of the new-friends list; one per user and person.
class NewFriendData : public FriendContactData, public NewFriendEntry {
    Q_GADGET
    QVR_MODEL(NewFriendData)
    Q_PROPERTY(quint64 flag MEMBER flag)
    Q_PROPERTY(quint64 status MEMBER entryStatus)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(QString time MEMBER time)
public:
    NewFriendData();
    ~NewFriendData() override;

    quint64 flag = 0;
    // 0 recommended, 1 asked (flag 1 by the user, 2 by the person), 2 friends.
    quint64 entryStatus = 0;
    QString reason;
    QString time;  // last change, milliseconds since 1970

    QString createPrimaryKey() const override;
    QString displayName() const override { return mName; }
    std::shared_ptr<LocalPhoneContactData> localPhoneContact() override { return phoneEntryOnce(mobile); }
};

// A friend application as the server lists it, or a local recommendation.
class FriendWaitCheckData : public FriendContactData, public NewFriendEntry {
    Q_GADGET
    QVR_MODEL(FriendWaitCheckData)
    Q_PROPERTY(QString applyId MEMBER applyId)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(quint64 flag MEMBER flag)
    Q_PROPERTY(quint64 status MEMBER entryStatus)
public:
    FriendWaitCheckData();
    ~FriendWaitCheckData() override;

    QString applyId;
    QString reason;
    quint64 flag = 0;
    quint64 entryStatus = 0;

    QString createPrimaryKey() const override;
    QString displayName() const override { return mName; }
    std::shared_ptr<LocalPhoneContactData> localPhoneContact() override { return phoneEntryOnce(mobile); }
};

// A person a user search found; not stored.
class FriendSearchResultData : public FriendContactData, public NewFriendEntry {
    Q_GADGET
    QVR_MODEL(FriendSearchResultData)
    Q_PROPERTY(quint64 flag MEMBER flag)
    Q_PROPERTY(quint64 status MEMBER entryStatus)
    Q_PROPERTY(QString reason MEMBER reason)
public:
    quint64 flag = 0;
    quint64 entryStatus = 0;
    QString reason;

    QString displayName() const override { return mName; }
    std::shared_ptr<LocalPhoneContactData> localPhoneContact() override { return nullptr; }
};

using FriendContactDataPtr = std::shared_ptr<FriendContactData>;

/*
 * Gives a contact test everything ContactModule reaches for, with no server behind it. The hub
 * registers itself as the main module and answers who is logged in and which database to use, the
 * fake look-up takes the place of the network, and the test class ties both to a new module. Rows
 * a test inserts and rows the module reads go through the same shared database helper. SetUp has
 * to prepare the tables and the login before it builds the module, and TearDown drops the module
 * while the hub and the look-up still exist.
 */
#pragma once

// The contact store on the test's own database: a hub whose login member
// the test sets, the contact tables emptied before each test, and a member
// look-up that answers from a table of known members and records what it
// was asked.

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/ContactFormerNameData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <mutex>

// Constructing one makes it the process's main module and destroying it sets that back to null, so
// two must not overlap. The login member starts as "0" until login() is called, and the mutex lets
// mid() be asked from another thread while a test switches members.
class ContactHub : public PelmoMainModuleProtocol {
public:
    ContactHub() { setMainModule(this); }
    ~ContactHub() override { setMainModule(nullptr); }

    std::shared_ptr<BaseData> loginRecord() const override { return nullptr; }
    QString mid() const override
    {
        std::lock_guard guard(lock);
        return member;
    }
    QString coId() const override { return QString(); }
    QString key() const override { return QString(); }
    QVRDBMapper *dbModule() const override { return QVRDBHelper::shareDBHelper(); }
    std::optional<PelmoContactSummary> contact(const QString &, const QString &) const override { return std::nullopt; }
    int userRoleId(const QString &) const override { return 1; }

    void login(const QString &mid)
    {
        std::lock_guard guard(lock);
        member = mid;
    }

private:
    mutable std::mutex lock;
    QString member = QStringLiteral("0");
};

// Plays the server's member look-up (request 320).
class FakeMemberLookup {
public:
    // The returned function keeps a pointer to this object, so the fake must outlive every module
    // built with it. Later changes to known or fail apply to the next request without building a
    // new sender.
    ContactModule::SyncSender sender()
    {
        return [this](const std::shared_ptr<ServiceParam> &param) -> QVRResponsePtr {
            std::lock_guard guard(lock);
            // Recorded before the fail check, so a request that fails still counts in asked and
            // codes.
            asked.append(param->getParams().value(QStringLiteral("mids")).toString());
            codes.append(param->itype());
            // A null response plays a request that failed, which differs from a good answer whose
            // list is empty.
            if (fail)
                return nullptr;
            QVariantList list;
            // Ids without an entry are left out of the list rather than reported: for "x2,x3" with
            // only x3 known, the answer has ret 0 and one record. The lock is still held, so
            // asked.last() is the string appended above.
            for (const QString &mid : asked.last().split(QLatin1Char(',')))
                if (known.contains(mid))
                    list.append(known.value(mid));
            auto response = std::make_shared<PelmoResponseModel>();
            response->initWithDictionary({{QStringLiteral("ret"), 0}, {QStringLiteral("list"), list}});
            return response;
        };
    }
    void add(const QString &mid, const QString &name)
    {
        std::lock_guard guard(lock);
        known.insert(mid, QVariantMap{{QStringLiteral("mid"), mid}, {QStringLiteral("mName"), name}});
    }

    std::mutex lock;
    QHash<QString, QVariantMap> known;
    QStringList asked;
    QList<qint64> codes;
    bool fail = false;
};

class ContactTest : public ::testing::Test {
protected:
    static constexpr const char *kMe = "a0000000000000000000000000000001";
    static constexpr const char *kOther = "a0000000000000000000000000000002";
    static constexpr const char *kCompany = "20001";

    void SetUp() override
    {
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        db->createTableWithModelClass<CompanyContactData>();
        db->createTableWithModelClass<FriendContactData>();
        db->createTableWithModelClass<CachedContactData>();
        db->createTableWithModelClass<NewContactData>();
        db->createTableWithModelClass<FriendLabelData>();
        db->createTableWithModelClass<LocalPhoneContactData>();
        db->createTableWithModelClass<NewFriendData>();
        db->createTableWithModelClass<CoInfoData>();
        db->createTableWithModelClass<DepartmentData>();
        db->createTableWithModelClass<ContactFormerNameData>();
        // Table names cannot be bound as SQL values, so they are put into the text from this fixed
        // list. A table created above needs its name here too, or its rows carry over into the
        // next test.
        for (const char *table : {"CompanyContactData", "FriendContactData", "CachedContactData", "NewContactData",
                                  "FriendLabelData", "LocalPhoneContactData", "NewFriendData", "CoInfoData",
                                  "DepartmentData", "ContactFormerNameData"})
            db->executeSQL(QStringLiteral("delete from %1").arg(QLatin1String(table)), {}, QLatin1String(table));
        hub.login(QLatin1String(kMe));
        module = std::make_unique<ContactModule>(lookup.sender());
    }

    void TearDown() override { module.reset(); }

    static QVRDBHelper *db() { return QVRDBHelper::shareDBHelper(); }

    // A colleague row stored for the login member (or `owner`).
    static std::shared_ptr<CompanyContactData> colleague(const QString &mid, const QString &name,
                                                         const QString &coId = QLatin1String(kCompany),
                                                         const QString &owner = QLatin1String(kMe))
    {
        // The record exists only in memory until the test calls inserToStorage(). The owner
        // defaults to kMe and does not follow a later hub.login().
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(owner);
        c->mid = mid;
        c->setCoId(coId);
        c->mName = name;
        c->status = 1;
        return c;
    }
    static std::shared_ptr<FriendContactData> friendRecord(const QString &mid, const QString &name,
                                                           const QString &owner = QLatin1String(kMe))
    {
        auto f = std::make_shared<FriendContactData>();
        f->setUserMid(owner);
        f->fmid = mid;
        f->mName = name;
        f->status = 1;
        return f;
    }

    // Members are destroyed in reverse order, so keep module last: its sender points into lookup,
    // and hub must stay registered while the module lives.
    ContactHub hub;
    FakeMemberLookup lookup;
    std::unique_ptr<ContactModule> module;
};

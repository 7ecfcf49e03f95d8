#pragma once

// The stores of the growth benchmarks: a database of its own under the data
// root with the client's tables, filled by the big-account generator at a
// size (the whole big account, or a part of it), for one login member of one
// company. Generated once per program run.

#include "BigAccountGenerator.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Task/Model/TaskData.h"

#include <QElapsedTimer>

#include <cstdio>
#include <memory>

inline const QString kBigMe = QStringLiteral("c0000000000000000000000000000001");
inline const QString kBigCompany = QStringLiteral("20001");
constexpr quint64 kBigSeed = 133;

// A store named `name` with the client's tables, empty; the hub's database
// from then on.
inline std::unique_ptr<QVRDBHelper> emptyClientStore(const QString &name)
{
    auto helper = std::make_unique<QVRDBHelper>(name);
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    hub.setDbModule(helper.get());
    helper->createTableWithModelClass<CoInfoData>();
    helper->createTableWithModelClass<DepartmentData>();
    helper->createTableWithModelClass<CompanyContactData>();
    helper->createTableWithModelClass<FriendContactData>();
    helper->createTableWithModelClass<PelmoMsgGroupData>();
    helper->createTableWithModelClass<PelmoMsgReceivedModel>();
    helper->createTableWithModelClass<ChatRemindData>();
    helper->createTableWithModelClass<TalkData>();
    helper->createTableWithModelClass<DiscussData>();
    helper->createTableWithModelClass<DiscussRemindData>();
    helper->createTableWithModelClass<DiscussProgressData>();
    helper->createTableWithModelClass<TaskData>();
    helper->createTableWithModelClass<ApprovalData>();
    // Every other table, and the indexes a stored database is given.
    DatabaseConfiguration::createTables();
    return helper;
}

// A store named `name` filled with the account of `sizes`; the hub's
// database from then on. Exits the program when the account cannot be
// written: every figure after it would be of an empty store.
// The generator writes each row's stored key as the record builds it;
// exits when a record class builds another one, as a read or an update by
// key would then miss the generated rows.
template <class T>
void checkStoredKey(QVRDBHelper *helper)
{
    const QString table = QVRRecordClass::of<T>().className();
    QString stored;
    helper->readExecuteDB(
        [&](QVRDatabase *d) {
            auto rs = d->executeQuery(QStringLiteral("select primaryKey from %1 order by rowid limit 1").arg(table), {});
            if (rs && rs->next())
                stored = rs->stringForColumnIndex(0);
        },
        table);
    const auto record = helper->searchSingle<T>(QVRDBWhere(), QStringLiteral("rowid"));
    if (!record || record->createPrimaryKey() != stored)
        qFatal("big account: %s keys differ (%s stored, %s built)", qPrintable(table), qPrintable(stored),
               record ? qPrintable(record->createPrimaryKey()) : "no record");
}

inline std::unique_ptr<QVRDBHelper> bigAccountStore(const QString &name, const BigAccountSizes &sizes)
{
    QElapsedTimer clock;
    clock.start();
    auto helper = emptyClientStore(name);
    QString error;
    if (!BigAccountGenerator(kBigSeed, sizes).fill(helper->databasePath(), kBigMe, kBigCompany, &error))
        qFatal("big account %s: %s", qPrintable(name), qPrintable(error));
    checkStoredKey<CoInfoData>(helper.get());
    checkStoredKey<DepartmentData>(helper.get());
    checkStoredKey<CompanyContactData>(helper.get());
    checkStoredKey<FriendContactData>(helper.get());
    checkStoredKey<PelmoMsgGroupData>(helper.get());
    checkStoredKey<TalkData>(helper.get());
    checkStoredKey<DiscussData>(helper.get());
    checkStoredKey<DiscussProgressData>(helper.get());
    checkStoredKey<TaskData>(helper.get());
    checkStoredKey<ApprovalData>(helper.get());
    checkStoredKey<PelmoMsgReceivedModel>(helper.get());
    // New local keys start above the generated ones, as after a start.
    helper->calibrationId(QVRRecordClass::of<TalkData>(), QStringLiteral("talkId"));
    helper->calibrationId(QVRRecordClass::of<DiscussProgressData>(), QStringLiteral("talkId"));
    std::printf("store | %s | %d colleagues, %d friends, %d conversations, %d messages | written in %.1f s\n",
                qPrintable(name), sizes.colleagues, sizes.friends, sizes.chats + sizes.discussions, sizes.messages,
                clock.elapsed() / 1000.0);
    return helper;
}

// The hub's login member and company for the big account.
inline void useBigAccountLogin()
{
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    auto user = std::make_shared<LoginUserData>();
    user->mid = kBigMe;
    user->key = QStringLiteral("bench-key");
    user->setUserMid(kBigMe);
    user->setCoId(kBigCompany);
    user->joinStatus = 1;
    hub.setLoginUser(user);
}

// Work-bench entries, company feature switches and the layout store.

#include "../../Core/App/AppTestFixture.h"

#include "Core/Company/PelmoModulePlugData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/WorkBench/PelmoPlugManager.h"
#include "Profession/WorkBench/PlugCustomManager.h"

namespace {

// Loads a record the way server data arrives, so that the rules applied while reading a dictionary
// are covered too, not just the setters.
std::shared_ptr<PelmoModulePlugData> fromDictionary(const QVariantMap &dictionary)
{
    auto plug = std::make_shared<PelmoModulePlugData>();
    plug->initWithDictionary(dictionary);
    return plug;
}

TEST(PlugRecordTest, TheIdentifierGivesTheFeatureAndMarksWhatTheClientOpens)
{
    // The number, the type and the source sent go in; the feature and the source the record ends
    // up with come out.
    struct Case {
        qint64 type;
        const char *no;
        qint64 givenSource;
        qint64 module;  // through the getter
        qint64 source;
    };
    // A number the client can open turns source 0 into 1, as "task" shows. "talk" and
    // "create_company" have a feature but keep the source sent, 0 and 7. In these cases type 2
    // ends with source 1 even for an unknown number. "customer" has its feature 20 as type 1 but
    // none as type 2.
    const Case cases[] = {
        {1, "task", 0, 3, 1},          {1, "talk", 0, 8, 0},      {1, "create_company", 7, 13, 7},
        {2, "task", 0, 3, 1},          {1, "customer", 0, 20, 1}, {1, "customer_visit", 0, 19, 1},
        {2, "customer", 0, 0, 1},      {2, "approve", 0, 21, 1},  {2, "somewhere", 0, 0, 1},
        {1, "somewhere", 0, 0, 0},     {1, "somewhere", 1, 0, 1}, {1, "", 0, 0, 0},
        {1, "stats", 0, 14, 1},        {1, "track", 0, 23, 1},    {1, "approval", 0, 16, 1},
    };
    for (const Case &c : cases) {
        // The feature 99 and the unread count 5 are sent on purpose and must both be ignored: the
        // feature comes from number and type, and unread messages are counted locally.
        const auto plug = fromDictionary({{QStringLiteral("plugSource"), c.givenSource},
                                          {QStringLiteral("plugNo"), QString::fromUtf8(c.no)},
                                          {QStringLiteral("plugType"), c.type},
                                          {QStringLiteral("moduleType"), 99},
                                          {QStringLiteral("unReadCount"), 5}});
        SCOPED_TRACE(c.no);
        EXPECT_EQ(plug->moduleType(), c.module);
        EXPECT_EQ(plug->plugSource, c.source);
        EXPECT_EQ(plug->unReadCount(), 0);
    }
    // A web application numbered "approve" keeps its feature when the number
    // is set; the getter still answers 21.
    auto web = std::make_shared<PelmoModulePlugData>();
    web->plugType = 2;
    web->setPlugNo(QStringLiteral("approve"));
    EXPECT_EQ(web->toDictionary().value(QStringLiteral("moduleType")).toLongLong(), 21);
}

TEST(PlugRecordTest, BuiltInIcons)
{
    EXPECT_EQ(PelmoModulePlugData::builtInIconName(1), QStringLiteral("webo_icon"));
    EXPECT_EQ(PelmoModulePlugData::builtInIconName(23), QStringLiteral("icon_guijidingwei"));
    // No built-in icon is an empty name and not an error, so whoever draws the entry needs another
    // picture for these.
    for (qint64 none : {0, 8, 13, 16, 22})
        EXPECT_TRUE(PelmoModulePlugData::builtInIconName(none).isEmpty());
}

// Runs the entry records, the feature switches and the layout against the fixture's database and
// the user defaults. Both outlive a single test, so SetUp clears the tables and keys whose earlier
// content would change a result.
class WorkBenchStoreTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        QVRDBHelper *db = hub.dbModule();
        db->createTableWithModelClass<PelmoModulePlugData>();
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        db->deleteWithClass(QVRRecordClass::of<PelmoModulePlugData>(), QVRDBWhere());
        db->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere());
        logIn();
        // The source answers with whatever the test has put in company at that moment, and notes
        // which company it was asked for.
        PlugCustomManager::setSource([this](const QString &coId) {
            lastCoId = coId;
            return company;
        });
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // Having no saved layout is a case of its own, different from an empty one, so the keys
        // are removed and not set to empty.
        defaults.removeObjectForKey(UserDefaultsKeyManager::getVisiblePlugs(kMid, kCoId));
        defaults.removeObjectForKey(UserDefaultsKeyManager::getHiddenPlugs(kMid, kCoId));
        defaults.removeObjectForKey(UserDefaultsKeyManager::getShowWalletKey(kMid, QString()));
    }
    void TearDown() override
    {
        PlugCustomManager::setSource(nullptr);
        AppTestFixture::TearDown();
    }

    // Stores one message for the login member, unread unless told otherwise. The running number
    // keeps the messages apart.
    void received(int msgType, int warn, const QString &coId, int readed = 0)
    {
        auto m = std::make_shared<PelmoMsgReceivedModel>();
        m->send_no = QString::number(++sendNo);
        m->msgType = msgType;
        m->warn_type = warn;
        m->readed = readed;
        m->setUserMid(kMid);
        m->setCoId(coId);
        ASSERT_TRUE(hub.dbModule()->insertToDB(QVRDBMapper::Records{m}));
    }
    // Counts on a fresh record each time, so the result comes from the stored messages and not
    // from an earlier count.
    qint64 badge(qint64 module)
    {
        auto plug = PelmoModulePlugData::plugData(module, 1);
        plug->calculateUnReadCount();
        return plug->unReadCount();
    }

    // These records share one feature and differ in name alone, so the layout tests show that
    // entries are matched by name.
    static PlugCustomManager::Plugs named(const QStringList &names)
    {
        PlugCustomManager::Plugs out;
        for (const QString &name : names) {
            auto plug = PelmoModulePlugData::plugData(3, 1);
            plug->plugName = name;
            out.append(plug);
        }
        return out;
    }
    static QStringList names(const PlugCustomManager::Plugs &plugs)
    {
        QStringList out;
        for (const auto &plug : plugs)
            out.append(plug->plugName);
        return out;
    }
    // Gives an empty string for a key that was never set, which the tests use to tell "not decided
    // yet" from "1" and "2".
    static QString value(const QString &key) { return UserDefaults::standardUserDefaults().stringForKey(key); }

    // Writes the company straight to the database, where the switch rules look up its status.
    void storeCompany(const QString &coId, qint64 status)
    {
        auto company = std::make_shared<CoInfoData>();
        company->setUserMid(kMid);
        company->setCoId(coId);
        company->status = status;
        ASSERT_TRUE(hub.dbModule()->insertToDB(QVRDBMapper::Records{company}));
    }

    qint64 sendNo = 0;
    PlugCustomManager::Plugs company;
    QString lastCoId;
};

TEST_F(WorkBenchStoreTest, StoredEntriesKeepTheirFeatureAndKey)
{
    auto plug = fromDictionary({{QStringLiteral("plugNo"), QStringLiteral("customer")},
                                {QStringLiteral("plugType"), 1},
                                {QStringLiteral("plugName"), QStringLiteral("客户")}});
    plug->setUserMid(kMid);
    plug->setCoId(kCoId);
    ASSERT_TRUE(hub.dbModule()->insertToDB(QVRDBMapper::Records{plug}));
    const auto back = hub.dbModule()->search<PelmoModulePlugData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid}));
    ASSERT_EQ(back.size(), 1);
    // The key joins member, company and entry number, so the same entry can be stored once for
    // each company.
    EXPECT_EQ(back.first()->primaryKeyValue(), kMid + "+" + kCoId + "+customer");
    EXPECT_EQ(back.first()->moduleType(), 20);
    EXPECT_EQ(back.first()->plugSource, 1);
    // The feature is a column of its own, so a query can filter by it without loading the records.
    EXPECT_EQ(hub.dbModule()->rowCount<PelmoModulePlugData>(QVRDBWhere(QStringLiteral("moduleType=?"), {20})), 1);
}

// A badge is -1 for a red dot, a positive number for a count and 0 for nothing.
TEST_F(WorkBenchStoreTest, BadgesCountTheCurrentCompanyOnly)
{
    EXPECT_EQ(badge(1), 0);
    received(1, 0, kCoId);
    // One unread message with warn_type 0 gives the dot and no count.
    EXPECT_EQ(badge(1), -1);
    for (int i = 0; i < 3; ++i)
        received(2, 1, kCoId);
    received(2, 1, QStringLiteral("elsewhere"));
    received(1, 1, kCoId, 1);
    // The three counted messages win over the dot, and the earlier one is not added to them. The
    // message of the other company and the one already read are left out as well.
    EXPECT_EQ(badge(1), 3);

    EXPECT_EQ(badge(19), 0);
    received(23, 0, QStringLiteral("elsewhere"));
    EXPECT_EQ(badge(19), 0);
    received(23, 0, kCoId);
    EXPECT_EQ(badge(19), -1);
    // Approvals are not stored by any built feature here: nothing to count.
    EXPECT_EQ(badge(21), 0);
    EXPECT_EQ(badge(3), 0);
}

// A switch is stored as "1" for on and "2" for off, once under the company and once under an empty
// company number as the value for the member as a whole.
TEST_F(WorkBenchStoreTest, SwitchItemsStorePerCompanyAndTheMemberWideValue)
{
    // The status decides whether a company counts for the member-wide value: 1 and 3 do, 2 does
    // not.
    storeCompany(QStringLiteral("A"), 1);
    storeCompany(QStringLiteral("B"), 3);
    storeCompany(QStringLiteral("C"), 2);
    PelmoPlugManager manager(&hub);
    // An invalid count leaves func_count out of the item altogether, which is a case of its own
    // and not the same as 0.
    const auto item = [](const char *no, const char *co, QVariant count) {
        QVariantMap m{{QStringLiteral("plugNo"), QString::fromLatin1(no)}, {QStringLiteral("coId"), QString::fromLatin1(co)}};
        if (count.isValid())
            m.insert(QStringLiteral("func_count"), count);
        return m;
    };
    manager.plugShuntDecide(item("red_packet", "C", 1));
    EXPECT_EQ(value(UserDefaultsKeyManager::getShowRedevnKey(kMid, QStringLiteral("C"))), "1");
    // C is under review: it does not switch the member-wide value on.
    EXPECT_EQ(value(UserDefaultsKeyManager::getShowRedevnKey(kMid, QString())), "2");
    // The count may arrive as text, and any other number than 1 can mean on too: "2" here is a
    // count and not the stored "2" for off.
    manager.plugShuntDecide(item("red_packet", "A", QStringLiteral("2")));
    EXPECT_EQ(value(UserDefaultsKeyManager::getShowRedevnKey(kMid, QString())), "1");
    manager.plugShuntDecide(item("red_packet", "A", QVariant()));
    EXPECT_EQ(value(UserDefaultsKeyManager::getShowRedevnKey(kMid, QStringLiteral("A"))), "2");
    // C still has its own "1", yet the member-wide value goes back to "2", because A was the one
    // counting company that had it on.
    EXPECT_EQ(value(UserDefaultsKeyManager::getShowRedevnKey(kMid, QString())), "2");

    manager.plugShuntDecide(item("my_wallet", "B", 3));
    EXPECT_EQ(value(UserDefaultsKeyManager::getShowWalletKey(kMid, QString())), "1");
    // The attendance items close something, so their values run the other way: a count of 1 stores
    // "2", while 0 or no count stores "1".
    manager.plugShuntDecide(item("close_atte_rank", "A", 1));
    manager.plugShuntDecide(item("close_atte_praise", "A", QVariant()));
    manager.plugShuntDecide(item("close_atte_time", "A", 0));
    manager.plugShuntDecide(item("stats", "A", 1));
    EXPECT_EQ(value(UserDefaultsKeyManager::getAtteRank(kMid, QStringLiteral("A"))), "2");
    EXPECT_EQ(value(UserDefaultsKeyManager::getAttePraise(kMid, QStringLiteral("A"))), "1");
    EXPECT_EQ(value(UserDefaultsKeyManager::getAtteTime(kMid, QStringLiteral("A"))), "1");
}

TEST_F(WorkBenchStoreTest, FetchingAllResetsFirstThenApplies)
{
    storeCompany(QStringLiteral("A"), 1);
    storeCompany(QStringLiteral("B"), 1);
    // B starts with values opposite to the defaults. The reply speaks of A alone, so B's values
    // can change only through the reset that goes before it.
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getShowWalletKey(kMid, QStringLiteral("B")),
                                                   QStringLiteral("1"));
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getAtteTime(kMid, QStringLiteral("B")),
                                                   QStringLiteral("2"));
    gateway.on(388, [](const GatewayRequest &) {
        return ok({{QStringLiteral("list"),
                    QJsonArray{QJsonObject{{QStringLiteral("plugNo"), QStringLiteral("red_packet")},
                                           {QStringLiteral("coId"), QStringLiteral("A")},
                                           {QStringLiteral("func_count"), 1}}}}});
    });
    PelmoPlugManager manager(&hub);
    // An empty company number asks for the switches of all companies.
    manager.plugManage(QString());
    // The member-wide value turns to "1" when A's item is applied, which comes after the reset, so
    // the checks below see the finished state.
    ASSERT_TRUE(waitUntil([] {
        return value(UserDefaultsKeyManager::getShowRedevnKey(kMid, QString())) == QLatin1String("1");
    }));
    // The reset puts the wallet to "2" but the attendance time to "1", since that item is stored
    // the other way round.
    EXPECT_EQ(value(UserDefaultsKeyManager::getShowWalletKey(kMid, QStringLiteral("B"))), "2");
    EXPECT_EQ(value(UserDefaultsKeyManager::getShowWalletKey(kMid, QString())), "2");
    EXPECT_EQ(value(UserDefaultsKeyManager::getAtteTime(kMid, QStringLiteral("B"))), "1");
    EXPECT_TRUE(gateway.lastRequest(388)->value(QStringLiteral("coId")).isEmpty());

    manager.plugManage(QStringLiteral("B"));
    ASSERT_TRUE(waitForRequests(388, 2));
    EXPECT_EQ(gateway.lastRequest(388)->value(QStringLiteral("coId")), QStringLiteral("B"));
}

// The member-wide value depends on the status of the companies. With none stored it cannot be
// decided, so the company list is fetched first and the value follows.
TEST_F(WorkBenchStoreTest, WithoutStoredCompaniesTheMemberWideValueWaitsForTheList)
{
    gateway.on(356, [](const GatewayRequest &) {
        return ok({{QStringLiteral("list"), QJsonArray{QJsonObject{{QStringLiteral("coId"), QStringLiteral("A")},
                                                                   {QStringLiteral("status"), 1}}}}});
    });
    PelmoPlugManager manager(&hub);
    manager.plugShuntDecide({{QStringLiteral("plugNo"), QStringLiteral("my_wallet")},
                             {QStringLiteral("coId"), QStringLiteral("A")},
                             {QStringLiteral("func_count"), 1}});
    // Still unset right after the call: neither on nor off is written on a guess.
    EXPECT_TRUE(value(UserDefaultsKeyManager::getShowWalletKey(kMid, QString())).isEmpty());
    ASSERT_TRUE(waitUntil([] {
        return value(UserDefaultsKeyManager::getShowWalletKey(kMid, QString())) == QLatin1String("1");
    }));
    EXPECT_EQ(hub.dbModule()->rowCount<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid})), 1);
}

TEST_F(WorkBenchStoreTest, LayoutRules)
{
    struct Case {
        const char *what;
        QStringList company;
        // No value means the member never saved a layout; an empty list means every entry was
        // taken off the bench. The two give opposite results.
        std::optional<QStringList> stored;  // none: nothing saved
        QStringList visible;
        QStringList hidden;
    };
    const QString task = QStringLiteral("任务"), notice = QStringLiteral("公告"), client = QStringLiteral("客户"),
                  stats = QStringLiteral("统计"), gone = QStringLiteral("旧应用");
    // Saved names give the order, and those the company no longer has are skipped. Entries that
    // were not saved come out as hidden, and two of one name move together. In these cases "统计"
    // stays only as the company's last entry: it is kept after "公告, 任务" but dropped before "任务".
    const Case cases[] = {
        {"nothing saved", {notice, task, stats}, std::nullopt, {notice, task, stats}, {}},
        {"saved order wins", {notice, task, client}, QStringList{task, notice}, {task, notice}, {client}},
        {"a dropped entry is skipped", {notice, task}, QStringList{gone, task}, {task}, {notice}},
        {"saved empty", {notice, stats, task, stats}, QStringList{}, {}, {notice, task, stats}},
        {"twins stay together", {task, notice, task}, QStringList{task}, {task, task}, {notice}},
        {"statistics drops out", {stats, task}, QStringList{stats, task}, {task}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        company = named(c.company);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(UserDefaultsKeyManager::getVisiblePlugs(kMid, kCoId));
        // The hidden list is saved empty in each case, yet "客户" still comes out as hidden: what is
        // hidden is worked out from the company's entries.
        if (c.stored)
            PlugCustomManager::saveLayout(named(*c.stored), {});
        EXPECT_EQ(names(PlugCustomManager::visiblePlugs()), c.visible);
        EXPECT_EQ(names(PlugCustomManager::hiddenPlugs()), c.hidden);
        EXPECT_EQ(lastCoId, kCoId);
    }
    // The layout of the last case is still saved and names both entries, but "统计" is not last here
    // and so does not count as visible.
    company = named({stats, task});
    EXPECT_FALSE(PlugCustomManager::isPlugVisible(stats));
    EXPECT_TRUE(PlugCustomManager::isPlugVisible(task));
    // The arrays hold the company's own records.
    EXPECT_EQ(PlugCustomManager::visiblePlugs().first(), company.last());

    // A layout that cannot be read acts like an empty one and not like none: nothing is visible,
    // and "任务" is hidden while "统计" drops out.
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getVisiblePlugs(kMid, kCoId),
                                                   QStringLiteral("{not json"));
    EXPECT_TRUE(PlugCustomManager::visiblePlugs().isEmpty());
    EXPECT_EQ(names(PlugCustomManager::hiddenPlugs()), QStringList{task});
}

}  // namespace

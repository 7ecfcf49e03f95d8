// Work-bench entries: the default list, the fetch that replaces stored
// entries, and the feature switches.

#include "../App/AppTestFixture.h"

#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Company/PelmoWorkPlugs.h"

namespace {

QJsonObject plug(const QString &coId, const QString &no, const QString &name, int source = 1)
{
    return QJsonObject{{QStringLiteral("coId"), coId},   {QStringLiteral("plugNo"), no},
                       {QStringLiteral("plugName"), name}, {QStringLiteral("plugSource"), source},
                       {QStringLiteral("plugType"), 1}};
}

class WorkPlugsTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        hub.dbModule()->createTableWithModelClass<PelmoModulePlugData>();
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<PelmoModulePlugData>(), QVRDBWhere());
        gateway.on(363, [this](const GatewayRequest &) { return ok({{QStringLiteral("list"), answer}}); });
        gateway.on(362, [this](const GatewayRequest &) { return ok({{QStringLiteral("list"), answer}}); });
        logIn();
    }

    void store(const QString &coId, const QString &no, qint64 source = 1)
    {
        auto p = std::make_shared<PelmoModulePlugData>();
        p->setUserMid(kMid);
        p->setCoId(coId);
        p->setPlugNo(no);
        p->plugSource = source;
        ASSERT_TRUE(hub.dbModule()->insertToDB(QVRDBMapper::Records{p}));
    }
    QStringList storedNos()
    {
        QStringList out;
        for (const auto &p : hub.dbModule()->search<PelmoModulePlugData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid})))
            out.append(p->coId() + '/' + p->plugNo());
        out.sort();
        return out;
    }

    QJsonArray answer;
    PelmoWorkPlugs plugs{&hub};
};

TEST_F(WorkPlugsTest, TheDefaultListHasElevenEntriesInOrder)
{
    store(kCoId, QStringLiteral("task"));
    const auto list = plugs.workPlugs(QString());
    QStringList names;
    QList<qint64> types;
    for (const auto &p : list) {
        names.append(p->plugName);
        types.append(p->moduleType());
        EXPECT_EQ(p->plugSource, 1);
        EXPECT_EQ(p->plugType, 1);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("微会议"), QStringLiteral("同事圈"), QStringLiteral("考勤"),
                                  QStringLiteral("文件"), QStringLiteral("任务"), QStringLiteral("项目"),
                                  QStringLiteral("咨询项目"), QStringLiteral("公告"), QStringLiteral("客户拜访"),
                                  QStringLiteral("客户"), QStringLiteral("审批")}));
    EXPECT_EQ(types, (QList<qint64>{2, 1, 5, 6, 3, 4, 7, 9, 19, 20, 21}));
}

TEST_F(WorkPlugsTest, StoredEntriesOfTheCompanyWinExceptWhileTheApplicationIsPending)
{
    store(kCoId, QStringLiteral("task"));
    store(kCoId, QStringLiteral("webapp"), 2);
    auto list = plugs.workPlugs(kCoId);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first()->plugNo(), QStringLiteral("task"));
    EXPECT_EQ(list.first()->moduleType(), 3);

    hub.loginUser()->joinStatus = LoginUserData::kJoinPending;
    EXPECT_EQ(plugs.workPlugs(kCoId).size(), 11);
}

TEST_F(WorkPlugsTest, ACompanyWithoutEntriesFetchesThemAndShowsTheDefaults)
{
    answer = QJsonArray{plug(QStringLiteral("20002"), QStringLiteral("notice"), QStringLiteral("公告"))};
    EXPECT_EQ(plugs.workPlugs(QStringLiteral("20002")).size(), 11);
    ASSERT_TRUE(waitForRequests(362, 1));
    EXPECT_EQ(gateway.lastRequest(362)->value(QStringLiteral("mCoId")), QStringLiteral("20002"));
    ASSERT_TRUE(waitUntil([this] { return storedNos().size() == 1; }));
    EXPECT_EQ(plugs.workPlugs(QStringLiteral("20002")).size(), 1);
}

TEST_F(WorkPlugsTest, FetchingAllReplacesEveryCompanyButAnEmptyAnswerKeepsThem)
{
    store(QStringLiteral("1"), QStringLiteral("task"));
    store(QStringLiteral("2"), QStringLiteral("file"));
    answer = QJsonArray();
    plugs.loadWorkPulgFromNt(QString());
    ASSERT_TRUE(waitForRequests(363, 1));
    settle();
    EXPECT_EQ(storedNos(), (QStringList{QStringLiteral("1/task"), QStringLiteral("2/file")}));

    answer = QJsonArray{plug(QStringLiteral("3"), QStringLiteral("weibo"), QStringLiteral("同事圈"))};
    now += 5000;
    plugs.loadWorkPulgFromNt(QString());
    ASSERT_TRUE(waitForRequests(363, 2));
    EXPECT_TRUE(waitUntil([this] { return storedNos() == QStringList{QStringLiteral("3/weibo")}; }));
}

TEST_F(WorkPlugsTest, FeatureSwitches)
{
    for (quint64 always : {8u, 9u, 15u})
        EXPECT_TRUE(plugs.isModuleActive(always, QStringLiteral("elsewhere")));
    EXPECT_FALSE(plugs.isModuleActive(1, kCoId));
    store(kCoId, QStringLiteral("weibo"), 2);
    EXPECT_TRUE(plugs.isModuleActive(1, kCoId));
    EXPECT_FALSE(plugs.isModuleActive(1, QStringLiteral("20009")));
    EXPECT_FALSE(plugs.isModuleActive(1, QString()));
}

}  // namespace

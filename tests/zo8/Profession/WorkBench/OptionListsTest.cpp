// The client-management option lists the work bench keeps: the age rule and
// replacing the stored rows only when every new list has arrived.

#include "../../Core/App/AppTestFixture.h"

#include "Profession/CRM/Model/CRMClientInformationData.h"
#include "Profession/CRM/Screens/CRMClientRequests.h"
#include "Profession/WorkBench/WorkOptionLists.h"

#include <QThread>
#include <atomic>

namespace {

// The gateway lists four items under 1527, one of them switched off, and answers 1528 with the
// list of the item asked for. The tests change only the 1528 answers, through refuse and late.
class OptionListsTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        // The table is created if need be and then emptied, since rows from an earlier test would
        // decide whether the lists count as old.
        hub.dbModule()->createTableWithModelClass<CRMClientInformationData>();
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<CRMClientInformationData>(), QVRDBWhere());
        logIn();
        lists.setDelayMs(0);
        gateway.on(1527, [](const GatewayRequest &) {
            QJsonArray items;
            const char *names[][2] = {{"customer_class", "客户分类"}, {"customer_level", "客户分级"},
                                      {"customer_trade", "所属行业"}, {"off", "停用"}};
            for (const auto &n : names)
                items.append(QJsonObject{{QStringLiteral("dictKey"), QString::fromUtf8(n[0])},
                                         {QStringLiteral("dictName"), QString::fromUtf8(n[1])},
                                         {QStringLiteral("isDefault"), QStringLiteral("1")},
                                         {QStringLiteral("status"), QString::fromUtf8(n[0]) == "off" ? 0 : 1}});
            return ok({{QStringLiteral("list"), items}});
        });
        gateway.on(1528, [this](const GatewayRequest &r) {
            // The first item's list answering last, as side-by-side answers may.
            if (late && r.value(QStringLiteral("dictKey")) == QStringLiteral("customer_class"))
                QThread::msleep(400);
            if (refuse)
                return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("失败")}};
            // The answer repeats the requested key as its only value, so a stored row can be
            // traced to the request that filled it.
            return ok({{QStringLiteral("list"),
                        QJsonArray{QJsonObject{{QStringLiteral("dictValue"), r.value(QStringLiteral("dictKey"))}}}}});
        });
    }
    void storeRow(qint64 ageMs)
    {
        auto row = std::make_shared<CRMClientInformationData>();
        row->setUserMid(kMid);
        row->setCoId(kCoId);
        row->dictKey = QStringLiteral("old");
        // Cut down to whole seconds before the age is taken off: with now at 5678 and an age of
        // 1000 the result is 5000 - 1000 = 4000. The rounding can only make the row older, so one
        // meant to be a full day old never falls just short of it.
        row->updateTime = QString::number(now.load() / 1000 * 1000 - ageMs);
        ASSERT_TRUE(hub.dbModule()->insertToDB(QVRDBMapper::Records{row}));
    }
    // Sorted, so these comparisons say which rows exist and nothing about their order.
    QStringList storedKeys()
    {
        QStringList keys;
        for (const auto &row : hub.dbModule()->search<CRMClientInformationData>(
                 QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {kMid, kCoId})))
            keys.append(row->dictKey);
        keys.sort();
        return keys;
    }

    WorkOptionLists lists{nullptr};
    bool refuse = false;
    std::atomic<bool> late{false};
};

TEST_F(OptionListsTest, ListsADayOldAreReplacedByEveryEnabledItem)
{
    storeRow(23 * 3600 * 1000);
    lists.informationData();
    // Gives an unwanted request time to arrive before the count is taken to be zero.
    settle(400);
    EXPECT_EQ(count(1527), 0);

    // The 23-hour row must go first, or it would lie beside the older one and blur which age
    // decided.
    hub.dbModule()->deleteWithClass(QVRRecordClass::of<CRMClientInformationData>(), QVRDBWhere());
    storeRow(24 * 3600 * 1000);
    lists.informationData();
    // One request for each enabled item; "off" has status 0 and gets none.
    ASSERT_TRUE(waitForRequests(1528, 3));
    EXPECT_EQ(gateway.lastRequest(1527)->value(QStringLiteral("mid")), kMid);
    // The requests having arrived does not mean their answers are stored, so the rows are waited
    // for separately. Exactly three also means that "old" is gone.
    ASSERT_TRUE(waitUntil([this] { return storedKeys().size() == 3; }));
    EXPECT_EQ(storedKeys(), (QStringList{"customer_class", "customer_level", "customer_trade"}));
    EXPECT_EQ(lists.levelDatas().size(), 1);
    const auto row = hub.dbModule()->search<CRMClientInformationData>(
        QVRDBWhere(QStringLiteral("dictKey=?"), {QStringLiteral("customer_class")}));
    ASSERT_EQ(row.size(), 1);
    EXPECT_TRUE(row.first()->info.contains(QStringLiteral("customer_class")));
}

TEST_F(OptionListsTest, TheRowsKeepTheEnabledItemsOrderWhateverOrderTheAnswersCome)
{
    // Holds back the answer for customer_class by 400 ms, so the first item's list comes in last.
    late = true;
    lists.loadEnableDataFromService();
    QStringList shown;
    QObject guard;
    ASSERT_TRUE(waitUntil([this, &shown, &guard] {
        shown.clear();
        bool read = false;
        CRMClientRequests::readInformationItems(&guard, kCoId, [&](const CRMClientRequests::Items &items) {
            for (const auto &item : items)
                shown.append(item->dictName);
            read = true;
        });
        // The callback writes to read and shown by reference, so the function must not return
        // before it has run.
        while (!read)
            settle(20);
        // Fewer than three names means the rows are not all there yet, and the next round reads
        // them again from the start.
        return shown.size() == 3;
    }));
    EXPECT_EQ(shown, (QStringList{"客户分类", "客户分级", "所属行业"}));
}

TEST_F(OptionListsTest, AFailedListKeepsTheStoredRows)
{
    // A row this fresh would keep informationData from asking at all. loadEnableDataFromService is
    // called directly because it loads whatever the age.
    storeRow(0);
    refuse = true;
    lists.loadEnableDataFromService();
    ASSERT_TRUE(waitForRequests(1528, 3));
    settle(400);
    EXPECT_EQ(storedKeys(), QStringList{"old"});

    // A pending applicant loads nothing.
    hub.loginUser()->joinStatus = LoginUserData::kJoinPending;
    lists.loadEnableDataFromService();
    settle(300);
    // Still the one request from the first load above; the second call added none.
    EXPECT_EQ(count(1527), 1);
}

}  // namespace

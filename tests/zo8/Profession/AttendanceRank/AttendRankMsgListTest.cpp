// The "考勤" message list: records from message content, the newest 1,000
// stored messages of the login member in send-number order, time headers,
// card kinds and heights, the clock-in time switch, taps opening the day's
// ranking, and reading again when a new message arrives.

#include "RankFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Profession/Attendance/Rank/AttendRankMsgCells.h"
#include "Profession/Attendance/Rank/AttendRankMsgViewController.h"
#include "Profession/Attendance/Rank/AttendRankViewController.h"
#include "Profession/Attendance/Rank/Model/AttendRankMsgGroupData.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"

class AttendRankMsgListTest : public RankGatewayTest {
protected:
    void TearDown() override
    {
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getAtteTime(kMid, kCoId), QString());
        RankGatewayTest::TearDown();
    }

    AttendRankMsgViewController *openList(int expected)
    {
        auto *list = new AttendRankMsgViewController();
        host(list);
        window->resize(375, 667);
        EXPECT_TRUE(waitUntil([&] { return list->datas.size() == expected; }, 20000)) << list->datas.size();
        ScreenTestHelpers::settle();
        return list;
    }

    static QString rankContent(const QString &cDate, const QString &rank = QStringLiteral("1"))
    {
        return json({{"coId", kCoId},
                     {"firstMemberId", "10002"},
                     {"rank", rank},
                     {"gmtOnDuty", QString::number(midnight(1) + 8 * 3600000LL + 5 * 60000LL)},
                     {"recordDate", QString::number(midnight(1))},
                     {"cDate", cDate}});
    }
};

TEST_F(AttendRankMsgListTest, RecordsComeFromTheContentKeys)
{
    struct Case {
        const char *name;
        QString content;
        bool made;
        bool praise;
        QString coId;
        QString rank;
    } cases[] = {
        {"rank", rankContent("5"), true, false, kCoId, "1"},
        {"praise", json({{"mid", "10002"}, {"nName", "李娜"}, {"coId", kCoId}}), true, true, kCoId, ""},
        {"praise without nName is a rank card", json({{"mid", "10002"}, {"coId", kCoId}}), true, false, kCoId, ""},
        {"no coId: no company", json({{"rank", 3}, {"nName", "李娜"}}), true, true, "", "3"},
        {"null keys stay unset", json({{"rank", QJsonValue()}, {"coId", kCoId}}), true, false, kCoId, ""},
        {"not JSON", "no json", false, false, "", ""},
        {"a JSON list", "[1,2]", false, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = AttendRankMsgGroupData::fromContent(c.content);
        ASSERT_EQ(record != nullptr, c.made);
        if (!record)
            continue;
        EXPECT_EQ(record->isPraise(), c.praise);
        EXPECT_EQ(record->coId(), c.coId);
        EXPECT_EQ(record->rank, c.rank);
    }
}

TEST_F(AttendRankMsgListTest, ListsTheMembersMessagesBySendNumberWithCardsAndHeaders)
{
    const qint64 base = 1700000000000LL;
    QVRDBMapper::Records records;
    // Send numbers compared as numbers: "10" is newer than "9".
    records.append(stored(2130, "9", rankContent(QString::number(base))));
    records.append(stored(2131, "10",
                          json({{"mid", "10002"}, {"nName", "李娜"}, {"coId", kCoId},
                                {"cDate", QString::number(base + 300000)}, {"recordDate", QString::number(midnight(1))}})));
    records.append(stored(2130, "11", rankContent(QString::number(base + 300000 + 300001))));
    records.append(stored(2130, "12", QStringLiteral("not json")));       // left out
    records.append(stored(2130, "13", rankContent("1"), QStringLiteral("10002")));  // another member's
    records.append(stored(601, "14", rankContent("1")));                 // another type
    ASSERT_TRUE(db()->insertArrayToDB(records));

    AttendRankMsgViewController *list = openList(3);
    ASSERT_EQ(list->datas.size(), 3);
    EXPECT_EQ(list->datas.at(0)->cDate, QString::number(base + 600001));
    EXPECT_TRUE(list->datas.at(1)->isPraise());
    // 300001 ms older than the row above: a header; exactly 300000: none.
    EXPECT_TRUE(list->datas.at(0)->showTime);
    EXPECT_TRUE(list->datas.at(1)->showTime);
    EXPECT_FALSE(list->datas.at(2)->showTime);

    TableView *table = list->tableView();
    auto *first = qobject_cast<AttendRankMsgGroupCell *>(table->cellForRow({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(table->rectForRow({0, 0}).height(), 226);
    EXPECT_EQ(first->rankLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(first->gmtOnLabel()->text(), QStringLiteral("08:05"));
    EXPECT_EQ(first->championLabel()->text(),
              QStringLiteral("夺得%1打卡排行冠军").arg(QVRTimeUtil::getMDStr(midnight(1))));
    EXPECT_EQ(first->timeLabel()->text(), QVRTimeUtil::timeString(base + 600001));
    EXPECT_FALSE(first->timeBackView()->isHidden());
    EXPECT_FALSE(first->gmtOnLabel()->isHidden());

    auto *praise = qobject_cast<AttendPraiseMsgGroupCell *>(table->cellForRow({0, 1}));
    ASSERT_NE(praise, nullptr);
    EXPECT_EQ(table->rectForRow({0, 1}).height(), 105);
    EXPECT_EQ(praise->detialLabel()->text(), QStringLiteral("李娜刚刚赞了你"));
    EXPECT_EQ(table->rectForRow({0, 2}).height(), 191);
}

TEST_F(AttendRankMsgListTest, CardsTakeTheChosenSizeAndGrowWithIt)
{
    const qint64 base = 1700000000000LL;
    QVRDBMapper::Records records;
    records.append(stored(2130, "1", rankContent(QString::number(base))));
    records.append(stored(2131, "2",
                          json({{"mid", "10002"}, {"nName", "李娜"}, {"coId", kCoId},
                                {"cDate", QString::number(base + 600000)}, {"recordDate", QString::number(midnight(1))}})));
    ASSERT_TRUE(db()->insertArrayToDB(records));
    const auto at = [](double designed, int size) { return qRound(designed * size / 16.0); };
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size, kMid);
        AttendRankMsgViewController *list = openList(2);
        TableView *table = list->tableView();
        auto *rank = qobject_cast<AttendRankMsgGroupCell *>(table->cellForRow({0, 1}));
        auto *praise = qobject_cast<AttendPraiseMsgGroupCell *>(table->cellForRow({0, 0}));
        ASSERT_TRUE(rank && praise);
        for (AttendRankMsgCardBase *card : {static_cast<AttendRankMsgCardBase *>(rank), static_cast<AttendRankMsgCardBase *>(praise)}) {
            const Label *time = card->timeLabel();
            ASSERT_FALSE(card->timeBackView()->isHidden());
            EXPECT_EQ(time->font().pixelSize(), at(12, c.size));
            EXPECT_GE(time->height(), QFontMetrics(time->font()).height() - 1);
        }
        EXPECT_EQ(rank->championLabel()->font().pixelSize(), at(15, c.size));
        EXPECT_EQ(rank->rankLabel()->font().pixelSize(), at(26, c.size));
        EXPECT_EQ(rank->dakashijianLabel()->font().pixelSize(), at(12, c.size));
        EXPECT_EQ(praise->detialLabel()->font().pixelSize(), at(15, c.size));
        // Every line holds its text (within the 3 points the designed boxes
        // are short of a line at the standard size) and the card its lines.
        for (const Label *line : {rank->championLabel(), rank->rankLabel(), rank->dakashijianLabel()})
            EXPECT_GE(line->height(), QFontMetrics(line->font()).height() - 3);
        EXPECT_LE(rank->championLabel()->geometry().bottom(), rank->rankLabel()->geometry().top());
        EXPECT_LE(rank->rankLabel()->geometry().bottom(), rank->dakashijianLabel()->geometry().top());
        EXPECT_LE(rank->dakashijianLabel()->geometry().bottom(), rank->detailBackView()->height());
        EXPECT_GE(rank->detailBackView()->y(), rank->timeBackView()->geometry().bottom());
        EXPECT_LE(rank->detailBackView()->geometry().bottom(), table->rectForRow({0, 1}).height());
        EXPECT_GE(praise->praiseBackView()->y(), praise->timeBackView()->geometry().bottom());
        EXPECT_LE(praise->praiseBackView()->geometry().bottom(), table->rectForRow({0, 0}).height());
        if (c.size == 16) {
            EXPECT_EQ(table->rectForRow({0, 1}).height(), 226);
            EXPECT_EQ(table->rectForRow({0, 0}).height(), 105);
            EXPECT_EQ(rank->timeBackView()->height(), 20);
        }
    }
}

TEST_F(AttendRankMsgListTest, ClockInTimeSwitchHidesTheTimeAndItsCaption)
{
    ASSERT_TRUE(stored(2130, "1", rankContent("1"))->inserToStorage());
    for (const QString &value : {QStringLiteral("2"), QStringLiteral("1"), QString()}) {
        SCOPED_TRACE(value.toStdString());
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getAtteTime(kMid, kCoId), value);
        AttendRankMsgViewController *list = openList(1);
        auto *card = qobject_cast<AttendRankMsgGroupCell *>(list->tableView()->cellForRow({0, 0}));
        ASSERT_NE(card, nullptr);
        const bool hidden = value == QLatin1String("2");
        EXPECT_EQ(card->gmtOnLabel()->isHidden(), hidden);
        EXPECT_EQ(card->dakashijianLabel()->isHidden(), hidden);
    }
}

TEST_F(AttendRankMsgListTest, ACardOpensTheRankingOfItsDayAndCompany)
{
    ASSERT_TRUE(stored(2131, "1",
                       json({{"mid", "10002"}, {"nName", "李娜"}, {"coId", kCoId},
                             {"recordDate", QString::number(midnight(2))}, {"cDate", "1"}}))
                    ->inserToStorage());
    AttendRankMsgViewController *list = openList(1);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), {0, 0}));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AttendRankViewController *>(topScreen()) != nullptr; }));
    auto *rankScreen = qobject_cast<AttendRankViewController *>(topScreen());
    EXPECT_EQ(rankScreen->screenCoId(), kCoId);
    EXPECT_EQ(rankScreen->property("recordDate").toString(), QString::number(midnight(2)));
    // The ranking asks for that day.
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendRank::kRankList) > 0; }));
    EXPECT_EQ(last(GatewayAttendRank::kRankList).value("rDate"),
              AttendRankViewController::dayText(QDateTime::fromMSecsSinceEpoch(midnight(2))));
    EXPECT_EQ(last(GatewayAttendRank::kRankDetail).value("rDate"), QString::number(midnight(2)));
}

TEST_F(AttendRankMsgListTest, ANewMessageAppearsWhileTheListIsShown)
{
    ASSERT_TRUE(stored(2130, "1", rankContent("1"))->inserToStorage());
    AttendRankMsgViewController *list = openList(1);
    ASSERT_TRUE(stored(2131, "2", json({{"mid", "10002"}, {"nName", "李娜"}, {"coId", kCoId}, {"cDate", "2"}}))
                    ->inserToStorage());
    // Another refresh kind leaves it; the attendance bit reads again.
    UIViewControllerPelmo::receivePushMsg(list, 2);
    ScreenTestHelpers::settle();
    EXPECT_EQ(list->datas.size(), 1);
    UIViewControllerPelmo::receivePushMsg(list, AttendRankMsgViewController::kRefreshBit);
    ASSERT_TRUE(waitUntil([&] { return list->datas.size() == 2; }, 20000));
    EXPECT_TRUE(list->datas.first()->isPraise());
}

TEST_F(AttendRankMsgListTest, ReadsTheNewestThousandOnly)
{
    QVRDBMapper::Records records;
    for (int i = 1; i <= 1001; ++i)
        records.append(stored(2130, QString::number(i), rankContent(QString::number(i))));
    ASSERT_TRUE(db()->insertArrayToDB(records));
    AttendRankMsgViewController *list = openList(1000);
    EXPECT_EQ(list->datas.first()->cDate, QStringLiteral("1001"));
    EXPECT_EQ(list->datas.last()->cDate, QStringLiteral("2"));
}

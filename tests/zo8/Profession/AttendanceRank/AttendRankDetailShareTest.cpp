// One entry's clock-in detail (with and without a clock-in, badges) and the
// share card (texts by rank, positions by screen width, the hand-off of the
// captured card to the share utility).

#include "RankFixture.h"

#include "Profession/Attendance/Model/AttendRecordOnDetailsData.h"
#include "Profession/Attendance/Rank/AttendRankDetialViewController.h"
#include "Profession/Attendance/Rank/AttendRankShareViewController.h"
#include "Profession/Attendance/Rank/Model/AttendRankDetialData.h"
#include "Profession/Public/ShareUtil.h"

#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRScreen.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"

namespace {

struct FakeShareUtil : ShareUtil {
    int calls = 0;
    QString text;
    QImage image;
    QUrl url;
    QString title;
    ViewController *screen = nullptr;
    void shareToExtra(const QString &t, const QImage &i, const QUrl &u, const QString &ti, int,
                      ViewController *s) override
    {
        ++calls;
        text = t;
        image = i;
        url = u;
        title = ti;
        screen = s;
    }
};

}  // namespace

class AttendRankDetailShareTest : public RankGatewayTest {
protected:
    AttendRankDetialViewController *openDetail(const QString &mid, const QString &gmtOn)
    {
        auto *screen = new AttendRankDetialViewController();
        screen->setProperty("memberId", mid);
        screen->setProperty("rDate", gmtOn);
        screen->setProperty("gmtOn", gmtOn);
        host(screen);
        window->resize(QVRScreen::width(), 667);
        ScreenTestHelpers::settle();
        return screen;
    }

    static QStringList badgeNames(AttendRankDetialCell *cell)
    {
        QStringList names;
        for (ImageView *badge : cell->badges())
            names << PelmoImage::imageName(badge);
        return names;
    }
};

TEST_F(AttendRankDetailShareTest, NoClockInShowsTheBadgeAndAsksNothing)
{
    AttendRankDetialViewController *screen = openDetail(QStringLiteral("10002"), QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] { return screen->cell() != nullptr; }));
    AttendRankDetialCell *cell = screen->cell();
    EXPECT_EQ(screen->tableView()->rectForRow({0, 0}).height(), 60);
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("李娜"));
    EXPECT_EQ(badgeNames(cell), QStringList{QStringLiteral("icon_weidaka.png")});
    EXPECT_EQ(cell->badges().first()->geometry(), QRect(QVRScreen::width() - 10 - 34, 24, 34, 14));
    EXPECT_TRUE(cell->locationLabel()->isHidden());
    EXPECT_EQ(cell->nameTop(), 22);
    ScreenTestHelpers::settle();
    EXPECT_EQ(sent(GatewayAttendRank::kOnDutyDetail), 0);
}

TEST_F(AttendRankDetailShareTest, ALateNewDeviceClockInOutOfRangeGetsThreeBadgesOnce)
{
    const qint64 at = midnight(1) + (9 * 60 + 12) * 60000LL;
    clockIns(midnight(1), {{QStringLiteral("10002"), 72}},
             QJsonObject{{"statusOn", 2}, {"locusErrOn", 2}, {"modelErrOn", 2}, {"extra", 1},
                         {"addrOn", QStringLiteral("文一路8号")}, {"modelOn", QStringLiteral("iPhone 8")}});
    AttendRankDetialViewController *screen = openDetail(QStringLiteral("10002"), QString::number(at));
    ASSERT_TRUE(waitUntil([&] { return screen->data() != nullptr; }, 20000));
    EXPECT_EQ(last(GatewayAttendRank::kOnDutyDetail).value("rDate"), QString::number(at));
    ScreenTestHelpers::settle();
    AttendRankDetialCell *cell = screen->cell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(screen->tableView()->rectForRow({0, 0}).height(), 80);
    EXPECT_EQ(cell->onTimeLabel()->text(), QStringLiteral("上班打卡：09:12"));
    EXPECT_EQ(cell->locationLabel()->text(), QStringLiteral("文一路8号"));
    EXPECT_EQ(cell->phoneLabel()->text(), QStringLiteral("iPhone 8"));
    EXPECT_EQ(badgeNames(cell), (QStringList{QStringLiteral("icon_chidao.png"), QStringLiteral("icon_fanweiwai.png"),
                                             QStringLiteral("icon_xinshebei.png")}));
    const int w = QVRScreen::width();
    const QList<int> rights{w - 10, w - 39, w - 78};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cell->badges().at(i)->geometry().right() + 1, rights.at(i)) << i;
    // Filled again: the badges are not doubled.
    cell->configuration(screen->data());
    EXPECT_EQ(cell->badges().size(), 3);

    // None of the four marks: no badge.
    auto plain = std::make_shared<AttendRecordOnDetailsData>();
    plain->mid = QStringLiteral("10002");
    plain->gmtOn = at;
    cell->configuration(plain);
    EXPECT_TRUE(cell->badges().isEmpty());
}

TEST_F(AttendRankDetailShareTest, AFailedDetailSaysWhyAndKeepsTheRow)
{
    gateway.on(GatewayAttendRank::kOnDutyDetail, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("查询失败")}};
    });
    AttendRankDetialViewController *screen = openDetail(QStringLiteral("10002"), QString::number(midnight(1) + 1));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("查询失败"); }, 20000));
    EXPECT_EQ(screen->data(), nullptr);
}

TEST_F(AttendRankDetailShareTest, CardTextsFollowTheRank)
{
    struct Case {
        QString rank;
        qint64 statusOn;
        QString text;
    } cases[] = {
        {"1", 2, "恭喜你，荣登榜首，继续保持哦"},
        {"2", 1, "恭喜你，今日上榜啦，再接再厉哦"},
        {"3", 2, "恭喜你，今日上榜啦，再接再厉哦"},
        {"4", 1, "今日未上榜，明天得加油啦"},
        {"4", 2, "早起的鸟儿有虫吃，明天得起早哦"},
        {"", 1, "今日未上榜，明天得加油啦"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AttendRankShareViewController::detailText(c.rank, c.statusOn), c.text) << c.rank.toStdString();
    EXPECT_EQ(AttendRankShareViewController::tops(320), qMakePair(178, 120));
    EXPECT_EQ(AttendRankShareViewController::tops(375), qMakePair(211, 146));
    EXPECT_EQ(AttendRankShareViewController::tops(414), qMakePair(232, 163));
}

TEST_F(AttendRankDetailShareTest, ShareHandsTheCapturedCardToTheShareUtility)
{
    FakeShareUtil util;
    ShareUtil::setInstance(&util);
    auto data = std::make_shared<AttendRankDetialData>();
    data->mid = kMid;
    data->setCoId(kCoId);
    data->rank = QStringLiteral("2");
    data->gmtOnDuty = QString::number(midnight(0) + (8 * 60 + 3) * 60000LL);
    data->statusOn = 1;
    auto *share = new AttendRankShareViewController();
    share->setProperty("shareData", QVariant::fromValue(QVRJsonModelPtr(data)));
    host(share);
    window->resize(375, 667);
    ScreenTestHelpers::settle();
    EXPECT_EQ(share->name()->text(), QStringLiteral("张伟"));
    EXPECT_EQ(share->rankL()->text(), QStringLiteral("第 2 名"));
    EXPECT_EQ(share->timeL()->text(), QStringLiteral("08:03"));
    EXPECT_EQ(share->detialL()->text(), QStringLiteral("恭喜你，今日上榜啦，再接再厉哦"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("分享")));
    ShareUtil::setInstance(nullptr);
    ASSERT_EQ(util.calls, 1);
    EXPECT_EQ(util.text, QStringLiteral("我今天的打卡排名"));
    EXPECT_FALSE(util.image.isNull());
    EXPECT_TRUE(util.url.isEmpty());
    EXPECT_TRUE(util.title.isEmpty());
    EXPECT_EQ(util.screen, share);
}

TEST_F(AttendRankDetailShareTest, WithoutAStandingThereIsNothingToShare)
{
    auto *share = new AttendRankShareViewController();
    host(share);
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::findButton(window.get(), QStringLiteral("分享")), nullptr);
    EXPECT_EQ(share->rankL()->text(), QString());
}

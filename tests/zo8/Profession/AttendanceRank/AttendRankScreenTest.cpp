// The ranking screen and its rows against the gateway: what the screen asks
// for when opened, pages with medals and ranks, the day bar, failed pages,
// praising and withdrawing with counts, one's own row opening who praised
// him, the menu with and without the member's standing, and the switches.

#include "../../ChosenFontSizeFixture.h"
#include "RankFixture.h"

#include "Profession/Attendance/Model/AttendRecordData.h"
#include "Profession/Attendance/Rank/AttendRankAlertViewController.h"
#include "Profession/Attendance/Rank/AttendRankCell.h"
#include "Profession/Attendance/Rank/AttendRankShareViewController.h"
#include "Profession/Attendance/Rank/AttendRankViewController.h"
#include "Profession/Attendance/Rank/Model/AttendRankDetialData.h"
#include "Profession/Attendance/Rank/PraiseListViewController.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Switch.h"

#include <QFontInfo>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <semaphore>

class AttendRankScreenTest : public RankGatewayTest {
protected:
    AttendRankViewController *open(qint64 day = -1)
    {
        auto *screen = new AttendRankViewController();
        if (day >= 0) {
            screen->setProperty("coId", kCoId);
            screen->setProperty("recordDate", QString::number(day));
        }
        host(screen);
        window->resize(375, 667);
        EXPECT_TRUE(waitUntil([&] { return sent(GatewayAttendRank::kRankList) > 0; }, 20000));
        EXPECT_TRUE(waitUntil([&] { return ProgressHUD::allHUDsForView(screen).isEmpty(); }, 20000));
        ScreenTestHelpers::settle();
        return screen;
    }

    // Members 20001.. covering `count`, clocked in a minute apart; zhangwei
    // (10001) and lina (10002) first.
    void company(qint64 day, int count)
    {
        QList<QPair<QString, int>> members{{kMid, 0}, {QStringLiteral("10002"), 1}};
        for (int i = 2; i < count; ++i)
            members.append({QString::number(30000 + i), i});
        clockIns(day, members);
    }

    AttendRankCell *row(AttendRankViewController *screen, int i)
    {
        return qobject_cast<AttendRankCell *>(screen->tableView()->cellForRow({0, i}));
    }
};

TEST_F(AttendRankScreenTest, OpenedWithoutADayAsksForTodayAndShowsMedalsThenNumbers)
{
    company(midnight(0), 5);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    AttendRankViewController *screen = open();
    const QDate today = QDate::currentDate();
    const GatewayRequest list = last(GatewayAttendRank::kRankList);
    EXPECT_EQ(list.value("rDate"), QStringLiteral("%1-%2-%3").arg(today.year()).arg(today.month()).arg(today.day()));
    EXPECT_EQ(list.value("page"), QStringLiteral("1"));
    EXPECT_EQ(list.value("size"), QString::number(AttendRankViewController::pageSize414()));
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendRank::kRankDetail) > 0; }));
    const qint64 stamp = last(GatewayAttendRank::kRankDetail).value("rDate").toLongLong();
    // The stamp is the current time in whole seconds.
    EXPECT_GE(stamp, before / 1000 * 1000);
    EXPECT_EQ(last(GatewayAttendRank::kRankDetail).value("memberId"), kMid);

    ASSERT_EQ(screen->rankArray().size(), 5);
    const char *medals[] = {"icon_jin", "icon_yin", "icon_tong"};
    for (int i = 0; i < 3; ++i) {
        AttendRankCell *cell = row(screen, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->rank123ImageView()->isHidden());
        EXPECT_TRUE(cell->rankNumLabel()->isHidden());
        EXPECT_EQ(PelmoImage::imageName(cell->rank123ImageView()), QLatin1String(medals[i]));
    }
    AttendRankCell *fourth = row(screen, 3);
    EXPECT_TRUE(fourth->rank123ImageView()->isHidden());
    EXPECT_FALSE(fourth->huiseImageView()->isHidden());
    EXPECT_EQ(fourth->rankNumLabel()->text(), QStringLiteral("4"));
    EXPECT_EQ(row(screen, 0)->nameLabel()->text(), QStringLiteral("张伟"));
    EXPECT_EQ(row(screen, 0)->timeLabel()->text(), QStringLiteral("08:00"));
    // A member the store does not know: no name, never the row above's.
    EXPECT_EQ(row(screen, 2)->nameLabel()->text(), QString());
    // A short page: nothing more to load.
    EXPECT_FALSE(screen->footView()->hasMore());
    // The calendar shows today.
    EXPECT_EQ(screen->calendar()->day(), today.day());
}

TEST_F(AttendRankScreenTest, PagesTheRankingAndAsksForAFailedPageAgain)
{
    const int size = AttendRankViewController::pageSize414();
    company(midnight(1), size * 2 + 3);
    AttendRankViewController *screen = open(midnight(1));
    EXPECT_EQ(last(GatewayAttendRank::kRankDetail).value("rDate"), QString::number(midnight(1)));
    EXPECT_EQ(screen->currentDate().toSecsSinceEpoch(), midnight(1) / 1000);
    ASSERT_EQ(screen->rankArray().size(), size);
    EXPECT_TRUE(screen->footView()->hasMore());

    // A failed next page keeps the rows; the same page is asked for again.
    gateway.on(GatewayAttendRank::kRankList, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("忙")}};
    });
    screen->refreshControlBeginLoad(screen->footView());
    ASSERT_TRUE(waitUntil([&] { return last(GatewayAttendRank::kRankList).value("page") == QLatin1String("2"); }));
    ScreenTestHelpers::settle();
    waitUntil([&] { return screen->currentPage() == 1; }, 5000);
    EXPECT_EQ(screen->rankArray().size(), size);
    EXPECT_TRUE(screen->footView()->hasMore());

    // A failed refresh keeps the rows shown.
    screen->refreshControlBeginLoad(screen->headView());
    ASSERT_TRUE(waitUntil([&] { return ProgressHUD::allHUDsForView(screen).isEmpty(); }, 20000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->rankArray().size(), size);

    rank->install();
    const int before = sent(GatewayAttendRank::kRankList);
    screen->loadNextPage();
    ASSERT_TRUE(waitUntil([&] { return screen->rankArray().size() == size * 2; }, 20000));
    EXPECT_EQ(gateway.requests(GatewayAttendRank::kRankList).at(before).value("page"), QStringLiteral("2"));
    screen->loadNextPage();
    ASSERT_TRUE(waitUntil([&] { return screen->rankArray().size() == size * 2 + 3; }, 20000));
    EXPECT_FALSE(screen->footView()->hasMore());
    AttendRankCell far;
    far.configuration(screen->rankArray().at(size * 2), size * 2);
    EXPECT_EQ(far.rankNumLabel()->text(), QString::number(size * 2 + 1));
}

TEST_F(AttendRankScreenTest, PickingADayReloadsTheListAndTheStanding)
{
    company(midnight(0), 3);
    AttendRankViewController *screen = open();
    const int lists = sent(GatewayAttendRank::kRankList);
    const int details = sent(GatewayAttendRank::kRankDetail);
    const QDateTime day = QDateTime::fromMSecsSinceEpoch(midnight(60));
    screen->canlendarDidFinishiPickingDate(day);
    ASSERT_TRUE(waitUntil([&] {
        return sent(GatewayAttendRank::kRankList) > lists && sent(GatewayAttendRank::kRankDetail) > details;
    }));
    EXPECT_EQ(last(GatewayAttendRank::kRankList).value("rDate"), AttendRankViewController::dayText(day));
    EXPECT_EQ(last(GatewayAttendRank::kRankList).value("page"), QStringLiteral("1"));
    EXPECT_EQ(last(GatewayAttendRank::kRankDetail).value("rDate"), QString::number(midnight(60)));
    // Nobody clocked in that day.
    ASSERT_TRUE(waitUntil([&] { return screen->rankArray().isEmpty(); }, 20000));
}

TEST_F(AttendRankScreenTest, PraisingAndWithdrawingChangeTheCountOnlyOnceTheServerAgreed)
{
    company(midnight(1), 3);
    {
        // Two colleagues praised lina already.
        std::lock_guard lock(rank->store()->mutex);
        rank->store()->praises.insert(QStringLiteral("10002+") + QString::number(midnight(1)),
                                      QJsonArray{QJsonObject{{"mid", "30002"}, {"cDate", "1"}},
                                                 QJsonObject{{"mid", "30003"}, {"cDate", "2"}}});
    }
    AttendRankViewController *screen = open(midnight(1));
    AttendRankCell *lina = row(screen, 1);
    ASSERT_NE(lina, nullptr);
    EXPECT_EQ(lina->zanNum()->currentTitle(), QStringLiteral("2"));
    EXPECT_EQ(PelmoImage::imageName(lina->zanBtn()), QStringLiteral("icon_phweizan"));

    lina->zanClick();
    ASSERT_TRUE(waitUntil([&] { return lina->zanNum()->currentTitle() == QLatin1String("3"); }, 20000));
    EXPECT_EQ(PelmoImage::imageName(lina->zanBtn()), QStringLiteral("icon_phyizan"));
    EXPECT_EQ(last(GatewayAttendRank::kPraise).value("memberId"), QStringLiteral("10002"));
    EXPECT_EQ(last(GatewayAttendRank::kPraise).value("rDate"), QString::number(midnight(1)));
    // The praised colleague got the message.
    EXPECT_EQ(rank->ranking(midnight(1)).at(1).toObject().value("praiseList").toArray().size(), 3);

    lina->zanClick();
    ASSERT_TRUE(waitUntil([&] { return lina->zanNum()->currentTitle() == QLatin1String("2"); }, 20000));
    EXPECT_EQ(sent(GatewayAttendRank::kWithdraw), 1);
    EXPECT_EQ(PelmoImage::imageName(lina->zanBtn()), QStringLiteral("icon_phweizan"));

    // A refusal leaves the row as it was and says why.
    gateway.on(GatewayAttendRank::kPraise, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("点赞失败")}};
    });
    lina->zanClick();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("点赞失败"); }, 20000));
    EXPECT_EQ(lina->zanNum()->currentTitle(), QStringLiteral("2"));
}

TEST_F(AttendRankScreenTest, OwnRowOpensWhoPraisedHimAndTheGatewayRefusesSelfPraise)
{
    company(midnight(1), 2);
    {
        std::lock_guard lock(rank->store()->mutex);
        rank->store()->praises.insert(QStringLiteral("10001+") + QString::number(midnight(1)),
                                      QJsonArray{QJsonObject{{"mid", "10002"}, {"cDate", QVRTimeUtil::now()}},
                                                 QJsonObject{{"mid", "39999"}}});
    }
    AttendRankViewController *screen = open(midnight(1));
    row(screen, 0)->zanClick();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<PraiseListViewController *>(topScreen()) != nullptr; }));
    EXPECT_EQ(sent(GatewayAttendRank::kPraise), 0);
    auto *praise = qobject_cast<PraiseListViewController *>(topScreen());
    EXPECT_EQ(praise->title(), QStringLiteral("赞我的同事"));
    ScreenTestHelpers::settle();
    auto *first = qobject_cast<PraiseListCell *>(praise->tableView()->cellForRow({0, 0}));
    auto *second = qobject_cast<PraiseListCell *>(praise->tableView()->cellForRow({0, 1}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name()->text(), QStringLiteral("李娜"));
    EXPECT_EQ(first->time()->text(), QStringLiteral("刚刚"));
    // Not a known colleague and no time: nothing shown for either.
    EXPECT_EQ(second->name()->text(), QString());
    EXPECT_EQ(second->time()->text(), QString());

    // The server refuses self-praise whatever a client sends.
    auto param = ServiceParam::param(GatewayAttendRank::kPraise, kCoId);
    param->put(QStringLiteral("memberId"), kMid);
    param->put(QStringLiteral("rDate"), QString::number(midnight(1)));
    QString refusal;
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param, [](const QVRResponsePtr &) {},
        [&](const QVRResponsePtr &r) { refusal = r ? r->getErrorObject().toString() : QStringLiteral("?"); });
    ASSERT_TRUE(waitUntil([&] { return !refusal.isEmpty(); }, 20000));
    EXPECT_EQ(refusal, QStringLiteral("不能给自己点赞"));
}

TEST_F(AttendRankScreenTest, MenuNeedsTheStandingAndOpensShareAndSwitches)
{
    company(midnight(1), 3);
    AttendRankViewController *screen = open(midnight(1));
    ASSERT_TRUE(waitUntil([&] { return screen->menuButtonShown(); }, 20000));
    ASSERT_NE(screen->rankData(), nullptr);
    EXPECT_EQ(screen->rankData()->rank, QStringLiteral("1"));

    screen->btnDetialClick();
    ASSERT_NE(screen->pupopView(), nullptr);
    EXPECT_TRUE(screen->pupopView()->show());
    QStringList titles;
    for (const auto &item : screen->pupopView()->items())
        titles << item->title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("分享"), QStringLiteral("提醒设置")}));
    screen->btnDetialClick();
    EXPECT_FALSE(screen->pupopView()->show());

    screen->openShare();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AttendRankShareViewController *>(topScreen()) != nullptr; }));
    auto *share = qobject_cast<AttendRankShareViewController *>(topScreen());
    EXPECT_EQ(share->shareData(), screen->rankData());
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return topScreen() == screen; }));

    // A refused standing hides the menu: nothing to share for that day.
    gateway.on(GatewayAttendRank::kRankDetail, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("忙")}};
    });
    screen->canlendarDidFinishiPickingDate(QDateTime::fromMSecsSinceEpoch(midnight(2)));
    ASSERT_TRUE(waitUntil([&] { return !screen->menuButtonShown(); }, 20000));
    EXPECT_EQ(screen->rankData(), nullptr);
    screen->openShare();
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), screen);
}

TEST_F(AttendRankScreenTest, SwitchesShowTheSettingAndARefusedSaveTurnsBack)
{
    {
        auto s = attendance->store();
        std::lock_guard lock(s->mutex);
        QJsonObject &setting = s->settings[kMid + QStringLiteral("+") + kCoId];
        setting.insert("rankRemind", 2);
        setting.insert("praiseRemind", 1);
    }
    auto *alert = new AttendRankAlertViewController();
    alert->setProperty("coId", kCoId);
    host(alert);
    ASSERT_TRUE(waitUntil([&] { return !alert->rankSwitch()->isOn(); }, 20000));
    EXPECT_TRUE(alert->praiseSwitch()->isOn());
    EXPECT_EQ(sent(GatewayAttendance::kSaveSetting), 0);

    alert->praiseSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendance::kSaveSetting) == 1; }, 20000));
    EXPECT_EQ(last(GatewayAttendance::kSaveSetting).value("praiseRemind"), QStringLiteral("2"));
    EXPECT_FALSE(last(GatewayAttendance::kSaveSetting).pairs.contains(QStringLiteral("rankRemind")));
    alert->rankSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendance::kSaveSetting) == 2; }, 20000));
    EXPECT_EQ(last(GatewayAttendance::kSaveSetting).value("rankRemind"), QStringLiteral("1"));
    {
        auto s = attendance->store();
        std::lock_guard lock(s->mutex);
        EXPECT_EQ(s->settings.value(kMid + QStringLiteral("+") + kCoId).value("praiseRemind").toInt(), 2);
    }

    gateway.on(GatewayAttendance::kSaveSetting, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("保存失败")}};
    });
    alert->rankSwitch()->click();
    EXPECT_FALSE(alert->rankSwitch()->isOn());
    ASSERT_TRUE(waitUntil([&] { return alert->rankSwitch()->isOn(); }, 20000));
    EXPECT_EQ(sent(GatewayAttendance::kSaveSetting), 3);
}

// At every font size a ranking row's name, tag line and time take that size
// and show whole inside the row, which grows with them where 55 points are
// too few.
TEST_F(AttendRankScreenTest, ARowsTextsTakeTheChosenSizeAndStayWholeInTheRow)
{
    ChosenFontSize chosen;
    company(midnight(1), 4);
    {
        // lina came late from a new device out of range: the longest tag.
        auto s = attendance->store();
        std::lock_guard lock(s->mutex);
        QJsonObject &lina = s->days[QStringLiteral("10002")][midnight(1)];
        lina.insert("statusOn", 2);
        lina.insert("modelErrOn", 2);
        lina.insert("locusErrOn", 2);
    }
    QMap<int, int> pixels;
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        AttendRankViewController *screen = open(midnight(1));
        AttendRankCell *lina = row(screen, 1);
        ASSERT_NE(lina, nullptr);
        ASSERT_FALSE(lina->detialLabel()->text().isEmpty());
        if (size == 16) {
            EXPECT_EQ(lina->height(), 55);
        }
        const QWidget *content = lina->nameLabel()->parentWidget();
        for (const Label *label : {lina->nameLabel(), lina->detialLabel(), lina->timeLabel(), lina->rankNumLabel()}) {
            if (label->isHidden())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(static_cast<const QLabel *>(label)->text(), label->text());
            EXPECT_GE(label->height(), label->fontMetrics().height());
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_GE(label->geometry().top(), 0);
            EXPECT_LE(label->geometry().bottom(), content->height() - 1);
        }
        pixels[size] = QFontInfo(lina->nameLabel()->font()).pixelSize();
    }
    EXPECT_GE(pixels[22], pixels[16] * 5 / 4) << pixels[16] << " → " << pixels[22];
}

// The rows' members the store lacks are asked for off the main thread; the
// hub may take another store meanwhile (each test's own here). The store
// that asked lives until its answer is in, and the ranking stays shown.
TEST_F(AttendRankScreenTest, AStoreReplacedWhileItAsksForTheRowsMissingMembersLivesUntilItsAnswer)
{
    // Shared with the look-up, which may outlive a failed test.
    struct Gate {
        std::binary_semaphore entered{0};
        std::counting_semaphore<> answer{0};
        std::atomic_bool blocked = false;
    };
    const auto gate = std::make_shared<Gate>();
    const auto release = qScopeGuard([gate] { gate->answer.release(); });
    auto asking = std::make_shared<ContactModule>([gate](const std::shared_ptr<ServiceParam> &) -> QVRResponsePtr {
        // Look-ups on the main thread answer at once.
        if (QThread::currentThread() == qApp->thread() || gate->blocked.exchange(true))
            return nullptr;
        gate->entered.release();
        gate->answer.acquire();
        return nullptr;
    });
    const std::weak_ptr<ContactModule> asked = asking;
    PelmoMainModule::mainModule()->setContactModule(std::move(asking));
    // Members no other test of the program asks for: each is asked once.
    clockIns(midnight(0), {{kMid, 0}, {QStringLiteral("10002"), 1}, {QStringLiteral("31001"), 2}});
    AttendRankViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return gate->entered.try_acquire(); }, 20000));
    PelmoMainModule::mainModule()->setContactModule(
        std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; }));
    EXPECT_FALSE(asked.expired());
    gate->answer.release();
    EXPECT_TRUE(waitUntil([&] { return asked.expired(); }, 5000));
    ScreenTestHelpers::settle();
    ASSERT_EQ(screen->rankArray().size(), 3);
    EXPECT_EQ(row(screen, 0)->nameLabel()->text(), QStringLiteral("张伟"));
    EXPECT_EQ(row(screen, 1)->nameLabel()->text(), QStringLiteral("李娜"));
}

// The statistics screen and its two pages against the fake gateway.

#include "../../Core/App/AppTestFixture.h"

#include "Core/Company/PelmoModulePlugData.h"
#include "../../ChosenFontSizeFixture.h"
#include "Profession/Statistics/ContactWeeklyChartTableViewCell.h"
#include "Profession/Statistics/StatisticsCompanyViewController.h"
#include "Profession/Statistics/StatisticsData.h"
#include "Profession/Statistics/StatisticsPersonViewController.h"
#include "Profession/Statistics/StatisticsViewController.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "UIKit/QVRAnimationLabel.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ScrollView.h"

#include <QJsonArray>

namespace {

// One row as the 510 answer carries it. The same shape serves the list and the member's own
// "object".
QJsonObject rankEntry(const QString &mid, qint64 count)
{
    return {{"mid", mid}, {"coId", "20001"}, {"msgCnt", count}};
}

class StatisticsScreenTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        logIn();
        // The table is created and then emptied, so plug-in rows left by an earlier test can't
        // decide what the screens offer.
        hub.dbModule()->createTableWithModelClass<PelmoModulePlugData>();
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<PelmoModulePlugData>(), QVRDBWhere());
        contacts->ownMid = kMid;
        contacts->ownCoId = kCoId;
        contacts->ownLogo = QStringLiteral("logo");
        makeWindow();
        root = new ViewController();
        window->setRootViewController(root);
    }
    void TearDown() override
    {
        // The controllers leave the window before the base fixture takes down what they were
        // using.
        window->setRootViewController(nullptr);
        AppTestFixture::TearDown();
    }
    // Sets the answer for one request type, with the figures under "object". It must be called
    // before open(), since the pages ask as soon as they appear. The lambda keeps its own copy
    // because it runs after this call has returned.
    void answerCounts(int itype, const QJsonObject &object)
    {
        gateway.on(itype, [object](const GatewayRequest &) { return ok({{"object", object}}); });
    }
    void answerRanking(const QJsonArray &list, const QJsonObject &own)
    {
        gateway.on(510, [list, own](const GatewayRequest &) {
            QJsonObject answer = ok({{"list", list}});
            // An empty own entry is left out altogether, so the page meets a missing "object", not
            // one without fields.
            if (!own.isEmpty())
                answer.insert("object", own);
            return answer;
        });
    }
    // A "ret" of -1 makes the request fail, and "msg" is the text a page may show as a toast.
    void fail(int itype, const QString &message)
    {
        gateway.on(itype, [message](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", message}}; });
    }
    StatisticsViewController *open()
    {
        auto *screen = new StatisticsViewController();
        // The company id is set before presenting, because the requests sent on appearing carry it
        // as mCoId.
        screen->setProperty("coId", kCoId);
        root->presentViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // The labels count up to their value, so the text alone could match while the count is still
    // running. This asks for both in the same poll: the count has ended and the final text stands.
    // It gives up after 5 seconds.
    static bool counted(Label *label, const QString &text)
    {
        return waitUntil([&] { return !QVRAnimationLabel::isCounting(label) && label->text() == text; }, 5000);
    }

    // Presents the screen under test; its presentedViewController() turning null is how the tests
    // see that the screen has closed.
    ViewController *root = nullptr;
};

TEST_F(StatisticsScreenTest, PageButtonsAndScrollingAgreeOnThePage)
{
    StatisticsViewController *screen = open();
    ScrollView *scroll = screen->scrollView();
    const int w = scroll->width();
    ASSERT_GT(w, 0);
    // The two pages lie side by side, so the content is twice as wide as the view and no higher.
    EXPECT_EQ(scroll->contentSize(), QSize(2 * w, scroll->height()));
    EXPECT_TRUE(screen->btnShare()->isHidden());
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("我的统计"));

    screen->btnCompanyAction();
    // There is no wait after the tap, so the button has to move the content and update title and
    // selection before it returns.
    EXPECT_EQ(scroll->contentOffset(), QPoint(w, 0));
    EXPECT_TRUE(screen->btnCompany()->isSelected());
    EXPECT_FALSE(screen->btnPerson()->isSelected());
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("企业统计"));

    // One pixel short of half the width still belongs to the first page, although the offset is no
    // longer 0.
    scroll->setContentOffset(QPoint(w / 2 - 1, 0));
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("我的统计"));
    EXPECT_TRUE(screen->btnPerson()->isSelected());
    // Offsets are whole pixels, so the exact half exists for even widths only. With 375, w / 2 is
    // 187, below the true half of 187.5, and the title would rightly stay on the first page.
    if (w % 2 == 0) {
        scroll->setContentOffset(QPoint(w / 2, 0));
        EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("企业统计"));
    }
    screen->btnPersonAction();
    EXPECT_EQ(scroll->contentOffset(), QPoint(0, 0));
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("我的统计"));

    screen->backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(StatisticsScreenTest, BarButtonsAndTabsShowTheirWholeTitlesAtEveryFontSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Made before open(), so the screen is laid out under this size, and it lasts for one pass
        // of the loop.
        ChosenFontSize chosen(c.size, kMid);
        StatisticsViewController *screen = open();
        StatisticsCompanyViewController *page = screen->companyPage();
        Button *back = nullptr;
        // The back button is found by its title among all buttons of the screen; the assertion
        // below stops the test if none has it.
        for (Button *button : screen->findChildren<Button *>())
            if (button->currentTitle() == QStringLiteral("返回"))
                back = button;
        ASSERT_TRUE(back);
        // Exact widths are checked at size 16 alone. At the other sizes the buttons may grow, and
        // what counts is that they fit.
        if (c.size == 16) {
            EXPECT_EQ(back->width(), 60);
            EXPECT_EQ(page->btnDiscuss()->width(), page->btnTask()->width());
        }
        // A wider back button must not run into the title.
        EXPECT_LE(back->geometry().right(), screen->titleLabel()->x());
        for (Button *button : {back, screen->btnShare(), screen->btnPerson(), screen->btnCompany(), page->btnWeibo(),
                               page->btnDiscuss(), page->btnTask(), page->btnProject(), page->btnSign()}) {
            SCOPED_TRACE(button->currentTitle().toStdString());
            // shownTitle() is what the button really draws; it equals the full title when nothing
            // had to be cut off.
            EXPECT_EQ(button->shownTitle(), button->currentTitle());
        }
        // The five tabs share one row: the last must leave 20 pixels at the right edge, and the
        // first two must not overlap.
        EXPECT_LE(page->btnSign()->geometry().right(), page->width() - 20);
        EXPECT_LT(page->btnWeibo()->geometry().right(), page->btnDiscuss()->x());
        screen->backAction();
        ScreenTestHelpers::settle();
    }
}

TEST_F(StatisticsScreenTest, MyPageFillsCountsChartAndLineOnce)
{
    // The values sit on both sides of the 10000 limit: 3 and 9999 are shown whole, 25000 as 2万+.
    answerCounts(722, {{"outCnt", 3}, {"norCnt", 9999}, {"finCnt", 25000}});
    // This answer mixes text and numbers, and leaves out finCnt to see what a missing field does
    // to its label.
    answerCounts(828, {{"outCnt", "0"}, {"norCnt", 12}});
    QJsonArray list;
    // Three members tie at 9, with the own entry third among them, and the last entry is out of
    // order. Ties and an unsorted tail are what the top three and the bar lengths have to cope
    // with.
    for (const auto &[mid, count] : std::initializer_list<std::pair<QString, qint64>>{
             {"a", 9}, {"b", 9}, {kMid, 9}, {"c", 2}, {"d", 1}, {"e", 0}, {"f", 3}})
        list.append(rankEntry(mid, count));
    answerRanking(list, rankEntry(kMid, 9));
    StatisticsViewController *screen = open();
    StatisticsPersonViewController *page = screen->personPage();
    // Requests travel on their own connections: each may be seen in any order.
    ASSERT_TRUE(waitForRequests(510, 1) && waitForRequests(722, 1));
    EXPECT_EQ(gateway.requests(722).first().value("mCoId"), kCoId);

    EXPECT_TRUE(counted(page->taskPastCount(), "3"));
    EXPECT_TRUE(counted(page->taskProcessCount(), "9999"));
    EXPECT_TRUE(counted(page->taskCompleteCount(), "2万+"));
    EXPECT_TRUE(counted(page->projectProcessCount(), "12"));
    EXPECT_EQ(page->projectCompleteCount()->text(), QStringLiteral("0"));  // missing field: as it was

    ASSERT_TRUE(waitUntil([&] { return page->charts().size() == 7; }, 5000));
    // The counts 9, 9, 9 take all three places, so the third count is 9 as well. The own 9 equals
    // the first, which earns the champion's line although two rows stand before it.
    EXPECT_EQ(page->firstMsgCnt(), 9);
    EXPECT_EQ(page->thirdMsgCnt(), 9);
    EXPECT_EQ(page->shareAlert()->text(), QStringLiteral("恭喜你中了状元~"));
    const auto cells = page->chartCells();
    ASSERT_EQ(cells.size(), 7);
    int ranked = 0;
    for (int i = 0; i < cells.size(); ++i) {
        // Seven rows share 300 pixels at 42 each. The row height of the rule is a width here, as
        // the bars stand next to each other along x.
        EXPECT_EQ(cells.at(i)->geometry(), QRect(i * 42, 0, 42, StatisticsPersonViewController::kChartLength));
        // Adds up the yes/no answers: the three cells with 9 reach the third place, the 3, 2, 1
        // and 0 do not.
        ranked += int(page->contactWeeklyChartTableViewCellRank(cells.at(i), cells.at(i)->chart()));
    }
    EXPECT_EQ(ranked, 3);
    // The longest bar is the chart's length less the foot below it. The others are measured
    // against the top count, so cell 3 with 2 gets two ninths and cell 5 with 0 gets nothing.
    const float full = StatisticsPersonViewController::kChartLength - ContactWeeklyChartTableViewCell::kFoot;
    EXPECT_FLOAT_EQ(cells.at(0)->targetLength(), full);
    EXPECT_FLOAT_EQ(cells.at(3)->targetLength(), full * 2 / 9);
    EXPECT_FLOAT_EQ(cells.at(5)->targetLength(), 0);
    EXPECT_TRUE(cells.at(0)->isGrowing());
    // The ranking row holds no name, just the id, so the cell has to look the name up.
    EXPECT_EQ(cells.at(2)->nameLabel()->text(), QStringLiteral("张伟"));
    ASSERT_TRUE(waitUntil([&] { return !cells.at(0)->isGrowing(); }, 5000));
    // The height is checked after the growth has ended, and in whole pixels, hence the cut to int.
    EXPECT_EQ(cells.at(0)->progressView()->height(), int(full));

    // Again with the same entry and length: no new growth.
    cells.at(0)->configuration(cells.at(0)->chart());
    EXPECT_FALSE(cells.at(0)->isGrowing());

    // The colleague circle is off for the company: a tapped bar opens nothing.
    cells.at(0)->tapBar();
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // Later appearances send nothing.
    screen->btnCompanyAction();
    // Covering the screen and switching pages are the two changes that could make a page ask
    // again.
    root->presentViewController(new ViewController(), false);
    ScreenTestHelpers::settle();
    // One request each for 722, 828 and 510, all from the first appearance.
    EXPECT_EQ(count(722) + count(828) + count(510), 3);
}

TEST_F(StatisticsScreenTest, EmptyRankingShowsOneStubAndAFailedProjectRequestAToast)
{
    // Both count requests fail, but the wait below is for the text of 828 alone.
    fail(722, QStringLiteral("任务繁忙"));
    fail(828, QStringLiteral("项目统计暂不可用"));
    answerRanking({}, {});
    StatisticsViewController *screen = open();
    StatisticsPersonViewController *page = screen->personPage();
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("项目统计暂不可用"); },
                          5000));
    // The line is empty until the ranking has been dealt with, so any text in it shows that the
    // cells are ready to be checked.
    ASSERT_TRUE(waitUntil([&] { return !page->shareAlert()->text().isEmpty(); }, 5000));
    EXPECT_EQ(page->shareAlert()->text(), QStringLiteral("没人气赶紧邀请你的同事吧"));
    EXPECT_EQ(page->taskPastCount()->text(), QStringLiteral("0"));
    const auto cells = page->chartCells();
    // An empty ranking still gets one cell, which takes the whole 300 and a short stub for a bar.
    // There is no member behind it, so it has no name and a tap opens nothing.
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells.at(0)->width(), 300);
    EXPECT_EQ(cells.at(0)->progressView()->height(), ContactWeeklyChartTableViewCell::kStubLength);
    EXPECT_TRUE(cells.at(0)->nameLabel()->text().isEmpty());
    cells.at(0)->tapBar();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(StatisticsScreenTest, CompanyPageFieldsTabsAndSilentFailure)
{
    const qint64 day = 24LL * 3600 * 1000;
    const qint64 reg = QDateTime(QDate(2026, 3, 1), QTime(23, 0)).toMSecsSinceEpoch();
    answerCounts(1200, {{"employee_count", "86"},
                        {"reg_date", QString::number(reg)},
                        {"report_date", QString::number(reg + 9 * day + 2 * 3600 * 1000)},
                        {"active_radio", "0.5"},
                        {"weibo_count", "150000"},
                        {"discuss_count", "99999"},
                        {"finish_task_count", "420"},
                        {"active_discuss_title", "周会"},
                        {"active_task_mid", kMid},
                        {"active_employee_mid", kMid}});
    StatisticsViewController *screen = open();
    StatisticsCompanyViewController *page = screen->companyPage();
    // data() is null until the answer has been taken in, so it marks the moment from which the
    // labels can be checked.
    ASSERT_TRUE(waitUntil([&] { return page->data() != nullptr; }, 5000));
    EXPECT_EQ(gateway.requests(1200).first().value("mCoId"), kCoId);

    // The per-cent sign is on every step of the count.
    QStringList shown;
    // The condition also collects: each poll notes the text before asking whether the count still
    // runs, so the final text is in the list too. The result is not used, as the checks that
    // follow decide.
    waitUntil([&] {
        shown.append(page->activeRadio()->text());
        return !QVRAnimationLabel::isCounting(page->activeRadio());
    }, 5000);
    for (const QString &text : shown)
        EXPECT_TRUE(text.endsWith('%')) << qPrintable(text);
    EXPECT_EQ(page->activeRadio()->text(), QStringLiteral("50%"));
    EXPECT_TRUE(counted(page->employeeCount(), "86"));
    EXPECT_TRUE(counted(page->dateCount(), "10"));  // calendar days, not elapsed time
    EXPECT_EQ(page->activeMaxMan()->text(), QStringLiteral("张伟"));
    // The task tab is selected from the start. Its most active entry arrives as a member id and is
    // shown as a name.
    EXPECT_EQ(page->selectBtn(), page->btnTask());
    EXPECT_TRUE(counted(page->activeCount(), "420"));
    EXPECT_EQ(page->activeLabel()->text(), QStringLiteral("完成任务总数"));
    EXPECT_EQ(page->activeMax()->text(), QStringLiteral("最活跃:张伟"));

    struct Tab {
        Button *button;
        QString total, caption, most;
    };
    // The task tab is left out because it was checked above and must lose its selection on the
    // first click. The answer has no project or sign count, so both show 0. The discussion title
    // is shown as it came, with no look-up.
    const Tab tabs[] = {{page->btnWeibo(), "10万+", "分享总数", ""},
                        {page->btnDiscuss(), "99999", "微会议总数", "最活跃:周会"},
                        {page->btnProject(), "0", "完成项目总数", ""},
                        {page->btnSign(), "0", "签到总数", ""}};
    for (const Tab &tab : tabs) {
        tab.button->click();
        EXPECT_TRUE(counted(page->activeCount(), tab.total));
        EXPECT_EQ(page->activeLabel()->text(), tab.caption);
        EXPECT_EQ(page->activeMax()->text(), tab.most);
        EXPECT_TRUE(tab.button->isSelected());
        EXPECT_FALSE(page->btnTask()->isSelected());
    }
    // All tabs are served from the one answer already held; switching must not ask again.
    EXPECT_EQ(count(1200), 1);
}

TEST_F(StatisticsScreenTest, CompanyFailureStaysSilent)
{
    fail(1200, QStringLiteral("企业统计失败"));
    StatisticsViewController *screen = open();
    ASSERT_TRUE(waitForRequests(1200, 1));
    // A toast that should not come can't be waited for, so the failure gets half a second to do
    // its work before the page is checked.
    settle(500);
    StatisticsCompanyViewController *page = screen->companyPage();
    EXPECT_EQ(page->data(), nullptr);
    EXPECT_NE(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("企业统计失败"));
    // With no data the labels keep their starting texts, per-cent sign included.
    EXPECT_EQ(page->employeeCount()->text(), QStringLiteral("0"));
    EXPECT_EQ(page->activeRadio()->text(), QStringLiteral("0%"));
}

}

namespace {
TEST_F(StatisticsScreenTest, TapOnMyPageBackgroundClosesTheScreen)
{
    StatisticsViewController *screen = open();
    ASSERT_EQ(root->presentedViewController(), screen);
    QWidget *content = screen->personPage()->scrollView()->contentView();
    // The point is given in the content view's own coordinates, close to its left edge.
    ScreenTestHelpers::click(content, QPoint(4, 600));
    ScreenTestHelpers::settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}
}

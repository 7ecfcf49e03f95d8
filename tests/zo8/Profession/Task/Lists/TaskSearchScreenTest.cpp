// The task search against the gateway: nothing is sent without a text, a
// title search with its keys, a new search starts again from page 1, a
// failed load-more asks for the same page again, and the result rows'
// "更多" sheet leaves out what the row shows.

#include "TaskListsFixture.h"

#include "Profession/Task/Lists/TaskRowOperations.h"
#include "Profession/Task/Lists/TaskSearchViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/KDSearchBar.h"
#include "ui/TextField.h"

#include "GatewayValues.h"

class TaskSearchScreenTest : public TaskListsTest {
protected:
    TaskSearchViewController *open()
    {
        auto *screen = qobject_cast<TaskSearchViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskSearchViewController::kIdentifier));
        UIViewControllerPelmo::setCoId(screen, kCoId);
        home->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    void search(TaskSearchViewController *screen, const QString &text)
    {
        screen->searchBar()->textField()->setText(text);
        screen->searchBarSearchButtonClicked(screen->searchBar());
    }
};

TEST_F(TaskSearchScreenTest, TitleSearchSendsItsKeysAndAnEmptyTextSendsNothing)
{
    TaskSearchViewController *screen = open();
    search(screen, QString());
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(701).size(), 0);

    search(screen, QStringLiteral("季度"));
    waitForRequests(701, 1);
    const GatewayRequest sent = gateway.requests(701).last();
    EXPECT_EQ(sent.value(QStringLiteral("title")), QStringLiteral("季度"));
    EXPECT_EQ(sent.value(QStringLiteral("mCoId")), kCoId);
    EXPECT_EQ(sent.value(QStringLiteral("btype")), QStringLiteral("4"));
    EXPECT_EQ(sent.value(QStringLiteral("page")), QStringLiteral("1"));
    ASSERT_TRUE(screen->searchDatas());
    ASSERT_EQ(screen->searchDatas()->size(), 1);
    EXPECT_EQ(screen->searchDatas()->first()->title, QStringLiteral("整理季度销售报表"));

    // A new search replaces the results.
    search(screen, QStringLiteral("新版本"));
    waitForRequests(701, 2);
    ASSERT_TRUE(screen->searchDatas());
    EXPECT_TRUE(screen->searchDatas()->first()->title.startsWith(QStringLiteral("新版本发布")));
}

TEST_F(TaskSearchScreenTest, AFailedLoadMoreAsksForTheSamePageAgain)
{
    TaskSearchViewController *screen = open();
    search(screen, QStringLiteral("子任务"));
    waitForRequests(701, 1);
    ASSERT_TRUE(screen->searchDatas());
    const auto first = screen->searchDatas()->size();
    EXPECT_EQ(first, 12);
    gateway.on(701, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("稍后再试")); });
    screen->loadDataFromServiceWithPage(screen->currentPage() + 1, nullptr);
    waitForRequests(701, 2);
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(screen->searchDatas()->size(), first);
    screen->loadDataFromServiceWithPage(screen->currentPage() + 1, nullptr);
    waitForRequests(701, 3);
    EXPECT_EQ(gateway.requests(701).last().value(QStringLiteral("page")), QStringLiteral("2"));
}

TEST_F(TaskSearchScreenTest, TheMoreSheetLeavesOutWhatTheRowShows)
{
    // In status 1, in the member's charge, created by another: the row shows
    // "更多", "完成", "编辑"; the search's sheet offers "提醒" and "移到".
    auto task = std::make_shared<TaskData>();
    task->status = TaskData::kToReceive;
    task->cId = QStringLiteral("10003");
    task->prinId = kMid;
    task->setCoId(kCoId);
    contacts->role = 1;
    EXPECT_EQ(TaskRowOperations::moreTitles(*task, true), (QStringList{QStringLiteral("提醒"), QStringLiteral("移到")}));
    EXPECT_EQ(TaskRowOperations::moreTitles(*task, false), (QStringList{QStringLiteral("提醒"), QStringLiteral("移到")}));
    contacts->role = 2;
    EXPECT_EQ(TaskRowOperations::moreTitles(*task, false),
              (QStringList{QStringLiteral("删除"), QStringLiteral("提醒"), QStringLiteral("移到")}));
    task->status = TaskData::kToAccept;
    task->prinId = QStringLiteral("10002");
    // Neither creator nor principal, department administrator: the row shows
    // "删除" alone, so the sheet of the search offers nothing more.
    EXPECT_EQ(TaskRowOperations::moreTitles(*task, true), QStringList());
}

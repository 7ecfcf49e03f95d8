// The sub-task list inside a stand-in for the screen that embeds it: the
// request for a root task and for a sub-task, paging and failures, the
// refresh after the outbox sent a new task, the row operations without
// pinning, and the host's header and update.

#include "TaskListsFixture.h"
#include "TestSupport.h"

#include "Profession/Task/Lists/SonTaskViewController.h"
#include "Profession/Task/Lists/TaskListBaseTableViewCell.h"
#include "Profession/Task/Lists/TaskListFatherTableViewCell.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"

#include <QJsonArray>
#include <QVBoxLayout>

namespace {

// Stands in for the embedding screen and records what the list tells it. The header calls are kept
// in order so that a test can look at the latest one, and the updates are counted so that a test
// can also show that none came.
class FakeDetail : public BaseViewController, public SonTaskHost {
public:
    void sonTaskSetHeadHidden(bool hidden) override { heads.append(hidden); }
    void sonTaskUpdateHost() override { ++updates; }
    QList<bool> heads;
    int updates = 0;
};

}  // namespace

// Each test calls open() first, because detail and screen stay null until then and the other
// helpers use screen unchecked. A later open() points both at a new pair of controllers.
class SonTaskScreenTest : public TaskListsTest {
protected:
    // The number of sub-tasks the fixture's server lists under kRelease. It is below the page size
    // of 14, so one page holds them all.
    static constexpr int kChildren = 12;

    SonTaskViewController *open(const TaskDataPtr &task)
    {
        // The host is pushed and settled before the list is built. The list then gets its host and
        // its task before loadViewIfNeeded(), so both are in place when its view loads.
        detail = new FakeDetail();
        home->pushViewController(detail, false);
        ScreenTestHelpers::settle();
        screen = new SonTaskViewController();
        screen->setFatherController(detail);
        // The task goes in as the base pointer type QVRJsonModelPtr. A QVariant keeps the exact
        // type it was made from, so a TaskDataPtr here would be a different value to the reader of
        // the property.
        screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        detail->addChildViewController(screen);
        auto *layout = new QVBoxLayout(detail);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        screen->loadViewIfNeeded();
        ScreenTestHelpers::settle();
        return screen;
    }
    // Page 1 as the embedding screen asks for it; the records handed back.
    std::optional<QList<TaskDataPtr>> firstPage()
    {
        // The flag is separate from the result because an empty optional is also an answer: it is
        // what a load without a list hands back. Waiting on the result alone would take such an
        // answer for no answer.
        bool done = false;
        std::optional<QList<TaskDataPtr>> got;
        screen->loadDataFromServiceWithPage(1, [&](const auto &records) {
            got = records;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }, 20000));
        ScreenTestHelpers::settle();
        return got;
    }
    // Without a prId the task is a root; with one it is a sub-task of that parent.
    static TaskDataPtr taskOf(const QString &tkId, const QString &prId = QString())
    {
        auto task = std::make_shared<TaskData>();
        task->tkId = tkId;
        task->prId = prId;
        task->setCoId(kCoId);
        return task;
    }
    // Sub-task ids follow the parent's id by number, so child(3) is kRelease plus 3.
    static QString child(int n) { return QString::number(kRelease.toLongLong() + n); }
    QStringList ids() const
    {
        QStringList out;
        for (const TaskDataPtr &t : screen->datas())
            out << t->tkId;
        return out;
    }
    void report(const QString &operation, const TaskDataPtr &task)
    {
        // Calls the row handler directly with no cell, so the operation name and the task are all
        // it has to go on. Here the variant holds a TaskDataPtr, not the base pointer used for the
        // task property.
        screen->tableViewCell(nullptr, operation, QVariant::fromValue(task));
    }

    FakeDetail *detail = nullptr;
    SonTaskViewController *screen = nullptr;
};

TEST_F(SonTaskScreenTest, ARootListsItsChildrenAndASubTaskItsSiblings)
{
    const struct {
        const char *name;
        TaskDataPtr task;
    } cases[] = {{"root", taskOf(kRelease)}, {"sub-task", taskOf(child(3), kRelease)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the requests of the round before, so that the check for no 701 request sees this
        // round only.
        gateway.clearRequests();
        open(c.task);
        // Nothing is asked for before the embedding screen does.
        ScreenTestHelpers::settle();
        EXPECT_TRUE(gateway.requests(701).isEmpty());
        EXPECT_FALSE(UIViewControllerPelmo::noDataView(screen)->isVisible());
        const auto records = firstPage();
        ASSERT_TRUE(records);
        EXPECT_EQ(records->size(), kChildren);
        const GatewayRequest asked = *gateway.lastRequest(701);
        // Both cases ask for the same parent: the root gives its own tkId, the sub-task gives its
        // prId. That is why the list opened for child(3) also contains child(3) itself.
        EXPECT_EQ(asked.value(QStringLiteral("prId")), kRelease);
        EXPECT_EQ(asked.value(QStringLiteral("isEs")), QStringLiteral("1"));
        EXPECT_EQ(asked.value(QStringLiteral("btype")), QStringLiteral("1"));
        EXPECT_EQ(asked.value(QStringLiteral("page")), QStringLiteral("1"));
        EXPECT_EQ(asked.value(QStringLiteral("size")), QStringLiteral("14"));
        EXPECT_EQ(ids().size(), kChildren);
        EXPECT_TRUE(ids().contains(child(3)));
        EXPECT_EQ(ScreenTestHelpers::findTable(screen)->numberOfRowsInSection(0), kChildren);
        EXPECT_EQ(screen->heightForRow(nullptr, IndexPath{0, 0}), 65);
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(SonTaskScreenTest, LoadMoreOnlyAfterAFullPageAndAFailedPageIsAskedAgain)
{
    EXPECT_EQ(SonTaskViewController::pageSizeFor(414), 20);
    EXPECT_EQ(SonTaskViewController::pageSizeFor(375), 14);
    // The server's pages: 14 records on page 1, 3 on page 2; page 3 fails
    // once; an unknown parent has no list.
    int failures = 1;
    gateway.on(701, [&failures](const GatewayRequest &r) {
        const int page = r.value(QStringLiteral("page")).toInt();
        // This answer succeeds but carries no list, which differs from the failure below that has
        // a ret of -1 and a message.
        if (r.value(QStringLiteral("prId")) == QStringLiteral("7000000099"))
            return QJsonObject{{"ret", 0}};
        // The page is tested first, so the counter drops on page 3 requests only. The first finds
        // 1 and fails; the second finds 0 and goes on to the list.
        if (page == 3 && failures-- > 0)
            return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("网络繁忙")}};
        QJsonArray list;
        // Pages 1 and 2 are full with 14 records and page 3 has 3, so the rows grow from 14 to 28
        // to 31. Ids start at 7100000000 plus 100 per page, which keeps them distinct across
        // pages.
        for (int i = 0; i < (page == 1 ? 14 : page == 2 ? 14 : 3); ++i)
            list.append(QJsonObject{{"tkId", QString::number(7100000000LL + page * 100 + i)},
                                    {"title", QStringLiteral("子任务 %1-%2").arg(page).arg(i)},
                                    {"status", 2},
                                    {"prId", r.value(QStringLiteral("prId"))}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    open(taskOf(kRelease));
    ASSERT_TRUE(firstPage());
    EXPECT_TRUE(screen->footView()->hasMore());
    const auto more = [this](int expectedPage) {
        bool done = false;
        std::optional<QList<TaskDataPtr>> got;
        // The page comes from the screen's own counter, so a failed load must leave that counter
        // alone. This is how more(3) can ask for page 3 twice.
        screen->loadDataFromServiceWithPage(screen->currentPage() + 1, [&](const auto &records) {
            got = records;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }, 20000));
        EXPECT_EQ(gateway.lastRequest(701)->value(QStringLiteral("page")), QString::number(expectedPage));
        return got;
    };
    EXPECT_TRUE(more(2));
    EXPECT_EQ(screen->datas().size(), 28);
    EXPECT_TRUE(screen->footView()->hasMore());
    // A failed page keeps the rows and its page is asked for again.
    EXPECT_FALSE(more(3));
    EXPECT_EQ(screen->datas().size(), 28);
    EXPECT_TRUE(waitUntil([this] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("网络繁忙"); }, 20000));
    const auto last = more(3);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->size(), 3);
    EXPECT_EQ(screen->datas().size(), 31);
    EXPECT_FALSE(screen->footView()->hasMore());
    // A first page without a list empties the rows and shows the empty mark.
    screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(taskOf(QStringLiteral("7000000099")))));
    // The load reads the task property afresh, so the open screen now asks for the new parent. The
    // optional is empty although the request itself succeeded.
    EXPECT_FALSE(firstPage());
    EXPECT_TRUE(screen->datas().isEmpty());
    EXPECT_EQ(ScreenTestHelpers::findTable(screen)->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(screen)->isVisible());
}

TEST_F(SonTaskScreenTest, OnlyASentNewTaskReloadsTheFirstPage)
{
    open(taskOf(kRelease));
    ASSERT_TRUE(firstPage());
    // Hands the notification straight to the screen's handler, so the result does not depend on
    // who else listens. Status 3 means sent.
    const auto post = [this](int type, int status) {
        auto record = std::make_shared<PelmoMsgSenderModel>();
        record->msgType = type;
        record->setTransportStatus(status);
        screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(record)), {}});
    };
    post(5, 3);  // an edited task
    post(4, 2);  // a failed send
    post(4, 3);
    waitForRequests(701, 2);
    // The one reload comes from the sent task; the others add none.
    QTest::qWait(1500);
    // One request is from firstPage() and one from the reload. The fixed pause before this gives a
    // surplus reload time to show up, since something that must not happen cannot be waited for.
    EXPECT_EQ(gateway.requests(701).size(), 2);
    EXPECT_EQ(gateway.lastRequest(701)->value(QStringLiteral("page")), QStringLiteral("1"));
}

TEST_F(SonTaskScreenTest, RowOperationsWithoutPinningAndTheHostHearsOfARestart)
{
    open(taskOf(kRelease));
    ASSERT_TRUE(firstPage());
    using Cell = TaskListBaseTableViewCell;
    // Shares the object held by the list, so the status changes made by the row operations can be
    // read through it.
    const TaskDataPtr first = screen->datas().at(0);
    // Both pin operations are reported early, so the check for no 732 request further down covers
    // them.
    report(Cell::kTop, first);
    report(Cell::kCancelTop, first);

    // A swipe's complete: one request in the task's company, no host update.
    report(Cell::kCompleted, first);
    waitForRequests(709, 1);
    EXPECT_TRUE(waitUntil([&] { return first->status == TaskData::kToAccept; }, 20000));
    EXPECT_EQ(gateway.lastRequest(709)->value(QStringLiteral("tkId")), first->tkId);
    EXPECT_EQ(detail->updates, 0);
    // Restarting it updates the host.
    report(Cell::kReStarted, first);
    waitForRequests(710, 1);
    EXPECT_TRUE(waitUntil([&] { return detail->updates == 1; }, 20000));
    EXPECT_EQ(first->status, TaskData::kToComplete);
    EXPECT_TRUE(gateway.requests(732).isEmpty());

    // The check box sent its own request: the report only refreshes.
    TableView *table = ScreenTestHelpers::findTable(screen);
    auto *cell = qobject_cast<TaskListFatherTableViewCell *>(table->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    // The cell sends the second 709 request itself. If the screen also sent one on the cell's
    // report, the count would reach 3.
    ScreenTestHelpers::click(cell->btnComplete());
    waitForRequests(709, 2);
    EXPECT_TRUE(waitUntil([&] { return first->status == TaskData::kToAccept; }, 20000));
    QTest::qWait(200);
    EXPECT_EQ(gateway.requests(709).size(), 2);
    EXPECT_EQ(serverTask(first->tkId).value("status").toInt(), 3);
}

TEST_F(SonTaskScreenTest, DeleteRemovesTheTaskByIdAfterAReload)
{
    open(taskOf(kRelease));
    ASSERT_TRUE(firstPage());
    // Taken before the reload, so the removal cannot rely on this object or its row still being
    // current; the tkId is what links it to the new rows.
    const TaskDataPtr doomed = screen->datas().at(4);
    screen->tableViewCell(nullptr, TaskListBaseTableViewCell::kDelete, QVariant::fromValue(doomed));
    ScreenTestHelpers::settle();
    // The list comes again while the question is open.
    ASSERT_TRUE(firstPage());
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(707, 1);
    EXPECT_TRUE(waitUntil([&] { return screen->datas().size() == kChildren - 1; }, 20000));
    EXPECT_FALSE(ids().contains(doomed->tkId));
    EXPECT_TRUE(serverTask(doomed->tkId).isEmpty());
}

TEST_F(SonTaskScreenTest, TheHostsHeaderFollowsTheScroll)
{
    const struct {
        int offset;
        // No value means that the header stays as it is. Offset 0 shows it, 1 to 20 change
        // nothing, and 21 or more hides it, so small movements do not make it flip.
        std::optional<bool> hide;
    } cases[] = {{0, false}, {1, std::nullopt}, {20, std::nullopt}, {21, true}, {400, true}};
    for (const auto &c : cases)
        EXPECT_EQ(SonTaskViewController::headMove(c.offset), c.hide) << c.offset;

    open(taskOf(kRelease));
    ASSERT_TRUE(firstPage());
    TableView *table = ScreenTestHelpers::findTable(screen);
    // The host is made low enough to scroll: 12 rows of 65 come to 780, well above 300, which
    // leaves room for the offset of 60.
    detail->resize(375, 300);
    ScreenTestHelpers::settle();
    table->setContentOffsetY(60);
    ScreenTestHelpers::settle();
    ASSERT_FALSE(detail->heads.isEmpty());
    EXPECT_TRUE(detail->heads.last());
    table->setContentOffsetY(0);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(detail->heads.last());
}

// A task changed elsewhere (another member made the viewer principal of a new
// sub-task) is asked for again when its stored record is a child of the
// listed parent; a task of another parent leaves the list alone.
TEST_F(SonTaskScreenTest, AChangedTaskOfTheListedParentReloadsTheList)
{
    const struct {
        const char *name;
        QString parent;
        // The total of list requests expected: one from firstPage(), plus one if the change causes
        // a reload.
        int requests;
    } cases[] = {{"child of the parent", kRelease, 2}, {"child of another", QStringLiteral("7999999999"), 1}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gateway.clearRequests();
        open(taskOf(kRelease));
        ASSERT_TRUE(firstPage());
        // The counter gives each round its own id, 790000001 and then 790000002, so the second
        // round does not meet the record stored by the first.
        auto stored = taskOf(QStringLiteral("79000000%1").arg(++n), c.parent);
        stored->setUserMid(kMid);
        // The record must be stored before the announcement, which carries only the kind and the
        // id; the parent has to be looked up in the stored record.
        ASSERT_TRUE(stored->inserToStorage());
        PelmoRecordChange::announce(PelmoRecordChange::Kind::Task, stored->tkId);
        // The task of another parent brings no second request to wait for, so that round relies on
        // the pause below alone.
        if (c.requests > 1)
            waitForRequests(701, c.requests);
        QTest::qWait(300);
        EXPECT_EQ(gateway.requests(701).size(), c.requests);
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

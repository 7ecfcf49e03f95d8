// A project's tasks tab against the gateway: the owner filters and their
// cached lists, a group's load-more row, the row operations (delete kept
// on refusal, add-child, move), the check box changing the task only after
// the server agreed, the login member's clocks and the reload a second
// after a new task left the outbox.

#include "ProjectTasksFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Profession/Project/Detail/ProjectDetailViewController.h"
#include "Profession/Project/Tasks/ProjectTaskListTableViewCell.h"
#include "Profession/Project/Tasks/ProjectTaskListViewController.h"
#include "Profession/Task/Lists/TaskLoadMoreTableViewCell.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QRegularExpression>

// Stands in for the task form: records what the list hands it.
class TaskFormStub : public BaseViewController {
    Q_OBJECT
public:
    TaskFormStub()
    {
        ++opened;
        // The object name is what the add-child test searches the window for, the same for the
        // stub and the real form.
        setObjectName(QStringLiteral("TaskNewOrEditViewController"));
    }
    static inline int opened = 0;
};

class ProjectTaskListTest : public ProjectTasksTest {
protected:
    static void SetUpTestSuite()
    {
        ProjectTasksTest::SetUpTestSuite();
        // After the base set-up, which registers the task screens: the stub is taken only when no
        // form is registered under this name by then.
        if (!ControllerManager::contains(QStringLiteral("TaskNewOrEditViewController")))
            ControllerManager::registerScreen<TaskFormStub>(QStringLiteral("TaskNewOrEditViewController"));
    }
    ProjectTaskListViewController *open(const QString &pjId = kOffice)
    {
        auto *screen = push<ProjectTaskListViewController>(ProjectTaskListViewController::kIdentifier,
                                                           [&](ProjectTaskListViewController *s) { s->setPjId(pjId); });
        waitForList(screen);
        return screen;
    }
    // The office project's detail on a 320-wide window.
    ProjectDetailViewController *openDetail()
    {
        if (!ControllerManager::contains(ProjectDetailViewController::kIdentifier))
            ControllerManager::registerScreen<ProjectDetailViewController>(ProjectDetailViewController::kIdentifier);
        // Narrowed before the screen is pushed, so that it is laid out at 320 from the start.
        window->resize(320, 568);
        auto *detail = push<ProjectDetailViewController>(ProjectDetailViewController::kIdentifier,
                                                         [&](ProjectDetailViewController *s) { s->setPjId(kOffice); });
        waitForRequests(807, 1);
        return detail;
    }
    static void waitForList(ProjectTaskListViewController *screen)
    {
        waitFor([screen] { return screen->tasks() && !screen->tasks()->loadingRoot(); });
    }
    QStringList btypes() const
    {
        QStringList out;
        for (const GatewayRequest &r : gateway.requests(701))
            out << r.value(QStringLiteral("btype"));
        return out;
    }
    static ProjectTaskListBaseTableViewCell *cellOf(ProjectTaskListViewController *screen, const TaskDataPtr &task)
    {
        TableView *table = screen->tableView();
        const int row = screen->rowOfTask(task->tkId);
        // The row is scrolled into view and settled first, so that a cell exists to be returned. A
        // row of another cell class, such as load-more, gives null.
        table->scrollToRow(IndexPath{0, row});
        ScreenTestHelpers::settle();
        return qobject_cast<ProjectTaskListBaseTableViewCell *>(table->cellForRow(IndexPath{0, row}));
    }
};

TEST_F(ProjectTaskListTest, FiltersAskTheProjectsPagesOnceAndSwitchBackToTheirCache)
{
    ProjectTaskListViewController *screen = open();
    ASSERT_EQ(gateway.requests(701).size(), 1);
    const GatewayRequest first = gateway.requests(701).first();
    EXPECT_EQ(first.value(QStringLiteral("pjId")), kOffice);
    EXPECT_EQ(first.value(QStringLiteral("pj")), QStringLiteral("1"));
    EXPECT_EQ(first.value(QStringLiteral("taskClass")), QStringLiteral("1"));
    // Owner type 2 is the filter of btnResponsible and 3 that of btnAll; the screen opens with 2.
    EXPECT_EQ(screen->ownerType(), 2);
    // In zhangwei's charge: only the review.
    EXPECT_EQ(titles(screen->tasks()), QStringList{QStringLiteral("官网改版验收")});

    // The filter in force: nothing, not even a reload.
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnResponsible"));
    // Gives a wrongly started reload the time to reach the gateway before the count is checked.
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(701).size(), 1);

    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnAll"));
    waitForRequests(701, 2);
    // The gateway counts a request when it comes in, before the screen has its answer, so the
    // switch to the list of filter 3 is awaited separately.
    waitFor([screen] { return screen->tasks() == screen->cachedList(3); });
    EXPECT_EQ(btypes().last(), TaskArray::btypeOf(3));
    QStringList all = titles(screen->tasks());
    // Sorted because the row order is not under test; by code point 准 (U+51C6) comes before 官
    // (U+5B98), as in the expected list.
    all.sort();
    EXPECT_EQ(all, (QStringList{QStringLiteral("准备周五例会材料"), QStringLiteral("官网改版验收")}));
    EXPECT_EQ(screen->filterButton(3)->titleColorForState(Button::Normal), QColor(0x5E, 0x7F, 0xAC));

    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnResponsible"));
    ScreenTestHelpers::settle();
    // Still two: going back to filter 2 shows the list object kept from the first load.
    EXPECT_EQ(gateway.requests(701).size(), 2);
    EXPECT_EQ(screen->tasks(), screen->cachedList(2));

    // A task of another project never shows.
    createTask({{"title", "别的项目"}, {"pjId", kMeeting}, {"prinId", "10001"}});
    // The new task is in zhangwei's charge and would fit the filter, so its absence after this
    // reload comes from its project alone.
    screen->update();
    waitForRequests(701, 3);
    waitForList(screen);
    EXPECT_EQ(titles(screen->tasks()), QStringList{QStringLiteral("官网改版验收")});
}

TEST_F(ProjectTaskListTest, AGroupShowsItsChildrenAndLoadsTheRestFromItsRow)
{
    const QString root = createTask({{"title", "机房布线"}, {"pjId", kOffice}, {"prinId", "10001"}, {"tType", 2}});
    // Two children more than the ten a root brings along, so 布线11 and 布线12 have to come from a
    // page of their own.
    for (int i = 1; i <= 12; ++i)
        createTask({{"title", QStringLiteral("布线%1").arg(i)}, {"prId", root}, {"prinId", "10001"}});
    ProjectTaskListViewController *screen = open();
    const TaskArrayPtr list = screen->tasks();
    ASSERT_TRUE(taskTitled(list, QStringLiteral("机房布线")));
    const int rootRow = screen->rowOfTask(root);
    // The root, ten embedded children and the load-more row.
    const int moreRow = rootRow + 1 + GatewayTasks::kEmbeddedChildren;
    // With the root at row r the children take r+1 to r+10 and this row is r+11; a row with group
    // set stands for the load-more entry and not for a task.
    ASSERT_TRUE(list->taskAtIndex(moreRow).group);
    TableView *table = screen->tableView();
    EXPECT_TRUE(qobject_cast<ProjectTaskListFatherTableViewCell *>(table->cellForRow(IndexPath{0, rootRow})));
    table->scrollToRow(IndexPath{0, moreRow});
    ScreenTestHelpers::settle();
    EXPECT_TRUE(qobject_cast<ProjectTaskListChildTableViewCell *>(table->cellForRow(IndexPath{0, rootRow + 1})));
    EXPECT_TRUE(qobject_cast<TaskLoadMoreTableViewCell *>(table->cellForRow(IndexPath{0, moreRow})));
    EXPECT_EQ(screen->heightForRow(table, IndexPath{0, moreRow}), 30);

    screen->didSelectRow(table, IndexPath{0, moreRow});
    // The last child is awaited, so the whole page is in when 布线11 is looked for.
    waitFor([&] { return titles(screen->tasks()).contains(QStringLiteral("布线12")); });
    EXPECT_TRUE(titles(screen->tasks()).contains(QStringLiteral("布线11")));
    // The newest page request must name the root as prId: it asked for that group's children and
    // not for the project's next roots.
    const GatewayRequest childPage = *gateway.lastRequest(701);
    EXPECT_EQ(childPage.value(QStringLiteral("prId")), root);
}

TEST_F(ProjectTaskListTest, CheckBoxChangesTheTaskOnlyWhenTheServerAgreed)
{
    ProjectTaskListViewController *screen = open();
    // The pointer to the list's own object is kept, so the later checks see whether the screen
    // changed that very task.
    const TaskDataPtr review = taskTitled(screen->tasks(), QStringLiteral("官网改版验收"));
    ASSERT_TRUE(review);
    ProjectTaskListBaseTableViewCell *cell = cellOf(screen, review);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->principal()->text(), QStringLiteral("张伟负责"));
    EXPECT_TRUE(cell->btnComplete()->isEnabled());

    // Awaiting acceptance: the ticked box restarts.
    ScreenTestHelpers::click(cell->btnComplete());
    waitForRequests(710, 1);
    waitFor([&] { return review->status == TaskData::kToComplete; });
    // A tap on a ticked box must ask 710, the restart, and leave 709, the completion, alone.
    EXPECT_EQ(gateway.requests(709).size(), 0);
    EXPECT_EQ(serverTask(review->tkId).value("status").toInt(), 2);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("重启了任务"));

    // The server completes it meanwhile: the next complete is refused and
    // the task stays as it was, so another tap asks the same again.
    tasksGateway->apply({{"action", "change"}, {"from", "10001"}, {"tkId", review->tkId}, {"status", 3}});
    // The cell is fetched again, as the restart may have rebuilt the rows.
    ScreenTestHelpers::click(cellOf(screen, review)->btnComplete());
    waitForRequests(709, 1);
    // The request is counted before the refusal gets back; the pause lets a wrong local change
    // show.
    QTest::qWait(100);
    EXPECT_EQ(review->status, TaskData::kToComplete);
    ScreenTestHelpers::click(cellOf(screen, review)->btnComplete());
    waitForRequests(709, 2);
    // Had the refused completion ticked the task here, the second tap would have been a restart
    // and this count 2.
    EXPECT_EQ(gateway.requests(710).size(), 1);
}

TEST_F(ProjectTaskListTest, SwipeButtonsFollowTheRightsAndADeleteWaitsForTheServer)
{
    // wangqiang's own task: zhangwei may neither edit nor delete it.
    createTask({{"title", "灯具采购"}, {"pjId", kOffice}, {"prinId", "10003"}}, QStringLiteral("10003"));
    // zhangwei's, awaiting acceptance: no reminder.
    const QString mine = createTask({{"title", "地面找平"}, {"pjId", kOffice}, {"prinId", "10003"}, {"status", 3}});
    ProjectTaskListViewController *screen = open();
    // Both new tasks are in wangqiang's charge, and the opening filter would leave them out.
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnAll"));
    waitForRequests(701, 2);
    waitForList(screen);
    // Empty when the move picker is not registered. The filter on "." in the table keeps titles of
    // at least one character, so {删除, ""} becomes {删除}.
    const QString move = ControllerManager::contains(QStringLiteral("ProjectSelectViewController")) ? QStringLiteral("移到")
                                                                                                      : QString();
    // The button titles are compared in order. The first row is another member's task: a reminder
    // is all that is offered and its box cannot be ticked.
    const struct {
        const char *title;
        QStringList buttons;
        bool canCheck;
    } cases[] = {
        {"灯具采购", {QStringLiteral("提醒")}, false},
        {"地面找平", QStringList{QStringLiteral("删除"), move}.filter(QRegularExpression(QStringLiteral("."))), true},
        {"准备周五例会材料", QStringList{QStringLiteral("删除"), QStringLiteral("提醒"), move}.filter(QRegularExpression(QStringLiteral("."))), true},
    };
    for (const auto &r : cases) {
        const TaskDataPtr task = taskTitled(screen->tasks(), QString::fromUtf8(r.title));
        ASSERT_TRUE(task) << r.title;
        ProjectTaskListBaseTableViewCell *cell = cellOf(screen, task);
        ASSERT_TRUE(cell) << r.title;
        EXPECT_EQ(cell->rightButtonTitles(), r.buttons) << r.title;
        EXPECT_EQ(cell->btnComplete()->isEnabled(), r.canCheck) << r.title;
    }

    // Gone on the server already: the refusal keeps the row.
    tasksGateway->apply({{"action", "delete"}, {"from", "10001"}, {"tkId", mine}});
    const int rows = screen->tasks()->taskCount();
    const TaskDataPtr gone = taskTitled(screen->tasks(), QStringLiteral("地面找平"));
    // Calls the cell delegate's method as the swipe button would, with the task wrapped in a
    // variant.
    screen->tableViewCell(cellOf(screen, gone), TaskListBaseTableViewCell::kDelete, QVariant::fromValue(gone));
    waitForRequests(707, 1);
    QTest::qWait(50);
    EXPECT_EQ(screen->tasks()->taskCount(), rows);
    // The row is looked for by id, so it is this task that stayed, not just the same number of
    // rows.
    EXPECT_GE(screen->rowOfTask(mine), 0);
    EXPECT_FALSE(ScreenTestHelpers::visibleToastText(window.get()).isEmpty());

    // Agreed: the row goes, found again by its id.
    const TaskDataPtr meeting = taskTitled(screen->tasks(), QStringLiteral("准备周五例会材料"));
    ASSERT_TRUE(meeting);
    screen->deleteAction(meeting);
    waitForRequests(707, 2);
    // The row goes after the server's answer, which is later than the request counted above.
    waitFor([&] { return screen->rowOfTask(meeting->tkId) < 0; });
    EXPECT_EQ(screen->rowOfTask(meeting->tkId), -1);
    EXPECT_TRUE(serverTask(meeting->tkId).isEmpty());
}

TEST_F(ProjectTaskListTest, AddChildOpensTheFormWithTheRootAndTheProject)
{
    ProjectTaskListViewController *screen = open();
    const TaskDataPtr review = taskTitled(screen->tasks(), QStringLiteral("官网改版验收"));
    ASSERT_TRUE(review);
    auto *cell = qobject_cast<ProjectTaskListFatherTableViewCell *>(cellOf(screen, review));
    ASSERT_TRUE(cell);
    ASSERT_FALSE(cell->btnAdd()->isHidden());
    // The task form, or the stand-in when the form is not part of the build.
    ScreenTestHelpers::click(cell->btnAdd());
    ScreenTestHelpers::settle();
    const auto forms = window->findChildren<ViewController *>(QStringLiteral("TaskNewOrEditViewController"));
    ASSERT_EQ(forms.size(), 1);
    ViewController *form = forms.first();
    // The form's values are read through properties by name; on the stub, which declares none, Qt
    // keeps them as dynamic properties.
    EXPECT_EQ(form->property("pjId").toString(), kOffice);
    const auto root = std::dynamic_pointer_cast<TaskData>(form->property("taskPid").value<QVRJsonModelPtr>());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tkId, review->tkId);
    EXPECT_EQ(UIViewControllerPelmo::coId(form), kCoId);
}

TEST_F(ProjectTaskListTest, ClocksAreTheLoginMembersOnly)
{
    const QString other = createTask({{"title", "地毯清洗"}, {"pjId", kOffice}, {"prinId", "10001"}});
    ProjectTaskListViewController *screen = open();
    const TaskDataPtr review = taskTitled(screen->tasks(), QStringLiteral("官网改版验收"));
    ASSERT_TRUE(review);
    // Both tasks are in 10001's charge, but the alerts differ in owner: the login member for the
    // review, 10002 for the carpet task. A hidden clock on the latter shows that the alert's owner
    // decides, not the task's principal.
    for (const auto &[tkId, owner] : {std::pair{review->tkId, kMid}, std::pair{other, QStringLiteral("10002")}}) {
        auto alert = std::make_shared<TaskAlertData>();
        alert->tkId = tkId;
        alert->rmType = 2;
        alert->setUserMid(owner);
        ASSERT_TRUE(db()->insertToDB(alert));
    }
    // The alerts were put into the database after the first load; the reload makes the rows look
    // again.
    screen->update();
    waitForRequests(701, 2);
    waitForList(screen);
    EXPECT_FALSE(cellOf(screen, taskTitled(screen->tasks(), QStringLiteral("官网改版验收")))->imageClock()->isHidden());
    EXPECT_TRUE(cellOf(screen, taskTitled(screen->tasks(), QStringLiteral("地毯清洗")))->imageClock()->isHidden());
}

TEST_F(ProjectTaskListTest, ANewTaskSentReloadsASecondLaterAnEditedOneDoesNot)
{
    ProjectTaskListViewController *screen = open();
    // Two records with the same transport status, differing in msgType alone, are handed over back
    // to back; they may cause one reload between them.
    for (int type : {5, 4}) {
        auto record = std::make_shared<PelmoMsgSenderModel>();
        record->msgType = type;
        record->setTransportStatus(3);
        screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(record)), {}});
    }
    // 600 ms lie inside the one-second delay, so the request of the opening is still the sole one.
    QTest::qWait(600);
    EXPECT_EQ(gateway.requests(701).size(), 1);
    waitForRequests(701, 2);
    // Both records came at nearly the same time, so a second reload would be due by now and make
    // the count 3.
    QTest::qWait(600);
    EXPECT_EQ(gateway.requests(701).size(), 2);
}

#include "ProjectTaskListTest.moc"


TEST_F(ProjectTaskListTest, TheTabKeysShowWholeInTheDetailAtEveryWidthTheWindowTakes)
{
    ChosenFontSize chosen(22);
    ProjectDetailViewController *detail = openDetail();
    auto *tasks = qobject_cast<ProjectTaskListViewController *>(detail->tab(ProjectDetailViewController::Tasks));
    ASSERT_TRUE(tasks);
    // Turned while another tab is in front, then back to the tasks.
    for (const int width : {320, 414, 375, 320}) {
        window->resize(width, width == 414 ? 736 : 667);
        ScreenTestHelpers::settle();
        // Pressed after the resize, so from the second round on the tab has to take up a width
        // that changed while it was behind another one.
        ScreenTestHelpers::pressButton(detail, QStringLiteral("btnTask"));
        ScreenTestHelpers::settle();
        ASSERT_TRUE(tasks->isVisible());
        ASSERT_EQ(tasks->width(), width);
        int x = 0;
        for (int i = 0; i < TaskTabsListViewController::kTabCount; ++i) {
            Button *key = tasks->tabButton(i);
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(key->currentTitle()).arg(width).toStdString());
            EXPECT_EQ(key->x(), x);
            // Equal texts mean that the title was not shortened to fit at font size 22.
            EXPECT_EQ(key->shownTitle(), key->currentTitle());
            EXPECT_GE(key->width(), UIStyle::textWidth(key->font(), key->currentTitle()));
            // QRect::right() is the last pixel inside, left + width - 1, hence the + 1: a key at 0
            // and 80 wide ends at 79 and the next must start at 80.
            x = key->geometry().right() + 1;
        }
        EXPECT_EQ(x, width) << "the last key ends at the window's edge";
        ScreenTestHelpers::pressButton(detail, QStringLiteral("btnDetail"));
    }
}

// The empty list's picture stays in the middle of the tab as the window
// widens and narrows again.
TEST_F(ProjectTaskListTest, TheEmptyPictureStaysCentredAsTheWindowTurns)
{
    // Replaces the task answer before the detail opens, so that the first page is already empty.
    gateway.on(701, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"list", QJsonArray()}, {"total", 0}}; });
    ProjectDetailViewController *detail = openDetail();
    auto *tasks = qobject_cast<ProjectTaskListViewController *>(detail->tab(ProjectDetailViewController::Tasks));
    ASSERT_TRUE(tasks);
    ScreenTestHelpers::pressButton(detail, QStringLiteral("btnTask"));
    waitForList(tasks);
    ScreenTestHelpers::settle();
    ImageView *empty = UIViewControllerPelmo::noDataView(tasks);
    ASSERT_TRUE(empty);
    ASSERT_TRUE(empty->isVisible());
    for (const int width : {414, 375, 320}) {
        SCOPED_TRACE(width);
        window->resize(width, width == 414 ? 736 : 667);
        ScreenTestHelpers::settle();
        ASSERT_EQ(tasks->width(), width);
        const QWidget *list = empty->parentWidget();
        // Both sides round: a 100 wide picture at 137 in a 375 wide list has its centre at 186
        // against 187.5, which the tolerance of 2 allows.
        EXPECT_NEAR(empty->geometry().center().x(), list->width() / 2.0, 2.0);
        EXPECT_TRUE(empty->isVisible());
    }
}

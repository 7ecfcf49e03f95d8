// The task list against the gateway, driven as a person would: tabs and
// their caches, an answer that arrives after a tab switch, the refresh
// after the outbox sent a task, and the row operations with one request
// per tap.

#include "TaskListsFixture.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../../platform/ui/HandInput.h"

#include "Profession/Task/Lists/TaskListFatherTableViewCell.h"
#include "Profession/Task/Lists/TaskListViewController.h"
#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Message/Sender/OutboxFailedSendsView.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "component/control/CRMHeadSearchBarView.h"
#include "GatewayOutbox.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QFontInfo>
#include <QImage>

#include <algorithm>
#include <functional>
#include <QLabel>
#include <QTest>

// Each test opens the list on the `home` stack, acts on it, and then compares what the screen
// holds with what the gateway received. Request counts run from the start of the test, so opening
// the list accounts for the first 701 and a test waits for the second or third after its own
// action. The helpers read the screen's task array and not the drawn cells.
class TaskListScreenTest : public TaskListsTest {
protected:
    TaskListViewController *open()
    {
        // The screen is made by its identifier, as the app makes it, and is returned after its
        // first load or after the wait has run out. The check on it is an EXPECT because an ASSERT
        // returns without a value and cannot stand in a method that returns a pointer.
        auto *screen = qobject_cast<TaskListViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskListViewController::kIdentifier));
        EXPECT_TRUE(screen);
        home->pushViewController(screen, false);
        waitForList(screen);
        return screen;
    }
    static void waitForList(TaskListViewController *screen, int requests = -1)
    {
        Q_UNUSED(requests)
        for (int i = 0; i < 200 && (!screen->tasks() || screen->tasks()->loadingRoot()); ++i)
            QTest::qWait(10);
        // The loop above ends once a list is there and no longer loading, or after 200 rounds of
        // 10 ms. Running out of time reports nothing here; the caller's own checks have to notice
        // it. When a loaded list is already shown the loop does not wait at all, so a caller that
        // expects a new load first waits for its request.
        ScreenTestHelpers::settle();
    }
    QStringList btypes() const
    {
        // The codes come out in the order the gateway got them, so last() is the newest load. A
        // code is one more than the tab's index: the tab at index 2 asks with "3" and the one at
        // index 4 with "5".
        QStringList out;
        for (const GatewayRequest &r : gateway.requests(701))
            out << r.value(QStringLiteral("btype"));
        return out;
    }
    static QStringList titles(TaskListViewController *screen)
    {
        // A missing list gives no titles, and a row that carries no task is passed over, so the
        // result can be shorter than the row count.
        QStringList out;
        const TaskArrayPtr list = screen->tasks();
        for (int row = 0; list && row < list->taskCount(); ++row)
            if (const TaskDataPtr task = list->taskAtIndex(row).task)
                out << task->title;
        return out;
    }
    // The list opened at each phone width and chosen size in turn.
    void openAtEveryWidthAndSize(const std::function<void(TaskListViewController *, const FontSizeCase &)> &check)
    {
        for (const int width : {320, 375, 414}) {
            // The window takes its width before the list opens, so the tabs are laid out for that
            // width from the start.
            window->resize(width, 667);
            for (const FontSizeCase &c : kFontSizes) {
                SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.name)).arg(width).toStdString());
                // The chosen size lives for one round and is set before the screen is built. The
                // screen is popped while it still holds.
                ChosenFontSize chosen(c.size);
                TaskListViewController *screen = open();
                ASSERT_EQ(screen->width(), width);
                // A failed ASSERT inside `check` leaves that function alone, so the pop below
                // still runs and the next round does not open on top of this screen.
                check(screen, c);
                home->popViewController(false);
                ScreenTestHelpers::settle();
            }
        }
    }
    static TaskDataPtr taskTitled(TaskListViewController *screen, const QString &title)
    {
        // The first row with the title wins, and null means no row has it. The result is the task
        // the list itself holds, which is how a test can see its status change after a tap without
        // looking it up again.
        const TaskArrayPtr list = screen->tasks();
        for (int row = 0; list && row < list->taskCount(); ++row)
            if (const TaskDataPtr task = list->taskAtIndex(row).task)
                if (task->title == title)
                    return task;
        return nullptr;
    }

};

TEST_F(TaskListScreenTest, OpensOnTheResponsibleTabAndCachesEachTab)
{
    TaskListViewController *screen = open();
    // Opening sends exactly one request, for the tab it opens on; the other tabs load when they
    // are first chosen.
    EXPECT_EQ(btypes(), QStringList{QStringLiteral("3")});
    EXPECT_EQ(titles(screen).size(), 4);
    EXPECT_TRUE(titles(screen).contains(QStringLiteral("客户回访计划"))) << titles(screen).join(QLatin1Char('|')).toStdString();

    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnMine"));
    waitForRequests(701, 2);
    EXPECT_EQ(btypes().last(), QStringLiteral("1"));
    EXPECT_TRUE(titles(screen).contains(QStringLiteral("新版本发布")));

    // Back to a tab already loaded: its list at once, no request.
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnResponsible"));
    // The second press falls on the tab that is already shown. Neither going back nor pressing it
    // again may ask the server, so the count stays at two: one from opening and one from 我的.
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnResponsible"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(701).size(), 2);
    EXPECT_EQ(titles(screen).size(), 4);
    EXPECT_EQ(screen->tabButton(2)->titleColorForState(Button::Normal), QColor(0x5E, 0x7F, 0xAC));
}

TEST_F(TaskListScreenTest, TabsShowTheirWholeTitlesAcrossTheBarAtEveryFontSize)
{
    // The phone widths the window takes; at 特大 on the narrowest the five
    // titles need nearly the whole row.
    openAtEveryWidthAndSize([](TaskListViewController *screen, const FontSizeCase &c) {
        const int w = screen->width();
        // `x` runs along the row: each tab must begin where the one before it ended, and after the
        // last it must equal the full width. That rules out gaps, overlaps and a row that stops
        // short.
        int x = 0;
        for (int i = 0; i < TaskTabsListViewController::kTabCount; ++i) {
            Button *tab = screen->tabButton(i);
            SCOPED_TRACE(tab->currentTitle().toStdString());
            EXPECT_EQ(tab->shownTitle(), tab->currentTitle());
            EXPECT_GE(tab->width(), UIStyle::textWidth(tab->font(), tab->currentTitle()));
            EXPECT_EQ(tab->x(), x);
            // At the standard size the tabs share the width evenly, with each edge rounded down on
            // its own. At 414 the edges fall at 82, 165, 248, 331 and 414, so the first tab is 82
            // wide and the others 83, and no pixel is lost. At larger sizes the widths may follow
            // the titles.
            if (c.size == 16) {
                EXPECT_EQ(tab->width(), w * (i + 1) / 5 - w * i / 5);
            }
            x = tab->geometry().right() + 1;
        }
        EXPECT_EQ(x, w);
    });
}

// Where a tab's title is drawn: its glyphs' box, found in the drawn tab, in
// the tab row's coordinates.
static QRect drawnTitle(Button *tab)
{
    const QImage drawn = tab->grab().toImage();
    // A null rectangle joined with another yields that other one, so the first dark pixel starts
    // the box and no special case is needed. A tab with nothing drawn leaves the box empty.
    QRect ink;
    // Pixels with a grey value under 200 count as ink, which takes in the glyphs and leaves out a
    // light background.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(drawn.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    // The scan counts image pixels, which match the tab's own coordinates at a device pixel ratio
    // of 1. Moving the box by the tab's position lets it be compared with the dot and with the
    // other tabs.
    return ink.translated(tab->pos());
}

// The red dot of tasks waiting for acceptance sits at the top right corner
// of 我发出的, clear of it and of 我负责的; grown titles stand evenly apart
// rather than nearly touching.
TEST_F(TaskListScreenTest, TheCountDotSitsClearOfTheTitlesAndTheTitlesStandApart)
{
    openAtEveryWidthAndSize([](TaskListViewController *screen, const FontSizeCase &) {
        auto *dot = screen->findChild<ImageView *>(QStringLiteral("countImage"));
        ASSERT_TRUE(dot);
        const QRect mark = dot->geometry();
        const QRect out = drawnTitle(screen->tabButton(1));
        const QRect responsible = drawnTitle(screen->tabButton(2));
        // An empty box intersects nothing, so without this the checks on overlap would pass for a
        // tab that drew no title.
        ASSERT_FALSE(out.isEmpty());
        EXPECT_FALSE(mark.intersects(out)) << mark.x() << "," << mark.y() << " over " << out.x() << "," << out.y();
        EXPECT_FALSE(mark.intersects(responsible));
        // The dot's left edge may lie from half a dot inside the title's right end to 4 pixels
        // beyond it. For a dot 8 wide and glyphs that end at 150, that is 146 to 154. The lower
        // limit on its bottom edge then keeps it at the top of the title, and the overlap checks
        // keep it off the glyphs.
        EXPECT_GE(mark.left(), out.right() - mark.width() / 2);
        EXPECT_LE(mark.left(), out.right() + 4);
        EXPECT_LE(mark.bottom(), out.top() + mark.height() / 2);
        EXPECT_GE(mark.top(), 0);

        QList<int> gaps;
        for (int i = 0; i + 1 < TaskTabsListViewController::kTabCount; ++i) {
            const Button *left = screen->tabButton(i);
            const Button *right = screen->tabButton(i + 1);
            // Titles are centred in their tabs, so a title ends at half of tab width plus text
            // width. With tabs 75 wide at x 75 and 150 and texts 45 wide, the left one ends at 75
            // + 60 = 135, the right one starts at 150 + 15 = 165, and the gap is 30.
            const int leftEnd = left->x() + (left->width() + UIStyle::textWidth(left->font(), left->currentTitle())) / 2;
            const int rightStart = right->x() + (right->width() - UIStyle::textWidth(right->font(), right->currentTitle())) / 2;
            gaps.append(rightStart - leftEnd);
        }
        const auto [least, most] = std::minmax_element(gaps.begin(), gaps.end());
        // Either the smallest gap is wide enough by itself, or the room is too short for that and
        // has to be shared out evenly. The 2 pixels allow for rounding.
        EXPECT_TRUE(*least >= TaskTabsListViewController::kLeastTitleGap || *most - *least <= 2)
            << "gaps " << *least << " to " << *most;
    });
}

TEST_F(TaskListScreenTest, AnAnswerAfterATabSwitchWaitsInItsOwnTab)
{
    TaskListViewController *screen = open();
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnMine"));
    // The second tab is pressed without waiting for the first, so two answers are outstanding at
    // once. With the load from opening that makes three requests.
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnMyOut"));
    waitForRequests(701, 3);
    // The requests having reached the gateway does not mean their answers have been taken in, so
    // the test waits up to a second for both caches to fill.
    for (int i = 0; i < 100 && !(screen->cachedList(0) && screen->cachedList(1)); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(screen->cachedList(0));
    ASSERT_TRUE(screen->cachedList(1));
    EXPECT_EQ(screen->ownerType(), 1);
    // The shown list has to be the very object cached for tab 1. Had the late answer for tab 0
    // been put on the screen, this would be the other one.
    EXPECT_EQ(screen->tasks(), screen->cachedList(1));
    // Sent out by the member: his own tasks only.
    for (const QString &title : titles(screen))
        EXPECT_NE(title, QStringLiteral("客户回访计划"));
}

TEST_F(TaskListScreenTest, LeavingALoadingTabForALoadedOneLeavesNoBusyOverlay)
{
    TaskListViewController *screen = open();
    // No overlay may be left from opening, or the check at the end could not tell which load it
    // came from.
    ASSERT_TRUE(ProgressHUD::allHUDsForView(screen).isEmpty());
    // "我的" loads under the overlay; back to the loaded tab before it answers.
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnMine"));
    // This press comes while 我的 is still loading, so its overlay must go although the answer it
    // was waiting for has not come.
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnResponsible"));
    waitForRequests(701, 2);
    // The answer for the tab that was left is awaited before the last check, so the overlay must
    // stay away after it arrives as well.
    for (int i = 0; i < 100 && !screen->cachedList(0); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(screen->cachedList(0));
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->ownerType(), 2);
    EXPECT_TRUE(ProgressHUD::allHUDsForView(screen).isEmpty()) << "the list stays usable";
}

TEST_F(TaskListScreenTest, ASentTaskReloadsTheListASecondLater)
{
    TaskListViewController *screen = open();
    // The two records differ only in their type. Type 7 is no task and must not cause a reload;
    // type 4 is the one that `sendNewTasks` gives a new task further down.
    auto record = std::make_shared<PelmoMsgSenderModel>();
    record->msgType = 7;
    record->setTransportStatus(3);
    screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(record)), {}});
    record = std::make_shared<PelmoMsgSenderModel>();
    record->msgType = 4;
    record->setTransportStatus(3);
    screen->uploadStatusChanged(Notification{QString(), QVariant::fromValue(QVRJsonModelPtr(record)), {}});
    // At 600 ms the count is still the one from opening, which shows that the reload is put off
    // and not sent at once. The total of two afterwards means that the two notices led to a single
    // reload.
    QTest::qWait(600);
    EXPECT_EQ(gateway.requests(701).size(), 1);
    waitForRequests(701, 2);
    EXPECT_EQ(gateway.requests(701).size(), 2);
}

TEST_F(TaskListScreenTest, CheckBoxSendsOneRequestAndTheRowRedraws)
{
    TaskListViewController *screen = open();
    TableView *table = ScreenTestHelpers::findTable(screen);
    const TaskDataPtr accepted = taskTitled(screen, QStringLiteral("官网改版验收"));
    ASSERT_TRUE(accepted) << titles(screen).join(QLatin1Char('|')).toStdString();
    const int row = screen->rowOfTask(accepted->tkId);
    // The row is brought into view first, because the tap needs the cell that is drawn for it.
    table->scrollToRow(IndexPath{0, row});
    ScreenTestHelpers::settle();
    auto *cell = qobject_cast<TaskListFatherTableViewCell *>(table->cellForRow(IndexPath{0, row}));
    ASSERT_TRUE(cell);
    ScreenTestHelpers::click(cell->btnComplete());
    waitForRequests(710, 1);
    // The wait above ends as soon as one request is in. The extra 100 ms gives a second one from
    // the same tap time to arrive before the count is taken.
    QTest::qWait(100);
    EXPECT_EQ(gateway.requests(710).size(), 1);
    EXPECT_EQ(gateway.requests(709).size(), 0);
    // Request 710 restarts a task and 709 completes one. After the restart both the task held by
    // the list and the server's record stand at "to complete", so the row and the server agree
    // without a reload.
    EXPECT_EQ(accepted->status, TaskData::kToComplete);
    EXPECT_EQ(serverTask(accepted->tkId).value("status").toInt(), 2);
}

TEST_F(TaskListScreenTest, CompletingByTheCheckBoxShowsOneNotice)
{
    TaskListViewController *screen = open();
    TableView *table = ScreenTestHelpers::findTable(screen);
    const TaskDataPtr task = taskTitled(screen, QStringLiteral("整理季度销售报表"));
    ASSERT_TRUE(task);
    const int row = screen->rowOfTask(task->tkId);
    table->scrollToRow(IndexPath{0, row});
    ScreenTestHelpers::settle();
    auto *cell = qobject_cast<TaskListFatherTableViewCell *>(table->cellForRow(IndexPath{0, row}));
    ASSERT_TRUE(cell);
    HandInput::tap(cell->btnComplete(), cell->btnComplete()->rect().center());
    waitForRequests(709, 1);
    QTest::qWait(100);
    ScreenTestHelpers::settle();
    QStringList shown;
    // The whole window is searched, not just the list, so a second notice put up by another view
    // would be counted too. Hidden ones are left out.
    for (ProgressHUD *hud : window->findChildren<ProgressHUD *>())
        if (hud->isVisible())
            shown << hud->labelText();
    EXPECT_EQ(shown, QStringList{QStringLiteral("完成了任务")});
    EXPECT_EQ(gateway.requests(709).size(), 1);
}

TEST_F(TaskListScreenTest, SwipeCompleteSendsOnceAndARefusalKeepsTheRow)
{
    TaskListViewController *screen = open();
    TableView *table = ScreenTestHelpers::findTable(screen);
    const TaskDataPtr task = taskTitled(screen, QStringLiteral("整理季度销售报表"));
    ASSERT_TRUE(task);
    const int row = screen->rowOfTask(task->tkId);
    // The swipe buttons are revealed by a call here; the gesture itself is tried in the test of
    // the sliding row.
    ASSERT_TRUE(table->revealSwipeActions(IndexPath{0, row}));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(table, QStringLiteral("完成")));
    waitForRequests(709, 1);
    EXPECT_EQ(gateway.requests(709).size(), 1);
    EXPECT_EQ(gateway.lastRequest(709)->value(QStringLiteral("tkId")), task->tkId);
    EXPECT_EQ(task->status, TaskData::kToAccept);

    // Completing it again is refused: the server's text, nothing changes.
    task->status = TaskData::kToComplete;
    // The local status was put back by hand while the server still holds the task as completed.
    // This call therefore sends a real request that is refused, and the status must not move on to
    // "to accept" as it did the first time.
    screen->completedAction(task);
    waitForRequests(709, 2);
    EXPECT_EQ(task->status, TaskData::kToComplete);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("任务已完成"));
    EXPECT_GE(screen->rowOfTask(task->tkId), 0);
}

TEST_F(TaskListScreenTest, ASwipedTaskRowSlidesAsideWholeAndATapSlidesItBack)
{
    TaskListViewController *screen = open();
    // The drag below uses fixed distances that are meant for a row 375 wide.
    ASSERT_EQ(window->size(), QSize(375, 667));
    TableView *table = ScreenTestHelpers::findTable(screen);
    const TaskDataPtr task = taskTitled(screen, QStringLiteral("整理季度销售报表"));
    ASSERT_TRUE(task);
    auto *cell = qobject_cast<TaskListBaseTableViewCell *>(table->cellForRow(IndexPath{0, screen->rowOfTask(task->tkId)}));
    ASSERT_TRUE(cell);
    // Positions are taken relative to the cell and not to the label's parent. If the row slides by
    // moving a view between the two, the label's own geometry stays the same and would show no
    // movement.
    const auto inRow = [cell](QWidget *part) { return QRect(part->mapTo(cell, QPoint(0, 0)), part->size()); };
    const QRect title = inRow(cell->titleLabel());
    const QRect line = inRow(cell->principal());
    ASSERT_GT(title.width(), 60);

    QWidget *viewport = table->viewport();
    const QPoint mid = cell->mapTo(viewport, cell->rect().center());
    // The finger goes 180 pixels to the left, from 100 right of the row's centre to 80 left of it,
    // inside the row the whole time.
    HandInput::drag(viewport, mid + QPoint(100, 0), mid - QPoint(80, 0), 8, 10);
    ScreenTestHelpers::settle();
    const QList<Button *> buttons = cell->swipeActionButtons();
    ASSERT_FALSE(buttons.isEmpty());
    // The distance the row slides is the sum of the button widths. Three buttons of 60 would give
    // 180.
    int slide = 0;
    for (Button *button : buttons) {
        EXPECT_FALSE(HandInput::seenIn(button, cell).isEmpty()) << qPrintable(button->currentTitle());
        slide += button->width();
    }
    // The last button in the list stands furthest left. In a 375 wide cell with a slide of 180 it
    // begins at 195, where the moved content ends.
    EXPECT_EQ(buttons.last()->geometry().left(), cell->width() - slide);
    // The title and its line keep their width and move left with the row.
    EXPECT_EQ(inRow(cell->titleLabel()), title.translated(-slide, 0));
    EXPECT_EQ(inRow(cell->principal()), line.translated(-slide, 0));

    // A tap on another row only slides it back.
    const QPoint other = mid + QPoint(0, mid.y() > 300 ? -cell->height() : cell->height());
    // The tap goes to a neighbour of the open row: the one above when the open row lies below 300,
    // otherwise the one beneath it. That keeps the point inside the viewport.
    HandInput::tap(viewport, other);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(cell->isShowingSwipeActions());
    EXPECT_EQ(inRow(cell->titleLabel()), title);
    EXPECT_EQ(inRow(cell->principal()), line);
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get()), screen) << "the tap opened nothing";
}

TEST_F(TaskListScreenTest, DeleteFindsItsRowByIdAfterAReload)
{
    TaskListViewController *screen = open();
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnMine"));
    waitForRequests(701, 2);
    const TaskDataPtr task = taskTitled(screen, QStringLiteral("准备周五例会材料"));
    ASSERT_TRUE(task);
    const int before = screen->tasks()->taskCount();
    // This only puts the question on the screen; the delete request goes out once 确定 is chosen.
    screen->deleteAction(task);
    ScreenTestHelpers::settle();
    // A reload lands while the question is open.
    screen->update();
    // After the reload the list holds newly loaded tasks, while the question was asked about one
    // from the list before. A row number or an object remembered from then might no longer match,
    // so the row has to be found by the task's id.
    waitForRequests(701, 3);
    waitForList(screen);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    waitForRequests(707, 1);
    // The row goes when the answer has been handled, which is later than the request's arrival, so
    // the test polls for up to a second.
    for (int i = 0; i < 100 && screen->rowOfTask(task->tkId) >= 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(screen->rowOfTask(task->tkId), -1);
    EXPECT_EQ(screen->tasks()->taskCount(), before - 1);
    EXPECT_TRUE(serverTask(task->tkId).isEmpty());
}

TEST_F(TaskListScreenTest, PinSendsTheRequestsCodesAndKeepsThem)
{
    TaskListViewController *screen = open();
    const TaskDataPtr task = taskTitled(screen, QStringLiteral("客户回访计划"));
    ASSERT_TRUE(task);
    // A plain cell with no row behind it stands in as the sender. The operation therefore has to
    // work from the task passed along with it.
    struct Reporter : TableViewCell {
        Reporter() : TableViewCell(CellStyle::Default) {}
    } cell;
    screen->tableViewCell(&cell, TaskListBaseTableViewCell::kTop, QVariant::fromValue(task));
    waitForRequests(732, 1);
    EXPECT_EQ(gateway.lastRequest(732)->value(QStringLiteral("isTop")), QStringLiteral("1"));
    // The task keeps the code that was sent: 1 once pinned and 2 once unpinned. Code that reads
    // isTop must compare it with 1, since an unpinned task is not 0 here.
    EXPECT_EQ(task->isTop, 1);
    screen->tableViewCell(&cell, TaskListBaseTableViewCell::kCancelTop, QVariant::fromValue(task));
    waitForRequests(732, 2);
    EXPECT_EQ(gateway.lastRequest(732)->value(QStringLiteral("isTop")), QStringLiteral("2"));
    EXPECT_EQ(task->isTop, 2);
    // Unknown names and "add" do nothing.
    const auto sent = gateway.requests().size();
    screen->tableViewCell(&cell, TaskListBaseTableViewCell::kAdd, QVariant::fromValue(task));
    screen->tableViewCell(&cell, QStringLiteral("other"), QVariant::fromValue(task));
    ScreenTestHelpers::settle();
    QTest::qWait(100);
    // The count covers requests of every code, so an operation that sent something unexpected
    // would be noticed too.
    EXPECT_EQ(gateway.requests().size(), sent);
}

TEST_F(TaskListScreenTest, TheStatisticsStackHoldsTheList)
{
    auto *nav = qobject_cast<NavigationController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TaskListViewController::kNavIdentifier));
    ASSERT_TRUE(nav);
    ASSERT_EQ(nav->viewControllers().size(), 1);
    EXPECT_TRUE(qobject_cast<TaskListViewController *>(nav->viewControllers().first()));
    // The stack was not put into a window or under another controller here, so the test deletes it
    // itself.
    delete nav;
}

// A new task whose send failed shows on top of the list with "重新发送" and
// "删除"; a tap on "重新发送" sends it once and the row goes.
namespace {

// The code under which a new task is sent. The tests below refuse, hold and count requests by it,
// so it has to match what `sendNewTasks` puts in its parameters.
constexpr int kNewTaskCode = 5103;

// New tasks sent through a fresh outbox as the hub's.
void sendNewTasks(const QStringList &titles)
{
    // A fresh outbox starts without sends left by an earlier test. It stays in the hub after this
    // function returns, so each test that calls it sets the hub's sender back to null at its end.
    auto outbox = std::make_shared<PelmoMsgSenderModule>();
    PelmoMainModule::mainModule()->setMsgSenderMoudle(outbox);
    for (const QString &title : titles) {
        auto param = ServiceParam::param(kNewTaskCode);
        param->put(QStringLiteral("title"), title);
        auto task = std::make_shared<TaskData>();
        task->title = title;
        // The callback marks the record as type 4, the type the task list reacts to. Without it
        // the list would not know the send as one of its own.
        outbox->sendMsg(param, task, [](const PelmoMsgSenderModelPtr &e) { e->msgType = 4; }, nullptr, {});
    }
}

}  // namespace

TEST_F(TaskListScreenTest, AFailedNewTaskIsOfferedOnTopAndResentOnce)
{
    constexpr int kCode = kNewTaskCode;
    GatewayOutbox answers(gateway);
    // The refusal is in place before anything is sent, so both first sends fail.
    answers.refuse(kCode, -1, QStringLiteral("busy"));
    sendNewTasks({QStringLiteral("季度复盘"), QStringLiteral("采购清单")});
    waitForRequests(kCode, 2);
    // The refusal ends here, before the list opens, so that the resend further down goes through.
    answers.publish(kCode);

    TaskListViewController *screen = open();
    // Reads the visible rows from top to bottom as pairs of title and state. It is a function
    // because the rows change during the test and must be read afresh each time.
    const auto rows = [&] {
        QStringList out;
        for (QWidget *row : screen->findChildren<QWidget *>(QStringLiteral("failedSend")))
            if (row->isVisible())
                for (QLabel *label : row->findChildren<QLabel *>())
                    out << label->text();
        return out;
    };
    // The task sent last stands on top: 采购清单 was sent after 季度复盘.
    ASSERT_EQ(rows(), (QStringList{QStringLiteral("采购清单"), QStringLiteral("发送失败"), QStringLiteral("季度复盘"),
                                   QStringLiteral("发送失败")}));
    // value(0) gives null for an empty list, so a missing row fails the check below and does not
    // crash the test.
    QWidget *first = screen->findChildren<QWidget *>(QStringLiteral("failedSend")).value(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(first, QStringLiteral("重新发送")));
    waitForRequests(kCode, 3);
    // Two first sends and one resend make three. The pause leaves time for a fourth request, which
    // would mean that one tap sent the task twice.
    QTest::qWait(300);
    EXPECT_EQ(gateway.requests(kCode).size(), 3);
    EXPECT_EQ(gateway.lastRequest(kCode)->value(QStringLiteral("title")), QStringLiteral("采购清单"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("季度复盘"), QStringLiteral("发送失败")}));

    // 删除 asks first; once confirmed it takes the other one away for good,
    // without a request.
    for (const QString &answer : {QStringLiteral("取消"), QStringLiteral("确定")}) {
        // The row is looked up again for each answer and not kept from before, because the pointer
        // from the resend belongs to a row that has gone. Finding it in the second round also
        // shows that 取消 left it in place.
        first = screen->findChildren<QWidget *>(QStringLiteral("failedSend")).value(0);
        ASSERT_TRUE(first && ScreenTestHelpers::pressButton(first, QStringLiteral("删除")));
        ScreenTestHelpers::settle();
        AlertView *alert = ScreenTestHelpers::visibleAlert(screen->window());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), QStringLiteral("确定删除？"));
        EXPECT_EQ(alert->size(), screen->window()->size());  // over the whole window, not the rows
        // While the question is open the row must still be there, whichever answer follows.
        EXPECT_EQ(rows(), (QStringList{QStringLiteral("季度复盘"), QStringLiteral("发送失败")}));
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(answer, screen->window()));
        ScreenTestHelpers::settle();
    }
    EXPECT_EQ(rows(), QStringList());
    EXPECT_EQ(gateway.requests(kCode).size(), 3);
    PelmoMainModule::mainModule()->setMsgSenderMoudle(nullptr);
}

// A new task on its way shows on top of the list, greyed and marked 发送中,
// with nothing to tap, until the server has it.
TEST_F(TaskListScreenTest, ANewTaskOnItsWayShowsUntilTheServerHasIt)
{
    GatewayOutbox answers(gateway);
    answers.hold(kNewTaskCode);
    sendNewTasks({QStringLiteral("采购清单")});
    // The list opens only after the gateway has the request and is holding the answer, so the task
    // is certain to be on its way at that moment.
    ASSERT_TRUE(waitUntil([&] { return answers.heldCount(kNewTaskCode) == 1; }, 10000));

    TaskListViewController *screen = open();
    // Takes the row's object name, so the same reading serves the pending rows and, after the
    // release, the failed ones.
    const auto shown = [screen](const QString &name) {
        QStringList out;
        for (QWidget *row : screen->findChildren<QWidget *>(name))
            if (row->isVisible())
                for (QLabel *label : row->findChildren<QLabel *>())
                    out << label->text();
        return out;
    };
    EXPECT_EQ(shown(QStringLiteral("pendingSend")), (QStringList{QStringLiteral("采购清单"), QStringLiteral("发送中")}));
    QWidget *pending = screen->findChildren<QWidget *>(QStringLiteral("pendingSend")).value(0);
    ASSERT_TRUE(pending);
    EXPECT_TRUE(pending->findChildren<Button *>().isEmpty());
    // The table's header is made of the search bar and one row of the outbox, and its height must
    // be their sum. If it were less, the first task would lie under them.
    EXPECT_EQ(screen->tableView()->tableHeaderView()->height(),
              screen->findChild<CRMHeadSearchBarView *>()->height() + OutboxFailedSendsView::kRowHeight);

    answers.release(kNewTaskCode);
    // Once the answer is through, the pending row has to disappear, and it must not come back as a
    // failed one.
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("pendingSend")).isEmpty(); }, 10000));
    EXPECT_TRUE(shown(QStringLiteral("failedSend")).isEmpty());
    PelmoMainModule::mainModule()->setMsgSenderMoudle(nullptr);
}

// Resends that fail again bring the failed row back each time; the search
// bar under it keeps its height, and the list starts under both.
TEST_F(TaskListScreenTest, FailedResendsLeaveTheSearchBarItsHeight)
{
    constexpr int kCode = kNewTaskCode;
    GatewayOutbox answers(gateway);
    answers.refuse(kCode, -1, QStringLiteral("busy"));
    sendNewTasks({QStringLiteral("季度复盘")});
    waitForRequests(kCode, 1);

    TaskListViewController *screen = open();
    auto *bar = screen->findChild<CRMHeadSearchBarView *>();
    ASSERT_TRUE(bar);
    // The height is noted once, before any resend, and each round is compared with it. A loss of a
    // few pixels per round would add up and be found.
    const int barHeight = bar->height();
    const auto failedRows = [screen] { return screen->findChildren<QWidget *>(QStringLiteral("failedSend")); };
    ASSERT_EQ(failedRows().size(), 1);
    // The first send was request 1, so the resends are requests 2 to 4 and `attempt` is the total
    // the gateway should have by then.
    for (int attempt = 2; attempt <= 4; ++attempt) {
        ASSERT_TRUE(ScreenTestHelpers::pressButton(failedRows().value(0), QStringLiteral("重新发送")));
        waitForRequests(kCode, attempt);
        ASSERT_TRUE(waitUntil([&] { return failedRows().size() == 1; }, 10000));
        ScreenTestHelpers::settle();
        EXPECT_EQ(bar->height(), barHeight) << "after resend " << attempt - 1;
        // However often the send has failed, there is one failed row, so the header is the bar and
        // a single row high.
        EXPECT_EQ(screen->tableView()->tableHeaderView()->height(), barHeight + OutboxFailedSendsView::kRowHeight);
        // The refusal is told, not only the row kept.
        EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(screen->window()) == QStringLiteral("busy"); }, 5000))
            << "after resend " << attempt - 1;
    }
    PelmoMainModule::mainModule()->setMsgSenderMoudle(nullptr);
}

TEST_F(TaskListScreenTest, TheFailedSendsRowGrowsWithTheChosenSize)
{
    GatewayOutbox answers(gateway);
    answers.refuse(kNewTaskCode, -1, QStringLiteral("busy"));
    sendNewTasks({QStringLiteral("季度复盘")});
    waitForRequests(kNewTaskCode, 1);
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The size is chosen before the list opens, and the list is popped at the end of the
        // round, so each row is built at its own size. The failed send stays in the outbox and
        // turns up again in every round.
        ChosenFontSize chosen(c.size);
        TaskListViewController *screen = open();
        QWidget *row = screen->findChild<QWidget *>(QStringLiteral("failedSend"));
        ASSERT_TRUE(row);
        // At the standard size the height is the fixed constant; at the others it is what
        // rowHeight() works out for the chosen size.
        EXPECT_EQ(row->height(), c.size == 16 ? OutboxFailedSendsView::kRowHeight : OutboxFailedSendsView::rowHeight());
        for (const Label *label : row->findChildren<Label *>()) {
            SCOPED_TRACE(label->text().toStdString());
            // The label's 13 pixels grow in proportion to the size: at 22 they become 13 * 22 / 16
            // = 17.875, rounded to 18. A larger font is accepted here, while the buttons must
            // match their value exactly, 14 * 22 / 16 = 19.25, so 19.
            EXPECT_GE(QFontInfo(label->font()).pixelSize(), qRound(13 * c.size / 16.0));
            // The qualified call reads the text held by the QLabel base. It must equal the label's
            // own text, so that the row shows the words whole and not a shortened form.
            EXPECT_EQ(label->QLabel::text(), label->text());
            EXPECT_GE(row->height(), label->fontMetrics().height());
        }
        for (const Button *button : row->findChildren<Button *>()) {
            SCOPED_TRACE(button->currentTitle().toStdString());
            EXPECT_EQ(QFontInfo(button->font()).pixelSize(), qRound(14 * c.size / 16.0));
            EXPECT_EQ(button->shownTitle(), button->currentTitle());
            EXPECT_LE(button->geometry().bottom(), row->height() - 1);
        }
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
    PelmoMainModule::mainModule()->setMsgSenderMoudle(nullptr);
}

// A tab first chosen while the server is away shows none of the rows of
// the tab left for it, and loads once chosen again with the server back.
TEST_F(TaskListScreenTest, ATabThatCannotLoadShowsNoRowsOfAnother)
{
    TaskListViewController *screen = open();
    const QStringList responsible = titles(screen);
    ASSERT_EQ(responsible.size(), 4);
    // The port is kept so that the gateway can come back at the same place. The app goes on
    // calling the address it already has.
    const quint16 port = gateway.port();
    gateway.stop();
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnAchieve"));
    // The overlay goes when the load has been given up, so its absence marks the end of the failed
    // attempt.
    ASSERT_TRUE(waitUntil([screen] { return ProgressHUD::allHUDsForView(screen).isEmpty(); }, 20000));
    ScreenTestHelpers::settle();
    // The tab stays chosen although its load failed. Showing the former tab's rows under it would
    // offer tasks that do not belong there.
    EXPECT_EQ(screen->ownerType(), 4);
    for (const QString &title : titles(screen))
        EXPECT_FALSE(responsible.contains(title)) << title.toStdString();
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 0);

    ASSERT_TRUE(gateway.start(port));
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnResponsible"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(titles(screen), responsible);
    ScreenTestHelpers::pressButton(screen, QStringLiteral("btnAchieve"));
    // The attempt made while the gateway was stopped did not reach it, so this is the second
    // request after the one from opening. A failed load must not count as a loaded tab, or this
    // press would send nothing.
    waitForRequests(701, 2);
    waitForList(screen);
    EXPECT_EQ(btypes().last(), QStringLiteral("5"));
}

// A refresh the server cannot answer (it is away) leaves the tab's rows
// in place instead of the empty list's "暂无数据".
TEST_F(TaskListScreenTest, ARefreshThatFailsKeepsTheRowsShown)
{
    TaskListViewController *screen = open();
    ASSERT_EQ(titles(screen).size(), 4);
    const quint16 port = gateway.port();
    gateway.stop();
    screen->update();
    // The overlay has to be up before the wait for its end; otherwise that wait could finish
    // before the refresh had begun.
    ASSERT_FALSE(ProgressHUD::allHUDsForView(screen).isEmpty());
    ASSERT_TRUE(waitUntil([screen] { return ProgressHUD::allHUDsForView(screen).isEmpty(); }, 20000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(titles(screen).size(), 4);
    // The table is asked as well as the list, because kept tasks are of no use if the table still
    // reports no rows.
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 4);
    ASSERT_TRUE(gateway.start(port));
    screen->update();
    waitForRequests(701, 2);  // the refused one never reached it
    waitForList(screen);
    EXPECT_EQ(titles(screen).size(), 4);
}


// With the server away a tab says the connection failed instead of
// "暂无数据": a tab that showed rows before a pull dropped its list shows
// them again, one never loaded stays empty without the picture, and the
// shown tab loads by itself once the server answers again.
TEST_F(TaskListScreenTest, ATabThatFailsWhileTheServerIsAwayKeepsWhatItShowedAndLoadsOnceItIsBack)
{
    // A session none of whose lists has loaded yet.
    TaskListRequests::allShown<TaskArrayPtr>().clear();
    TaskListViewController *screen = open();
    const QStringList responsible = titles(screen);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen, QStringLiteral("btnMine")));
    waitForRequests(701, 2);
    waitForList(screen);
    const QStringList mine = titles(screen);
    ASSERT_FALSE(mine.isEmpty());
    // The two tabs must differ, or the later check that 我的 has its own rows back would also pass
    // with the rows of 我负责的.
    ASSERT_NE(mine, responsible);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen, QStringLiteral("btnResponsible")));
    ScreenTestHelpers::settle();
    // The picture may not have been made at all, in which case this is null. The checks below
    // therefore accept either a missing or a hidden one.
    ImageView *noData = UIViewControllerPelmo::noDataView(screen);
    const auto hudGone = [screen] {
        // Each failed load ends with its overlay gone. The limit of 20 seconds leaves room for the
        // connection attempts to run out.
        return waitUntil([screen] { return ProgressHUD::allHUDsForView(screen).isEmpty(); }, 20000);
    };

    const quint16 port = gateway.port();
    gateway.stop();
    // A pull fails: its rows stay, and the other tabs' lists are dropped.
    screen->update();
    ASSERT_TRUE(hudGone());
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == NetErrorHandle::kConnectionText; }));
    EXPECT_EQ(titles(screen), responsible);
    // 我的 cannot load again: the rows it showed come back.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen, QStringLiteral("btnMine")));
    // The pull dropped this tab's cached list, so choosing it starts a load again, which fails.
    // What comes back are the rows remembered as last shown.
    ASSERT_TRUE(hudGone());
    ScreenTestHelpers::settle();
    EXPECT_EQ(titles(screen).join(QLatin1Char('|')).toStdString(), mine.join(QLatin1Char('|')).toStdString());
    EXPECT_FALSE(noData && noData->isVisibleTo(screen));
    // 我发出的 was never loaded: empty, but not "no data".
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen, QStringLiteral("btnMyOut")));
    ASSERT_TRUE(hudGone());
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->ownerType(), 1);
    EXPECT_TRUE(titles(screen).isEmpty());
    EXPECT_FALSE(noData && noData->isVisibleTo(screen));

    // The count is taken before the gateway returns. A larger one afterwards proves that the shown
    // tab sent a load of its own, with no press on a tab in between.
    const qsizetype asked = gateway.requests(701).size();
    ASSERT_TRUE(gateway.start(port));
    // Any answer of the server tells that it is back (here the count of
    // tasks awaiting acceptance, which changes no list).
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        ServiceParam::param(TaskListViewController::kWaitingCountRequest), nullptr, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !titles(screen).isEmpty(); }, 20000));
    ASSERT_GT(gateway.requests(701).size(), asked);
    // The newest load is for 我发出的, the tab on the screen, and not for one of the others that
    // failed earlier.
    EXPECT_EQ(btypes().last(), QStringLiteral("2"));
    EXPECT_FALSE(noData && noData->isVisibleTo(screen));
}

// The list left and opened again while the server is away shows the rows
// the tab showed last in the session (not an empty list), says the
// connection failed, and loads by itself once the server answers.
TEST_F(TaskListScreenTest, ATabOpenedAgainWhileTheServerIsAwayShowsTheRowsItShowedLast)
{
    TaskListViewController *first = open();
    // The titles are copied before the screen is popped; `first` is not used after that.
    const QStringList responsible = titles(first);
    ASSERT_FALSE(responsible.isEmpty());
    // Left as its tab is left (the list has no back button of its own).
    home->popViewController(false);
    ScreenTestHelpers::settle();
    ASSERT_EQ(home->viewControllers().size(), 1);

    const quint16 port = gateway.port();
    gateway.stop();
    auto *again = qobject_cast<TaskListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TaskListViewController::kIdentifier));
    // The screen is pushed by hand and not through open(), which waits for a list to load. With
    // the gateway stopped, the message about the connection is what marks the end of the attempt.
    ASSERT_TRUE(again);
    home->pushViewController(again, false);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == NetErrorHandle::kConnectionText; }, 20000));
    ScreenTestHelpers::settle();
    // This is a new screen with no caches of its own, so the rows must come from what the session
    // remembers beyond the life of a single screen.
    EXPECT_EQ(titles(again), responsible);
    // The texts of the drawn rows are compared too, since a filled task array does not prove that
    // the table was drawn again.
    const QString shown = ScreenTestHelpers::tableRowTexts(again->tableView()).join(QLatin1Char('|'));
    for (const QString &title : responsible)
        EXPECT_TRUE(shown.contains(title)) << qPrintable(title);
    ImageView *noData = UIViewControllerPelmo::noDataView(again);
    EXPECT_FALSE(noData && noData->isVisibleTo(again));

    const qsizetype asked = gateway.requests(701).size();
    ASSERT_TRUE(gateway.start(port));
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        ServiceParam::param(TaskListViewController::kWaitingCountRequest), nullptr, nullptr);
    // The old rows are on the screen already and have the same titles as the new ones, so titles
    // alone could not show a reload. The test waits for a new request first and then for its load
    // to finish.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(701).size() > asked; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return again->tasks() && !again->tasks()->loadingRoot(); }));
    EXPECT_EQ(titles(again), responsible);
}

// The task rows: which swipe buttons a row offers by status, role and the
// member's relation to the task, their colours on a reused row, the
// principal line and the reminder clock.

#include "../../../ChosenFontSizeFixture.h"
#include "../TaskFixture.h"

#include "Profession/Task/Lists/TaskListChildTableViewCell.h"
#include "Profession/Task/Lists/TaskListClocks.h"
#include "Profession/Task/Lists/TaskListFatherTableViewCell.h"
#include "Profession/Task/Lists/TaskListRequests.h"
#include "ui/ProgressHUD.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"

#include <QScopeGuard>

#include "ui/ImageView.h"
#include "ui/ViewController.h"
#include "ui/Label.h"

namespace {

// Rows that use this id for both creator and principal are ones the signed-in member has no
// relation to, so their buttons come from the role and the status alone.
const QString kOther = QStringLiteral("10003");

// The id is the same for every task built here, so a test that needs another one, such as the
// reminder test, sets it afterwards. The title is not empty, which keeps the fallback title out of
// play until a test clears it.
TaskDataPtr makeTask(qint64 status, const QString &cId, const QString &prinId)
{
    auto task = std::make_shared<TaskData>();
    task->tkId = QStringLiteral("7000000099");
    task->title = QStringLiteral("周报");
    task->status = status;
    task->cId = cId;
    task->prinId = prinId;
    task->setCoId(QStringLiteral("20001"));
    return task;
}

}  // namespace

class TaskListCellsTest : public TaskTest {};

TEST_F(TaskListCellsTest, RowButtonsFollowStatusRoleAndRelation)
{
    const QString me = kMid;
    // The two lists are what a root row and a child row must offer for the same task. They are
    // compared in order, because a button is later reported by its index. Reading two rows against
    // each other shows one rule at a time: the creator's child row has 提醒 at status 2 and loses it
    // at status 3, while 完成 turns into 重启 in the root row.
    const struct {
        const char *what;
        qint64 status;
        QString cId, prinId;
        int role;
        QStringList root, child;
    } cases[] = {
        {"creator, to complete", 2, me, kOther, 1, {"更多", "完成", "编辑"}, {"删除", "提醒", "移到"}},
        {"principal, awaiting acceptance", 3, kOther, me, 1, {"更多", "重启", "编辑"}, {"移到"}},
        {"super admin, neither", 2, kOther, kOther, 3, {"更多", "删除", "编辑"}, {"删除", "提醒", "移到"}},
        {"department admin, neither", 2, kOther, kOther, 2, {"提醒", "删除"}, {"删除", "提醒"}},
        {"member, neither", 2, kOther, kOther, 1, {"提醒"}, {"提醒"}},
        {"member, neither, awaiting acceptance", 3, kOther, kOther, 1, {}, {}},
        {"creator, accepted child", 3, me, kOther, 1, {"更多", "重启", "编辑"}, {"删除", "移到"}},
        {"principal, to receive, no delete", 1, kOther, me, 1, {"更多", "完成", "编辑"}, {"提醒", "移到"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The title functions take nothing but the task, so the role has to be in the contacts
        // fixture before they are called.
        contacts->role = c.role;
        const TaskDataPtr task = makeTask(c.status, c.cId, c.prinId);
        EXPECT_EQ(TaskListFatherTableViewCell::rootTitles(*task), c.root);
        EXPECT_EQ(TaskListChildTableViewCell::childTitles(*task), c.child);
    }
}

TEST_F(TaskListCellsTest, ReusedRowTakesTheColoursOfItsNewButtons)
{
    // One cell serves both tasks. Each gives three buttons and only the middle one is compared, so
    // a colour left over from 完成 would show on 删除 even though the count is right.
    TaskListFatherTableViewCell cell;
    cell.configuration(makeTask(2, kMid, kOther));
    ASSERT_EQ(cell.rightUtilityButtons().size(), 3);
    EXPECT_EQ(cell.rightUtilityButtons().at(1).title, QStringLiteral("完成"));
    EXPECT_EQ(cell.rightUtilityButtons().at(1).color, QColor(0xFF, 0x9D, 0x00));
    // The role changes before the second configuration, since with kOther as creator and principal
    // it is the super admin role that puts 删除 in the middle.
    contacts->role = 3;
    cell.configuration(makeTask(2, kOther, kOther));
    ASSERT_EQ(cell.rightUtilityButtons().size(), 3);
    EXPECT_EQ(cell.rightUtilityButtons().at(1).title, QStringLiteral("删除"));
    EXPECT_EQ(cell.rightUtilityButtons().at(1).color, QColor(Qt::red));
}

TEST_F(TaskListCellsTest, SwipeButtonsReportTheirOperation)
{
    struct Recorder : PelmoTableViewCellDelegate {
        QStringList seen;
        void tableViewCell(TableViewCell *, const QString &operation, const QVariant &) override { seen << operation; }
    } recorder;
    TaskListFatherTableViewCell cell;
    cell.setDelegate(&recorder);
    cell.configuration(makeTask(2, kMid, kOther));
    // The row has three buttons, so index 3 lies past the end. It must report nothing, which the
    // exact list of three operations below confirms.
    for (int i = 0; i < 4; ++i)
        cell.didTriggerRightUtilityButton(i);
    EXPECT_EQ(recorder.seen, (QStringList{TaskListBaseTableViewCell::kMore, TaskListBaseTableViewCell::kCompleted,
                                          TaskListBaseTableViewCell::kEdit}));
}

TEST_F(TaskListCellsTest, PrincipalLineUrgencyProjectMarkAndTitleFallback)
{
    TaskListFatherTableViewCell cell;
    auto task = makeTask(7, kOther, QStringLiteral("10002"));
    // The end date is three days ahead and the project has a title. The missing time left
    // therefore comes from status 7, and the missing project mark from the id "0", not from absent
    // data.
    task->tType = TaskData::kUrgent;
    task->eDate = QString::number(QDateTime::currentMSecsSinceEpoch() + 86400000LL * 3);
    task->pjId = QStringLiteral("0");
    task->pjTitle = QStringLiteral("官网");
    cell.configuration(task);
    const QString line = cell.principal()->text();
    EXPECT_TRUE(line.contains(QStringLiteral("李娜"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("已验收")));
    EXPECT_FALSE(line.contains(QStringLiteral("天"))) << "an accepted task shows no time left";
    EXPECT_FALSE(cell.jinjiTask()->isHidden());
    EXPECT_TRUE(cell.pjImage()->isHidden()) << "a project id of 0 is no project";

    task = makeTask(2, kOther, QStringLiteral("10002"));
    // With the title empty, the row builds one from the creation date: 5 March 2026 becomes "[语言]
    // 3月5日". The date is made in local time and stored as a string of milliseconds, so the
    // expected day holds in every time zone where the row also reads it as local time.
    task->title.clear();
    task->cDate = QString::number(QDateTime(QDate(2026, 3, 5), QTime(9, 0)).toMSecsSinceEpoch());
    task->eDate = QStringLiteral("0");
    task->pjId = QStringLiteral("40001");
    task->pjTitle = QStringLiteral("官网");
    // The same cell showed the urgent badge and hid the project mark a moment ago, so both must be
    // set again in the other direction. An end date of "0" counts as none, and the line carries no
    // days.
    cell.configuration(task);
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("[语言] 3月5日"));
    EXPECT_TRUE(cell.jinjiTask()->isHidden());
    EXPECT_FALSE(cell.pjImage()->isHidden());
    EXPECT_TRUE(cell.principal()->text().contains(QStringLiteral("待完成")));
    EXPECT_FALSE(cell.principal()->text().contains(QStringLiteral("天")));
}

// A reused row sets its title colour again for the new status, and a row
// resized between configurations lays its pieces out for the new width.
TEST_F(TaskListCellsTest, ReusedRowRecoloursTitleAndFollowsNewWidth)
{
    TaskListFatherTableViewCell cell;
    cell.resize(375, 65);
    cell.configuration(makeTask(7, kOther, QStringLiteral("10002")));
    EXPECT_EQ(cell.titleLabel()->textColor(), QColor(0xAA, 0xAA, 0xAA));
    const auto open = makeTask(2, kOther, QStringLiteral("10002"));
    cell.configuration(open);
    EXPECT_EQ(cell.titleLabel()->textColor(), QColor(Qt::black));
    // The width is taken from the row at 375 points. After the resize to 300 the title has to give
    // up the whole difference, 375 - 300 = 75, while the pieces beside it keep their room.
    const int wide = cell.titleLabel()->width();
    cell.resize(300, 65);
    cell.configuration(open);
    EXPECT_EQ(cell.titleLabel()->width(), wide - 75);
}

// A child row stays indented under its root however often it is reused,
// whether its cell was laid out again or only its pieces were placed.
TEST_F(TaskListCellsTest, ReusedChildRowKeepsItsIndent)
{
    TaskListFatherTableViewCell root;
    TaskListChildTableViewCell child;
    // The casts give the braced list a single element type; with two different pointer types the
    // loop would not compile.
    for (QVRCustomSeparatorCell *cell : {static_cast<QVRCustomSeparatorCell *>(&root), static_cast<QVRCustomSeparatorCell *>(&child)})
        cell->resize(375, 65);
    const auto task = makeTask(2, kOther, QStringLiteral("10002"));
    root.configuration(task);
    // Rounds 0 and 2 use a status 7 task and round 1 the open one, so the row changes its look
    // between rounds. An indent added on top of the last position would give 20, 40, 60; the check
    // wants 20 every time.
    for (int round = 0; round < 3; ++round) {
        child.configuration(round % 2 ? task : makeTask(7, kOther, QStringLiteral("10002")));
        EXPECT_EQ(child.titleLabel()->x(), root.titleLabel()->x() + 20) << round;
        EXPECT_EQ(child.principal()->x(), root.principal()->x() + 20) << round;
    }
}

// A long urgent title gives way to its badge, in a root row and in an
// indented child row alike.
TEST_F(TaskListCellsTest, ALongUrgentTitleLeavesItsBadgeWhole)
{
    TaskListFatherTableViewCell root;
    TaskListChildTableViewCell child;
    auto task = makeTask(2, kOther, QStringLiteral("10002"));
    task->tType = TaskData::kUrgent;
    // Sixty full-width characters cannot fit in a 375 point row, so the title is certain to
    // compete with the badge for room.
    task->title = QString(60, QChar(u'长'));
    for (TaskListBaseTableViewCell *cell : {static_cast<TaskListBaseTableViewCell *>(&root),
                                            static_cast<TaskListBaseTableViewCell *>(&child)}) {
        cell->resize(375, 65);
        cell->configuration(task);
        const QRect badge = cell->jinjiTask()->geometry();
        const QWidget *content = cell->jinjiTask()->parentWidget();
        EXPECT_FALSE(cell->jinjiTask()->isHidden());
        // QRect::right() is the last column inside the rectangle, so a piece that just fits a
        // content view 355 wide ends at 354. That is why the limit is the width less one.
        EXPECT_LE(badge.right(), content->width() - 1) << cell->metaObject()->className();
        EXPECT_LE(cell->titleLabel()->geometry().right(), badge.left()) << cell->metaObject()->className();
        EXPECT_LE(cell->principal()->geometry().right(), content->width() - 1) << cell->metaObject()->className();
    }
}

// A sub-task row holds its title and its principal line at every font
// size: 44 points at the standard size, higher where the lines need it.
// The complete and restart notices carry their pictures.
TEST_F(TaskListCellsTest, TheStatusNoticesShowTheirPictures)
{
    for (const bool completed : {true, false}) {
        // A new screen for each notice keeps the count of one meaningful: a notice still fading
        // from the round before would belong to another view.
        ViewController screen;
        screen.resize(375, 667);
        screen.show();
        TaskListRequests::showStatusNotice(&screen, completed);
        const QList<ProgressHUD *> huds = ProgressHUD::allHUDsForView(&screen);
        ASSERT_EQ(huds.size(), 1) << completed;
        EXPECT_EQ(huds.first()->mode(), ProgressHUD::Mode::CustomView) << completed;
    }
}

TEST_F(TaskListCellsTest, ASubTaskRowHoldsBothLinesAtEveryFontSize)
{
    ChosenFontSize chosen;
    struct Case {
        const char *name;
        int size;
    };
    const Case cases[] = {{"标准", 16}, {"大", 18}, {"超大", 20}, {"特大", 22}};
    for (const Case &c : cases) {
        // The size is set before the cell is built and before the row height is asked for, so the
        // fonts and the height belong to the same size.
        chosen.set(c.size);
        TaskListChildTableViewCell child;
        const int height = TaskListBaseTableViewCell::childRowHeight();
        // Only the standard size has a fixed height to hold to. The larger sizes are judged by
        // whether both lines fit in the height that childRowHeight() gives.
        if (c.size == 16) {
            EXPECT_EQ(height, 44) << c.name;
        }
        child.resize(375, height);
        child.configuration(makeTask(2, kOther, QStringLiteral("10002")));
        const QWidget *content = child.principal()->parentWidget();
        EXPECT_GE(child.titleLabel()->height(), child.titleLabel()->fontMetrics().height()) << c.name;
        // The principal line may be up to two pixels lower than its font's full height; the title
        // gets no such allowance.
        EXPECT_GE(child.principal()->height(), child.principal()->fontMetrics().height() - 2) << c.name;
        EXPECT_LE(child.principal()->geometry().bottom(), content->height() - 1) << c.name << " in " << height;
        EXPECT_GE(child.titleLabel()->geometry().top(), 0) << c.name;
    }
}

TEST_F(TaskListCellsTest, ClockByReminderKindAndOwner)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Type 1 shows a clock only while its time is still ahead: a minute past gives none, a minute
    // to come gives one. Type 2 shows it even when the time has passed, type 3 at the very moment,
    // and type 7 not even for a coming time. The dates and the call share one `now`, so a slow run
    // cannot move a case over its edge.
    const struct {
        int rmType;
        qint64 offset;
        bool shown;
    } kinds[] = {{1, -60000, false}, {1, 60000, true}, {2, -60000, true}, {3, 0, true}, {7, 60000, false}};
    for (const auto &k : kinds) {
        TaskAlertData alert;
        alert.rmType = k.rmType;
        alert.rmDate = QString::number(now + k.offset);
        EXPECT_EQ(TaskListClocks::showsClock(&alert, now), k.shown) << k.rmType << " " << k.offset;
    }
    EXPECT_FALSE(TaskListClocks::showsClock(nullptr, now));

    // Another member's reminder stored on this device shows no clock; the
    // member's reminder of a task the list does not show is not held.
    const struct {
        QString owner, tkId;
    } stored[] = {{kMid, QStringLiteral("7000000098")}, {QStringLiteral("10002"), QStringLiteral("7000000099")},
                  {kMid, QStringLiteral("7000000097")}};
    // The ids 98 and 99 are asked for below. The first row passes on both owner and id, the second
    // fails on its owner and the third on its id, which leaves a size of one.
    for (const auto &row : stored) {
        auto alert = std::make_shared<TaskAlertData>();
        alert->tkId = row.tkId;
        // No date is set. Type 2 does not need one, and the row further down still shows its
        // clock.
        alert->rmType = 2;
        alert->setUserMid(row.owner);
        ASSERT_TRUE(db()->insertToDB(alert));
    }
    TaskListClocks clocks;
    clocks.load(kMid, {QStringLiteral("7000000098"), QStringLiteral("7000000099")});
    EXPECT_TRUE(clocks.alertFor(QStringLiteral("7000000098")));
    EXPECT_FALSE(clocks.alertFor(QStringLiteral("7000000099")));
    EXPECT_EQ(clocks.size(), 1);
    EXPECT_EQ(clocks.alertFor(QStringLiteral("7000000098"))->rmType, 2);

    TaskListFatherTableViewCell cell;
    // The cell is given a pointer to the clocks, which are declared before it and so outlive it
    // when the test ends.
    cell.setClocks(&clocks);
    auto task = makeTask(2, kMid, kMid);
    task->tkId = QStringLiteral("7000000098");
    cell.configuration(task);
    EXPECT_FALSE(cell.imageClock()->isHidden());
    // This task has the id ending in 99 again, whose stored reminder belongs to another member.
    // The reused cell must take back the clock it has just shown.
    task = makeTask(2, kMid, kMid);
    cell.configuration(task);
    EXPECT_TRUE(cell.imageClock()->isHidden());
}

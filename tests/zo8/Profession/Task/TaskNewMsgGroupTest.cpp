#include "TaskFixture.h"

#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Task/Screens/TaskNewMsgGroupViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace {

QJsonObject listTaskJson(const QString &tkId, const QString &coId, const QString &cDate)
{
    return QJsonObject{{"tkId", tkId}, {"title", "任务" + tkId}, {"cId", "10002"}, {"prinId", "10002"},
                       {"coId", coId}, {"cDate", cDate}, {"status", 1}};
}

}  // namespace

class TaskListTest : public TaskTest {
protected:
    void TearDown() override
    {
        window.reset();
        TaskTest::TearDown();
    }

    // A task message taken by the handler and stored as the engine would.
    void deliver(int btype, const QJsonObject &content, int warnType = 1)
    {
        const auto m = taskMessage(btype, content);
        m->warn_type = warnType;
        ASSERT_TRUE(handle.handle(m));
        keep(m);
    }
    TaskNewMsgGroupViewController *open()
    {
        auto *screen = qobject_cast<TaskNewMsgGroupViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskNewMsgGroupViewController::kIdentifier));
        window = std::make_unique<Window>();
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }
    static std::shared_ptr<TaskMsgGroupData> rowAt(TaskNewMsgGroupViewController *screen, int i)
    {
        return std::dynamic_pointer_cast<TaskMsgGroupData>(screen->datas().value(i));
    }
    static QStringList ids(TaskNewMsgGroupViewController *screen)
    {
        QStringList out;
        for (const auto &r : screen->datas())
            out.append(std::dynamic_pointer_cast<TaskMsgGroupData>(r)->tkId);
        return out;
    }

    TaskMessageHandle handle;
    std::unique_ptr<Window> window;
};

TEST_F(TaskListTest, RowsOfEveryCompanyWithTheirUnreadCounts)
{
    deliver(704, listTaskJson("41", "20001", "1700000001000"));
    deliver(704, listTaskJson("42", "20002", "1700000002000"));
    deliver(706, QJsonObject{{"tkId", "41"}, {"rpId", "4101"}, {"content", "进展"}, {"cDate", "1700000003000"}, {"root", true}});
    deliver(706, QJsonObject{{"tkId", "41"}, {"rpId", "4102"}, {"content", "静默"}, {"cDate", "1700000003500"}, {"root", true}}, 0);
    auto *screen = open();
    EXPECT_EQ(screen->title(), QStringLiteral("任务"));
    EXPECT_EQ(ids(screen), (QStringList{"41", "42"}));  // newest event first
    EXPECT_EQ(rowAt(screen, 0)->unReadCount, 2);          // the silent one does not count
    EXPECT_EQ(rowAt(screen, 1)->unReadCount, 1);
    EXPECT_EQ(rowAt(screen, 0)->rightButtons(), (QStringList{"标记已读", "删除"}));
    EXPECT_EQ(rowAt(screen, 0)->displayTitle(), QStringLiteral("任务41"));
    // The principal's avatar, or the placeholder for someone unknown.
    EXPECT_EQ(rowAt(screen, 0)->displayImage().image, QStringLiteral("zo/avatar/lina.png"));
    rowAt(screen, 0)->prinId = QStringLiteral("99999");
    EXPECT_EQ(rowAt(screen, 0)->displayImage().source, 1);
    EXPECT_EQ(rowAt(screen, 0)->displayImage().image, QStringLiteral("people.png"));

    // Marking read: no "标记已读" any more, the messages count as read.
    screen->didTriggerRightUtilityButton({0, 0}, 0);
    EXPECT_EQ(rowAt(screen, 0)->unReadCount, 0);
    EXPECT_EQ(rowAt(screen, 0)->rightButtons(), QStringList{"删除"});
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(QStringLiteral("41"))), 0);

    // Deleting takes only the unread messages with the row.
    deliver(706, QJsonObject{{"tkId", "41"}, {"rpId", "4103"}, {"content", "又一条"}, {"cDate", "1700000004000"}, {"root", true}});
    const int before = db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("belongId=?"), {"41"}));
    screen->update();  // the live row was marked for counting
    ASSERT_EQ(ids(screen).first(), QStringLiteral("41"));
    ASSERT_EQ(rowAt(screen, 0)->unReadCount, 1);
    screen->didTriggerRightUtilityButton({0, 0}, 1);
    EXPECT_EQ(ids(screen), QStringList{"42"});
    EXPECT_FALSE(row("41"));
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("belongId=?"), {"41"})), before - 1);
}

TEST_F(TaskListTest, NotificationsAddAndRemoveRows)
{
    deliver(704, listTaskJson("51", "20001", "1700000001000"));
    auto *screen = open();
    ASSERT_EQ(ids(screen), QStringList{"51"});
    // A new task's row comes in on top; the same row again changes nothing.
    deliver(704, listTaskJson("52", "20001", "1700000002000"));
    EXPECT_EQ(ids(screen), (QStringList{"52", "51"}));
    NotificationCenter::defaultCenter().post(TaskMsgGroupData::kAddNotification,
                                             QVariant::fromValue(QVRJsonModelPtr(row("52"))));
    EXPECT_EQ(ids(screen), (QStringList{"52", "51"}));
    // A task leaving the conversation list leaves this list.
    deliver(708, listTaskJson("51", "20001", "1700000001000"));
    EXPECT_EQ(ids(screen), QStringList{"52"});
    // The alert-update notification reloads from the table.
    taskModule->taskHavePublish(RecordJson::decode<TaskData>(json(listTaskJson("53", "20001", "1700000009000"))));
    screen->setDatas({});
    NotificationCenter::defaultCenter().post(TaskMsgGroupData::kAlertUpdateNotification, QVariant());
    EXPECT_EQ(ids(screen), (QStringList{"53", "52"}));
    // Task refreshes mark the rows for counting; other kinds are not ours.
    EXPECT_FALSE(screen->shouldUpdateForPushData(8));
    rowAt(screen, 0)->shouldCalculateAgain = false;
    EXPECT_TRUE(screen->shouldUpdateForPushData(4 | 8));
    EXPECT_TRUE(rowAt(screen, 0)->shouldCalculateAgain);

    // Once left, the list hears nothing more.
    screen->backAction();
    deliver(704, listTaskJson("54", "20001", "1700000010000"));
    EXPECT_EQ(ids(screen).size(), 2);
}

TEST_F(TaskListTest, ATapReadsTheTasksMessages)
{
    deliver(704, listTaskJson("61", "20001", "1700000001000"));
    auto *screen = open();
    TableView *table = screen->tableView();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(table, {0, 0}));
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(QStringLiteral("61"))), 0);
    EXPECT_EQ(rowAt(screen, 0)->unReadCount, 0);
    // The detail opens on the progress, as a message of the task was unread.
    auto *detail = qobject_cast<TaskDetailViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->task()->tkId, QStringLiteral("61"));
    EXPECT_EQ(detail->property("isSonString").toString(), QStringLiteral("isSonString"));
    detail->navigationController()->popViewController();
    ScreenTestHelpers::settle();

    // A row gone since the last reload.
    screen->setDatas({});
    screen->didSelectRow(table, {0, 0});
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), TaskNewMsgGroupViewController::kGoneText);
}

TEST_F(TaskListTest, AnOpenListShowsARowsNewestMessage)
{
    qint64 at = 1700000001000;
    const auto deliverAt = [&](int btype, const QJsonObject &content) {
        const auto m = taskMessage(btype, content);
        m->gmtCreate = QString::number(at += 1000);
        m->warn_content = QStringLiteral("第%1条").arg(at);
        ASSERT_TRUE(handle.handle(m));
        keep(m);
    };
    deliverAt(704, listTaskJson("71", "20001", "1700000001000"));
    deliverAt(704, listTaskJson("72", "20001", "1700000002000"));
    auto *screen = open();
    ASSERT_EQ(ids(screen), (QStringList{"72", "71"}));
    // A progress entry on the older task, then an urge on the other, while
    // the list is open: at the refresh the list's rows carry them on top.
    const QList<std::pair<int, QJsonObject>> events{
        {706, QJsonObject{{"tkId", "71"}, {"rpId", "7101"}, {"content", "进展"}, {"cDate", "1700000003500"}, {"root", true}}},
        {734, QJsonObject{{"bt", "25"}, {"bId", "72"}, {"title", "任务72"}, {"mid", "10002"}, {"coId", "20001"}, {"rpId", "7201"}}}};
    for (const auto &[btype, content] : events) {
        deliverAt(btype, content);
        ASSERT_TRUE(screen->shouldUpdateForPushData(4));
        screen->update();
        const QString tkId = btype == 706 ? QStringLiteral("71") : QStringLiteral("72");
        ASSERT_EQ(ids(screen).first(), tkId) << btype;
        // A progress row shows the entry's text, an urge the notice's.
        EXPECT_EQ(rowAt(screen, 0)->lastMessage, btype == 706 ? QStringLiteral("进展") : QStringLiteral("第%1条").arg(at))
            << btype;
        EXPECT_EQ(rowAt(screen, 0)->unReadCount, 2) << btype;
    }
}

TEST_F(TaskListTest, AnOpenListShowsTheMembersOwnReplyOnceItIsAnswered)
{
    deliver(704, listTaskJson("81", "20001", "1700000001000"));
    deliver(706, QJsonObject{{"tkId", "81"}, {"rpId", "8101"}, {"content", "回访名单已确认"}, {"cDate", "1700000002000"}, {"root", true}});
    auto *screen = open();
    TableView *table = screen->tableView();
    ASSERT_EQ(ScreenTestHelpers::tableRowTexts(table).size(), 1);
    ASSERT_TRUE(ScreenTestHelpers::tableRowTexts(table).first().contains(QStringLiteral("回访名单已确认")));
    // His reply's answer comes back on the main thread with no message
    // pulled (he gets none for his own act): the row shows it without input.
    auto mine = RecordJson::decode<TaskProgressData>(
        json(QJsonObject{{"tkId", "81"}, {"rpId", "8102"}, {"content", "ok"}, {"cDate", "1700000003000"}, {"root", true}}));
    ASSERT_TRUE(mine);
    taskModule->taskProgressHavePublish(mine, QString());
    ScreenTestHelpers::settle();
    const QString shown = ScreenTestHelpers::tableRowTexts(table).value(0);
    EXPECT_TRUE(shown.contains(QStringLiteral("ok"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("回访名单已确认"))) << shown.toStdString();
}

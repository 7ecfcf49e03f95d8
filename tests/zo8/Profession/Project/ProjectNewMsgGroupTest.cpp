/*
 * Drives the project list screen against a real store, from messages coming in to rows on show.
 * Each message goes through the handler and is then kept, so a row and the unread messages behind
 * it exist together. What is delivered before `open()` is there when the screen appears; what
 * comes later has to reach the open screen by notification or refresh. Order, counts and buttons
 * are read from the screen's own data, and the last test reads the drawn cells.
 */
#include "ProjectFixture.h"

#include "Profession/Project/Detail/ProjectDetailViewController.h"

#include "Profession/Project/Screens/ProjectNewMsgGroupViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

class ProjectListTest : public ProjectTest {
protected:
    void TearDown() override
    {
        // The window goes first, while the fixture its screens were built on is still up.
        window.reset();
        ProjectTest::TearDown();
    }

    // A project message taken by the handler and stored as the engine would.
    void deliver(int btype, const QJsonObject &content, int warnType = 1, int category = 7)
    {
        const auto m = projectMessage(btype, content, category);
        // Set before the handler and the store see the message. With 0 the message is kept but
        // adds nothing to the row's unread count.
        m->warn_type = warnType;
        ASSERT_TRUE(handle.handle(m));
        keep(m);
    }
    ProjectNewMsgGroupViewController *open()
    {
        auto *screen = qobject_cast<ProjectNewMsgGroupViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(ProjectNewMsgGroupViewController::kIdentifier));
        window = std::make_unique<Window>();
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        // Lets the pending events run, so callers read the rows of a screen that is already
        // showing.
        ScreenTestHelpers::settle();
        return screen;
    }
    static std::shared_ptr<ProjectMsgGroupData> rowAt(ProjectNewMsgGroupViewController *screen, int i)
    {
        // `value(i)` gives a null pointer for an index past the end, where `at(i)` would assert.
        return std::dynamic_pointer_cast<ProjectMsgGroupData>(screen->datas().value(i));
    }
    static QStringList ids(ProjectNewMsgGroupViewController *screen)
    {
        // Keeps the order on screen, so comparing with a list checks sorting as well as
        // membership.
        QStringList out;
        for (const auto &r : screen->datas())
            out.append(std::dynamic_pointer_cast<ProjectMsgGroupData>(r)->pjId);
        return out;
    }

    ProjectMessageHandle handle;
    std::unique_ptr<Window> window;
};

TEST_F(ProjectListTest, RowsWithTheirUnreadCountsMarkReadAndDelete)
{
    // Project 41 starts older than 42 (1000 against 2000 in the last digits); its progress at 3000
    // is what lifts it to the top.
    deliver(806, projectJson("41", "项目41", "1700000001000"));
    deliver(806, projectJson("42", "项目42", "1700000002000"));
    deliver(809, projectJson("41", "项目41", "1700000001000"));
    deliver(820, entryJson("41", "4101", "进展", "1700000003000"), 1, 8);
    deliver(820, entryJson("41", "4102", "静默", "1700000003500"), 0, 8);  // does not alert
    auto *screen = open();
    EXPECT_EQ(screen->title(), QStringLiteral("项目"));
    // The change and the progress are newer than project 42's creation.
    EXPECT_EQ(ids(screen), (QStringList{"41", "42"}));
    EXPECT_EQ(rowAt(screen, 0)->unReadCount, 3);  // two project messages, one progress
    EXPECT_EQ(rowAt(screen, 1)->unReadCount, 1);
    EXPECT_EQ(rowAt(screen, 0)->rightButtons(), (QStringList{"标记已读", "删除"}));
    EXPECT_EQ(rowAt(screen, 0)->displayImage().image, QStringLiteral("zo/avatar/lina.png"));
    EXPECT_FALSE(rowAt(screen, 0)->fixedValue());

    // Buttons are addressed by position, and the positions shift: while a row has unread messages,
    // 0 is mark-read and 1 is delete. Once read, the row has delete alone, at 0. Row 42 is still
    // unread below, hence its index 1.
    screen->didTriggerRightUtilityButton({0, 0}, 0);
    EXPECT_EQ(rowAt(screen, 0)->unReadCount, 0);
    EXPECT_EQ(rowAt(screen, 0)->rightButtons(), QStringList{"删除"});
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(ProjectMsgGroupData::unreadWhere("41")), 0);

    // Deleting takes the project's unread messages with the row.
    screen->didTriggerRightUtilityButton({0, 1}, 1);
    EXPECT_EQ(ids(screen), QStringList{"41"});
    EXPECT_FALSE(row("42"));
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(ProjectMsgGroupData::unreadWhere("42")), 0);
    // A tap opens the project's detail on the row itself.
    screen->didSelectRow(screen->tableView(), {0, 0});
    auto *detail = qobject_cast<ProjectDetailViewController *>(screen->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    // Compares pointers: the detail shares the row's object instead of holding a copy with equal
    // fields.
    EXPECT_EQ(detail->project(), rowAt(screen, 0));
}

TEST_F(ProjectListTest, NotificationsAndRefreshesKeepTheRowsCurrent)
{
    deliver(806, projectJson("51", "项目51", "1700000001000"));
    auto *screen = open();
    ASSERT_EQ(ids(screen), QStringList{"51"});
    deliver(806, projectJson("52", "项目52", "1700000002000"));
    // There is no settling or refresh between the delivery and this check, so the open list takes
    // the row in while the handler runs.
    EXPECT_EQ(ids(screen), (QStringList{"52", "51"}));
    // The same row again adds nothing.
    NotificationCenter::defaultCenter().post(ProjectMsgGroupData::kAddNotification,
                                             QVariant::fromValue(QVRJsonModelPtr(row("52"))));
    EXPECT_EQ(ids(screen), (QStringList{"52", "51"}));
    // A deleted project leaves; an unknown id changes nothing.
    deliver(811, projectJson("51", "项目51"), 1, 15);
    EXPECT_EQ(ids(screen), QStringList{"52"});
    // The delete notification carries a bare project id, unlike the add notification, which
    // carries the record.
    NotificationCenter::defaultCenter().post(ProjectMsgGroupData::kDeleteNotification, QStringLiteral("404"));
    EXPECT_EQ(ids(screen), QStringList{"52"});
    // The alert-update notification reads the rows again.
    projectModule->projectHavePublish(projectOf(projectJson("53", "项目53", "1700000009000")));
    // Emptying the list first shows that the rows come back from the store and not from what the
    // screen still held.
    screen->setDatas({});
    NotificationCenter::defaultCenter().post(ProjectMsgGroupData::kAlertUpdateNotification, QVariant());
    EXPECT_EQ(ids(screen), (QStringList{"53", "52"}));

    // Only the project bit refreshes; the live row's count follows.
    EXPECT_FALSE(screen->shouldUpdateForPushData(4));
    // The argument is a set of bits: 4 alone is turned down, while 16 | 4 = 20 contains 16 and is
    // accepted.
    deliver(820, entryJson("52", "5201", "新进展", "1700000010000"), 1, 8);
    EXPECT_TRUE(screen->shouldUpdateForPushData(16 | 4));
    screen->update();
    // The progress at 10000 overtakes project 53, published at 9000.
    EXPECT_EQ(ids(screen), (QStringList{"52", "53"}));
    // One for the creation message and one for the progress.
    EXPECT_EQ(rowAt(screen, 0)->unReadCount, 2);
    EXPECT_EQ(rowAt(screen, 0)->lastMessage, QStringLiteral("新进展"));
}

TEST_F(ProjectListTest, AnOpenListShowsTheMembersOwnReplyOnceItIsAnswered)
{
    deliver(806, projectJson("61", "项目61", "1700000001000"));
    deliver(820, entryJson("61", "6101", "回访名单已确认", "1700000002000"), 1, 8);
    auto *screen = open();
    TableView *table = screen->tableView();
    ASSERT_EQ(ScreenTestHelpers::tableRowTexts(table).size(), 1);
    ASSERT_TRUE(ScreenTestHelpers::tableRowTexts(table).first().contains(QStringLiteral("回访名单已确认")));
    // His reply's answer, on the main thread with no message pulled: the
    // row shows it without input.
    projectModule->projectProgressPublish(entryOf(entryJson("61", "6102", "ok", "1700000003000")), QString());
    // Nothing is tapped and `update()` is not called; processing events has to be enough for the
    // new text to appear.
    ScreenTestHelpers::settle();
    // Reads the drawn cell, since the row's data could be current while the table still shows the
    // old text.
    const QString shown = ScreenTestHelpers::tableRowTexts(table).value(0);
    EXPECT_TRUE(shown.contains(QStringLiteral("ok"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("回访名单已确认"))) << shown.toStdString();
}

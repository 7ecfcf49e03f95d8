#include "TaskFixture.h"

#include "Profession/Task/Screens/TaskDetailViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QLabel>
#include <algorithm>

using Role = TaskDetailViewController::Role;

namespace {

bool shows(QWidget *root, const QString &text)
{
    const auto labels = root->findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *l) { return l->text() == text && l->isVisibleTo(root); });
}

}  // namespace

class TaskDetailTest : public TaskTest {
protected:
    void TearDown() override
    {
        window.reset();
        TaskTest::TearDown();
    }

    TaskDetailViewController *open(const QString &tkId, const QString &isSon = QString())
    {
        auto task = std::make_shared<TaskData>();
        task->tkId = tkId;
        auto *screen = qobject_cast<TaskDetailViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskDetailViewController::kIdentifier));
        EXPECT_NE(screen, nullptr);
        screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        if (!isSon.isEmpty())
            screen->setProperty("isSonString", isSon);
        window = std::make_unique<Window>();
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }
    static bool loaded(TaskDetailViewController *screen)
    {
        return waitUntil([screen] { return screen->loaded(); }, 5000);
    }
    static QStringList captions(TaskDetailViewController *screen)
    {
        return {screen->stateLabel(1)->text(), screen->stateLabel(2)->text(), screen->stateLabel(3)->text()};
    }
    static QList<bool> interactive(TaskDetailViewController *screen)
    {
        QList<bool> out;
        for (int i = 1; i <= 3; ++i)
            out.append(!screen->stateButton(i)->testAttribute(Qt::WA_TransparentForMouseEvents));
        return out;
    }

    std::unique_ptr<Window> window;
};

TEST(TaskDetailStrip, CaptionsAndStepsFollowStatusAndRole)
{
    struct Case {
        qint64 status;
        Role role;
        QStringList captions;
        QList<bool> interactive;
    };
    const Case cases[] = {
        {1, Role::Creator, {"待接收", "待完成", "待验收"}, {false, true, false}},
        {6, Role::Principal, {"接收", "完成", "待验收"}, {true, true, false}},
        {1, Role::Other, {"待接收", "待完成", "待验收"}, {false, false, false}},
        {2, Role::Principal, {"已接收", "完成", "待验收"}, {false, true, false}},
        {5, Role::Other, {"已接收", "待完成", "待验收"}, {false, false, false}},
        {3, Role::Creator, {"已接收", "重启", "验收"}, {false, true, true}},
        // An administrator who is neither creator nor principal may accept
        // but not restart.
        {3, Role::Administrator, {"已接收", "重启", "验收"}, {false, false, true}},
        {3, Role::Principal, {"已接收", "重启", "待验收"}, {false, true, false}},
        {3, Role::Other, {"已接收", "已完成", "待验收"}, {false, false, false}},
        {7, Role::Principal, {"已接收", "重启", "已验收"}, {false, true, false}},
        {7, Role::Administrator, {"已接收", "已完成", "已验收"}, {false, false, false}},
    };
    for (const Case &c : cases) {
        const auto strip = TaskDetailViewController::stripFor(c.status, c.role);
        EXPECT_TRUE(strip.known);
        EXPECT_EQ(strip.captions, c.captions) << c.status << int(c.role);
        EXPECT_EQ(strip.interactive, c.interactive) << c.status << int(c.role);
    }
    EXPECT_EQ(TaskDetailViewController::stripFor(7, Role::Creator).pictures,
              (QStringList{"bg_jinzhan_sel", "icon_chongqi_1", "bg_jinzhan_sel"}));
    EXPECT_EQ(TaskDetailViewController::stripFor(3, Role::Other).connectors,
              (QStringList{"bg_yindaoxian", "bg_yindaoxian"}));
    EXPECT_FALSE(TaskDetailViewController::stripFor(4, Role::Creator).known);
}

TEST_F(TaskDetailTest, TheLoadFillsHeaderStripAndButtons)
{
    // zhangwei's meeting task, in wangqiang's charge.
    auto *meeting = open(kMeeting);
    ASSERT_TRUE(loaded(meeting));
    EXPECT_EQ(meeting->titleLabel()->text(), QStringLiteral("准备周五例会材料"));
    EXPECT_FALSE(meeting->urgentMark()->isVisibleTo(meeting));
    EXPECT_EQ(meeting->rightButtons(), (QStringList{"urge", "messages"}));
    EXPECT_EQ(captions(meeting), (QStringList{"已接收", "待完成", "待验收"}));
    EXPECT_EQ(interactive(meeting), (QList<bool>{false, true, false}));

    // lina's urgent budget task, accepted: zhangwei is its principal.
    auto *budget = open(QStringLiteral("7000000005"));
    ASSERT_TRUE(loaded(budget));
    EXPECT_EQ(budget->timeLabel()->text(), QStringLiteral("已验收"));
    EXPECT_TRUE(budget->urgentMark()->isVisibleTo(budget));
    EXPECT_EQ(budget->rightButtons(), (QStringList{"messages"}));
    EXPECT_EQ(captions(budget), (QStringList{"已接收", "重启", "已验收"}));
}

TEST_F(TaskDetailTest, TheOpeningTabAndTheBottomBarPerTab)
{
    // A root with children opens on them, unless an unread message asks for
    // the progress.
    auto *release = open(kRelease);
    ASSERT_TRUE(loaded(release));
    EXPECT_EQ(release->currentTab(), TaskDetailViewController::SonTask);
    auto *unread = open(kRelease, QStringLiteral("isSonString"));
    ASSERT_TRUE(loaded(unread));
    EXPECT_EQ(unread->currentTab(), TaskDetailViewController::Progress);

    const struct {
        TaskDetailViewController::Tab tab;
        const char *add;
    } tabs[] = {{TaskDetailViewController::Progress, "发进展"}, {TaskDetailViewController::SonTask, "发任务"},
                {TaskDetailViewController::File, "发文件"}, {TaskDetailViewController::Man, nullptr},
                {TaskDetailViewController::Detail, nullptr}};
    for (const auto &t : tabs) {
        unread->selectTab(t.tab);
        ScreenTestHelpers::settle();
        EXPECT_EQ(unread->bottomHeight() > 0, t.add != nullptr) << int(t.tab);
        if (t.add)
            EXPECT_EQ(unread->addText(), QString::fromUtf8(t.add));
    }
}

TEST_F(TaskDetailTest, ARefusedLoadShowsTheServersWordsAndReadsTheTasksMessages)
{
    const QString gone = QStringLiteral("7000000999");
    TaskMessageHandle handle;
    const auto m = taskMessage(706, QJsonObject{{"tkId", gone}, {"rpId", "1"}, {"content", "进展"}, {"root", true}});
    ASSERT_TRUE(handle.handle(m));
    keep(m);
    ASSERT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(gone)), 1);

    auto *screen = open(gone);
    ASSERT_TRUE(waitUntil([&] { return shows(screen, QStringLiteral("任务不存在或已被删除")); }, 5000));
    EXPECT_FALSE(screen->loaded());
    EXPECT_TRUE(waitUntil([&] { return db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(gone)) == 0; }, 2000));
}

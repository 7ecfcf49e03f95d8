// The whole program against the seeded world: the conversation tab's
// project row shows the seeded project messages with their unread count; a
// progress entry a colleague posts through the gateway's control endpoint
// and the timeline's project events update it; the row opens the project
// notices list, and marking a row read lowers the count. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Project/Model/ProjectMsgGroupData.h"
#include "Profession/Project/Model/ProjectProgressData.h"
#include "Profession/Project/Screens/ProjectNewMsgGroupViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayProjects.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kOffice = QStringLiteral("8000000001");
const QString kMeeting = QStringLiteral("8000000002");
const QString kMobile = QStringLiteral("8000000003");
const QString kDesign = QStringLiteral("8000000004");

void save(QWidget *window, const QString &name)
{
    E2eLaunch::saveScreenshotAfter(window, name, 300);
}

// The project row of the conversation list and its index; null when none.
std::shared_ptr<PelmoMsgGroupData> projectRow(PelmoViewController *list, int *index = nullptr)
{
    const auto rows = list->datas();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeProject) {
            if (index)
                *index = i;
            return rows.at(i);
        }
    }
    return nullptr;
}

int unreadOf(PelmoViewController *list)
{
    const auto row = projectRow(list);
    return row ? row->unReadCount : -1;
}

std::shared_ptr<ProjectMsgGroupData> noticesRow(ProjectNewMsgGroupViewController *screen, const QString &pjId, int *index)
{
    const auto rows = screen->datas();
    for (int i = 0; i < rows.size(); ++i) {
        const auto row = std::dynamic_pointer_cast<ProjectMsgGroupData>(rows.at(i));
        if (row && row->pjId == pjId) {
            *index = i;
            return row;
        }
    }
    return nullptr;
}

}  // namespace

TEST(ProjectWholeProgram, TheProjectRowFollowsProjectEventsAndTheNoticesList)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startMessaging());
    run.install<GatewayProjects>(run.messages());

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    MainViewController *main = run.mainTabs();
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(0);

    // The seeded messages: two new projects, a change, three progress
    // entries (one of a project of the second company nothing is stored of).
    PelmoViewController *list = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
            return list && unreadOf(list) >= 6;
        },
        60000));
    EXPECT_EQ(projectRow(list)->title, QStringLiteral("项目"));
    save(window, QStringLiteral("project-conversation-row"));

    // A colleague posts progress on a members-only project.
    const QJsonObject posted = E2eLaunch::postControl(
        gateway, QStringLiteral("project"),
        {{"action", "progress"}, {"from", "10003"}, {"pjId", kMeeting}, {"text", "场地布置方案已定"}});
    ASSERT_EQ(posted.value("ret").toInt(), 0);
    const QString rpId = posted.value("rpId").toString();
    QVRDBMapper *db = PelmoMainModule::mainModule()->dbModule();
    ASSERT_TRUE(waitUntil(
        [&] {
            return db->rowCount<ProjectProgressData>(QVRDBWhere(QStringLiteral("userMid=? and rpId=?"), {"10001", rpId}))
                == 1;
        },
        30000));
    ASSERT_TRUE(waitUntil([&] { return unreadOf(list) >= 7; }, 30000));
    // The timeline's progress entry and completion.
    ASSERT_TRUE(waitUntil([&] { return unreadOf(list) >= 9; }, 60000));
    save(window, QStringLiteral("project-conversation-row-updated"));

    // The row opens the notices list, one row per project.
    int index = -1;
    ASSERT_TRUE(projectRow(list, &index));
    ScreenTestHelpers::tapRow(list->tableView(), {0, index});
    ProjectNewMsgGroupViewController *notices = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            notices = qobject_cast<ProjectNewMsgGroupViewController *>(ScreenTestHelpers::topScreen(window));
            return notices != nullptr;
        },
        10000));
    ASSERT_TRUE(waitUntil([&] { return notices->datas().size() == 4; }, 10000));
    int unread = 0;
    for (const auto &r : notices->datas())
        unread += r->unReadCountValue();
    EXPECT_EQ(unread, unreadOf(list));
    int at = -1;
    const auto meeting = noticesRow(notices, kMeeting, &at);
    ASSERT_TRUE(meeting);
    EXPECT_EQ(meeting->title, QStringLiteral("年度客户大会"));
    const auto design = noticesRow(notices, kDesign, &at);
    ASSERT_TRUE(design);
    EXPECT_EQ(design->title, QStringLiteral("设计规范整理"));  // fetched with 850
    const auto mobile = noticesRow(notices, kMobile, &at);
    ASSERT_TRUE(mobile);
    EXPECT_EQ(mobile->pjRemind, QStringLiteral("2"));
    EXPECT_EQ(mobile->lastMessage, QStringLiteral("李娜:[图片]"));
    const auto office = noticesRow(notices, kOffice, &at);
    ASSERT_TRUE(office);
    EXPECT_EQ(office->lastMessage, QStringLiteral("李娜完成了项目：新办公区装修"));
    save(window, QStringLiteral("project-notices-list"));

    // A swipe's "标记已读" clears the office row; the conversation row drops.
    const int before = office->unReadCount;
    ASSERT_GT(before, 0);
    notices->didTriggerRightUtilityButton({0, at}, 0);
    EXPECT_EQ(office->unReadCount, 0);
    save(window, QStringLiteral("project-notices-list-read"));
    notices->backAction();
    ASSERT_TRUE(waitUntil(
        [&] { return ScreenTestHelpers::topScreen(window) == list && unreadOf(list) == unread - before; }, 20000));
    save(window, QStringLiteral("project-conversation-row-read"));
    E2eLaunch::waitForQuiet(gateway);
}

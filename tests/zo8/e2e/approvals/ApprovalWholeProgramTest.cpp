// The whole program against the seeded world: an approval a colleague files
// through the gateway's control endpoint, naming the member as approver,
// shows in the approval notification list (behind the conversation tab's
// "审批" row), as the work bench's approval dot and in the to-approve tab of
// the approval lists with its red dot. With ZO_E2E_SCREENSHOT_DIR set, the
// screens are saved there.

#include "../ApprovalE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalArray.h"
#include "Profession/Approval/Model/ApprovalMsgGroupData.h"
#include "Profession/Approval/Screens/ApprovalListViewController.h"
#include "Profession/Approval/Screens/ApprovalMsgGroupViewController.h"
#include "Profession/Approval/Screens/HairApprovalViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayApprovals.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

void save(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// The "审批" row of the conversation list and its index; null when none.
std::shared_ptr<PelmoMsgGroupData> approvalRow(PelmoViewController *list, int *index = nullptr)
{
    const auto rows = list->datas();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeApproval) {
            if (index)
                *index = i;
            return rows.at(i);
        }
    }
    return nullptr;
}

std::shared_ptr<PelmoModulePlugData> plugNamed(const WorkViewController *work, const QString &name)
{
    for (const auto &plug : work->plugs())
        if (plug->plugName == name)
            return plug;
    return nullptr;
}

}  // namespace

TEST(ApprovalWholeProgram, AFiledApprovalReachesTheNotificationListTheWorkBenchAndTheToApproveTab)
{
    ApprovalE2eWorld world;
    ASSERT_TRUE(world.start());
    FakeGateway &gateway = world.gateway;

    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = delegate.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(0);

    // The seeded new approval and its reply.
    PelmoViewController *list = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
            return list && approvalRow(list) && approvalRow(list)->unReadCount >= 2;
        },
        60000));
    EXPECT_EQ(approvalRow(list)->title, QStringLiteral("审批"));

    // A colleague files an approval naming the member.
    const QJsonObject filed = E2eLaunch::postControl(gateway, QStringLiteral("approval"),
                                                     {{"action", "file"},
                                                      {"from", "10003"},
                                                      {"title", "购买投影仪"},
                                                      {"content", "会议室投影仪损坏"},
                                                      {"approvers", "10001,10002"}});
    ASSERT_EQ(filed.value("ret").toInt(), 0);
    const QString aId = filed.value("aId").toString();
    // (The world's timeline files and decides others meanwhile.)
    ASSERT_TRUE(waitUntil([&] { return approvalRow(list)->unReadCount >= 3; }, 30000));
    save(window, QStringLiteral("approval-conversation-row"));

    // The row opens the notification list, the new approval on top.
    int index = -1;
    ASSERT_TRUE(approvalRow(list, &index));
    ScreenTestHelpers::tapRow(list->tableView(), {0, index});
    ApprovalMsgGroupViewController *rows = nullptr;
    std::shared_ptr<ApprovalMsgGroupData> filedRow;
    ASSERT_TRUE(waitUntil(
        [&] {
            rows = qobject_cast<ApprovalMsgGroupViewController *>(ScreenTestHelpers::topScreen(window));
            for (const auto &r : rows ? rows->datas() : QList<BaseNewMsgGroupViewController::Row>()) {
                const auto each = std::dynamic_pointer_cast<ApprovalMsgGroupData>(r);
                if (each && each->aId == aId)
                    filedRow = each;
            }
            return filedRow != nullptr;
        },
        10000));
    EXPECT_EQ(filedRow->unReadCount, 1);
    EXPECT_EQ(filedRow->cId, QStringLiteral("10003"));
    EXPECT_EQ(filedRow->lastMessage, QStringLiteral("王强提交了审批：购买投影仪"));
    save(window, QStringLiteral("approval-notification-list"));
    rows->backAction();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list; }, 10000));

    // The work bench's approval entry carries the dot and opens the lists.
    main->setSelectedIndex(2);
    WorkViewController *work = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
            return work && plugNamed(work, QStringLiteral("审批"));
        },
        20000));
    ASSERT_TRUE(waitUntil([&] { return plugNamed(work, QStringLiteral("审批"))->unReadCount() == -1; }, 20000));
    save(window, QStringLiteral("approval-work-bench"));
    int plug = -1;
    for (int i = 0; i < work->plugs().size(); ++i)
        if (work->plugs().at(i)->plugName == QStringLiteral("审批"))
            plug = i;
    work->collectionView()->tapItem(IndexPath{0, plug});
    ApprovalListViewController *lists = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            lists = qobject_cast<ApprovalListViewController *>(ScreenTestHelpers::topScreen(window));
            return lists && lists->holderOf(0);
        },
        20000));
    ASSERT_TRUE(waitUntil([&] { return lists->xiaohongdianView()->isVisible(); }, 20000));
    save(window, QStringLiteral("approval-list-mine"));
    lists->btnShenpiAction();
    ASSERT_TRUE(waitUntil([&] { return lists->holderOf(1) && lists->approvals() == lists->holderOf(1); }, 20000));
    std::shared_ptr<ApprovalData> shown;
    for (const auto &a : lists->approvals()->datas())
        if (a->aId == aId)
            shown = a;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->dStatus, ApprovalData::kPending);
    save(window, QStringLiteral("approval-list-to-approve"));

    // The add button opens the start menu with the member's recent approvals.
    lists->addApproval();
    HairApprovalViewController *menu = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            menu = qobject_cast<HairApprovalViewController *>(ScreenTestHelpers::topScreen(window));
            return menu && !menu->data().isEmpty();
        },
        20000));
    save(window, QStringLiteral("approval-start-menu"));
    E2eLaunch::waitForQuiet(gateway);
}

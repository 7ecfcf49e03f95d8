// The whole program against the seeded world: an approval a colleague files
// naming the member opens from the to-approve tab; the member agrees, the
// decision reaches the gateway and the applicant's inbox, a reply is listed,
// the approver editor and the print screen open from the menu. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../ApprovalE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Approval/Detail/ApprovalDetialViewController.h"
#include "Profession/Approval/Detail/editPeopleViewController.h"
#include "Profession/Approval/Model/ApprovalArray.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Screens/ApprovalListViewController.h"
#include "Profession/Share/WeiboToolBar.h"
#include "component/control/CustomAlertViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayApprovals.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "UIKit/QVRTextView.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

void shoot(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

}  // namespace

TEST(ApprovalDetailWholeProgram, AnApproverAgreesRepliesAndOpensTheMenu)
{
    ApprovalE2eWorld world;
    ASSERT_TRUE(world.start());
    FakeGateway &gateway = world.gateway;
    GatewayApprovals &approvals = world.approvals;

    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = delegate.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);

    const QJsonObject filed = E2eLaunch::postControl(gateway, QStringLiteral("approval"),
                                                     {{"action", "file"},
                                                      {"from", "10003"},
                                                      {"title", "购买投影仪"},
                                                      {"content", "会议室投影仪损坏"},
                                                      {"approvers", "10001,10002"},
                                                      {"notified", "10002"}});
    ASSERT_EQ(filed.value("ret").toInt(), 0);
    const QString aId = filed.value("aId").toString();

    // The lists, to-approve tab; the filed approval opens its detail.
    main->setSelectedIndex(2);
    auto *nav = main->selectedViewController() ? qobject_cast<NavigationController *>(main->selectedViewController())
                                               : nullptr;
    ASSERT_NE(nav, nullptr);
    auto *lists = qobject_cast<ApprovalListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ApprovalListViewController::kIdentifier));
    nav->pushViewController(lists, false);
    lists->btnShenpiAction();
    int row = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!lists->approvals() || lists->approvals() != lists->holderOf(1))
                return false;
            const auto rows = lists->approvals()->datas();
            for (int i = 0; i < rows.size(); ++i)
                if (rows.at(i)->aId == aId)
                    row = i;
            return row >= 0;
        },
        30000));
    ScreenTestHelpers::tapRow(lists->tableView(), {0, row});
    ApprovalDetialViewController *detail = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            detail = qobject_cast<ApprovalDetialViewController *>(ScreenTestHelpers::topScreen(window));
            return detail && detail->loadComplete();
        },
        20000));
    EXPECT_FALSE(detail->viewDeal()->isHidden());
    shoot(window, QStringLiteral("approval-detail-to-decide"));

    // Agree with a comment: the gateway records it, the bar goes.
    detail->agreeClick();
    ASSERT_TRUE(detail->alertAgree());
    detail->AlertViewConfirmWithMsssage(detail->alertAgree(), QStringLiteral("同意购买"));
    ASSERT_TRUE(waitUntil([&] { return approvals.approval(aId, QStringLiteral("10001")).value("dStatus").toInt() == 13; },
                          20000));
    ASSERT_TRUE(waitUntil([&] { return detail->loadComplete() && detail->viewDeal()->isHidden(); }, 20000));
    shoot(window, QStringLiteral("approval-detail-agreed"));

    // A reply is listed at once.
    const int replies = detail->data()->replys.size();
    detail->shareCellReplyForShare(nullptr, detail->data());
    detail->toolBar()->internalTextView()->setPlainText(QStringLiteral("已安排采购"));
    shoot(window, QStringLiteral("approval-detail-reply-bar"));
    detail->toolBar()->send();
    ASSERT_TRUE(waitUntil([&] { return detail->data()->replys.size() == replies + 1; }, 20000));
    shoot(window, QStringLiteral("approval-detail-replied"));

    // The menu: the approver editor, then the print screen.
    detail->print();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("修改审批/知会人"), window));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<editPeopleViewController *>(ScreenTestHelpers::topScreen(window)); },
                          10000));
    shoot(window, QStringLiteral("approval-people-editor"));
    ScreenTestHelpers::topScreen(window)->navigationController()->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == detail; }, 10000));
    detail->print();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("打印"), window));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window)->objectName() == "ApprovalPrintViewController"; },
                          10000));
    shoot(window, QStringLiteral("approval-print"));
    E2eLaunch::waitForQuiet(gateway);
}

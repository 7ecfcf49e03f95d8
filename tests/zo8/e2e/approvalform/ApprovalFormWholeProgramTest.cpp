// The whole program against the seeded world: from the start menu the
// member files a general approval with a picture and an expense approval
// with a line, each reaches the gateway, is queued to its first approver
// and shows in the member's own tab; the detail's "修改" opens a pending
// expense approval for an approver's modification. With
// ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../ApprovalE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Approval/Detail/ApprovalDetialViewController.h"
#include "Profession/Approval/Form/AddApprovalViewController.h"
#include "Profession/Approval/Form/ApprovalFormCells.h"
#include "Profession/Approval/Model/ApprovalArray.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalDetailedListData.h"
#include "Profession/Approval/Screens/ApprovalListViewController.h"
#include "Profession/Approval/Screens/HairApprovalViewController.h"
#include "component/control/CustomAlertViewController.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayApprovals.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "UIKit/QVRImageSelectResult.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void shoot(QWidget *window, const QString &name)
{
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

QVRImageSelectResultPtr picture()
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(0x2E, 0x8B, 0xEF));
    auto result = std::make_shared<QVRImageSelectResult>();
    result->setImage(image);
    result->setFilename(QStringLiteral("receipt.jpg"));
    return result;
}

}  // namespace

TEST(ApprovalFormWholeProgram, GeneralAndExpenseApprovalsAreFiledAndAModificationOpens)
{
    ApprovalE2eWorld world;
    ASSERT_TRUE(world.start());
    FakeGateway &gateway = world.gateway;
    GatewayMessages &messages = world.messages;
    GatewayApprovals &approvals = world.approvals;

    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = delegate.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(2);
    auto *nav = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_NE(nav, nullptr);
    const QString coId = UIViewControllerPelmo::coId(nav->topViewController()).isEmpty()
                             ? QStringLiteral("20001")
                             : UIViewControllerPelmo::coId(nav->topViewController());

    const auto openMenu = [&] {
        auto *menu = qobject_cast<HairApprovalViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(HairApprovalViewController::kIdentifier));
        UIViewControllerPelmo::setCoId(menu, coId);
        nav->pushViewController(menu, false);
        ScreenTestHelpers::settle();
        return menu;
    };
    const auto form = [&]() -> AddApprovalViewController * {
        AddApprovalViewController *f = nullptr;
        waitUntil([&] { return (f = qobject_cast<AddApprovalViewController *>(ScreenTestHelpers::topScreen(window))); },
                  10000);
        return f;
    };
    const QStringList before = approvals.approvalIds();
    // lina, the first default approver of both kinds, is not logged in: what
    // is queued to her waits in her inbox.
    const qsizetype waiting = messages.inbox(QStringLiteral("10002")).size();

    // A general approval with a picture; the default approver is filled in.
    openMenu()->generalApprovalAction();
    AddApprovalViewController *general = form();
    ASSERT_NE(general, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !general->state().manDatas.isEmpty(); }, 20000));
    auto *theme = qobject_cast<ApprovalThemeCell *>(general->tableView()->cellForRow({0, 0}));
    ASSERT_NE(theme, nullptr);
    theme->titleTextField()->setText(QStringLiteral("购买参考书"));
    general->fileSelectView()->addFile(QVariant::fromValue(picture()));
    shoot(window, QStringLiteral("approval-form-general"));
    general->submitApproval();
    ASSERT_TRUE(waitUntil([&] { return approvals.approvalIds().size() == before.size() + 1; }, 30000));
    const QJsonObject filed = approvals.approval(approvals.approvalIds().last(), QStringLiteral("10001"));
    EXPECT_EQ(filed.value("title").toString(), QStringLiteral("购买参考书"));
    EXPECT_EQ(filed.value("files").toArray().size(), 1);
    EXPECT_EQ(messages.inbox(QStringLiteral("10002")).size(), waiting + 1);
    ASSERT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }, 20000));

    // An expense approval with one line of the first type.
    openMenu()->expenseApprovalAction();
    AddApprovalViewController *expense = form();
    ASSERT_NE(expense, nullptr);
    ASSERT_TRUE(waitUntil([&] { return expense->state().detailedData.size() == 1 && !expense->state().classifyDatas.isEmpty(); },
                          20000));
    ASSERT_TRUE(waitUntil([&] { return !expense->state().detailedData.first()->costId.isEmpty(); }, 20000));
    expense->state().detailedData.first()->money = QStringLiteral("256.8");
    theme = qobject_cast<ApprovalThemeCell *>(expense->tableView()->cellForRow({0, 0}));
    ASSERT_NE(theme, nullptr);
    theme->titleTextField()->setText(QStringLiteral("客户接待"));
    expense->tableView()->reloadData();
    shoot(window, QStringLiteral("approval-form-expense"));
    expense->submitApproval();
    ASSERT_TRUE(waitUntil([&] { return approvals.approvalIds().size() == before.size() + 2; }, 30000));
    const QJsonObject spent = approvals.approval(approvals.approvalIds().last(), QStringLiteral("10001"));
    EXPECT_EQ(spent.value("amount").toString(), QStringLiteral("256.80"));
    EXPECT_EQ(messages.inbox(QStringLiteral("10002")).size(), waiting + 2);
    ASSERT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }, 20000));

    // Both in the member's own tab.
    auto *lists = qobject_cast<ApprovalListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ApprovalListViewController::kIdentifier));
    nav->pushViewController(lists, false);
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!lists->approvals() || lists->approvals() != lists->holderOf(0))
                return false;
            int found = 0;
            for (const auto &a : lists->approvals()->datas())
                found += a->title == QStringLiteral("购买参考书") || a->title == QStringLiteral("客户接待");
            return found == 2;
        },
        30000));
    shoot(window, QStringLiteral("approval-form-mine"));

    // A pending expense approval of a colleague: the detail's "修改".
    auto *detail = qobject_cast<ApprovalDetialViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ApprovalDetialViewController::kIdentifier));
    detail->setProperty("aId", QStringLiteral("7300000007"));
    UIViewControllerPelmo::setCoId(detail, coId);
    nav->pushViewController(detail, false);
    ASSERT_TRUE(waitUntil([&] { return detail->loadComplete(); }, 20000));
    detail->print();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("修改"), window));
    AddApprovalViewController *modify = form();
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->title(), QStringLiteral("修改审批"));
    ASSERT_TRUE(waitUntil([&] { return modify->state().manDatas.size() == 2; }, 20000));
    shoot(window, QStringLiteral("approval-form-modification"));
    E2eLaunch::waitForQuiet(gateway);
}

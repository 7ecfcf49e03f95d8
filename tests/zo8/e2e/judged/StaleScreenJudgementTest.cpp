// The random-input run's stale-screen judgement against the whole program:
// an open screen whose object another member changed is compared with the
// same screen opened afresh. With the change's message held back (the
// server changed, the open screen never told) the judgement names the
// screen; with the message, the screen follows and the judgement passes.

#include "../ApprovalE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Approval/Detail/ApprovalDetialViewController.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "component/control/CustomAlertViewController.h"

#include "ScreenJudge.h"
#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString fileApproval(ApprovalE2eWorld &world, const QString &title)
{
    // The colleague 10002 files it with the member (10001) as approver.
    const QJsonObject filed = E2eLaunch::postControl(
        world.gateway, QStringLiteral("approval"),
        {{"action", "file"}, {"from", "10002"}, {"title", title}, {"content", title}, {"approvers", "10001"}});
    return filed.value("ret").toInt() == 0 ? filed.value("aId").toString() : QString();
}

// The applicant's 撤回 as the server keeps it, told to nobody.
void withdrawUntold(ApprovalE2eWorld &world, const QString &aId)
{
    QJsonObject state = world.approvals.saveState();
    QJsonArray approvals = state.value("approvals").toArray();
    for (qsizetype i = 0; i < approvals.size(); ++i) {
        QJsonObject a = approvals.at(i).toObject();
        if (a.value("aId").toString() == aId) {
            a.insert("aStatus", ApprovalData::kWithdrawn);
            approvals[i] = a;
        }
    }
    state.insert("approvals", approvals);
    world.approvals.restoreState(state);
}

bool withdrawTold(ApprovalE2eWorld &world, const QString &aId)
{
    return E2eLaunch::postControl(world.gateway, QStringLiteral("approval"),
                                  {{"action", "withdraw"}, {"from", "10002"}, {"aId", aId}})
               .value("ret")
               .toInt()
           == 0;
}

// 待我审批 in 审批, and the approval's detail opened from its row by a tap.
ApprovalDetialViewController *openDetail(MainViewController *main, PelmoWindow *window, const QString &aId)
{
    main->setSelectedIndex(2);
    auto *nav = qobject_cast<NavigationController *>(main->selectedViewController());
    if (!nav)
        return nullptr;
    nav->popToRootViewController(false);
    auto *lists = qobject_cast<ApprovalListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ApprovalListViewController::kIdentifier));
    if (!lists)
        return nullptr;
    nav->pushViewController(lists, false);
    lists->btnShenpiAction();
    int row = -1;
    if (!waitUntil([&] { return lists->approvals() == lists->holderOf(1) && (row = ApprovalE2e::rowOf(lists, aId)) >= 0; },
                   20000))
        return nullptr;
    return ApprovalE2e::openDetail(lists, row, window);
}

}  // namespace

TEST(StaleScreenJudgement, NamesAnApprovalDetailLeftPendingAfterItsWithdrawalAndPassesOneThatFollowed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    AppFolders::setDataRoot(root.path());
    UserDefaults::resetStandardUserDefaults();
    ApprovalE2eWorld world;
    ASSERT_TRUE(world.start());
    PelmoAppDelegate delegate;
    const E2eLaunch::LogOutAtEnd logOut;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = delegate.window();
    window->resize(375, 667);
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);

    struct Row {
        const char *title;
        bool told;
        StaleComparison::Outcome expected;
    };
    const Row rows[] = {
        {"请假申请甲", false, StaleComparison::Stale},
        {"请假申请乙", true, StaleComparison::Same},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title);
        const QString aId = fileApproval(world, QString::fromUtf8(row.title));
        ASSERT_FALSE(aId.isEmpty());
        ApprovalDetialViewController *detail = openDetail(main, window, aId);
        ASSERT_NE(detail, nullptr);
        // The filing's own message is in before the applicant withdraws.
        E2eLaunch::waitForQuiet(world.gateway);
        if (row.told) {
            ASSERT_TRUE(withdrawTold(world, aId));
            ASSERT_TRUE(waitUntil([&] { return detail->data() && detail->data()->aStatus == ApprovalData::kWithdrawn; },
                                  20000));
        } else {
            withdrawUntold(world, aId);
        }
        E2eLaunch::waitForQuiet(world.gateway);
        QString finding;
        EXPECT_EQ(ScreenJudge::compareWithFresh(detail, ApprovalDetialViewController::kIdentifier, window->size(),
                                                &finding),
                  row.expected)
            << finding.toStdString();
        if (row.expected == StaleComparison::Stale) {
            EXPECT_TRUE(finding.startsWith(QStringLiteral("stale screen: ApprovalDetialViewController shows")))
                << finding.toStdString();
        }
    }
}

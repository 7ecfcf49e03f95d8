#pragma once

// The seeded world the approval whole-program runs share: the gateway with
// accounts, message delivery, contacts, the work bench and approvals, and
// the client pointed at it. Each folder's program includes it.

#include "E2eLaunch.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayApprovals.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayWorkBench.h"

#include "Profession/Approval/Detail/ApprovalDetialViewController.h"
#include "Profession/Approval/Model/ApprovalArray.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Screens/ApprovalListViewController.h"

#include "component/control/CustomAlertViewController.h"

#include "ui/TableView.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

struct ApprovalE2eWorld {
    FakeGateway gateway;
    GatewayAccount account{gateway};
    GatewayMessages messages{gateway};
    GatewayContacts contacts{gateway};
    GatewayWorkBench bench{gateway};
    GatewayApprovals approvals{gateway, messages};

    // Starts the seeded gateway, installs the answers (approvals after
    // messages) and points the client at it.
    ::testing::AssertionResult start()
    {
        const ::testing::AssertionResult started = E2eLaunch::startSeeded(gateway);
        if (!started)
            return started;
        account.install();
        messages.install();
        contacts.install();
        bench.install();
        approvals.install();
        E2eLaunch::usePushWakeUp(gateway);
        E2eLaunch::prepare(gateway.baseUrl());
        return ::testing::AssertionSuccess();
    }
};

namespace ApprovalE2e {

// The row of the approval in the list the approvals screen shows; -1 when
// it is not there.
inline int rowOf(const ApprovalListViewController *lists, const QString &aId)
{
    if (!lists->approvals())
        return -1;
    const auto rows = lists->approvals()->datas();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->aId == aId)
            return i;
    return -1;
}

// The row tapped as a hand does, and the detail it opens once it has loaded
// (or as far as it came).
inline ApprovalDetialViewController *openDetail(ApprovalListViewController *lists, int row, QWidget *window)
{
    ScreenTestHelpers::tapRow(lists->tableView(), {0, row});
    ApprovalDetialViewController *detail = nullptr;
    waitUntil(
        [&] {
            detail = qobject_cast<ApprovalDetialViewController *>(ScreenTestHelpers::topScreen(static_cast<Window *>(window)));
            return detail && detail->loadComplete();
        },
        20000);
    return detail;
}

}  // namespace ApprovalE2e

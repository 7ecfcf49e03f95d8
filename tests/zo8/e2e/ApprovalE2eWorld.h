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

/*
 * Writes the private-server switch and the gateway's address to the user defaults, forces the
 * network status to reachable, and only then starts the login, which relies on them. The
 * callback's result is waited for and returned as a gtest assertion result, so a test can wrap the
 * call in ASSERT_TRUE. The settings and the status override stay in effect after it returns.
 */
#pragma once

// The gateway as private server, the network reachable, and zhangwei logged
// in through the program hub's user module (the seeded world's first member).

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Network/NetworkUtil.h"
#include "Profession/Account/UserModule.h"

#include "FakeGateway.h"
#include "TestSupport.h"

#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

inline ::testing::AssertionResult logInAsZhangwei(const FakeGateway &gateway)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
    defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
    NetworkUtil::setStatusOverride([] { return true; });
    bool done = false;
    bool ok = false;
    PelmoMainModule::mainModule()->userModule()->login(
        QStringLiteral("zhangwei"), UserModule::loginDigest(QStringLiteral("zhang123")),
        [&](bool success, const QVRResponsePtr &) {
            done = true;
            ok = success;
        },
        nullptr);
    // The wait comes first so that ok is read only once the callback has run. A wait of 30000 ms
    // without an answer and a refused login give the same failure.
    if (!waitUntil([&] { return done; }, 30000) || !ok)
        return ::testing::AssertionFailure() << "zhangwei could not log in";
    return ::testing::AssertionSuccess();
}

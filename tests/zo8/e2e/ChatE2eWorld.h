#pragma once

// What the chat whole-program runs share: the seeded world with the chat
// answers and zhangwei logged in, and his seeded conversation with 王强 as
// the store holds it.

#include "E2eLaunch.h"

#include "GatewayChat.h"
#include "GatewayDiscussion.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/TalkData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace ChatE2e {

inline const QString kMe = QStringLiteral("10001");
inline const QString kWang = QStringLiteral("10003");

// The run's gateway with the timeline, the colleagues and the chat answers
// (`discussions`: the discussions' too), and zhangwei logged in.
inline ::testing::AssertionResult logIn(E2eLaunch::Run &run, bool discussions = false)
{
    ::testing::AssertionResult started = run.startMessaging();
    if (!started)
        return started;
    run.install<GatewayChat>(run.messages());
    if (discussions)
        run.install<GatewayDiscussion>(run.messages());
    return run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123"));
}

// Waits until the store holds at least `count` messages of the conversation
// with 王强.
inline ::testing::AssertionResult storedWithWang(int count)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    int stored = 0;
    waitUntil(
        [&] {
            stored = db->rowCount<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {kMe, kWang}));
            return stored >= count;
        },
        60000);
    if (stored < count)
        return ::testing::AssertionFailure() << stored << " of the conversation's messages are stored";
    return ::testing::AssertionSuccess();
}

}  // namespace ChatE2e

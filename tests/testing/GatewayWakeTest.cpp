// The push wake-up long poll across a restart of the gateway: a client that
// polls with the count it had before must be answered at once with another
// count, even when the new run has queued just as many messages, so that it
// pulls what the new run holds.

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {

qint64 wake(HttpProbe &http, const FakeGateway &gateway, qint64 after)
{
    const HttpResult answer = http.get(gateway.baseUrl() + QStringLiteral("local/wake?after=") + QString::number(after));
    return QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("generation")).toInteger(-1);
}

}  // namespace

TEST(GatewayWakeTest, ACountFromBeforeARestartIsAnsweredAtOnceWithTheNewRunsCount)
{
    HttpProbe http;
    qint64 before = -1;
    {
        FakeGateway gateway;
        ASSERT_TRUE(gateway.start());
        GatewayMessages messages(gateway);
        messages.install();
        messages.queue(QStringLiteral("10001"), {{"btype", 12}});
        before = wake(http, gateway, -1);
        ASSERT_GE(before, 0);
        gateway.stop();
    }
    QTest::qWait(5);
    FakeGateway gateway;
    ASSERT_TRUE(gateway.start());
    GatewayMessages messages(gateway);
    messages.install();
    messages.queue(QStringLiteral("10001"), {{"btype", 12}});
    QElapsedTimer held;
    held.start();
    const qint64 after = wake(http, gateway, before);
    EXPECT_GE(after, 0);
    EXPECT_NE(after, before);
    EXPECT_LT(held.elapsed(), qint64(GatewayMessages::kWakeHoldMs)) << "answered without holding";
    gateway.stop();
}

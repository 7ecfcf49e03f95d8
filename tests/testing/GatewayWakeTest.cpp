// The push wake-up long poll across a restart of the gateway: a client that
// polls with the count it had before must be answered at once with another
// count, even when the new run has queued just as many messages, so that it
// pulls what the new run holds; and a page taken while more wait.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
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

TEST(GatewayWakeTest, APageTakenWhileMoreWaitWakesTheClientForTheNext)
{
    FakeGateway gateway;
    QString error;
    ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
    ASSERT_TRUE(gateway.start());
    GatewayMessages messages(gateway);
    messages.install();
    const QString mid = QStringLiteral("10001");
    for (int i = 0; i < GatewayMessages::kPageSize + 5; ++i)
        messages.queue(mid, {{"btype", 12}, {"content", QString::number(i)}});
    HttpProbe http;
    const qint64 before = wake(http, gateway, -1);
    const auto call = [&](int itype, const EnvelopeBuilder::Pairs &extra) {
        EnvelopeBuilder::Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", EnvelopeBuilder::body(pairs, loggedInKey(gateway, mid))).json();
    };
    QStringList taken;
    for (const QJsonValue &v : call(371, {}).value("list").toArray())
        taken.append(v.toObject().value("send_no").toString());
    ASSERT_EQ(taken.size(), GatewayMessages::kPageSize);
    ASSERT_EQ(call(372, {{"sendNos", taken.join(QLatin1Char(','))}}).value("ret").toInt(), 0);

    QElapsedTimer held;
    held.start();
    const qint64 after = wake(http, gateway, before);
    EXPECT_NE(after, before);
    EXPECT_LT(held.elapsed(), qint64(GatewayMessages::kWakeHoldMs)) << "woken for the rest";
    EXPECT_EQ(call(371, {}).value("list").toArray().size(), 5);
    gateway.stop();
}

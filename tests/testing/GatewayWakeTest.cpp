// The push wake-up long poll: a member's own poll, signed with his session,
// wakes only for what is queued for him; across a restart of the gateway a
// client that polls with the count it had before must be answered at once
// with another count, even when the new run has queued just as many
// messages, so that it pulls what the new run holds; and a page taken while
// more wait.

#include "EnvelopeBuilder.h"
#include "GatewayEnvelope.h"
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

const QString kMember = QStringLiteral("10001");

// The poll's address for mid, signed with `key` as the client signs it.
QString wakeUrl(const FakeGateway &gateway, const QString &mid, const QString &key, qint64 after)
{
    const QString text = QStringLiteral("after=%1&mid=%2").arg(after).arg(mid);
    return gateway.baseUrl() + QStringLiteral("local/wake?") + text + QStringLiteral("&sign=")
           + GatewayEnvelope::signature(text, 300, key);
}

qint64 wake(HttpProbe &http, FakeGateway &gateway, qint64 after, const QString &mid = kMember)
{
    const HttpResult answer = http.get(wakeUrl(gateway, mid, loggedInKey(gateway, mid), after));
    return QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("generation")).toInteger(-1);
}

// Listening with the seeded world (its members' logins) and the message answers.
::testing::AssertionResult startSeeded(FakeGateway &gateway, GatewayMessages &messages)
{
    QString error;
    if (!gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error))
        return ::testing::AssertionFailure() << error.toStdString();
    if (!gateway.start())
        return ::testing::AssertionFailure() << "the gateway cannot listen";
    messages.install();
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(GatewayWakeTest, AMemberIsWokenOnlyForWhatIsQueuedForHimAndOnlyWithHisSession)
{
    FakeGateway gateway;
    GatewayMessages messages(gateway);
    ASSERT_TRUE(startSeeded(gateway, messages));
    const QString other = QStringLiteral("10002");
    const QString key = loggedInKey(gateway, kMember);
    loggedInKey(gateway, other);
    HttpProbe http;
    const qint64 before = wake(http, gateway, -1);
    ASSERT_GE(before, 0);

    // Unsigned, signed with another member's key, or with no session at all:
    // refused at once, never held.
    const struct {
        const char *what;
        QString url;
    } refused[] = {
        {"unsigned", gateway.baseUrl() + QStringLiteral("local/wake?after=%1&mid=%2").arg(before).arg(kMember)},
        {"another's key", wakeUrl(gateway, kMember, loggedInKey(gateway, other), before)},
        {"the key with another number", wakeUrl(gateway, kMember, key, before).replace(
                                            QStringLiteral("after=%1").arg(before), QStringLiteral("after=%1").arg(before + 1))},
        {"no member", gateway.baseUrl() + QStringLiteral("local/wake?after=%1").arg(before)},
    };
    for (const auto &c : refused) {
        const HttpResult answer = http.get(c.url);
        EXPECT_EQ(answer.status, 401) << c.what;
        EXPECT_FALSE(answer.json().contains(QStringLiteral("generation"))) << c.what;
    }

    // Held while only another member gets messages (a read report of ours
    // goes to the partner), answered once one is queued for him.
    QNetworkReply *held = http.startGet(wakeUrl(gateway, kMember, key, before));
    messages.queue(other, {{"btype", 603}, {"belongId", kMember}, {"content", "100001|3"}});
    messages.queue(other, {{"btype", 12}});
    QTest::qWait(400);
    EXPECT_FALSE(held->isFinished()) << "woken by another member's message";
    EXPECT_EQ(messages.wakeGeneration(kMember), before);
    messages.queue(kMember, {{"btype", 12}});
    ASSERT_TRUE(waitUntil([&] { return held->isFinished(); }, 5000));
    const qint64 after = HttpProbe::collect(held).json().value(QStringLiteral("generation")).toInteger(-1);
    delete held;
    EXPECT_EQ(after, before + 1);
    EXPECT_GT(messages.wakeGeneration(other), messages.wakeGeneration(kMember));
    gateway.stop();
}

// The partner's read reports of a page come one request after the other:
// a waiting poll is answered once for the burst, not once for each.
TEST(GatewayWakeTest, ABurstQueuedForAWaitingMemberWakesHimOnce)
{
    FakeGateway gateway;
    GatewayMessages messages(gateway);
    ASSERT_TRUE(startSeeded(gateway, messages));
    const QString key = loggedInKey(gateway, kMember);
    HttpProbe http;
    const qint64 before = wake(http, gateway, -1);
    ASSERT_GE(before, 0);
    QNetworkReply *held = http.startGet(wakeUrl(gateway, kMember, key, before));
    QTest::qWait(100);
    constexpr int burst = 8;
    for (int i = 0; i < burst; ++i) {
        messages.queue(kMember, {{"btype", 603}, {"belongId", "10002"}, {"content", QString::number(100001 + i) + "|3"}});
        QTest::qWait(2);
    }
    ASSERT_TRUE(waitUntil([&] { return held->isFinished(); }, 5000));
    const qint64 after = HttpProbe::collect(held).json().value(QStringLiteral("generation")).toInteger(-1);
    delete held;
    EXPECT_EQ(after, before + burst) << "the whole burst in one answer";
    gateway.stop();
}

TEST(GatewayWakeTest, ACountFromBeforeARestartIsAnsweredAtOnceWithTheNewRunsCount)
{
    HttpProbe http;
    qint64 before = -1;
    {
        FakeGateway gateway;
        ASSERT_TRUE(gateway.start());
        gateway.setSessionKey(QStringLiteral("key"));
        GatewayMessages messages(gateway);
        messages.install();
        messages.queue(kMember, {{"btype", 12}});
        before = wake(http, gateway, -1);
        ASSERT_GE(before, 0);
        gateway.stop();
    }
    QTest::qWait(5);
    FakeGateway gateway;
    ASSERT_TRUE(gateway.start());
    gateway.setSessionKey(QStringLiteral("key"));
    GatewayMessages messages(gateway);
    messages.install();
    messages.queue(kMember, {{"btype", 12}});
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
    GatewayMessages messages(gateway);
    ASSERT_TRUE(startSeeded(gateway, messages));
    const QString mid = kMember;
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

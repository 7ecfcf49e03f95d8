// The outbox control of the fake gateway: a feature that wraps a published
// code (the file system files what 1111 publishes) keeps its wrapper
// through a run's holds and refusals.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayOutbox.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <atomic>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

TEST(GatewayOutboxTest, AWrapperOverAPublishedCodeOutlastsHoldsAndRefusals)
{
    FakeGateway gateway;
    QString error;
    ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
    ASSERT_TRUE(gateway.start());
    GatewayOutbox outbox(gateway);
    outbox.install();
    outbox.publish(1111);
    std::atomic<int> wrapped{0};
    const FakeGateway::RawHandler published = gateway.rawHandler(1111);
    gateway.onRaw(1111, [&wrapped, published](const GatewayRequest &r) {
        ++wrapped;
        return published(r);
    });
    HttpProbe http;
    const auto control = [&](const char *mode) {
        const QByteArray form = QByteArray("itype=1111&mode=") + mode + "&ret=-1&msg=busy";
        return http.post(gateway.baseUrl() + "local/outbox", form).json().value("ret").toInt();
    };
    const auto file = [&] {
        const Pairs pairs{{"itype", "1111"}, {"mCoId", "20001"}, {"mid", "10001"}, {"s", "2"}, {"version", "5.32"},
                          {"documentType", "1"}, {"fiUrls", "zo/upload/notes.txt"}};
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, "10001"))).json();
    };

    ASSERT_EQ(file().value("ret").toInt(), 0);
    EXPECT_EQ(wrapped, 1);

    const struct {
        const char *fault;
        const char *end;
    } runs[] = {{"hold", "release"}, {"refuse", "publish"}, {"refuse", "hold"}};
    int expected = 1;
    for (const auto &run : runs) {
        ASSERT_EQ(control(run.fault), 0);
        if (!qstrcmp(run.fault, "refuse")) {
            // The refusal stands for the whole code: nothing is filed.
            EXPECT_EQ(file().value("ret").toInt(), -1) << run.fault;
            EXPECT_EQ(wrapped, expected) << run.fault;
        }
        ASSERT_EQ(control(run.end), 0);
        if (!qstrcmp(run.end, "hold")) {
            ASSERT_EQ(control("release"), 0);
        }
        const QJsonObject answer = file();
        EXPECT_EQ(answer.value("ret").toInt(), 0) << run.fault << " then " << run.end;
        EXPECT_FALSE(answer.value("object").toObject().value("id").toString().isEmpty());
        EXPECT_EQ(wrapped, ++expected) << run.fault << " then " << run.end;
    }
    gateway.stop();
}

// A refusal in force when the outbox goes (a run ending inside a fault):
// the outbox's state and the handlers it took go with it.
TEST(GatewayOutboxTest, AnOutboxEndedDuringARefusalLeavesNothingBehind)
{
    FakeGateway gateway;
    auto feature = std::make_shared<int>(0);
    const std::weak_ptr<int> featureAlive = feature;
    gateway.onRaw(1534, [feature](const GatewayRequest &) { return GatewayResponse::json({{"ret", 0}}); });
    feature.reset();
    {
        GatewayOutbox outbox(gateway);
        outbox.publish(1534);
        outbox.refuse(1534, -1, QStringLiteral("busy"));
    }
    EXPECT_TRUE(featureAlive.expired());
}

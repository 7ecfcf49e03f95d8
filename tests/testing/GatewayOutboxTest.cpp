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

// The world's gateway with 1111 published and wrapped by a feature, as the
// file system wraps it; `wrapped` counts what reached the wrapper.
class GatewayOutboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        outbox.install();
        outbox.publish(1111);
        const FakeGateway::RawHandler published = gateway.rawHandler(1111);
        gateway.onRaw(1111, [this, published](const GatewayRequest &r) {
            ++wrapped;
            return published(r);
        });
    }
    void TearDown() override { gateway.stop(); }

    int control(const QByteArray &form)
    {
        return http.post(gateway.baseUrl() + "local/outbox", "itype=1111&" + form).json().value("ret").toInt();
    }
    QJsonObject file()
    {
        const Pairs pairs{{"itype", "1111"}, {"mCoId", "20001"}, {"mid", "10001"}, {"s", "2"}, {"version", "5.32"},
                          {"documentType", "1"}, {"fiUrls", "zo/upload/notes.txt"}};
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, "10001"))).json();
    }

    FakeGateway gateway;
    GatewayOutbox outbox{gateway};
    std::atomic<int> wrapped{0};
    HttpProbe http;
};

TEST_F(GatewayOutboxTest, AWrapperOverAPublishedCodeOutlastsHoldsAndRefusals)
{
    const auto control = [this](const char *mode) {
        return this->control(QByteArray("mode=") + mode + "&ret=-1&msg=busy");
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
}

// A refusal in force when the outbox goes (a run ending inside a fault):
// the outbox's state and the handlers it took go with it.
TEST(GatewayOutboxEndTest, AnOutboxEndedDuringARefusalLeavesNothingBehind)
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

// A refusal of the next requests only (the run's first notice refused, so
// the member's notices list shows a failed send): those after it publish
// through the feature's wrapper, which later faults still keep.
TEST_F(GatewayOutboxTest, ACountedRefusalRefusesTheNextRequestsAndThenPublishes)
{
    ASSERT_EQ(control("mode=refuse&ret=-1&msg=busy&times=2"), 0);
    EXPECT_EQ(file().value("ret").toInt(), -1);
    EXPECT_EQ(file().value("msg").toString(), QStringLiteral("busy"));
    EXPECT_EQ(wrapped, 0);
    for (int i = 1; i <= 2; ++i) {
        const QJsonObject answer = file();
        EXPECT_EQ(answer.value("ret").toInt(), 0) << i;
        EXPECT_FALSE(answer.value("object").toObject().value("id").toString().isEmpty()) << i;
        EXPECT_EQ(wrapped, i);
    }
    // A whole refusal and its end afterwards, as the run's faults come.
    ASSERT_EQ(control("mode=refuse&ret=-1&msg=busy"), 0);
    EXPECT_EQ(file().value("ret").toInt(), -1);
    EXPECT_EQ(file().value("ret").toInt(), -1);
    ASSERT_EQ(control("mode=publish"), 0);
    EXPECT_EQ(file().value("ret").toInt(), 0);
    EXPECT_EQ(wrapped, 3);
}

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "HttpProbe.h"
#include "TestSupport.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace EnvelopeBuilder;

namespace {

Pairs basePairs(int itype, const QString &mid = QStringLiteral("10001"))
{
    return {{QStringLiteral("itype"), QString::number(itype)},
            {QStringLiteral("mCoId"), QStringLiteral("20002")},
            {QStringLiteral("mid"), mid},
            {QStringLiteral("s"), QStringLiteral("2")},
            {QStringLiteral("version"), QStringLiteral("5.32")}};
}

class FakeGatewayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gateway.start()); }

    QString service(const QString &prefix = QString()) const { return gateway.baseUrl() + prefix + "gateWay.do"; }

    FakeGateway gateway;
    HttpProbe http;
};

TEST_F(FakeGatewayTest, StartsOnLoopbackWithItsPortInTheBaseUrl)
{
    EXPECT_TRUE(gateway.isRunning());
    EXPECT_GT(gateway.port(), 0);
    EXPECT_EQ(gateway.baseUrl(), QStringLiteral("http://127.0.0.1:%1/").arg(gateway.port()));
    gateway.stop();
    EXPECT_FALSE(gateway.isRunning());
    ASSERT_TRUE(gateway.start());  // and again after a stop
    EXPECT_TRUE(gateway.isRunning());
}

TEST_F(FakeGatewayTest, GoodRequestIsRecordedDecodedAndAnsweredByItsHandler)
{
    gateway.setSessionKey(QStringLiteral("sessionkey-1"));
    std::atomic<bool> onMainThread{true};
    gateway.on(356, [&](const GatewayRequest &r) {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"echo", r.value("name")}}}};
    });
    Pairs pairs = basePairs(356);
    pairs.insert(3, {QStringLiteral("name"), QStringLiteral("a b/c+%~中")});
    const QByteArray body = EnvelopeBuilder::body(pairs, QStringLiteral("sessionkey-1"));

    const HttpResult reply = http.post(service(QStringLiteral("base/prefix/")), body);

    ASSERT_TRUE(reply.finished);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json().value("ret").toInt(), 0);
    EXPECT_EQ(reply.json().value("object").toObject().value("echo").toString(), QStringLiteral("a b/c+%~中"));
    EXPECT_FALSE(onMainThread);

    const auto recorded = gateway.requests(356);
    ASSERT_EQ(recorded.size(), 1);
    const GatewayRequest &r = recorded.first();
    EXPECT_TRUE(r.accepted()) << r.error.toStdString();
    EXPECT_EQ(r.endpoint, QStringLiteral("gateWay.do"));
    EXPECT_EQ(r.path, QStringLiteral("/base/prefix/gateWay.do"));
    EXPECT_EQ(r.method, QStringLiteral("POST"));
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.value("name"), QStringLiteral("a b/c+%~中"));
    EXPECT_EQ(r.value("mCoId"), QStringLiteral("20002"));
    EXPECT_EQ(r.value("version"), QStringLiteral("5.32"));
    EXPECT_TRUE(r.text.startsWith(
        QStringLiteral("itype=356&mCoId=20002&mid=10001&name=a%20b%2Fc%2B%25~%E4%B8%AD&s=2&version=5.32&sign=")));
    EXPECT_EQ(r.value("sign").size(), 32);

    gateway.clearRequests();
    EXPECT_EQ(gateway.requestCount(), 0);
}

TEST_F(FakeGatewayTest, UnhandledCodeGetsTheDefaultAnswer)
{
    const HttpResult reply = http.post(service(), body(basePairs(123)));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json().value("ret").toInt(), -1);
    EXPECT_EQ(reply.json().value("msg").toString(), QStringLiteral("unhandled request code 123"));
    ASSERT_TRUE(gateway.lastRequest(123).has_value());
    EXPECT_TRUE(gateway.lastRequest(123)->accepted());
}

TEST_F(FakeGatewayTest, LaterHandlerReplacesEarlierAndRemovalRestoresDefault)
{
    gateway.setSessionKey(QStringLiteral("k"));
    gateway.on(400, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"msg", "first"}}; });
    gateway.on(400, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"msg", "second"}}; });
    EXPECT_EQ(http.post(service(), body(basePairs(400), "k")).json().value("msg").toString(), QStringLiteral("second"));
    gateway.removeHandler(400);
    EXPECT_EQ(http.post(service(), body(basePairs(400), "k")).json().value("ret").toInt(), -1);
}

TEST_F(FakeGatewayTest, BadBodiesGetACleanRefusal)
{
    const QString text = sign(join(basePairs(250)));
    const QByteArray gz = gzip(text.toUtf8());
    struct Case {
        const char *name;
        QByteArray body;
        QString msgPart;
    } cases[] = {
        {"no field s", "x=1&y=2", "no form field \"s\""},
        {"empty s", "s=", "empty"},
        {"not base64", "s=%21%21%21%21", "not Base64"},
        {"plus left unescaped", formBody(fieldS(text)).replace("%2B", "+") + "%2B+", "not Base64"},
        {"not gzip", formBody(QByteArray("plain text, not gzip").toBase64()), "not gzip"},
        {"truncated gzip", formBody(gz.left(gz.size() - 6).toBase64()), "not gzip"},
        {"bytes after the gzip stream", formBody((gz + "junk").toBase64()), "after the end"},
        {"bad form escape", "s=%G0", "form encoding"},
        {"no sign pair", formBody(gzip(join(basePairs(250)).toUtf8()).toBase64()), "no \"sign\""},
        {"bad signature", formBody(fieldS(join(basePairs(250)) + "&sign=0123456789abcdef0123456789abcdef")),
         "bad signature"},
        {"upper-case signature", formBody(fieldS(join(basePairs(250)) + "&sign=" + md5(join(basePairs(250)).toUtf8()).toUpper())),
         "bad signature"},
        {"no itype", body({{"mid", "1"}, {"s", "2"}}), "itype"},
        {"not UTF-8", formBody(gzip("itype=1&x=\xff\xfe&sign=00").toBase64()), "UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway.clearRequests();
        const HttpResult reply = http.post(service(), c.body);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.json().value("ret").toInt(), -1);
        EXPECT_TRUE(reply.json().value("msg").toString().contains(c.msgPart)) << reply.body.toStdString();
        const auto recorded = gateway.requests();
        ASSERT_EQ(recorded.size(), 1);
        EXPECT_FALSE(recorded.first().accepted());
        EXPECT_EQ(recorded.first().status, 400);
    }
    // Still serving after all that.
    EXPECT_EQ(http.post(service(), body(basePairs(250))).status, 200);
}

TEST_F(FakeGatewayTest, SessionKeyJoinsTheSignatureFromCode300On)
{
    const QString key = QStringLiteral("k3y");
    struct Case {
        int itype;
        bool signWithKey;
        bool gatewayKnowsKey;
        int status;
    } cases[] = {
        {299, false, true, 200}, {299, true, true, 400},  {300, true, true, 200},
        {300, false, true, 401}, {300, false, false, 401}, {10000, true, true, 200},
        {0, false, true, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "itype " << c.itype << " signed with key " << c.signWithKey
                                        << " known " << c.gatewayKnowsKey);
        gateway.setSessionKey(c.gatewayKnowsKey ? key : QString());
        const HttpResult reply = http.post(service(), body(basePairs(c.itype), c.signWithKey ? key : QString()));
        EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
    }
}

TEST_F(FakeGatewayTest, MemberKeyWinsOverTheDefaultKey)
{
    gateway.setSessionKey(QStringLiteral("default"));
    gateway.setSessionKey(QStringLiteral("10002"), QStringLiteral("member"));
    EXPECT_EQ(gateway.sessionKey(QStringLiteral("10002")), QStringLiteral("member"));
    EXPECT_EQ(gateway.sessionKey(QStringLiteral("10001")), QStringLiteral("default"));
    EXPECT_EQ(http.post(service(), body(basePairs(301, "10002"), "member")).status, 200);
    EXPECT_EQ(http.post(service(), body(basePairs(301, "10002"), "default")).status, 401);
    EXPECT_EQ(http.post(service(), body(basePairs(301, "10001"), "default")).status, 200);
}

TEST_F(FakeGatewayTest, RawHandlerAnswersAnyBytesAndStatus)
{
    gateway.onRaw(500, [](const GatewayRequest &) {
        GatewayResponse r;
        r.status = 502;
        r.body = "<html>bad gateway</html>";
        r.contentType = "text/html";
        return r;
    });
    gateway.setSessionKey(QStringLiteral("k"));
    const HttpResult reply = http.post(service(), body(basePairs(500), "k"));
    EXPECT_EQ(reply.status, 502);
    EXPECT_EQ(reply.body, QByteArray("<html>bad gateway</html>"));
    EXPECT_EQ(reply.headers.value("content-type"), QByteArray("text/html"));
}

TEST_F(FakeGatewayTest, HeldAnswerLetsTheClientTimeOutAndStopStillEndsPromptly)
{
    gateway.onRaw(250, [](const GatewayRequest &) {
        GatewayResponse r = GatewayResponse::json({{"ret", 0}});
        r.delayMs = 120000;
        return r;
    });
    const HttpResult reply = http.post(service(), body(basePairs(250)), "application/x-www-form-urlencoded", 300);
    EXPECT_EQ(reply.error, QNetworkReply::OperationCanceledError);
    // The request arrived and was recorded before the hold.
    EXPECT_EQ(gateway.requests(250).size(), 1);
    gateway.stop();  // must not wait out the two minutes
    EXPECT_FALSE(gateway.isRunning());
}

TEST_F(FakeGatewayTest, HandlerThatThrowsGivesA500)
{
    gateway.on(251, [](const GatewayRequest &) -> QJsonObject { throw std::runtime_error("boom"); });
    const HttpResult reply = http.post(service(), body(basePairs(251)));
    EXPECT_EQ(reply.status, 500);
    EXPECT_TRUE(reply.json().value("msg").toString().contains("boom"));
}

TEST_F(FakeGatewayTest, ParallelRequestsAreAllRecorded)
{
    gateway.on(260, [](const GatewayRequest &r) { return QJsonObject{{"ret", 0}, {"n", r.value("n")}}; });
    QNetworkAccessManager nam;
    QList<QNetworkReply *> replies;
    for (int i = 0; i < 20; ++i) {
        Pairs pairs = basePairs(260);
        pairs.insert(3, {QStringLiteral("n"), QString::number(i)});
        QNetworkRequest request{QUrl(service())};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        request.setTransferTimeout(30000);
        replies << nam.post(request, body(pairs));
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(replies.begin(), replies.end(), [](QNetworkReply *r) { return r->isFinished(); });
    }, 60000));
    QSet<QString> seen;
    for (QNetworkReply *reply : replies) {
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        reply->deleteLater();
    }
    for (const GatewayRequest &r : gateway.requests(260))
        seen.insert(r.value("n"));
    EXPECT_EQ(seen.size(), 20);
}

TEST_F(FakeGatewayTest, ObserverSeesEveryRecordedRequest)
{
    std::atomic<int> seen{0};
    gateway.setObserver([&](const GatewayRequest &) { ++seen; });
    http.post(service(), body(basePairs(270)));
    http.post(service(), "garbage");
    EXPECT_EQ(seen.load(), 2);
}

} // namespace

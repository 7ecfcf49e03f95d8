#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "HttpProbe.h"
#include "TestSupport.h"
#include "SourceTree.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

const QString kWorldFile = testingFile(QStringLiteral("world.json"));

QString digest(const QString &password)
{
    return md5(md5(password.toUtf8()).toUtf8());
}

Pairs loginPairs(const QString &loginNo, const QString &pwd)
{
    return {{"itype", "202"}, {"loginNo", loginNo}, {"mobileId", "dev"}, {"model", "PC"},
            {"pwd", pwd},     {"s", "2"},           {"version", "5.32"}};
}

Pairs sessionPairs(int itype, const QString &mid)
{
    return {{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(kWorldFile, &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
    }

    FakeGateway gateway;
    HttpProbe http;
};

TEST_F(WorldTest, SeededWorldHasOneCompanyAndThreeMembersWithDigests)
{
    const QJsonObject world = gateway.world();
    EXPECT_FALSE(world.value("company").toObject().value("coId").toString().isEmpty());
    const QJsonArray members = world.value("members").toArray();
    ASSERT_EQ(members.size(), 3);
    for (const QJsonValue &m : members) {
        const QJsonObject member = m.toObject();
        SCOPED_TRACE(member.value("mid").toString().toStdString());
        EXPECT_EQ(member.value("pwd").toString(), digest(member.value("_password").toString()));
        EXPECT_FALSE(member.value("mName").toString().isEmpty());
        EXPECT_FALSE(member.value("mobile").toString().isEmpty());
    }
}

TEST_F(WorldTest, LoginByAnyNameAnswersTheSessionAndItsKeySignsLaterRequests)
{
    const QJsonArray members = gateway.world().value("members").toArray();
    const QJsonObject member = members.at(1).toObject();
    const QString pwd = digest(member.value("_password").toString());
    for (const char *field : {"mNo", "mobile", "email"}) {
        SCOPED_TRACE(field);
        const HttpResult reply =
            http.post(gateway.baseUrl() + "gateWay.do", body(loginPairs(member.value(field).toString(), pwd)));
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.json().value("ret").toInt(), 0);
        const QJsonObject record = reply.json().value("object").toObject();
        EXPECT_EQ(record.value("mid").toString(), member.value("mid").toString());
        EXPECT_EQ(record.value("mName").toString(), member.value("mName").toString());
        EXPECT_EQ(record.value("coId").toString(), gateway.world().value("company").toObject().value("coId").toString());
        EXPECT_EQ(record.value("key").toString(), member.value("sessionKey").toString());
        EXPECT_EQ(record.value("mobileId").toString(), QStringLiteral("dev"));
        EXPECT_FALSE(record.contains("pwd"));
        EXPECT_FALSE(record.contains("sessionKey"));
        EXPECT_FALSE(record.contains("_password"));
    }

    const QString mid = member.value("mid").toString();
    const QString key = member.value("sessionKey").toString();
    EXPECT_EQ(gateway.sessionKey(mid), key);
    const HttpResult canned = http.post(gateway.baseUrl() + "gateWay.do", body(sessionPairs(388, mid), key));
    EXPECT_EQ(canned.status, 200);
    EXPECT_EQ(canned.json().value("ret").toInt(), 0);
    EXPECT_EQ(http.post(gateway.baseUrl() + "gateWay.do", body(sessionPairs(388, mid), "other")).status, 400);
}

TEST_F(WorldTest, LoginRefusesWrongPasswordUnknownNameAndPlainPassword)
{
    const QJsonObject member = gateway.world().value("members").toArray().at(0).toObject();
    const QString name = member.value("mNo").toString();
    const QString plain = member.value("_password").toString();
    const QList<QPair<QString, QString>> cases{
        {name, digest("not it")}, {"nobody", digest(plain)}, {name, plain}, {name, md5(plain.toUtf8())}, {"", ""}};
    for (const auto &[loginNo, pwd] : cases) {
        SCOPED_TRACE((loginNo + " / " + pwd).toStdString());
        const HttpResult reply = http.post(gateway.baseUrl() + "gateWay.do", body(loginPairs(loginNo, pwd)));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.json().value("ret").toInt(), -1);
        EXPECT_FALSE(reply.json().value("msg").toString().isEmpty());
    }
    EXPECT_TRUE(gateway.sessionKey(member.value("mid").toString()).isEmpty());
}

TEST_F(WorldTest, HandlerSetAfterTheWorldWins)
{
    gateway.on(388, [](const GatewayRequest &) { return QJsonObject{{"ret", 7}}; });
    EXPECT_EQ(http.post(gateway.baseUrl() + "gateWay.do", body(sessionPairs(388, "0"))).json().value("ret").toInt(), 7);
}

TEST(WorldLoad, BadWorldFilesAreRefusedWithAReason)
{
    const QList<QPair<const char *, QByteArray>> cases{
        {"not json", "{ nope"},
        {"no company", R"({"members": []})"},
        {"member without pwd", R"({"company": {}, "members": [{"mid": "1"}]})"},
        {"answer key not a number", R"({"company": {}, "members": [], "answers": {"x": {}}})"},
    };
    for (const auto &[name, content] : cases) {
        SCOPED_TRACE(name);
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(content);
        file.flush();
        FakeGateway gateway;
        QString error;
        EXPECT_FALSE(gateway.loadWorld(file.fileName(), &error));
        EXPECT_FALSE(error.isEmpty());
    }
    FakeGateway gateway;
    QString error;
    EXPECT_FALSE(gateway.loadWorld("/nonexistent/world.json", &error));
}

TEST(GatewayProgram, ServesTheWorldAndStopsOnSigterm)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../testing/zo8-gateway";
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "zo8-gateway not built next to the tests";
    QProcess process;
    process.start(program, {"--port", "0", "--world", kWorldFile});
    ASSERT_TRUE(process.waitForStarted(30000));
    QByteArray out;
    QRegularExpression address(R"(listening on (http://127\.0\.0\.1:\d+/))");
    QRegularExpressionMatch match;
    ASSERT_TRUE(waitUntil([&] {
        out += process.readAllStandardOutput();
        match = address.match(QString::fromUtf8(out));
        return match.hasMatch();
    }, 30000)) << out.toStdString();

    FakeGateway world;  // only to read the seeded members
    ASSERT_TRUE(world.loadWorld(kWorldFile));
    const QJsonObject member = world.world().value("members").toArray().at(2).toObject();
    HttpProbe http;
    const HttpResult reply = http.post(match.captured(1) + "gateWay.do",
                                       body(loginPairs(member.value("mobile").toString(),
                                                       digest(member.value("_password").toString()))));
    EXPECT_EQ(reply.json().value("ret").toInt(), 0);

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().contains("itype=202"));
}

} // namespace

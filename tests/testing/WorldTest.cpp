#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "HttpProbe.h"
#include "TestSupport.h"
#include "SourceTree.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <QSet>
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

TEST_F(WorldTest, FilesOfTheWorldCarryTheirRealSizes)
{
    // plan.pdf is 588 bytes wherever the world names it: 0.57 KB, as the
    // upload endpoint would answer it.
    const QString size = QString::number(588 / 1024.0, 'f', 2);
    ASSERT_EQ(gateway.file("zo/docs/plan.pdf").size(), 588);
    const QJsonObject world = gateway.world();
    const QJsonObject first =
        world.value("discussions").toObject().value("list").toArray().at(0).toObject().value("messages").toArray().at(3).toObject();
    EXPECT_EQ(first.value("files").toArray().at(0).toObject().value("fileSize").toString(), size);
    EXPECT_EQ(world.value("approvals").toObject().value("list").toArray().at(0).toObject().value("files").toArray().at(2)
                  .toObject().value("fileSize").toString(),
              size);
    // Inside a message's JSON text too.
    bool inText = false;
    for (const QJsonValue &v : world.value("timeline").toArray()) {
        const QString content = v.toObject().value("content").toObject().value("content").toString();
        if (content.contains("plan.pdf")) {
            inText = true;
            EXPECT_EQ(QJsonDocument::fromJson(content.toUtf8()).object().value("fileSize").toString(), size);
        }
    }
    EXPECT_TRUE(inText);
    // A record written without a size gets its file's: the task's picture,
    // forwarded into a chat, showed "0.00KB".
    ASSERT_EQ(gateway.file("zo/pictures/office.jpg").size(), 9414);
    const QJsonObject picture = world.value("tasks").toObject().value("list").toArray().at(0).toObject()
                                    .value("progress").toArray().at(1).toObject().value("files").toArray().at(0).toObject();
    EXPECT_EQ(picture.value("name").toString(), QStringLiteral("office.jpg"));
    EXPECT_EQ(picture.value("fileSize").toString(), QStringLiteral("9.19"));
}

TEST_F(WorldTest, LoginByAnyNameAnswersTheSessionAndItsKeySignsLaterRequests)
{
    const QJsonArray members = gateway.world().value("members").toArray();
    const QJsonObject member = members.at(1).toObject();
    const QString pwd = digest(member.value("_password").toString());
    QSet<QString> keys;
    QString key;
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
        // Each login its own random key.
        key = record.value("key").toString();
        EXPECT_EQ(key.size(), 32);
        keys.insert(key);
        EXPECT_EQ(record.value("mobileId").toString(), QStringLiteral("dev"));
        EXPECT_FALSE(record.contains("pwd"));
        EXPECT_FALSE(record.contains("sessionKey"));
        EXPECT_FALSE(record.contains("_password"));
    }
    EXPECT_EQ(keys.size(), 3);

    const QString mid = member.value("mid").toString();
    EXPECT_EQ(gateway.sessionKey(mid), key);
    const HttpResult canned = http.post(gateway.baseUrl() + "gateWay.do", body(sessionPairs(388, mid), key));
    EXPECT_EQ(canned.status, 200);
    EXPECT_EQ(canned.json().value("ret").toInt(), 0);
    EXPECT_EQ(http.post(gateway.baseUrl() + "gateWay.do", body(sessionPairs(388, mid), "other")).status, 401);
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
    EXPECT_EQ(http.post(gateway.baseUrl() + "gateWay.do", body(sessionPairs(388, "10001"), loggedInKey(gateway, "10001")))
                  .json().value("ret").toInt(),
              7);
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

// The program as scripts/run.sh starts it: stops on SIGTERM, keeps its
// request lines out of the terminal, and keeps sessions and world changes in
// its data folder across a restart.
class GatewayProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = QCoreApplication::applicationDirPath() + "/../testing/zo8-gateway";
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "zo8-gateway not built next to the tests";
        ASSERT_TRUE(world.loadWorld(kWorldFile));
        ASSERT_TRUE(data.isValid());
    }

    // Starts the program on a free port; its address, empty on failure.
    QString start(QProcess &process, const QString &folder)
    {
        QStringList args{"--port", "0", "--world", kWorldFile};
        if (!folder.isEmpty())
            args << "--data" << folder;
        out.clear();
        process.start(program, args);
        if (!process.waitForStarted(30000))
            return {};
        QRegularExpression address(R"(listening on (http://127\.0\.0\.1:\d+/))");
        QRegularExpressionMatch match;
        waitUntil([&] {
            out += process.readAllStandardOutput();
            match = address.match(QString::fromUtf8(out));
            return match.hasMatch();
        }, 30000);
        return match.hasMatch() ? match.captured(1) : QString();
    }

    static void stop(QProcess &process)
    {
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    QString program;
    FakeGateway world;  // only to read the seeded members
    QTemporaryDir data;
    QByteArray out;
    HttpProbe http;
};

TEST_F(GatewayProgram, KeepsSessionsAndConversationsAcrossARestartAndLogsToItsFile)
{
    const QJsonObject wang = world.world().value("members").toArray().at(2).toObject();
    const QString mid = wang.value("mid").toString();
    const QString folder = data.path() + "/gateway";
    Pairs send = sessionPairs(601, mid);
    send.append(qMakePair(QStringLiteral("toMan"), QStringLiteral("10001")));
    send.append(qMakePair(QStringLiteral("content"), QStringLiteral(R"({"type":"0","content":"重启前的消息"})")));
    // A message carrying the sender's own id, sent again after the restart.
    Pairs sendWithId = sessionPairs(601, mid);
    sendWithId.append(qMakePair(QStringLiteral("toMan"), QStringLiteral("10001")));
    sendWithId.append(qMakePair(QStringLiteral("content"),
                                QStringLiteral(R"({"type":"0","content":"带编号的消息","globalMsgId":"g-restart-1"})")));
    QString idSendNo;
    QString firstSendNo;
    QString key;
    {
        QProcess process;
        const QString base = start(process, folder);
        ASSERT_FALSE(base.isEmpty()) << out.toStdString();
        const HttpResult login = http.post(base + "gateWay.do", body(loginPairs(wang.value("mobile").toString(),
                                                                                 digest(wang.value("_password").toString()))));
        ASSERT_EQ(login.json().value("ret").toInt(), 0);
        key = login.json().value("object").toObject().value("key").toString();
        ASSERT_FALSE(key.isEmpty());
        const HttpResult sent = http.post(base + "gateWay.do", body(send, key));
        ASSERT_EQ(sent.status, 200);
        firstSendNo = sent.json().value("object").toObject().value("sendNo").toVariant().toString();
        ASSERT_FALSE(firstSendNo.isEmpty());
        idSendNo = http.post(base + "gateWay.do", body(sendWithId, key)).json().value("object").toObject().value("sendNo").toVariant().toString();
        ASSERT_FALSE(idSendNo.isEmpty());
        stop(process);
        out += process.readAllStandardOutput();
        // Request lines went to the log file, not to the terminal.
        EXPECT_FALSE(out.contains("itype=")) << out.toStdString();
    }
    QFile log(folder + "/gateway.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.contains("itype=202"));
    EXPECT_TRUE(lines.contains("itype=601"));
    EXPECT_FALSE(lines.contains(key.toUtf8()));

    // Restarted on the same folder: no new login, the session still signs,
    // the conversation is there and send numbers go on.
    {
        QProcess process;
        const QString base = start(process, folder);
        ASSERT_FALSE(base.isEmpty()) << out.toStdString();
        Pairs history = sessionPairs(610, mid);
        history.append(qMakePair(QStringLiteral("toMan"), QStringLiteral("10001")));
        const HttpResult page = http.post(base + "gateWay.do", body(history, key));
        ASSERT_EQ(page.status, 200) << page.body.toStdString();
        bool found = false;
        for (const QJsonValue &row : page.json().value("list").toArray())
            found = found || row.toObject().value("content").toString() == QStringLiteral("重启前的消息");
        EXPECT_TRUE(found) << page.body.toStdString();
        // A repeat of an id answered before the restart is answered as then and not delivered again.
        const HttpResult repeat = http.post(base + "gateWay.do", body(sendWithId, key));
        EXPECT_EQ(repeat.json().value("object").toObject().value("sendNo").toVariant().toString(), idSendNo)
            << repeat.body.toStdString();
        int copies = 0;
        for (const QJsonValue &row : http.post(base + "gateWay.do", body(history, key)).json().value("list").toArray())
            copies += row.toObject().value("content").toString() == QStringLiteral("带编号的消息") ? 1 : 0;
        EXPECT_EQ(copies, 1);
        const HttpResult again = http.post(base + "gateWay.do", body(send, key));
        ASSERT_EQ(again.status, 200);
        EXPECT_GT(again.json().value("object").toObject().value("sendNo").toVariant().toLongLong(), firstSendNo.toLongLong());
        stop(process);
    }

    // A fresh folder knows no session: signed requests are refused as such.
    {
        QProcess process;
        const QString base = start(process, data.path() + "/fresh");
        ASSERT_FALSE(base.isEmpty()) << out.toStdString();
        const HttpResult refused = http.post(base + "gateWay.do", body(send, key));
        EXPECT_EQ(refused.status, 401);
        EXPECT_TRUE(refused.json().value("msg").toString().contains("no session"));
        stop(process);
    }
}

TEST_F(GatewayProgram, KeepsDepartmentChangesAndTheirIdsAndTimesAcrossARestart)
{
    const QJsonObject zhang = world.world().value("members").toArray().at(0).toObject();
    const QString mid = zhang.value("mid").toString();
    QString key;
    const QString folder = data.path() + "/gateway";
    const auto call = [&](const QString &base, int itype, const Pairs &extra) {
        Pairs pairs = sessionPairs(itype, mid);
        pairs += extra;
        return http.post(base + "gateWay.do", body(pairs, key)).json();
    };
    const Pairs everything{{"page", "1"}, {"size", "5000"}};
    QJsonArray departmentsBefore, colleaguesBefore;
    qint64 made = 0;
    QString latest;
    {
        QProcess process;
        const QString base = start(process, folder);
        ASSERT_FALSE(base.isEmpty()) << out.toStdString();
        const QJsonObject login = http.post(base + "gateWay.do", body(loginPairs(zhang.value("mobile").toString(),
                                                                                 digest(zhang.value("_password").toString()))))
                                      .json();
        ASSERT_EQ(login.value("ret").toInt(), 0);
        key = login.value("object").toObject().value("key").toString();
        const QJsonObject created =
            call(base, 366, {{"departmentName", QStringLiteral("品质部")}, {"mids", "10002"}});
        ASSERT_EQ(created.value("ret").toInt(), 0);
        made = created.value("object").toObject().value("departmentId").toInteger();
        ASSERT_EQ(call(base, 380, {{"departmentId", "31001"}}).value("ret").toInt(), 0);
        ASSERT_EQ(call(base, 367, {{"departmentId", "30002"}, {"departmentName", QStringLiteral("研发中心")}})
                      .value("ret").toInt(), 0);
        departmentsBefore = call(base, 830, everything).value("list").toArray();
        colleaguesBefore = call(base, 801, everything).value("list").toArray();
        for (const QJsonValue &d : departmentsBefore)
            latest = std::max(latest, d["modifyTime"].toString());
        stop(process);
    }
    // Restarted on the same folder: the tree and the members' places are as
    // they were, a new department takes a new id and a later time.
    QProcess process;
    const QString base = start(process, folder);
    ASSERT_FALSE(base.isEmpty()) << out.toStdString();
    EXPECT_TRUE(call(base, 830, everything).value("list").toArray() == departmentsBefore);
    EXPECT_TRUE(call(base, 801, everything).value("list").toArray() == colleaguesBefore);
    const QJsonObject next = call(base, 366, {{"departmentName", QStringLiteral("后勤部")}});
    ASSERT_EQ(next.value("ret").toInt(), 0);
    const qint64 nextId = next.value("object").toObject().value("departmentId").toInteger();
    EXPECT_GT(nextId, made);
    const QJsonArray changed = call(base, 832, everything + Pairs{{"modifyTime", latest}}).value("list").toArray();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0)["departmentId"].toInteger(), nextId);
    stop(process);
}

// The files tabs of a project and of a cost project take a company file the
// member may have (see and download), as it is, and refuse one he may not.
TEST_F(GatewayProgram, TheFilesTabsTakeTheCompanyFilesTheMemberMayHave)
{
    const QJsonObject zhang = world.world().value("members").toArray().at(0).toObject();
    const QString mid = zhang.value("mid").toString();
    QProcess process;
    const QString base = start(process, QString());
    ASSERT_FALSE(base.isEmpty()) << out.toStdString();
    const QJsonObject login =
        http.post(base + "gateWay.do", body(loginPairs(zhang.value("mobile").toString(), digest(zhang.value("_password").toString()))))
            .json();
    ASSERT_EQ(login.value("ret").toInt(), 0);
    const QString key = login.value("object").toObject().value("key").toString();
    const auto call = [&](int itype, const Pairs &extra) {
        Pairs pairs = sessionPairs(itype, mid);
        pairs += extra;
        return http.post(base + "gateWay.do", body(pairs, key)).json();
    };
    const struct {
        const char *name;
        int attach, list;
        QString pjId;  // zhangwei's
    } cases[] = {{"project", 823, 822, "8000000001"}, {"cost project", 1007, 1005, "9000000001"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject taken = call(c.attach, {{"pjId", c.pjId}, {"fiIds", "zo/docs/notes.txt"}});
        ASSERT_EQ(taken.value("ret").toInt(-1), 0) << QJsonDocument(taken).toJson().toStdString();
        QStringList listed;
        for (const QJsonValue &file : call(c.list, {{"pjId", c.pjId}, {"size", "50"}}).value("list").toArray())
            listed << file.toObject().value("url").toString();
        EXPECT_TRUE(listed.contains(QStringLiteral("zo/docs/notes.txt"))) << qPrintable(listed.join(','));
        // A confidential folder's file he may not download.
        EXPECT_LT(call(c.attach, {{"pjId", c.pjId}, {"fiIds", "zo/finance/notes.txt"}}).value("ret").toInt(), 0);
    }
    stop(process);
}

TEST_F(GatewayProgram, ServesTheWorldWithoutADataFolderAndStopsOnSigterm)
{
    QProcess process;
    const QString base = start(process, QString());
    ASSERT_FALSE(base.isEmpty()) << out.toStdString();
    const QJsonObject member = world.world().value("members").toArray().at(2).toObject();
    const HttpResult reply = http.post(base + "gateWay.do", body(loginPairs(member.value("mobile").toString(),
                                                                             digest(member.value("_password").toString()))));
    EXPECT_EQ(reply.json().value("ret").toInt(), 0);
    stop(process);
    EXPECT_TRUE(process.readAllStandardOutput().contains("itype=202"));
}

} // namespace

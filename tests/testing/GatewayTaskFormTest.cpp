// The task form's requests at the fake gateway: a new task (704) and an
// edit (705) with their rights, uploaded files and the voice note, and the
// messages they queue.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "GatewayTasks.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

class GatewayTaskFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        tasks = std::make_unique<GatewayTasks>(gateway, *messages);
        tasks->install();
    }
    void TearDown() override { gateway.stop(); }

    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {})
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayTasks> tasks;
};

}  // namespace

TEST_F(GatewayTaskFormTest, ANewTaskNeedsATitleAndPeopleOfItsCompany)
{
    const Pairs good{{"mCoId", "20001"}, {"title", "写周报"}, {"prin", "10003"}, {"tType", "2"}, {"vb", "2"}};
    struct Case {
        const char *name;
        Pairs pairs;
    };
    const Case refused[] = {
        {"no company", {{"title", "写周报"}, {"prin", "10003"}}},
        {"no title", {{"mCoId", "20001"}, {"prin", "10003"}}},
        {"unknown principal", {{"mCoId", "20001"}, {"title", "写周报"}, {"prin", "99999"}}},
        {"unknown participant", {{"mCoId", "20001"}, {"title", "写周报"}, {"prin", "10003"}, {"tmans", "10002,99999"}}},
        {"file never uploaded", {{"mCoId", "20001"}, {"title", "写周报"}, {"prin", "10003"}, {"fiIds", "nowhere/x.amr"}}},
        {"unknown parent", {{"mCoId", "20001"}, {"title", "写周报"}, {"prin", "10003"}, {"prId", "7000000999"}}},
    };
    const QStringList before = tasks->taskIds();
    for (const Case &c : refused)
        EXPECT_LT(call("10001", 704, c.pairs).value("ret").toInt(), 0) << c.name;
    EXPECT_EQ(tasks->taskIds(), before);

    const qsizetype waiting = messages->inbox("10003").size();
    const QJsonObject made = call("10001", 704, good + Pairs{{"tmans", "10002"}, {"prId", "7000000001"}});
    ASSERT_EQ(made.value("ret").toInt(), 0) << made.value("msg").toString().toStdString();
    const QJsonObject task = made.value("object").toObject();
    const QString tkId = task.value("tkId").toString();
    EXPECT_FALSE(tkId.isEmpty());
    EXPECT_EQ(tasks->task(tkId).value("prinId").toString(), "10003");
    EXPECT_EQ(tasks->task(tkId).value("tMans").toString(), "10002");
    EXPECT_EQ(tasks->task(tkId).value("tType").toInt(), 2);
    EXPECT_EQ(tasks->task(tkId).value("prId").toString(), "7000000001");
    EXPECT_EQ(tasks->task(tkId).value("cId").toString(), "10001");
    EXPECT_EQ(messages->inbox("10003").size(), waiting + 1) << "the principal hears of it";
}

// The demo's outbox control holds or refuses a feature's own code for a
// while: afterwards the feature answers again and stores the task, not the
// outbox's echo of the request.
TEST_F(GatewayTaskFormTest, ATaskHeldOrRefusedByTheOutboxControlIsStoredOnceItIsLetGo)
{
    GatewayOutbox outbox(gateway);
    outbox.install();
    const auto control = [&](const QString &mode) {
        return http.post(gateway.baseUrl() + "local/outbox", "itype=704&mode=" + mode.toUtf8() + "&ret=-1&msg=busy")
            .json()
            .value("ret")
            .toInt();
    };
    const Pairs form{{"mCoId", "20001"}, {"title", "放行后的任务"}, {"prin", "10003"}, {"tType", "1"}, {"vb", "2"}};
    const QStringList before = tasks->taskIds();

    ASSERT_EQ(control("refuse"), 0);
    EXPECT_EQ(call("10001", 704, form).value("ret").toInt(), -1);
    EXPECT_EQ(tasks->taskIds(), before);

    ASSERT_EQ(control("hold"), 0);
    Pairs pairs{{"itype", "704"}, {"mid", "10001"}, {"s", "2"}, {"version", "5.32"}};
    pairs += form;
    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(gateway.baseUrl() + "gateWay.do")};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *reply = nam.post(request, body(pairs, loggedInKey(gateway, "10001")));
    ASSERT_TRUE(waitUntil([&] { return outbox.heldCount(704) == 1; }, 5000));
    EXPECT_EQ(tasks->taskIds(), before) << "nothing is stored while the answer waits";
    ASSERT_EQ(control("release"), 0);
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 10000));
    const QJsonObject held = HttpProbe::collect(reply).json();
    delete reply;
    ASSERT_EQ(held.value("ret").toInt(), 0) << held.value("msg").toString().toStdString();
    const QString tkId = held.value("object").toObject().value("tkId").toString();
    ASSERT_FALSE(tkId.isEmpty()) << "the task feature answered, not the outbox's echo";
    EXPECT_EQ(tasks->task(tkId).value("title").toString(), "放行后的任务");
    EXPECT_EQ(tasks->taskIds().size(), before.size() + 1);

    const QJsonObject again = call("10001", 704, form);
    EXPECT_FALSE(again.value("object").toObject().value("tkId").toString().isEmpty());
    EXPECT_EQ(tasks->taskIds().size(), before.size() + 2);
}

TEST_F(GatewayTaskFormTest, AnUploadedVoiceBecomesTheTasksVoiceNote)
{
    gateway.addFile("up/note.amr", QByteArray("#!AMR\n", 6), "audio/amr");
    gateway.addFile("up/plan.pdf", QByteArray("%PDF"), "application/pdf");
    const QJsonObject made = call("10001", 704,
                                  {{"mCoId", "20001"}, {"title", "[语音] 12-18 10:30"}, {"prin", "10001"}, {"isVoice", "1"},
                                   {"playTime", "4"}, {"fiIds", "up/plan.pdf,up/note.amr"}});
    ASSERT_EQ(made.value("ret").toInt(), 0) << made.value("msg").toString().toStdString();
    const QString tkId = made.value("object").toObject().value("tkId").toString();
    const QJsonObject loaded = call("10001", 702, {{"tkId", tkId}}).value("object").toObject();
    const QJsonArray files = loaded.value("files").toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.at(1).toObject().value("type").toString(), "2");
    EXPECT_EQ(files.at(1).toObject().value("playTime").toInt(), 4);
    // Only the attachment is listed in the files tab.
    EXPECT_EQ(call("10001", 720, {{"tkId", tkId}}).value("list").toArray().size(), 1);
}

TEST_F(GatewayTaskFormTest, AnEditNeedsTheRightAndQueuesAChange)
{
    const Pairs fields{{"title", "客户回访计划（改）"}, {"prin", "10001"}, {"vb", "1"}, {"tType", "1"}};
    // 7000000003: wangqiang's task in zhangwei's charge; lina (role 1) may not.
    EXPECT_LT(call("10002", 705, Pairs{{"tkId", "7000000003"}} + fields).value("ret").toInt(), 0);
    EXPECT_EQ(call("10001", 705, Pairs{{"tkId", "7000000999"}} + fields).value("ret").toInt(), -552);
    const qsizetype waiting = messages->inbox("10003").size();
    ASSERT_EQ(call("10001", 705, Pairs{{"tkId", "7000000003"}} + fields).value("ret").toInt(), 0);
    EXPECT_EQ(tasks->task("7000000003").value("title").toString(), "客户回访计划（改）");
    EXPECT_EQ(messages->inbox("10003").size(), waiting + 1) << "the creator hears of the change";
    // A principal outside the company is refused on edits too.
    EXPECT_LT(call("10001", 705, Pairs{{"tkId", "7000000003"}, {"title", "x"}, {"prin", "99999"}}).value("ret").toInt(), 0);
}

TEST_F(GatewayTaskFormTest, SeededTasksCarryAVoiceNoteAndTheirOrigins)
{
    const QJsonArray files = tasks->task("7000000002").value("files").toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().toObject().value("type").toString(), "2");
    EXPECT_EQ(tasks->task("7000000003").value("originType").toInt(), 1);
    EXPECT_EQ(tasks->task("7000000004").value("originType").toInt(), 2);
}

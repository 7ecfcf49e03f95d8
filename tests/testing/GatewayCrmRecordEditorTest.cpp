// What the record editor asks of the fake gateway: the office-address
// question, publishing a record with its checks, server drafts kept and
// deleted by their owner only.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayCrm.h"
#include "GatewayCrmRecordEditor.h"
#include "GatewayCrmVisits.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Plays the record editor against the fake gateway: it asks about office addresses, publishes
// records, keeps and deletes drafts, and checks what each step leaves behind. SetUp() follows the
// order of dependence: visits is built from clients and messages, the editor from all three, and
// its install() takes the outbox. Tests post through ask() and then look into the handler objects
// sharing the gateway, while client() picks fitting clients from the world. The last test also
// restores the saved client state into a second client handler.
class GatewayCrmRecordEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        outbox = std::make_unique<GatewayOutbox>(gateway);
        outbox->install();
        crm = std::make_unique<GatewayCrm>(gateway);
        crm->install();
        visits = std::make_unique<GatewayCrmVisits>(gateway, *crm, *messages);
        visits->install();
        editor = std::make_unique<GatewayCrmRecordEditor>(gateway, *crm, *visits, *messages);
        editor->install(*outbox);
    }
    // Runs before the members are destroyed, so the gateway stops while its handlers still exist.
    void TearDown() override { gateway.stop(); }

    QJsonObject ask(const QString &itype, const QString &mid, Pairs pairs)
    {
        // `pairs` is a copy, so adding the common fields leaves a caller's table of cases as it
        // was.
        pairs.append({{"itype", itype}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}});
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // A client `mid` follows (or not), with or without an office address.
    QJsonObject client(const QString &mid, bool follows, bool office) const
    {
        // Returns the first client for which both flags match; comparing with == lets the same
        // condition find clients he does not follow or that have no office. Without a match the
        // result is an empty object, whose customerId is empty too, so check the id before relying
        // on it.
        for (const QJsonObject &c : crm->clients())
            if (c.value("mids").toString().split(',').contains(mid) == follows
                && editor->hasOffice(c.value("customerId").toString()) == office)
                return c;
        return {};
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayOutbox> outbox;
    std::unique_ptr<GatewayCrm> crm;
    std::unique_ptr<GatewayCrmVisits> visits;
    std::unique_ptr<GatewayCrmRecordEditor> editor;
};

}  // namespace

TEST_F(GatewayCrmRecordEditorTest, PublishingChecksTheClientSummaryAndFiles)
{
    const QString mine = client("10001", true, false).value("customerId").toString();
    // 10002 is a plain member: he sees the clients he follows only.
    const QString foreign = client("10002", false, false).value("customerId").toString();
    ASSERT_FALSE(mine.isEmpty());
    ASSERT_FALSE(foreign.isEmpty());
    // `mid` has a default, so a case names a member only when it is not 10001.
    struct Case {
        const char *name;
        Pairs pairs;
        const char *msg;
        const char *mid = "10001";
    };
    // Each case expects the message of its own check, so a refusal for another reason fails as
    // well. A summary of blanks counts as empty, and the last case is refused only because of who
    // sends it.
    const QList<Case> cases = {
        {"unknown client", {{"customerId", "1"}, {"content", "x"}, {"type", "1"}}, "客户不存在"},
        {"empty summary", {{"customerId", mine}, {"content", "  "}, {"type", "1"}}, "请填写记录内容"},
        {"files not uploaded", {{"customerId", mine}, {"content", "x"}, {"fiIds", "uploads/9/a.jpg"}}, "文件不存在"},
        {"a client he may not see", {{"customerId", foreign}, {"content", "x"}, {"type", "2"}}, "无权查看该客户", "10002"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject answer = ask("1508", QString::fromLatin1(c.mid), c.pairs);
        EXPECT_LT(answer.value("ret").toInt(), 0);
        EXPECT_EQ(answer.value("msg").toString(), QString::fromUtf8(c.msg));
    }
    // Counted after the refused cases, so before + 1 stands for the one valid record alone.
    const qsizetype before = visits->recordIds().size();
    const QJsonObject answer = ask("1508", "10001",
                                   {{"customerId", mine}, {"content", "上门拜访"}, {"type", "1"}, {"busiStatus", "3"},
                                    {"adName", "总部大楼"}, {"pointx", "30.27"}, {"pointy", "120.15"},
                                    {"recordDate", "1700000000000"}, {"locuStatus", "1"}});
    ASSERT_EQ(answer.value("ret").toInt(), 0) << answer.value("msg").toString().toStdString();
    ASSERT_EQ(visits->recordIds().size(), before + 1);
    // New records come first in recordIds(), so first() is the one just published.
    const QJsonObject stored = visits->record(visits->recordIds().first());
    EXPECT_EQ(stored.value("mid").toString(), QStringLiteral("10001"));
    EXPECT_EQ(stored.value("busiStatus").toString(), QStringLiteral("3"));
    EXPECT_EQ(stored.value("recordDate").toString(), QStringLiteral("1700000000000"));
    // The request's pointx is stored as px, and as text, so "30.27" comes back digit for digit.
    EXPECT_EQ(stored.value("px").toString(), QStringLiteral("30.27"));
    // This client was picked for having no office. The visit was sent with locuStatus 1, which
    // made its place the client's office.
    EXPECT_TRUE(editor->hasOffice(mine));
    // Now the client has an office: no question.
    EXPECT_EQ(ask("1524", "10001", {{"customerId", mine}}).value("ret").toInt(), 1);
    // The other followers were told.
    for (const QString &follower : client("10001", true, false).value("mids").toString().split(','))
        if (follower != QLatin1String("10001") && !follower.isEmpty()) {
            EXPECT_FALSE(messages->inbox(follower).isEmpty()) << follower.toStdString();
        }
}

TEST_F(GatewayCrmRecordEditorTest, TheOfficeQuestionAndServerDraftsOfTheirOwner)
{
    const QString bare = client("10001", true, false).value("customerId").toString();
    const QString office = client("10001", true, true).value("customerId").toString();
    ASSERT_FALSE(office.isEmpty());
    // 1524 answers through `ret`: 0 means no office is known yet, 1 means there is one, and a
    // negative value means the client does not exist. A 1 is therefore no failure here.
    EXPECT_EQ(ask("1524", "10001", {{"customerId", bare}}).value("ret").toInt(), 0);
    EXPECT_EQ(ask("1524", "10001", {{"customerId", office}}).value("ret").toInt(), 1);
    EXPECT_LT(ask("1524", "10001", {{"customerId", "1"}}).value("ret").toInt(), 0);

    // A sync keeps a server draft (no summary needed) and answers its id.
    const QJsonObject synced = ask("1508", "10001", {{"customerId", bare}, {"type", "1"}, {"msgType", "1"}});
    // msgType 1 makes this a draft. It carries no content, which a publication would be refused
    // for.
    ASSERT_EQ(synced.value("ret").toInt(), 0);
    const QString id = synced.value("object").toObject().value("id").toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(editor->draftIds("10001"), QStringList{id});
    // Only the owner deletes it.
    EXPECT_LT(ask("1533", "10002", {{"msgId", id}}).value("ret").toInt(), 0);
    EXPECT_EQ(ask("1533", "10001", {{"msgId", id}}).value("ret").toInt(), 0);
    // The draft is already gone, so deleting it a second time is refused, even for its owner.
    EXPECT_LT(ask("1533", "10001", {{"msgId", id}}).value("ret").toInt(), 0);
    EXPECT_TRUE(editor->draftIds("10001").isEmpty());

    // Publishing a synced draft removes it; "another device" deletes the newest and tells the owner.
    const QString first = ask("1508", "10001", {{"customerId", bare}, {"msgType", "1"}}).value("object").toObject().value("id").toString();
    // A sync without a msgId adds a new draft, so two for the same client stand side by side.
    const QString second = ask("1508", "10001", {{"customerId", bare}, {"msgType", "1"}}).value("object").toObject().value("id").toString();
    // msgId ties the published record to its draft: only `first` is removed and `second` stays.
    ASSERT_EQ(ask("1508", "10001", {{"customerId", bare}, {"content", "定稿"}, {"msgId", first}}).value("ret").toInt(), 0);
    EXPECT_EQ(editor->draftIds("10001"), QStringList{second});
    // The inbox may already hold messages from the steps above, so only the growth by one is
    // checked.
    const qsizetype inbox = messages->inbox("10001").size();
    // No draft id is passed: act() picks the draft itself, here the only one left, and answers its
    // id.
    EXPECT_EQ(editor->act(QJsonObject{{"action", "deleteDraft"}, {"mid", "10001"}}).value("msgId").toString(), second);
    EXPECT_EQ(messages->inbox("10001").size(), inbox + 1);
    EXPECT_TRUE(editor->draftIds("10001").isEmpty());
}

TEST_F(GatewayCrmRecordEditorTest, AVisitsStatusAndOfficeAnswerReachTheClientAlsoAfterARestart)
{
    // Each case below needs a client without an office to itself. On a shared one the status and
    // office set by one case would show up in the checks of the next.
    QStringList bare;
    for (const QJsonObject &c : crm->clients())
        if (c.value("mids").toString().split(',').contains("10001") && !editor->hasOffice(c.value("customerId").toString()))
            bare.append(c.value("customerId").toString());
    ASSERT_GE(bare.size(), 4);
    // Reads a client over HTTP. The checks below take their reader as an argument, so the same
    // ones can run on a restored handler.
    const auto detail = [&](const QString &id) { return ask("1502", "10001", {{"customerId", id}}).value("object").toObject(); };
    struct Case {
        const char *name;
        Pairs pairs;
        bool accepted;
        const char *status;  // empty: as before
        bool office;
    };
    // 西湖区 of 杭州市 (area 869), not the one of 南昌市.
    const Pairs place{{"adName", "梧桐书店"}, {"addr", "浙江省杭州市西湖区南塘路10号"}, {"pointx", "30.274639"}, {"pointy", "120.155100"},
                      {"prov", "浙江省"}, {"city", "杭州市"}, {"dist", "西湖区"}};
    // The first two cases both send a place, but without locuStatus the second moves only the
    // status. The third has locuStatus yet is of type 2, so the office stays. The fourth is
    // refused as a whole for its status 9, so its place is not taken over either.
    const QList<Case> cases = {
        {"a visit, status and office", place + Pairs{{"type", "1"}, {"busiStatus", "2"}, {"locuStatus", "1"}}, true, "2", true},
        {"a visit, status only", place + Pairs{{"type", "1"}, {"busiStatus", "4"}}, true, "4", false},
        {"a communication never moves the office", Pairs{{"type", "2"}, {"busiStatus", "5"}, {"locuStatus", "1"}}, true, "5", false},
        {"a malformed status", place + Pairs{{"type", "1"}, {"busiStatus", "9"}, {"locuStatus", "1"}}, false, "", false},
    };
    // Shares its index with `cases` and `bare`. It holds each client as it was before its post,
    // the expected value for fields that must not change.
    QList<QJsonObject> before;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases.at(i);
        before.append(detail(bare.at(i)));
        ASSERT_FALSE(before.last().isEmpty()) << c.name;
        const QJsonObject answer = ask("1508", "10001", Pairs{{"customerId", bare.at(i)}, {"content", "拜访"}} + c.pairs);
        // Compares two truth values, so a refused case passes with whatever non-zero `ret` the
        // gateway gives.
        EXPECT_EQ(answer.value("ret").toInt() == 0, c.accepted) << c.name;
    }
    // Runs once on the live gateway and once on the restored handler. `offices` is false the
    // second time because 1524 is asked over HTTP, from an editor built on the first client
    // handler, and would say nothing about the restored one.
    const auto expectClients = [&](const std::function<QJsonObject(const QString &)> &read, bool offices, const char *when) {
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const Case &c = cases.at(i);
            const QJsonObject now = read(bare.at(i));
            // A refused case has an empty status, so the value recorded before the post is
            // expected; "2" in the first case is expected as it stands.
            const QString status = *c.status ? QString::fromLatin1(c.status) : before.at(i).value("busiStatus").toString();
            EXPECT_EQ(now.value("busiStatus").toString(), status) << c.name << " " << when;
            EXPECT_EQ(now.value("adName").toString(), c.office ? QStringLiteral("梧桐书店") : before.at(i).value("adName").toString())
                << c.name << " " << when;
            if (c.office) {
                EXPECT_EQ(now.value("px").toString(), QStringLiteral("30.274639")) << when;
                // The record sends only place names; the area id is found from province, city and
                // district together.
                EXPECT_EQ(now.value("areaId").toString(), QStringLiteral("869")) << when;
                EXPECT_EQ(now.value("areaName").toString(), QStringLiteral("浙江省 杭州市 西湖区")) << when;
            } else {
                EXPECT_EQ(now.value("areaName").toString(), before.at(i).value("areaName").toString()) << c.name << " " << when;
            }
            // Only the first client was given an office, so 1524 answers 1 for it and 0 for the
            // other three.
            if (offices) {
                EXPECT_EQ(ask("1524", "10001", {{"customerId", bare.at(i)}}).value("ret").toInt(), c.office ? 1 : 0) << c.name;
            }
        }
    };
    expectClients(detail, true, "now");
    // The history keeps the visit's change of its client.
    bool kept = false;
    // Any entry for this client of the kind "visit" will do, so the test does not depend on the
    // order of the history.
    for (const QJsonObject &change : crm->changes())
        kept = kept || (change.value("customerId").toString() == bare.first() && change.value("kind").toString() == "visit");
    EXPECT_TRUE(kept);

    // A second client handler stands for the restarted one. It is installed first and then given
    // the saved state, which the first handler must still be alive to supply.
    GatewayCrm again(gateway);
    again.install();
    again.restoreState(crm->saveState());
    // Looks straight into the restored handler. A client that was lost gives an empty object,
    // whose empty status fails the comparison.
    expectClients([&](const QString &id) {
        for (const QJsonObject &c : again.clients())
            if (c.value("customerId").toString() == id)
                return c;
        return QJsonObject();
    }, false, "after a restart");
    // That the office came from a visit is part of the saved state too, apart from the address
    // fields compared above.
    EXPECT_TRUE(again.hasVisitedOffice(bare.first()));
}

// Visit records of the fake gateway: the seeded records, who may read and
// delete one, and the members a record, reply or like made through the
// control route is queued to.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayCrm.h"
#include "GatewayCrmVisits.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Three services share one gateway: crm supplies the clients and their followers, messages holds
// the members' inboxes, and visits uses both. A test acts either as a logged-in member through
// ask(), or through the control route, which names the member in "from" and carries no key. It
// then looks at visits and messages directly to see the effect. Each test gets a new fixture, so
// inbox counts start from a fresh world.
class GatewayCrmVisitsTest : public ::testing::Test {
protected:
    // The order matters: visits takes crm and messages by reference, so both must exist before it
    // is built.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        crm = std::make_unique<GatewayCrm>(gateway);
        crm->install();
        visits = std::make_unique<GatewayCrmVisits>(gateway, *crm, *messages);
        visits->install();
    }
    void TearDown() override { gateway.stop(); }

    // Serves the requests that need just a record id, such as reading (1510) and deleting (1515).
    // The key belongs to the same mid as the fields, so the gateway sees that member asking.
    QJsonObject ask(const QString &itype, const QString &mid, const QString &msgId)
    {
        const Pairs pairs{{"itype", itype}, {"mCoId", "20001"}, {"mid", mid}, {"msgId", msgId}, {"s", "2"},
                          {"version", "5.32"}};
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // Posts plain JSON instead of a signed envelope. The parameter hides EnvelopeBuilder's body()
    // inside this method.
    QJsonObject control(const QJsonObject &body)
    {
        return http.post(gateway.baseUrl() + "local/crm", QJsonDocument(body).toJson(), "application/json").json();
    }
    // The record of a client that `mid` does not follow, written by another member.
    QString recordHiddenFrom(const QString &mid) const
    {
        // Walks the records and looks up the client of each by customerId. A record counts as
        // hidden when the member neither wrote it nor stands among the client's followers; the
        // first such id is returned.
        for (const QString &id : visits->recordIds()) {
            const QJsonObject record = visits->record(id);
            for (const QJsonObject &c : crm->clients())
                if (c.value("customerId") == record.value("customerId") && record.value("mid").toString() != mid
                    && !c.value("mids").toString().split(',').contains(mid))
                    return id;
        }
        // No record qualifies. The caller must check for the empty id, because a refusal of an
        // empty id would prove nothing about visibility.
        return {};
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayCrm> crm;
    // Declared after crm and messages and so destroyed before them, which keeps the references it
    // was given valid for its whole life.
    std::unique_ptr<GatewayCrmVisits> visits;
};

}  // namespace

TEST_F(GatewayCrmVisitsTest, FortySeededRecordsOnClientsOfTheCompany)
{
    const QStringList ids = visits->recordIds();
    ASSERT_EQ(ids.size(), 40);
    // These count records that have at least one entry, not the entries themselves: a record with
    // three likes adds 1.
    int withFiles = 0, withLikes = 0, withReplies = 0;
    for (const QString &id : ids) {
        const QJsonObject r = visits->record(id);
        EXPECT_FALSE(r.value("customerName").toString().isEmpty()) << qPrintable(id);
        EXPECT_FALSE(r.value("content").toString().isEmpty()) << qPrintable(id);
        withFiles += r.value("files").toArray().isEmpty() ? 0 : 1;
        withLikes += r.value("praiseList").toArray().isEmpty() ? 0 : 1;
        withReplies += r.value("replyList").toArray().isEmpty() ? 0 : 1;
    }
    // The exact numbers are left open. What matters is that the seeded data offers each kind at
    // least once.
    EXPECT_GT(withFiles, 0);
    EXPECT_GT(withLikes, 0);
    EXPECT_GT(withReplies, 0);
    // Newest first.
    EXPECT_GT(ids.first().toLongLong(), ids.last().toLongLong());
}

TEST_F(GatewayCrmVisitsTest, OnlyThoseWhoMaySeeARecordReadItAndOnlyTheWriterOrAnAdministratorDeletesIt)
{
    // 10002 is no administrator.
    const QString hidden = recordHiddenFrom(QStringLiteral("10002"));
    ASSERT_FALSE(hidden.isEmpty());
    // The refused read comes first, while the record still exists, so it can only be about the
    // asker. The same id then opens for 10001.
    EXPECT_NE(ask("1510", "10002", hidden).value("ret").toInt(), 0);
    EXPECT_EQ(ask("1510", "10001", hidden).value("ret").toInt(), 0);
    EXPECT_EQ(ask("1510", "10001", hidden).value("object").toObject().value("msgId").toString(), hidden);

    // Read now, because the record is empty once it has been deleted.
    const QString writer = visits->record(hidden).value("mid").toString();
    EXPECT_NE(ask("1515", "10002", hidden).value("ret").toInt(), 0);
    // The refused deletion must leave the record in place, not just answer with an error.
    EXPECT_FALSE(visits->record(hidden).isEmpty());
    EXPECT_EQ(ask("1515", writer, hidden).value("ret").toInt(), 0);
    // record() answers with an empty object for an id that is gone.
    EXPECT_TRUE(visits->record(hidden).isEmpty());
    // 10001 could read this record a moment ago, so this refusal comes from the deletion and not
    // from his rights.
    EXPECT_NE(ask("1510", "10001", hidden).value("ret").toInt(), 0);
}

TEST_F(GatewayCrmVisitsTest, ControlActionsQueueMessagesToTheMembersConcerned)
{
    QJsonObject client;
    // Keeps the first client that 10001 follows; the isEmpty() test stops later matches from
    // replacing it.
    for (const QJsonObject &c : crm->clients())
        if (client.isEmpty() && c.value("mids").toString().split(',').contains(QStringLiteral("10001")))
            client = c;
    ASSERT_FALSE(client.isEmpty());
    // 10002 writes on a client that 10001 follows, so 10001 is the one who should hear of it.
    const QJsonObject made = control({{"from", "10002"}, {"action", "record"}, {"customerId", client.value("customerId")},
                                      {"content", "今天上门拜访"}});
    ASSERT_EQ(made.value("ret").toInt(), 0) << qPrintable(made.value("msg").toString());
    const QString msgId = made.value("msgId").toString();
    EXPECT_EQ(messages->inbox(QStringLiteral("10001")).size(), 1);
    // The writer gets no message about his own record. That also makes the count of 2 further down
    // start from zero.
    EXPECT_TRUE(messages->inbox(QStringLiteral("10002")).isEmpty());

    // 10001 answers and likes his colleague's record: the writer hears of it.
    ASSERT_EQ(control({{"from", "10001"}, {"action", "reply"}, {"msgId", msgId}, {"content", "辛苦了"}}).value("ret").toInt(), 0);
    ASSERT_EQ(control({{"from", "10001"}, {"action", "like"}, {"msgId", msgId}}).value("ret").toInt(), 0);
    // One message for the reply and one for the like.
    EXPECT_EQ(messages->inbox(QStringLiteral("10002")).size(), 2);
    const QJsonObject record = visits->record(msgId);
    // The record was made in this test and starts without replies or likes, so the exact count of
    // 1 holds here and for the likes below.
    EXPECT_EQ(record.value("replyList").toArray().size(), 1);
    EXPECT_EQ(record.value("praiseList").toArray().size(), 1);

    // Refusals: an empty reply, an unknown record, an outsider.
    EXPECT_NE(control({{"from", "10001"}, {"action", "reply"}, {"msgId", msgId}, {"content", " "}}).value("ret").toInt(), 0);
    EXPECT_NE(control({{"from", "10001"}, {"action", "like"}, {"msgId", "1"}}).value("ret").toInt(), 0);
    EXPECT_NE(control({{"from", "55555"}, {"action", "like"}, {"msgId", msgId}}).value("ret").toInt(), 0);

    // A draft deletion goes to its owner only; client edits still pass.
    ASSERT_EQ(control({{"from", "10001"}, {"action", "deleteDraft"}, {"to", "10003"}, {"msgId", "880001"}}).value("ret").toInt(), 0);
    // This is an absolute count, so it also requires that none of the steps before queued anything
    // to 10003.
    EXPECT_EQ(messages->inbox(QStringLiteral("10003")).size(), 1);
    // Without an "action" field the control route treats the request as an edit of the client. The
    // sender is the first of its followers, since an edit needs a follower.
    EXPECT_EQ(control({{"from", client.value("mids").toString().split(',').first()},
                       {"customerId", client.value("customerId")}, {"busiStatus", "3"}})
                  .value("ret").toInt(),
              0);
}

TEST_F(GatewayCrmVisitsTest, PagesHoldWhatTheAskerMaySeeByDateAndAnotherCompanyIsRefused)
{
    const auto page = [&](const QString &mid, const Pairs &extra, const QString &coId = QStringLiteral("20001")) {
        Pairs pairs{{"itype", "1509"}, {"mCoId", coId}, {"mid", mid}, {"size", "14"}, {"s", "2"}, {"version", "5.32"}};
        for (const auto &p : extra)
            pairs.append(p);
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    };
    // The dates come as text. Turned into numbers they compare by time and not letter by letter,
    // where "9" would come after "10".
    const auto dates = [](const QJsonObject &answer) {
        QList<qint64> out;
        for (const QJsonValue &v : answer.value("list").toArray())
            out.append(v.toObject().value("recordDate").toString().toLongLong());
        return out;
    };
    // An administrator sees every record: two pages of 14, newest first, no overlap.
    const QJsonObject first = page("10001", {});
    ASSERT_EQ(first.value("ret").toInt(), 0);
    const QList<qint64> firstDates = dates(first);
    ASSERT_EQ(firstDates.size(), 14);
    // Walking backwards must give rising dates: 9, 7, 7 is read as 7, 7, 9 and passes. Equal dates
    // are accepted within a page.
    EXPECT_TRUE(std::is_sorted(firstDates.crbegin(), firstDates.crend()));
    // The next page is asked for by date, not by number: nextDate is the oldest date already
    // received.
    const QList<qint64> second = dates(page("10001", {{"nextDate", QString::number(firstDates.last())}}));
    ASSERT_FALSE(second.isEmpty());
    // Strictly older, so the row at the border is not sent twice.
    EXPECT_LT(second.first(), firstDates.last());
    // A member who follows not every client never gets a record hidden from him.
    const QString hidden = recordHiddenFrom(QStringLiteral("10002"));
    for (const QJsonValue &v : page("10002", {{"size", "100"}}).value("list").toArray())
        EXPECT_NE(v.toObject().value("msgId").toString(), hidden);
    // One member's, one client's.
    for (const QJsonValue &v : page("10001", {{"oid", "10002"}}).value("list").toArray())
        EXPECT_EQ(v.toObject().value("mid").toString(), QStringLiteral("10002"));
    // Taken from a real record, so that at least one record belongs to this client.
    const QString client = visits->record(visits->recordIds().first()).value("customerId").toString();
    for (const QJsonValue &v : page("10001", {{"customerId", client}}).value("list").toArray())
        EXPECT_EQ(v.toObject().value("customerId").toString(), client);
    // Even an administrator of 20001 is refused for a company id that is not his.
    EXPECT_NE(page("10001", {}, QStringLiteral("29999")).value("ret").toInt(), 0);
}

TEST_F(GatewayCrmVisitsTest, RepliesNeedTextAndOnlyTheirAuthorOrAnAdministratorDeletesThem)
{
    // Takes free fields, as the requests here differ: some name a record, others a reply or a
    // member. The caller must supply the itype.
    const auto call = [&](const QString &mid, const Pairs &fields) {
        Pairs pairs{{"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        for (const auto &p : fields)
            pairs.append(p);
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    };
    // A record lina and wangqiang both may see: lina's own.
    QString msgId;
    // Takes the first record written by 10002.
    for (const QString &id : visits->recordIds())
        if (msgId.isEmpty() && visits->record(id).value("mid").toString() == QStringLiteral("10002"))
            msgId = id;
    ASSERT_FALSE(msgId.isEmpty());
    // Two spaces are not empty as a string, so this passes only if blank text is refused too.
    EXPECT_NE(call("10002", {{"itype", "1511"}, {"msgId", msgId}, {"content", "  "}}).value("ret").toInt(), 0);
    const QJsonObject reply = call("10002", {{"itype", "1511"}, {"msgId", msgId}, {"content", "记下了"}, {"type", "1"}});
    ASSERT_EQ(reply.value("ret").toInt(), 0);
    const QString replyId = reply.value("object").toObject().value("replyId").toString();
    // 10003 (role 2) may not delete lina's reply; the administrator may.
    EXPECT_NE(call("10003", {{"itype", "1512"}, {"replyId", replyId}}).value("ret").toInt(), 0);
    // A reply is deleted by its own id alone; the request does not name the record.
    EXPECT_EQ(call("10001", {{"itype", "1512"}, {"replyId", replyId}}).value("ret").toInt(), 0);
    // Likes come and go once each.
    ASSERT_EQ(call("10002", {{"itype", "1513"}, {"msgId", msgId}}).value("ret").toInt(), 0);
    // Liking again is accepted with ret 0 but must not add a second entry, as the count below
    // shows.
    ASSERT_EQ(call("10002", {{"itype", "1513"}, {"msgId", msgId}}).value("ret").toInt(), 0);
    int mine = 0;
    // Counts the likes of 10002 alone, because a seeded record may already carry those of other
    // members.
    for (const QJsonValue &v : visits->record(msgId).value("praiseList").toArray())
        mine += v.toObject().value("mid").toString() == QStringLiteral("10002") ? 1 : 0;
    EXPECT_EQ(mine, 1);
    ASSERT_EQ(call("10002", {{"itype", "1514"}, {"msgId", msgId}}).value("ret").toInt(), 0);
    for (const QJsonValue &v : visits->record(msgId).value("praiseList").toArray())
        EXPECT_NE(v.toObject().value("mid").toString(), QStringLiteral("10002"));

    // The counts of a member, and the state kept across a restart.
    const QJsonObject counts = call("10001", {{"itype", "1532"}, {"oid", "10002"}});
    // mid is the member who asks and oid the one whose counts are wanted.
    ASSERT_EQ(counts.value("ret").toInt(), 0);
    EXPECT_FALSE(counts.value("object").toObject().value("countId").toString().isEmpty());
    const QJsonObject saved = visits->saveState();
    // A second instance beside the first. It is not installed, so it answers no requests and is
    // compared directly.
    GatewayCrmVisits again(gateway, *crm, *messages);
    again.restoreState(saved);
    // Comparing the lists covers the order of the records as well as their ids.
    EXPECT_EQ(again.recordIds(), visits->recordIds());
    // This record was replied to and liked above, so it tests the kept state on something that
    // went through changes.
    EXPECT_EQ(again.record(msgId), visits->record(msgId));
}

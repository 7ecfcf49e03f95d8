// Notices of the fake gateway: paging, categories and scopes, who may read,
// delete and publish.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayNotice.h"
#include "GatewayOutbox.h"
#include "GatewayWorld.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Runs the notice feature against a gateway that really listens, so most checks travel as signed
// HTTP requests and a few go straight to the feature object. Each test gets a fresh world, with
// the message feature installed before the notice feature that is built on it. Publishing and
// reading change state held in the notices, and members learn of a publication through the shared
// messages. The tests therefore act first and then look from several members' sides: the detail,
// the statistics, the paged lists and the inbox.
class GatewayNoticeTest : public ::testing::Test {
protected:
    // The order matters: the notices take a reference to the messages object, so that must exist
    // first. A failed ASSERT here ends SetUp and the test body is not run, while TearDown still
    // is.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        notices = std::make_unique<GatewayNotice>(gateway, *messages);
        notices->install();
    }
    // Stops the gateway while the features are still alive; the fixture's members are destroyed
    // only after TearDown.
    void TearDown() override { gateway.stop(); }

    // Sends one signed request as the given member and returns the parsed answer. The key belongs
    // to that same mid, so one test can switch between members freely. The extra fields are
    // appended after the common ones; they do not replace a field of the same name.
    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {}, const QString &coId = "20001")
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", coId}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // Keeps the order of the answer, which the paging checks rely on. An answer without a "list",
    // such as a refusal, gives an empty list.
    static QStringList ids(const QJsonObject &answer)
    {
        QStringList out;
        for (const QJsonValue &v : answer.value("list").toArray())
            out.append(v.toObject().value("id").toString());
        return out;
    }

    // Declared first and so destroyed last, because the features below hold references to it;
    // notices likewise goes before the messages it uses.
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayNotice> notices;
};

}  // namespace

TEST_F(GatewayNoticeTest, PagesByTheLastIdWithCategoriesAndScopes)
{
    // The seeded count is the baseline: later checks compare with 30 to show that a member sees
    // fewer, or that a refused publication stored nothing.
    ASSERT_EQ(notices->noticeIds().size(), 30);
    const QJsonObject first = call("10001", 401, {{"size", "14"}});
    ASSERT_EQ(first.value("ret").toInt(), 0);
    const QStringList page = ids(first);
    ASSERT_EQ(page.size(), 14);
    // Ids are compared as numbers, since comparing strings would put "9" above "10".
    EXPECT_GT(page.first().toLongLong(), page.last().toLongLong());  // newest first
    const QStringList next = ids(call("10001", 401, {{"size", "14"}, {"nextId", page.last()}}));
    ASSERT_FALSE(next.isEmpty());
    // The comparison is strict because nextId is exclusive: the entry it names belongs to the page
    // before and must not come again.
    EXPECT_LT(next.first().toLongLong(), page.last().toLongLong());
    // lina is outside the department scope of the team-building notices.
    int all = 0;
    // Walks the pages until an empty one. The first request has no nextId, and each later one
    // passes the last id received. The loop ends only because every page starts below that id.
    for (QString after;;) {
        const QStringList got = ids(call("10002", 401, after.isEmpty() ? Pairs{{"size", "20"}} : Pairs{{"size", "20"}, {"nextId", after}}));
        if (got.isEmpty())
            break;
        all += int(got.size());
        after = got.last();
    }
    // The member's own total stays under the 30 seeded, so the scope is applied to the list itself
    // and not only when a notice is opened.
    EXPECT_LT(all, 30);
    // One category.
    const QJsonArray categories = call("10001", 406, {{"size", "10"}}).value("list").toArray();
    // Four answers to a request for ten means the size did not cut the list; the request for two
    // below shows that it can.
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(call("10001", 406, {{"size", "2"}}).value("list").toArray().size(), 2);
    const QString clId = categories.at(1).toObject().value("clId").toString();
    for (const QJsonValue &v : call("10001", 401, {{"size", "20"}, {"clId", clId}}).value("list").toArray())
        EXPECT_EQ(v.toObject().value("clId").toString(), clId);
    // A picture notice names its first picture.
    const QJsonObject holiday = notices->notice(QString::number(GatewayNotice::kFirstId));
    EXPECT_EQ(holiday.value("imgUrl").toString(), QStringLiteral("zo/pictures/office.jpg"));
    // Malformed ids and strangers are refused.
    EXPECT_LT(call("10001", 401, {{"nextId", "x"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("99999", 401).value("ret").toInt(), 0);
    EXPECT_LT(call("10001", 402, {{"noId", "abc"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("99999", 402, {{"noId", page.first()}}).value("ret").toInt(), 0);
    EXPECT_EQ(call("10002", 402, {{"noId", page.first()}}).value("ret").toInt(), 0);
}

TEST_F(GatewayNoticeTest, DeletingAndPublishingNeedARoleOfTwo)
{
    // Taken before any change, since the same id must survive the refused deletion and be gone
    // after the accepted one.
    const QString id = notices->noticeIds().first();
    const QJsonObject refused = call("10002", 405, {{"noId", id}});  // role 1
    EXPECT_LT(refused.value("ret").toInt(), 0);
    EXPECT_FALSE(refused.value("msg").toString().isEmpty());
    // A negative ret alone would not show that the notice was left in place.
    EXPECT_TRUE(notices->noticeIds().contains(id));
    EXPECT_EQ(call("10003", 405, {{"noId", id}}).value("ret").toInt(), 0);  // role 2
    EXPECT_FALSE(notices->noticeIds().contains(id));

    // publish() is called without HTTP, so the role is checked in the feature itself and not only
    // where requests come in.
    EXPECT_LT(notices->publish(QJsonObject{{"from", "10002"}, {"title", "无权"}}).value("ret").toInt(), 0);
    const QJsonObject made = notices->publish(
        QJsonObject{{"from", "10003"}, {"title", "只给张伟"}, {"content", "内容"}, {"scope", QJsonObject{{"scMans", QJsonArray{"10001"}}}}});
    ASSERT_EQ(made.value("ret").toInt(), 0);
    const QJsonArray inbox = call("10001", 371).value("list").toArray();
    ASSERT_FALSE(inbox.isEmpty());
    // The newest message is last in the inbox. Its btype carries the same number as the itype that
    // publishes a notice from the form.
    EXPECT_EQ(inbox.last().toObject().value("btype").toString(), QStringLiteral("404"));
    // 10002 is outside the scope and is told nothing; the refused publication above must not have
    // left a message either.
    EXPECT_TRUE(call("10002", 371).value("list").toArray().isEmpty());

    // What a restart keeps.
    GatewayNotice restored(gateway, *messages);
    restored.restoreState(notices->saveState());
    // By now one seeded notice is deleted and one is added, so a restore that merely loaded the
    // world again would not match.
    EXPECT_EQ(restored.noticeIds(), notices->noticeIds());
    EXPECT_EQ(restored.notice(made.value("id").toString()).value("title").toString(), QStringLiteral("只给张伟"));
}

TEST_F(GatewayNoticeTest, ReadReportsStatisticsAndMemberPagesFollowTheScope)
{
    // wangqiang (role 2) to zhangwei and lina; lina has read it.
    const QString id = notices->publish(QJsonObject{{"from", "10003"}, {"title", "周会"}, {"content", "周五开会"},
                                                   {"scope", QJsonObject{{"scMans", QJsonArray{"10001", "10002"}}}}})
                           .value("id").toString();
    ASSERT_FALSE(id.isEmpty());
    // Reporting the read is a request of its own, 407. Opening a notice with 402 does not count as
    // reading: 10001 opens it below and is still listed as unread afterwards.
    ASSERT_EQ(call("10002", 407, {{"noIds", id}}).value("ret").toInt(), 0);
    // "read" asks for the report until the member made it.
    EXPECT_EQ(call("10001", 402, {{"noId", id}}).value("object").toObject().value("read").toInt(), 1);
    EXPECT_EQ(call("10002", 402, {{"noId", id}}).value("object").toObject().value("read").toInt(), 0);
    EXPECT_EQ(call("10003", 402, {{"noId", id}}).value("object").toObject().value("read").toInt(), 0);  // publisher
    // One read and one unread make two, the members named in the scope; the publisher is not
    // counted.
    const QJsonObject counts = call("10003", 408, {{"noId", id}}).value("object").toObject();
    EXPECT_EQ(counts.value("readed").toInt(), 1);
    EXPECT_EQ(counts.value("unRead").toInt(), 1);
    // 409 lists those who have read and 410 those who have not. Pages count from 1, so with a
    // single non-reader page 2 is already empty.
    const QJsonArray readers = call("10003", 409, {{"noId", id}, {"page", "1"}, {"size", "14"}}).value("list").toArray();
    ASSERT_EQ(readers.size(), 1);
    EXPECT_EQ(readers.first().toObject().value("mid").toString(), "10002");
    EXPECT_EQ(call("10003", 410, {{"noId", id}, {"page", "1"}, {"size", "14"}}).value("list").toArray().first().toObject().value("mid").toString(),
              "10001");
    EXPECT_TRUE(call("10003", 410, {{"noId", id}, {"page", "2"}, {"size", "14"}}).value("list").toArray().isEmpty());

    // Refusals: statistics below role 2, reads and loads outside the scope,
    // malformed pages.
    struct Case {
        const char *mid;
        int itype;
        Pairs extra;
    } refused[] = {
        {"10002", 408, {{"noId", id}}},
        {"10002", 409, {{"noId", id}, {"page", "1"}}},
        {"10002", 410, {{"noId", id}, {"page", "1"}}},
        {"10003", 409, {{"noId", id}, {"page", "0"}}},
        {"10003", 410, {{"noId", id}, {"size", "x"}}},
        {"10001", 407, {{"noIds", "x"}}},
        {"10001", 407, {{"noIds", "1"}}},
    };
    for (const Case &c : refused)
        EXPECT_LT(call(c.mid, c.itype, c.extra).value("ret").toInt(), 0) << c.mid << " " << c.itype;

    // A department-scoped notice is closed to lina (another department).
    const QString team = notices->publish(QJsonObject{{"from", "10001"}, {"title", "部门"}, {"content", "内容"},
                                                     {"scope", QJsonObject{{"scDps", QJsonArray{"30001"}}}}})
                             .value("id").toString();
    // Both ways in are closed, opening and reporting a read; otherwise someone outside the scope
    // could enter the statistics.
    EXPECT_LT(call("10002", 402, {{"noId", team}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10002", 407, {{"noIds", team}}).value("ret").toInt(), 0);

    // The whole company pages its non-readers by number and keeps reads over a restart.
    const QString all = notices->publish(QJsonObject{{"from", "10001"}, {"title", "全员"}, {"content", "内容"}})
                            .value("id").toString();
    const int unread = call("10001", 408, {{"noId", all}}).value("object").toObject().value("unRead").toInt();
    // More than 20 non-readers guarantee at least two pages of 14, so the loop below does turn a
    // page.
    ASSERT_GT(unread, 20);
    QSet<QString> seen;
    // Ends at the first page with fewer than 14 entries. If the total were a multiple, say 28,
    // pages 1 and 2 would be full and the empty page 3 would end it.
    for (int page = 1;; ++page) {
        const QJsonArray list = call("10001", 410, {{"noId", all}, {"page", QString::number(page)}, {"size", "14"}})
                                    .value("list").toArray();
        for (const QJsonValue &v : list)
            seen.insert(v.toObject().value("mid").toString());
        if (list.size() < 14)
            break;
    }
    // The set drops repeated members, so equal counts mean that no page repeated one and none was
    // skipped.
    EXPECT_EQ(seen.size(), unread);
    const QJsonObject saved = notices->saveState();
    GatewayNotice restored(gateway, *messages);
    restored.restoreState(saved);
    // The restored object is saved again and its readers compared, which covers the read that
    // 10002 reported earlier in this test.
    EXPECT_EQ(restored.saveState().value("readers"), saved.value("readers"));
}

TEST_F(GatewayNoticeTest, TheWorldSeedsANoticePartOfItsScopeHasRead)
{
    bool found = false;
    for (const QString &id : notices->noticeIds()) {
        // A notice that 10001 could not get statistics for would give an empty object and so two
        // zeros, which simply does not match.
        const QJsonObject counts = call("10001", 408, {{"noId", id}}).value("object").toObject();
        if (counts.value("readed").toInt() > 0 && counts.value("unRead").toInt() > 0)
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(GatewayNoticeTest, PublishingFromTheFormChecksWhoWhatAndWhom)
{
    // The form check asks this callback which departments a company has. Here 20001 has two and
    // any other company none, so 99999 is refused and 3000000001 accepted.
    notices->setDepartmentLookup([](const QString &coId) {
        return coId == "20001" ? QStringList{"30001", "3000000001"} : QStringList{};
    });
    // A form that is accepted as it stands, so each row below is refused for the one thing it
    // changes.
    const Pairs good{{"title", "年会"}, {"content", "周六年会"}, {"gmtCreate", "1700000000000"}};
    const struct {
        const char *mid;
        Pairs extra;
        const char *why;
    } refused[] = {
        {"10002", {}, "role 1"},
        {"10001", {{"title", "  "}}, "blank title"},
        {"10001", {{"content", ""}}, "empty content"},
        {"10001", {{"scMids", "10002,nobody"}}, "a stranger in the scope"},
        {"10001", {{"scDpIds", "99999"}}, "a department of no company"},
        {"10001", {{"fiId", "never-uploaded"}}, "a file it did not upload"},
        {"10001", {{"fiId", "1,2,3,4,5,6,7,8,9,10"}}, "ten files"},
        {"10001", {{"clId", "1"}}, "an unknown category"},
    };
    // Merges a row into the good form without sending a name twice. A row with a blank title
    // replaces the good title and still sends three fields; a row with "clId" finds no such name
    // in the form and adds a fourth.
    for (const auto &c : refused) {
        Pairs pairs;
        for (const auto &[key, value] : good) {
            const auto own = std::find_if(c.extra.cbegin(), c.extra.cend(), [&](const auto &p) { return p.first == key; });
            pairs.append({key, own == c.extra.cend() ? value : own->second});
        }
        for (const auto &extra : c.extra) {
            if (std::none_of(good.cbegin(), good.cend(), [&](const auto &p) { return p.first == extra.first; }))
                pairs.append(extra);
        }
        EXPECT_LT(call(c.mid, 404, pairs).value("ret").toInt(), 0) << c.why;
    }
    // None of the refused forms may have stored a notice.
    EXPECT_EQ(notices->noticeIds().size(), 30);

    Pairs scoped = good;
    scoped += Pairs{{"scMids", "10002"}, {"scDpIds", "3000000001"}};
    const QJsonObject answer = call("10001", 404, scoped);
    ASSERT_EQ(answer.value("ret").toInt(), 0) << answer.value("msg").toString().toStdString();
    const QJsonObject notice = answer.value("object").toObject();
    // The form sends department ids as text, while the stored notice holds an array of objects,
    // each with a "dpId".
    EXPECT_EQ(notice.value("scDps").toArray().first().toObject().value("dpId").toString(), "3000000001");
    // lina is told and may read it; wangqiang is outside its scope.
    EXPECT_EQ(call("10002", 402, {{"noId", notice.value("id").toString()}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10003", 402, {{"noId", notice.value("id").toString()}}).value("ret").toInt(), 0);
    // Reads the inbox from the message feature directly, without a 371 request.
    EXPECT_FALSE(messages->inbox("10002").isEmpty());

    // A copy names the attachments of the notice it copies.
    Pairs copy = good;
    // This path was not uploaded by the member in this test, yet it is accepted because a seeded
    // notice carries it; "never-uploaded" above belongs to no notice and is refused.
    copy += Pairs{{"fiId", "zo/pictures/office.jpg"}};
    const QJsonObject copied = call("10001", 404, copy).value("object").toObject();
    EXPECT_EQ(copied.value("imgUrl").toString(), "zo/pictures/office.jpg");
    EXPECT_EQ(copied.value("files").toArray().size(), 1);
}

// A notice is published through the outbox: a run may refuse or hold it like
// the other outbox codes, and once published again it is stored and told.
TEST_F(GatewayNoticeTest, PublishingGoesThroughTheOutboxControl)
{
    // The notice feature has to be told of the outbox through useOutbox(); only then do the
    // control's modes apply to 404.
    GatewayOutbox outbox(gateway);
    outbox.install();
    notices->useOutbox(outbox);
    const Pairs form{{"title", "年会"}, {"content", "周六年会"}, {"gmtCreate", "1700000000000"}};
    // The control is a plain form on its own path, not a signed gateway request. It sends ret and
    // msg with each mode.
    const auto control = [&](const QString &mode) {
        return http.post(gateway.baseUrl() + "local/outbox", "itype=404&mode=" + mode.toUtf8() + "&ret=-1&msg=busy").json();
    };

    ASSERT_EQ(control("refuse").value("ret").toInt(), 0);
    // Exactly -1, the value given to the control, and not just any negative code.
    EXPECT_EQ(call("10001", 404, form).value("ret").toInt(), -1);
    EXPECT_EQ(notices->noticeIds().size(), 30);

    ASSERT_EQ(control("publish").value("ret").toInt(), 0);
    // The same form that was refused before now passes, so the refusal came from the control and
    // not from the content.
    const QJsonObject answer = call("10001", 404, form);
    ASSERT_EQ(answer.value("ret").toInt(), 0) << answer.value("msg").toString().toStdString();
    const QString id = answer.value("object").toObject().value("id").toString();
    EXPECT_TRUE(notices->noticeIds().contains(id));
    EXPECT_EQ(call("10002", 402, {{"noId", id}}).value("ret").toInt(), 0);
}

TEST_F(GatewayNoticeTest, ADepartmentScopeReachesEveryColleagueOfItAndBelow)
{
    GatewayContacts contacts(gateway);
    contacts.install();
    // The notices resolve a department to its colleagues through the contacts, so the expected set
    // below is built from the same source.
    notices->useContacts(contacts);
    // 产品部 with the departments below it, as the contacts hold them.
    QSet<QString> tree{QStringLiteral("30003")};
    // Repeats until a pass adds nothing, because a row may come before its parent's row. If a
    // grandchild is listed before the child, the first pass adds the child and the second the
    // grandchild.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QJsonObject &row : contacts.departments(QStringLiteral("20001"))) {
            // Going through QVariant gives text for an id stored as a number or as a string;
            // QJsonValue::toString() would return an empty string for a number.
            const QString id = row.value("departmentId").toVariant().toString();
            if (!tree.contains(id) && tree.contains(row.value("parentId").toVariant().toString()))
                grew = tree.insert(id) != tree.end();
        }
    }
    QSet<QString> expected;
    for (const QJsonObject &row : contacts.colleagueRows()) {
        const QString mid = row.value("mid").toVariant().toString();
        // The publisher is left out, as the statistics do not count him.
        if (tree.contains(row.value("departmentId").toVariant().toString()) && mid != QLatin1String("10001"))
            expected.insert(mid);
    }
    // With only 10002 expected, the test could not tell the department's members from a single
    // one.
    ASSERT_GT(expected.size(), 1) << "more than lina";

    const QString id = notices->publish(QJsonObject{{"from", "10001"}, {"title", "产品部通知"}, {"content", "内容"},
                                                   {"scope", QJsonObject{{"scDps", QJsonArray{"30003"}}}}})
                           .value("id").toString();
    const QJsonObject counts = call("10001", 408, {{"noId", id}}).value("object").toObject();
    EXPECT_EQ(counts.value("readed").toInt(), 0);
    EXPECT_EQ(counts.value("unRead").toInt(), expected.size());
    QSet<QString> unread;
    for (int page = 1;; ++page) {
        const QJsonArray list =
            call("10001", 410, {{"noId", id}, {"page", QString::number(page)}, {"size", "14"}}).value("list").toArray();
        for (const QJsonValue &v : list)
            unread.insert(v.toObject().value("mid").toString());
        if (list.size() < 14)
            break;
    }
    // Comparing the sets and not just their sizes shows that the right colleagues were reached.
    EXPECT_EQ(unread, expected);
    // lina reads it: one read, one fewer unread.
    ASSERT_EQ(call("10002", 407, {{"noIds", id}}).value("ret").toInt(), 0);
    const QJsonObject after = call("10001", 408, {{"noId", id}}).value("object").toObject();
    EXPECT_EQ(after.value("readed").toInt(), 1);
    // The member moves from one count to the other, so the sum stays the size of the scope.
    EXPECT_EQ(after.value("unRead").toInt(), expected.size() - 1);
}

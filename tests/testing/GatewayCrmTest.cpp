// Clients of the fake gateway: 1501 lists only the asking member's followed
// clients of his company, applies every filter, measures nearby clients,
// refuses malformed values, and other members' edits arrive.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayCrm.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Member 10001 is the default asker in this fixture. Member 10002 is the colleague who shares
// clients with him, so he serves as the follower to filter by, the sender of edits and the
// receiver of change messages.
const QString kZhang = QStringLiteral("10001");
const QString kLi = QStringLiteral("10002");
// Inside the shipped places of Hangzhou, as the run command sets it.
const QString kHereX = QStringLiteral("30.274100");
// The pair goes out as pointx and pointy, where pointx holds the latitude (30.27) and pointy the
// longitude (120.16). Swapped, the first number would be no valid latitude.
const QString kHereY = QStringLiteral("120.155100");

// Googletest builds a new fixture object for each test, so a client created, edited or deleted in
// one test is unknown to the next. The tests reach the clients in two ways: through signed HTTP
// requests, as a member's program would, and through direct calls on crm, for seeded data, edits,
// delivery and saved state.
class GatewayCrmTest : public ::testing::Test {
protected:
    // The world is loaded before the gateway starts and before GatewayCrm is built on it. A failed
    // assertion here makes googletest skip the test body but still run TearDown, so TearDown may
    // use gateway but must not rely on crm being set.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        crm = std::make_unique<GatewayCrm>(gateway);
        crm->install();
    }
    void TearDown() override { gateway.stop(); }

    // Sends one 1501 request and returns the parsed answer. The same mid goes into the fields and
    // into the key lookup, so the request is signed as the member it names. Filters and paging
    // come through extra; without a size or page the gateway applies its own defaults.
    QJsonObject list(const Pairs &extra, const QString &mid = kZhang, const QString &coId = QStringLiteral("20001"))
    {
        Pairs pairs{{"itype", "1501"}, {"mCoId", coId}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // A request of zhangwei's in the company.
    QJsonObject post(const Pairs &extra)
    {
        // Unlike list(), this sets no itype, so the caller's extra fields must bring one.
        Pairs pairs{{"mCoId", "20001"}, {"mid", kZhang}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, kZhang))).json();
    }
    // Every client of one answer, all pages of 100.
    static QList<QJsonObject> rows(const QJsonObject &answer)
    {
        // Reads the list array of this one answer and asks for no further page. An answer without
        // a list gives an empty result, so where a refusal must be told from an empty page, the
        // caller has to check ret first.
        QList<QJsonObject> out;
        for (const QJsonValue &v : answer.value("list").toArray())
            out.append(v.toObject());
        return out;
    }
    static bool follows(const QJsonObject &client, const QString &mid)
    {
        // Splitting compares whole ids. A plain text search would find 1000 inside 10001 and count
        // the wrong member as a follower.
        return client.value("mids").toString().split(',').contains(mid);
    }

    FakeGateway gateway;
    HttpProbe http;
    // Held by pointer so that a test can swap in a new instance while the gateway keeps running.
    // Declared last, it is destroyed first, while gateway still exists.
    std::unique_ptr<GatewayCrm> crm;
};

TEST_F(GatewayCrmTest, SixtyClientsAroundTheShippedPlacesEachFollowedBySeededMembers)
{
    const QList<QJsonObject> all = crm->clients();
    ASSERT_EQ(all.size(), 60);
    // A set drops duplicates, so reaching 60 names for 60 clients proves that no two share a name.
    QSet<QString> names;
    for (const QJsonObject &c : all) {
        names.insert(c.value("customerName").toString());
        EXPECT_FALSE(c.value("mids").toString().isEmpty());
        // The status is sent as text. toInt() gives 0 for a missing or unreadable one, so this
        // lower bound catches that case too.
        EXPECT_GE(c.value("busiStatus").toString().toInt(), 1);
        EXPECT_LE(c.value("busiStatus").toString().toInt(), 5);
        EXPECT_FALSE(c.value("areaId").toString().isEmpty()) << c.value("areaName").toString().toStdString();
        // info is itself a JSON array stored as text. Text that doesn't parse gives an empty array
        // and fails against the size of 3.
        EXPECT_EQ(QJsonDocument::fromJson(c.value("info").toString().toUtf8()).array().size(), 3);
    }
    EXPECT_EQ(names.size(), 60);
}

TEST_F(GatewayCrmTest, ListsOnlyTheFollowedClientsPageByPage)
{
    const QJsonObject first = list({{"page", "1"}, {"size", "14"}});
    ASSERT_EQ(first.value("ret").toInt(), 0) << first.value("msg").toString().toStdString();
    const int total = first.value("total").toInt();
    // The total counts the matches of the whole list, not of the page. More than 14 guarantees a
    // second page for the checks below, and fewer than 60 shows that clients he does not follow
    // are left out.
    EXPECT_GT(total, 14);
    EXPECT_LT(total, 60);
    EXPECT_EQ(rows(first).size(), 14);
    // A size of 100 exceeds the 60 seeded clients, so one page holds the full list.
    for (const QJsonObject &c : rows(list({{"page", "1"}, {"size", "100"}})))
        EXPECT_TRUE(follows(c, kZhang));
    // Newest first, and the pages follow each other without overlap.
    const QList<QJsonObject> second = rows(list({{"page", "2"}, {"size", "14"}}));
    ASSERT_FALSE(second.isEmpty());
    // Compares row 14 with row 15 of the whole list. The comparison is strict, so a row repeated
    // at the page border would fail it as well as a wrong order.
    EXPECT_GT(rows(first).last().value("gmtCreate").toString().toLongLong(),
              second.first().value("gmtCreate").toString().toLongLong());
    // Page 99 would start after 98 * 14 = 1372 rows, far past the end. That gives an empty list.
    const QList<QJsonObject> last = rows(list({{"page", "99"}, {"size", "14"}}));
    EXPECT_TRUE(last.isEmpty());
}

TEST_F(GatewayCrmTest, FiltersNarrowTheList)
{
    // The unfiltered list is the yardstick: the cases below work out from it how many rows a
    // filter should leave.
    const QList<QJsonObject> all = rows(list({{"size", "100"}}));
    const QJsonObject deal = QJsonObject{{"dictKey", "customer_class"}, {"dictValue", "重点客户"}};
    // The info filter travels as the text of a JSON array with one object per chosen item, here a
    // single one.
    const QString info = QString::fromUtf8(QJsonDocument(QJsonArray{deal}).toJson(QJsonDocument::Compact));
    const struct {
        const char *name;
        Pairs pairs;
        // Restates the filter in the test's own terms, judged on the fields of a returned client.
        std::function<bool(const QJsonObject &)> keeps;
    } cases[] = {
        {"statuses", {{"busiStatuss", "1,4"}},
         [](const QJsonObject &c) { return c.value("busiStatus").toString() == "1" || c.value("busiStatus").toString() == "4"; }},
        {"item", {{"info", info}}, [](const QJsonObject &c) { return c.value("clientClassify").toString() == "重点客户"; }},
        {"follower", {{"fMid", kLi}}, [](const QJsonObject &c) { return follows(c, kLi); }},
        {"name", {{"type", "3"}, {"keyword", "杭州"}},
         [](const QJsonObject &c) { return c.value("customerName").toString().contains("杭州"); }},
        {"region", {{"type", "4"}, {"keyword", "上海"}},
         [](const QJsonObject &c) { return c.value("areaName").toString().contains("上海"); }},
        {"follower name", {{"type", "5"}, {"keyword", "李娜"}}, [](const QJsonObject &c) { return follows(c, kLi); }},
    };
    for (const auto &c : cases) {
        Pairs pairs = c.pairs;
        // Without a large size, a filter with many matches would be cut at the page limit and the
        // counts would differ for the wrong reason.
        pairs.append(qMakePair(QStringLiteral("size"), QStringLiteral("100")));
        const QJsonObject answer = list(pairs);
        ASSERT_EQ(answer.value("ret").toInt(), 0) << c.name << answer.value("msg").toString().toStdString();
        int expected = 0;
        // Suppose the list has 30 clients and 12 of them satisfy keeps: then the gateway must
        // return 12 rows for the same filter.
        for (const QJsonObject &client : all)
            expected += c.keeps(client) ? 1 : 0;
        EXPECT_EQ(rows(answer).size(), expected) << c.name;
        // This bound and the next keep the case meaningful. If no client or the full list matched,
        // a filter that drops everything or is ignored would still give the right count.
        EXPECT_GT(expected, 0) << c.name;
        EXPECT_LT(expected, all.size()) << c.name;
    }
}

TEST_F(GatewayCrmTest, NearbyClientsCarryTheirDistanceNearestFirst)
{
    // The request gives the distance in kilometres while the answer gives it in metres, so 10 here
    // becomes the limit of 10000 below.
    const QJsonObject answer =
        list({{"type", "2"}, {"distance", "10"}, {"pointx", kHereX}, {"pointy", kHereY}, {"size", "100"}});
    ASSERT_EQ(answer.value("ret").toInt(), 0) << answer.value("msg").toString().toStdString();
    const QList<QJsonObject> near = rows(answer);
    ASSERT_FALSE(near.isEmpty());
    // Holds the distance of the previous row. Starting at 0 also refuses a negative first
    // distance, and equal neighbours pass because the comparison allows them.
    double before = 0;
    for (const QJsonObject &c : near) {
        const double metres = c.value("distance").toString().toDouble();
        EXPECT_GE(metres, before);
        EXPECT_LE(metres, 10000);
        EXPECT_TRUE(c.value("areaName").toString().contains("杭州"));
        before = metres;
    }
    // Shanghai lies outside ten kilometres.
    EXPECT_LT(near.size(), int(rows(list({{"size", "100"}})).size()));
    // Far from every client: nothing.
    EXPECT_TRUE(rows(list({{"type", "2"}, {"distance", "10"}, {"pointx", "45.0"}, {"pointy", "90.0"}})).isEmpty());
}

TEST_F(GatewayCrmTest, MalformedValuesAndAnotherCompanyAreRefused)
{
    // Each row breaks one thing, so its name tells what the gateway failed to refuse. In the
    // status row, 1 is valid and 9 is not: one bad entry must refuse the whole value. The last row
    // sends no filter and changes just the company.
    const struct {
        const char *name;
        Pairs pairs;
        QString coId;
    } cases[] = {
        {"page", {{"page", "x"}}, "20001"},
        {"size", {{"size", "0"}}, "20001"},
        {"status", {{"busiStatuss", "1,9"}}, "20001"},
        {"info", {{"info", "{not json"}}, "20001"},
        {"follower", {{"fMid", "1 or 1=1"}}, "20001"},
        {"kind", {{"type", "7"}, {"keyword", "a"}}, "20001"},
        {"sort", {{"orderType", "9"}}, "20001"},
        {"nearby without a position", {{"orderType", "3"}, {"distance", "10"}}, "20001"},
        {"distance", {{"type", "2"}, {"distance", "-1"}, {"pointx", kHereX}, {"pointy", kHereY}}, "20001"},
        {"company", {}, "20002"},
    };
    for (const auto &c : cases) {
        const QJsonObject answer = list(c.pairs, kZhang, c.coId);
        // Uses EXPECT rather than ASSERT so that one accepted case does not hide the rest.
        EXPECT_EQ(answer.value("ret").toInt(), -1) << c.name;
        EXPECT_FALSE(answer.value("msg").toString().isEmpty()) << c.name;
    }
}

TEST_F(GatewayCrmTest, AFollowerEditReachesTheNextList)
{
    // The list holds clients of 10001, and fMid narrows them to those 10002 follows too, so the
    // client found is shared by both. value(0) of an empty list is an empty object, which the next
    // line catches.
    const QJsonObject client = rows(list({{"fMid", kLi}, {"size", "1"}})).value(0);
    ASSERT_FALSE(client.isEmpty());
    const QString id = client.value("customerId").toString();
    // Picks a status that surely differs from the present one: 5 becomes 1, and 2 becomes 5. An
    // edit without effect could not pass.
    const QString status = client.value("busiStatus").toString() == "5" ? "1" : "5";
    EXPECT_EQ(crm->edit({{"from", kLi}, {"customerId", id}, {"busiStatus", status}}).value("ret").toInt(), 0);
    // If the client dropped out of the list, the comparison in the loop would never run. This flag
    // turns that into a failure.
    bool seen = false;
    for (const QJsonObject &c : rows(list({{"size", "100"}})))
        if (c.value("customerId").toString() == id) {
            seen = true;
            EXPECT_EQ(c.value("busiStatus").toString(), status);
        }
    EXPECT_TRUE(seen);
    // Nobody else edits, and a status stays a status.
    EXPECT_EQ(crm->edit({{"from", "10099"}, {"customerId", id}, {"busiStatus", "2"}}).value("ret").toInt(), -1);
    // The sender is a follower here, so the status 8, outside 1 to 5, is what must cause the
    // refusal.
    EXPECT_EQ(crm->edit({{"from", kLi}, {"customerId", id}, {"busiStatus", "8"}}).value("ret").toInt(), -1);
}

TEST_F(GatewayCrmTest, ASaveIsToldToTheOtherFollowersOnly)
{
    QList<QPair<QString, QJsonObject>> told;
    // The callback refers to told, a local of this test, while crm lives on in the fixture.
    // Nothing may be delivered once the test body has ended.
    crm->setDelivery([&told](const QString &to, const QJsonObject &message) { told.append({to, message}); });
    const QJsonObject made = post({{"itype", "1500"},
                                   {"customer", R"({"customerName":"共同客户","busiStatus":"2"})"},
                                   {"mids", kZhang + "," + kLi}});
    ASSERT_EQ(made.value("ret").toInt(), 0) << made.value("msg").toString().toStdString();
    const QString id = made.value("object").toObject().value("customerId").toString();
    // Both members are in mids, yet there is one message: the member who saves is not told of his
    // own change.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.at(0).first, kLi);
    EXPECT_EQ(told.at(0).second.value("btype").toString(), QStringLiteral("1500"));
    EXPECT_EQ(told.at(0).second.value("content").toObject().value("customerId").toString(), id);
    const QJsonObject changed = post({{"itype", "1503"},
                                      {"customerId", id},
                                      {"customer", R"({"customerName":"共同客户","busiStatus":"4"})"},
                                      {"mids", kZhang + "," + kLi}});
    ASSERT_EQ(changed.value("ret").toInt(), 0) << changed.value("msg").toString().toStdString();
    // told is not cleared between the steps, so the second message is found at index 1.
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.at(1).first, kLi);
    EXPECT_EQ(told.at(1).second.value("btype").toString(), QStringLiteral("1503"));
    // The message carries the client as saved, with status 4 and not the 2 it was created with.
    EXPECT_EQ(told.at(1).second.value("content").toObject().value("busiStatus").toString(), QStringLiteral("4"));
    // A refused save tells nobody.
    EXPECT_NE(post({{"itype", "1503"}, {"customerId", id}, {"customer", R"({"customerName":"","busiStatus":"4"})"},
                    {"mids", kZhang}})
                  .value("ret")
                  .toInt(),
              0);
    EXPECT_EQ(told.size(), 2);
}

// A contact person added, changed or deleted is a change of the client to
// its other followers, with the contact persons as they now are.
TEST_F(GatewayCrmTest, AContactPersonSavedOrDeletedIsToldToTheOtherFollowers)
{
    // The client is created before the delivery is set, so its own 1500 message does not mix with
    // those of the contact person.
    const QJsonObject made = post({{"itype", "1500"},
                                   {"customer", R"({"customerName":"共同客户","busiStatus":"2"})"},
                                   {"linkMans", R"([{"linkName":"吴静"}])"},
                                   {"mids", kZhang + "," + kLi}});
    ASSERT_EQ(made.value("ret").toInt(), 0) << made.value("msg").toString().toStdString();
    const QString id = made.value("object").toObject().value("customerId").toString();
    QList<QPair<QString, QJsonObject>> told;
    crm->setDelivery([&told](const QString &to, const QJsonObject &message) { told.append({to, message}); });
    // The first case fills this with the id the gateway gave; the two later cases need it.
    QString added;
    const struct {
        const char *what;
        // A function and not a finished list of fields, because the id in added is not known while
        // the table is built. The lambdas read it by reference when the loop calls them.
        std::function<Pairs()> request;
        QString names;
    } cases[] = {
        {"added", [] { return Pairs{{"itype", "1507"}, {"linkMans", R"({"linkName":"钱同步"})"}}; }, "吴静,钱同步"},
        {"changed", [&] { return Pairs{{"itype", "1504"}, {"linkManId", added}, {"linkMans", R"({"linkName":"钱同"})"}}; },
         "吴静,钱同"},
        {"deleted", [&] { return Pairs{{"itype", "1506"}, {"linkManId", added}}; }, "吴静"},
    };
    for (const auto &c : cases) {
        // Each case counts from zero, so the size of 1 below belongs to this request alone.
        told.clear();
        Pairs pairs = c.request();
        pairs.append({"customerId", id});
        const QJsonObject answer = post(pairs);
        ASSERT_EQ(answer.value("ret").toInt(), 0) << c.what << answer.value("msg").toString().toStdString();
        if (added.isEmpty())
            added = answer.value("object").toObject().value("linkManId").toString();
        ASSERT_EQ(told.size(), 1) << c.what;
        EXPECT_EQ(told.at(0).first, kLi) << c.what;
        // The requests were 1507, 1504 and 1506, but the other follower receives the 1503 of a
        // changed client each time.
        EXPECT_EQ(told.at(0).second.value("btype").toString(), QStringLiteral("1503")) << c.what;
        const QJsonObject content = told.at(0).second.value("content").toObject();
        EXPECT_EQ(content.value("customerId").toString(), id) << c.what;
        // The names are joined by commas in their order: one contact, then two, then two with the
        // second renamed, then the first again.
        EXPECT_EQ(content.value("names").toString(), c.names) << c.what;
    }
    // A refused one tells nobody.
    told.clear();
    // The last case above has deleted this contact person, so a second deletion must fail.
    EXPECT_NE(post({{"itype", "1506"}, {"customerId", id}, {"linkManId", added}}).value("ret").toInt(), 0);
    EXPECT_NE(post({{"itype", "1507"}, {"customerId", id}, {"linkMans", R"({"linkName":""})"}}).value("ret").toInt(), 0);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(GatewayCrmTest, CreatedAndDeletedClientsOutliveARestart)
{
    auto post = [&](const Pairs &extra) {
        Pairs pairs{{"mCoId", "20001"}, {"mid", kZhang}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, kZhang))).json();
    };
    const QJsonObject made = post({{"itype", "1500"},
                                   {"customer", R"({"customerName":"重启客户","busiStatus":"2"})"},
                                   {"linkMans", R"([{"linkName":"周敏","linkMobile":"13500000001"}])"},
                                   {"mids", kZhang}});
    ASSERT_EQ(made.value("ret").toInt(), 0) << made.value("msg").toString().toStdString();
    const QString id = made.value("object").toObject().value("customerId").toString();
    // The list is newest first, so the client just created stands at index 0 and index 1 is
    // another one.
    const QString gone = rows(list({{"size", "2"}})).value(1).value("customerId").toString();
    ASSERT_NE(gone, id);
    ASSERT_EQ(post({{"itype", "1505"}, {"customerId", gone}}).value("ret").toInt(), 0);
    // Taken before crm is replaced below, since the old instance and what it holds are destroyed
    // there.
    const QJsonObject kept = crm->saveState();

    // A new start of the gateway: the world's clients, then what was kept.
    crm = std::make_unique<GatewayCrm>(gateway);
    // Installed after the old instance is gone, so requests reach the new one. The gateway itself
    // is not restarted.
    crm->install();
    // The state passes through JSON text, as it would through a file, so that a value which cannot
    // be serialised would show up as lost.
    crm->restoreState(QJsonDocument::fromJson(QJsonDocument(kept).toJson()).object());
    QStringList ids;
    for (const QJsonObject &c : crm->clients())
        ids.append(c.value("customerId").toString());
    EXPECT_TRUE(ids.contains(id));
    EXPECT_FALSE(ids.contains(gone));
    // The seeding brings the deleted client back at a new start. The deletion must therefore be
    // kept as a record of its own, or the client would reappear.
    ASSERT_EQ(crm->deletedClients().size(), 1);
    const QJsonObject detail = post({{"itype", "1502"}, {"customerId", id}});
    EXPECT_EQ(detail.value("object").toObject().value("customerName").toString(), QStringLiteral("重启客户"));
    // Ids go on from where they stopped.
    const QJsonObject next = post({{"itype", "1500"},
                                   {"customer", R"({"customerName":"又一个客户","busiStatus":"1"})"},
                                   {"mids", kZhang}});
    ASSERT_EQ(next.value("ret").toInt(), 0);
    // ids was collected after the restore and holds the seeded and the kept clients. An id counter
    // that began again could hand out one of them twice.
    EXPECT_FALSE(ids.contains(next.value("object").toObject().value("customerId").toString()));
}

}  // namespace

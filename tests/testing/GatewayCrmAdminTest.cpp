// CRM administration of the fake gateway: administrators only, view
// permissions that widen what 1501 shows, option lists the work bench then
// answers, and counts with their client lists.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayCrm.h"
#include "GatewayCrmAdmin.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace crmadmintest {

// Exercises the client administration of the fake gateway through requests made as three members
// of different roles. The fixture installs the client handler and then the administration handler
// built on it, so a permission or option saved by one request shows in what later requests answer.
// ask() sends as a chosen member, visibleTo() collects the clients a member is shown, and
// followedBy() works out from stored data those he follows; the permission tests compare the two
// sets. The restart test rebuilds both handlers from their saved state.
const QString kAdminZhang = QStringLiteral("10001");  // role 3
const QString kAdminLi = QStringLiteral("10002");     // role 1
const QString kAdminWang = QStringLiteral("10003");   // role 2

class GatewayCrmAdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        crm = std::make_unique<GatewayCrm>(gateway);
        crm->install();
        admin = std::make_unique<GatewayCrmAdmin>(gateway, *crm);
        admin->install();
    }
    void TearDown() override { gateway.stop(); }

    // The default member is the one allowed to change settings; tests pass another `mid` to check
    // a refusal or what a plain member sees.
    QJsonObject ask(int itype, const Pairs &extra, const QString &mid = kAdminZhang)
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    QSet<QString> visibleTo(const QString &mid)
    {
        // One page of 100 holds all 60 clients of this world, so the set is complete. A set also
        // keeps the order of the list out of the comparisons.
        QSet<QString> ids;
        for (const QJsonValue &v : ask(1501, {{"page", "1"}, {"size", "100"}}, mid).value("list").toArray())
            ids.insert(v.toObject().value("customerId").toString());
        return ids;
    }
    QSet<QString> followedBy(const QString &mid)
    {
        // Reads the stored clients, not an answer of the gateway, so the result does not depend on
        // the permission rules under test. `mids` is split at the commas and compared whole; a
        // text search would also find "10001" inside an id such as "210001".
        QSet<QString> ids;
        for (const QJsonObject &c : crm->clients())
            if (c.value("mids").toString().split(',').contains(mid))
                ids.insert(c.value("customerId").toString());
        return ids;
    }

    // Destruction runs in reverse order: `admin`, which is built on `crm`, goes first and the
    // gateway last.
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayCrm> crm;
    std::unique_ptr<GatewayCrmAdmin> admin;
};

TEST_F(GatewayCrmAdminTest, MembersBelowRoleThreeAreRefusedEveryChange)
{
    // 1518 and 1519 only read permissions, yet they are refused to these members like the requests
    // that write.
    const QList<QPair<int, Pairs>> asks{{1518, {{"page", "1"}, {"size", "100"}}},
                                        {1519, {{"empId", kAdminWang}}},
                                        {1520, {{"empId", kAdminLi}, {"mids", "all"}}},
                                        {1521, {{"empId", kAdminWang}}},
                                        {1529, {{"dictKey", "customer_class"}, {"info", "[{\"dictValue\":\"x\"}]"}}},
                                        {1530, {{"dictKey", "customer_class"}, {"type", "2"}}},
                                        {1826, {{"dictKey", "approve_method"}, {"info", "[{\"dictValue\":\"x\"}]"}}},
                                        {1827, {{"dictKey", "approve_method"}, {"type", "2"}}}};
    // Both lower roles go through the whole table, so 2 * 8 = 16 refusals are checked, each with a
    // message.
    for (const QString &member : {kAdminLi, kAdminWang})
        for (const auto &[itype, pairs] : asks) {
            const QJsonObject answer = ask(itype, pairs, member);
            EXPECT_NE(answer.value("ret").toInt(), 0) << itype;
            EXPECT_FALSE(answer.value("msg").toString().isEmpty()) << itype;
        }
    // A refusal alone does not prove that nothing was written: a 1520 that slipped through would
    // leave a permission for Li here and a second row in the list below.
    EXPECT_TRUE(admin->permission(kAdminLi).isEmpty());
    EXPECT_EQ(ask(1518, {{"page", "1"}}).value("list").toArray().size(), 1);  // the world's one, unchanged
}

TEST_F(GatewayCrmAdminTest, APermissionLetsAMemberSeeAnotherMembersClients)
{
    const QSet<QString> own = followedBy(kAdminLi);
    const QSet<QString> zhang = followedBy(kAdminZhang);
    // Zhang must follow some client that Li does not, or the union below would equal Li's own set
    // and the test would prove nothing.
    ASSERT_FALSE((zhang - own).isEmpty());
    EXPECT_EQ(visibleTo(kAdminLi), own);

    ASSERT_EQ(ask(1520, {{"empId", kAdminLi}, {"mids", kAdminZhang}}).value("ret").toInt(), 0);
    // A permission adds to the clients a member follows and takes none away, hence the union.
    EXPECT_EQ(visibleTo(kAdminLi), own | zhang);
    const QJsonObject range = ask(1519, {{"empId", kAdminLi}}).value("object").toObject();
    EXPECT_EQ(range.value("mids").toString(), kAdminZhang);
    EXPECT_EQ(range.value("empNames").toString(), QStringLiteral("张伟"));

    ASSERT_EQ(ask(1520, {{"empId", kAdminLi}, {"mids", "all"}}).value("ret").toInt(), 0);
    // "all" opens the whole client list, 60 in this world. Deleting the permission below brings
    // back exactly the clients he follows.
    EXPECT_EQ(visibleTo(kAdminLi).size(), 60);
    ASSERT_EQ(ask(1521, {{"empId", kAdminLi}}).value("ret").toInt(), 0);
    EXPECT_EQ(visibleTo(kAdminLi), own);
}

TEST_F(GatewayCrmAdminTest, UnknownMembersDepartmentsAndEmptyRangesAreRefused)
{
    // In order: an unknown member, an unknown id in the range, an unknown department, and no range
    // at all.
    for (const Pairs &pairs : QList<Pairs>{{{"empId", "999"}, {"mids", kAdminZhang}},
                                           {{"empId", kAdminLi}, {"mids", "999"}},
                                           {{"empId", kAdminLi}, {"scDpIds", "123456"}},
                                           {{"empId", kAdminLi}}}) {
        const QJsonObject answer = ask(1520, pairs);
        EXPECT_NE(answer.value("ret").toInt(), 0);
    }
    EXPECT_TRUE(admin->permission(kAdminLi).isEmpty());
    // Deleting a permission that does not exist is an error, not a silent success; this also
    // confirms that none of the four requests left one.
    EXPECT_NE(ask(1521, {{"empId", kAdminLi}}).value("ret").toInt(), 0);
}

TEST_F(GatewayCrmAdminTest, PermissionsPageByTheAskedSize)
{
    // With the one the world already holds, these two make three permissions: page 1 of size 2 has
    // two rows and page 2 the remaining one.
    ASSERT_EQ(ask(1520, {{"empId", kAdminLi}, {"mids", kAdminZhang}}).value("ret").toInt(), 0);
    ASSERT_EQ(ask(1520, {{"empId", kAdminZhang}, {"mids", "all"}}).value("ret").toInt(), 0);
    EXPECT_EQ(ask(1518, {{"page", "1"}, {"size", "2"}}).value("list").toArray().size(), 2);
    const QJsonArray second = ask(1518, {{"page", "2"}, {"size", "2"}}).value("list").toArray();
    ASSERT_EQ(second.size(), 1);
    // The permission saved last comes last. A range of "all" is shown by a fixed phrase, not by a
    // list of names.
    EXPECT_EQ(second.at(0).toObject().value("empNames").toString(), QStringLiteral("所有人"));
    // Pages count from 1; page 0 is refused, not read as the first.
    EXPECT_NE(ask(1518, {{"page", "0"}}).value("ret").toInt(), 0);
}

TEST_F(GatewayCrmAdminTest, SavedOptionsAreAnsweredByTheWorkBenchRequestsAndKeepTheirIds)
{
    const QJsonArray before = ask(1528, {{"dictKey", "customer_class"}}).value("list").toArray();
    ASSERT_FALSE(before.isEmpty());
    const QString keptId = before.at(0).toObject().value("setId").toString();
    // The kept option carries its setId and the new one has none. The list sent replaces the
    // stored one, so exactly these two come back, however many there were before.
    QJsonArray info{QJsonObject{{"dictValue", before.at(0).toObject().value("dictValue")}, {"setId", keptId}},
                    QJsonObject{{"dictValue", "VIP"}}};
    ASSERT_EQ(ask(1529, {{"dictKey", "customer_class"},
                         {"info", QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))}})
                  .value("ret")
                  .toInt(),
              0);
    // Asked as Li, whose role may not save options: reading them is open to him.
    const QJsonArray after = ask(1528, {{"dictKey", "customer_class"}}, kAdminLi).value("list").toArray();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.at(0).toObject().value("setId").toString(), keptId);
    EXPECT_EQ(after.at(1).toObject().value("dictValue").toString(), QStringLiteral("VIP"));

    QJsonArray eleven;
    for (int i = 0; i < 11; ++i)
        eleven.append(QJsonObject{{"dictValue", QString::number(i)}});
    // Eleven options, a value of one blank, and text that is not JSON. The count after the loop
    // shows that none of them replaced the two saved options.
    for (const QString &bad : {QString::fromUtf8(QJsonDocument(eleven).toJson()), QStringLiteral("[{\"dictValue\":\" \"}]"),
                               QStringLiteral("not json")})
        EXPECT_NE(ask(1529, {{"dictKey", "customer_class"}, {"info", bad}}).value("ret").toInt(), 0);
    EXPECT_EQ(ask(1528, {{"dictKey", "customer_class"}}).value("list").toArray().size(), 2);

    // Finds the switch of one option list by its key. Both a missing key and a missing status give
    // -1, so neither can pass for 0, which means switched off.
    const auto status = [this](int itype, const QString &key) {
        for (const QJsonValue &v : ask(itype, {}).value("list").toArray())
            if (v.toObject().value("dictKey").toString() == key)
                return v.toObject().value("status").toInt(-1);
        return -1;
    };
    // The request's `type` and the stored `status` use different numbers: type 2 switches a list
    // off and gives status 0, type 1 switches it on and gives status 1.
    ASSERT_EQ(ask(1530, {{"dictKey", "customer_class"}, {"type", "2"}}).value("ret").toInt(), 0);
    EXPECT_EQ(status(1527, "customer_class"), 0);
    ASSERT_EQ(ask(1827, {{"dictKey", "approve_source"}, {"type", "1"}}).value("ret").toInt(), 0);
    EXPECT_EQ(status(1824, "approve_source"), 1);
}

TEST_F(GatewayCrmAdminTest, SavedSettingsOutliveARestart)
{
    const QJsonArray before = ask(1528, {{"dictKey", "customer_class"}}).value("list").toArray();
    // Starts from the options already there, ids included, so the first one can be compared after
    // the restart.
    QJsonArray info = before;
    info.append(QJsonObject{{"dictValue", "战略客户"}});
    ASSERT_EQ(ask(1529, {{"dictKey", "customer_class"},
                         {"info", QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))}})
                  .value("ret")
                  .toInt(),
              0);
    ASSERT_EQ(ask(1530, {{"dictKey", "customer_level"}, {"type", "2"}}).value("ret").toInt(), 0);
    ASSERT_EQ(ask(1520, {{"empId", kAdminLi}, {"mids", kAdminZhang}}).value("ret").toInt(), 0);
    const QJsonObject keptCrm = crm->saveState();
    // Passes through JSON text and back, as a state kept in a file would, so anything that does
    // not survive the text form is missing from what is restored.
    const QJsonObject kept = QJsonDocument::fromJson(QJsonDocument(admin->saveState()).toJson()).object();

    // A new start of the gateway: the world's settings, then what was kept.
    admin.reset();
    // This assignment destroys the old client handler, which is why `admin`, built on it, was
    // reset first. Each new handler is installed before its kept state is laid over the world's
    // settings.
    crm = std::make_unique<GatewayCrm>(gateway);
    crm->install();
    crm->restoreState(keptCrm);
    admin = std::make_unique<GatewayCrmAdmin>(gateway, *crm);
    admin->install();
    admin->restoreState(kept);

    const QJsonArray after = ask(1528, {{"dictKey", "customer_class"}}).value("list").toArray();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.last().toObject().value("dictValue").toString(), QStringLiteral("战略客户"));
    EXPECT_EQ(after.first().toObject().value("setId"), before.first().toObject().value("setId"));
    // Stays false when the list is missing altogether, so a lost entry fails the test as well as a
    // lost switch.
    bool levelOff = false;
    for (const QJsonValue &v : ask(1527, {}).value("list").toArray())
        if (v.toObject().value("dictKey").toString() == QLatin1String("customer_level"))
            levelOff = v.toObject().value("status").toInt(-1) == 0;
    EXPECT_TRUE(levelOff);
    EXPECT_EQ(admin->permission(kAdminLi).value("mids").toString(), kAdminZhang);
    // A client may be filed under the kept option.
    const QJsonObject made =
        ask(1500, {{"customer", R"({"customerName":"重启后客户","busiStatus":"1","info":"[{\"dictKey\":\"customer_class\",\"dictValue\":\"战略客户\"}]"})"},
                   {"mids", kAdminZhang}});
    EXPECT_EQ(made.value("ret").toInt(), 0) << made.value("msg").toString().toStdString();
}

// A client form has a row form for these three only; any other item the
// settings offered could be enabled and then never filled in.
TEST_F(GatewayCrmAdminTest, TheSettingsOfferOnlyTheClientItemsAFormCanFill)
{
    const QJsonArray items = ask(1527, {}).value("list").toArray();
    // Without this an empty answer would pass, since the loop would check nothing.
    ASSERT_FALSE(items.isEmpty());
    const QStringList known{QStringLiteral("客户分类"), QStringLiteral("客户分级"), QStringLiteral("所属行业")};
    for (const QJsonValue &v : items)
        EXPECT_TRUE(known.contains(v.toObject().value("dictName").toString()))
            << v.toObject().value("dictName").toString().toStdString();
}

TEST_F(GatewayCrmAdminTest, CountsAndTheirClientListsAgreeAndStayWithTheirMember)
{
    const QJsonObject counts = ask(1525, {}).value("object").toObject();
    ASSERT_FALSE(counts.value("countId").toString().isEmpty());
    // A client has one status, so the five figures must add up to the number of clients the member
    // follows. The figures arrive as text, and the keys must match the answer's spelling exactly,
    // because an absent one would count as 0.
    int statuses = 0;
    for (const char *field : {"firstvisitCount", "intentionCount", "offerpriceCcount", "makeabargainCount", "postponeCount"})
        statuses += counts.value(field).toString().toInt();
    EXPECT_EQ(statuses, followedBy(kAdminZhang).size());
    const int intention = counts.value("intentionCount").toString().toInt();
    // Type 11 asks for the clients behind intentionCount, those with busiStatus 2. The list must
    // be as long as the count says.
    const QJsonArray list = ask(1526, {{"type", "11"}, {"page", "1"}, {"size", "100"}}).value("list").toArray();
    EXPECT_EQ(list.size(), intention);
    for (const QJsonValue &v : list) {
        EXPECT_EQ(v.toObject().value("busiStatus").toString(), QStringLiteral("2"));
        EXPECT_FALSE(v.toObject().value("customerParam").toString().isEmpty());
    }
    // A member sees his own figures only; an administrator anyone's.
    EXPECT_NE(ask(1525, {{"oid", kAdminZhang}}, kAdminLi).value("ret").toInt(), 0);
    EXPECT_EQ(ask(1525, {{"oid", kAdminLi}}).value("ret").toInt(), 0);
    // Type 14 names no list, so even an administrator is refused.
    EXPECT_NE(ask(1526, {{"type", "14"}}).value("ret").toInt(), 0);
}

}  // namespace crmadmintest

// Companies of the fake gateway: each member's own list, the rights of
// every company request, applications decided by message 803 and the
// members a dissolved company leaves.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayAccount.h"
#include "GatewayCompanies.h"
#include "GatewayContactMessages.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayAttendRules.h"
#include "GatewayContacts.h"
#include "GatewayCrm.h"
#include "GatewayCrmAdmin.h"
#include "GatewayDepartments.h"
#include "GatewayFileSystem.h"
#include "GatewayJoinApplications.h"
#include "GatewayMessages.h"
#include "GatewayStatistics.h"
#include "HttpProbe.h"
#include "SourceTree.h"

#include <QDateTime>
#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Runs a fake gateway inside the test process and speaks to it as the client would, with form
// posts to gateWay.do, then compares the JSON answers and the handlers' own state. SetUp loads a
// world and installs the account, message, contact and company handlers on one gateway; tests that
// need more handlers add them locally. Requests pass through call(), and ids() condenses a
// member's company list into short strings. State changed by one request is seen by the next, so
// the order of steps within a test matters. Restart tests save a handler's state and restore it
// into a newly built or newly installed one.
class GatewayCompaniesTest : public ::testing::Test {
protected:
    // The world is loaded before the server starts and before the handlers are built. The handlers
    // are then made in dependency order: contactMessages takes references to contacts and
    // messages, and companies takes pointers to contacts and contactMessages. A failed ASSERT here
    // ends SetUp, and the test body is then not run.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        account = std::make_unique<GatewayAccount>(gateway);
        account->install();
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        contactMessages = std::make_unique<GatewayContactMessages>(gateway, *contacts, *messages);
        contactMessages->install();
        // Both pointers are borrowed. The fixture owns the objects behind them and declares them
        // before companies, so they are destroyed after it.
        companies = std::make_unique<GatewayCompanies>(gateway, contacts.get(), contactMessages.get());
        companies->install();
    }

    // Posts one request as the given member and returns the whole answer: "ret" is 0 on success,
    // "msg" holds the reason, and the payload is in "object" or "list". coId goes out as mCoId,
    // the company the caller acts in. A company he merely asks about or applies to is passed as
    // "coId" in extra.
    QJsonObject call(const QString &mid, int itype, const QString &coId, const Pairs &extra = {})
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        // The field is left out rather than sent empty, as for a list of one's own companies or an
        // application to a company he is not in yet.
        if (!coId.isEmpty())
            pairs.append({"mCoId", coId});
        pairs += extra;
        // Below code 300 nothing is signed with the session key.
        const QString key = itype >= 300 ? loggedInKey(gateway, mid) : QString();
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, key)).json();
    }
    // One "coId:status" string per company, in the order of the answer, so comparisons with a full
    // list check the order too. In these strings 1 is a joined company, 2 an application still
    // open and 3 an application that was accepted: "20003:2" is an open application to company
    // 20003.
    QStringList ids(const QString &mid)
    {
        QStringList out;
        for (const QJsonValue &v : call(mid, GatewayCompanies::kMyCompanies, {}).value("list").toArray())
            out << v.toObject().value("coId").toString() + ":" + QString::number(v.toObject().value("status").toInt());
        return out;
    }

    // Their standing in the world decides what the tests expect. kZhang is super administrator of
    // 20001, plain member of 20002 and applicant to 20003. kLina is a plain member of 20001 and
    // runs 20002. kWang is a department administrator in 20001 and the administrator of 20004.
    const QString kZhang = "10001", kLina = "10002", kWang = "10003";
    // Declared before the handlers because members are destroyed in reverse order: the handlers
    // were built on this gateway and must be gone before it is.
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayAccount> account;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayContactMessages> contactMessages;
    std::unique_ptr<GatewayCompanies> companies;
};

TEST_F(GatewayCompaniesTest, EachMemberGetsHisOwnCompaniesWithStandingAndRole)
{
    // The third entry shows that a company he has merely applied to is listed as well, told apart
    // by its status 2.
    EXPECT_EQ(ids(kZhang), QStringList({"20001:1", "20002:1", "20003:2"}));
    EXPECT_EQ(ids(kLina), QStringList({"20001:1", "20002:1"}));
    // The first entry is 20001, as the order checked above shows. Role 3 is the super
    // administrator's.
    const QJsonObject first = call(kZhang, GatewayCompanies::kMyCompanies, {}).value("list").toArray().first().toObject();
    EXPECT_EQ(first.value("roleId").toInt(), 3);
    EXPECT_EQ(first.value("coNo").toString(), "886001");

    // A search by number also finds companies the caller has nothing to do with. Status 0 says so,
    // a value that does not occur in his own list.
    const QJsonArray found = call(kZhang, GatewayCompanies::kByNumber, {}, {{"coNo", "886004"}}).value("list").toArray();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().toObject().value("status").toInt(), 0);
    EXPECT_TRUE(call(kZhang, GatewayCompanies::kByNumber, {}, {{"coNo", "000000"}}).value("list").toArray().isEmpty());
    // The caller has no standing in 20004 and still learns who runs it, which he needs to know
    // before he applies. The company is therefore named by coId in the extra pairs and not by
    // mCoId.
    const QJsonObject admin = call(kZhang, GatewayCompanies::kAdministrator, {}, {{"coId", "20004"}}).value("object").toObject();
    EXPECT_EQ(admin.value("mid").toString(), kWang);
    EXPECT_FALSE(admin.value("mName").toString().isEmpty());
}

// One table of requests against the same gateway. A refused row must leave the state as it was,
// and the checks after the loop look for traces of the refused ones as well as for the effect of
// the accepted ones.
TEST_F(GatewayCompaniesTest, EveryRequestHoldsToTheCallersStandingAndRole)
{
    // "what" is printed when a row fails, and "accepted" is compared with whether the answer's ret
    // is 0. The reason given for a refusal is not compared here.
    struct Case {
        const char *what;
        QString caller;
        int itype;
        QString coId;
        Pairs extra;
        bool accepted;
    };
    // Order matters because the rows share one state. The refused rows come first and the accepted
    // ones last, since those change it. Among the accepted ones, the switch to the application at
    // 20003 must precede its cancellation, after which there would be nothing to switch to.
    const QList<Case> cases = {
        {"save by a plain member", kLina, GatewayCompanies::kSave, "20001", {{"coName", "改名"}}, false},
        {"save by a department administrator", kWang, GatewayCompanies::kSave, "20001", {{"coName", "改名"}}, false},
        {"save by an applicant", kZhang, GatewayCompanies::kSave, "20003", {{"coName", "改名"}}, false},
        {"transfer by a plain member", kLina, GatewayCompanies::kTransfer, "20001", {{"memberId", kLina}}, false},
        {"transfer to a stranger", kZhang, GatewayCompanies::kTransfer, "20004", {{"memberId", kWang}}, false},
        {"transfer to an applicant", kWang, GatewayCompanies::kTransfer, "20003", {{"memberId", kZhang}}, false},
        {"dissolve by a department administrator", kWang, GatewayCompanies::kDissolve, "20001", {}, false},
        {"dissolve by a plain member", kZhang, GatewayCompanies::kDissolve, "20002", {}, false},
        {"quit by a stranger", kZhang, GatewayCompanies::kQuit, "20004", {}, false},
        {"quit by an applicant", kZhang, GatewayCompanies::kQuit, "20003", {}, false},
        {"cancel without an application", kLina, GatewayCompanies::kCancelApplication, "20003", {}, false},
        {"switch to a stranger's company", kZhang, GatewayCompanies::kSwitch, "20004", {{"loginNo", "zhangwei"}}, false},
        {"switch by someone else to a company", kLina, GatewayCompanies::kSwitch, "20003", {{"loginNo", "lina"}}, false},
        {"apply as a member", kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coId", "20001"}, {"pushType", "18"}}, false},
        {"create with a one-letter name", kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coName", "a"}}, false},
        {"create with a plus sign", kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coName", "a+b公司"}}, false},
        {"switch to a joined company", kZhang, GatewayCompanies::kSwitch, "20002", {{"loginNo", "zhangwei"}}, true},
        {"switch to his own application", kZhang, GatewayCompanies::kSwitch, "20003", {{"loginNo", "zhangwei"}}, true},
        {"cancel his own application", kZhang, GatewayCompanies::kCancelApplication, "20003", {}, true},
        {"save by the super administrator", kZhang, GatewayCompanies::kSave, "20001", {{"fullName", " "}}, true},
    };
    for (const Case &c : cases) {
        const QJsonObject answer = call(c.caller, c.itype, c.coId, c.extra);
        // EXPECT and not ASSERT, so one wrong row does not hide the results of the rows after it.
        EXPECT_EQ(answer.value("ret").toInt() == 0, c.accepted) << c.what;
    }
    // A full name of one blank is accepted and stored as empty. A null QString compares equal to
    // an empty one, so QString() serves as the expected value.
    EXPECT_EQ(companies->company("20001").value("fullName").toString(), QString());
    // Three refused rows tried to rename a company, two of them this one. The accepted save sent
    // no coName, so it must keep the old name instead of clearing it.
    EXPECT_EQ(companies->company("20001").value("coName").toString(), QString("示例科技有限公司"));
    // The application was in the world's data at the start and is gone because of the accepted
    // cancellation.
    EXPECT_FALSE(ids(kZhang).contains("20003:2"));
}

// Follows one application from request to use: kZhang applies to 20004, kWang is told, a message
// of type 803 carries the decision, and the applicant can then switch to the company.
TEST_F(GatewayCompaniesTest, AnApplicationReachesTheAdministratorsAndTheDecisionAdmits)
{
    // The inbox may already hold messages from the world, so the test compares the growth and not
    // the total.
    const int before = messages->inbox(kWang).size();
    // The same request code creates a company when given coName and applies to one when given
    // coId.
    ASSERT_EQ(call(kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coId", "20004"}, {"joinReason", "我是张伟"}}).value("ret").toInt(), 0);
    EXPECT_EQ(messages->inbox(kWang).size(), before + 1);
    EXPECT_TRUE(ids(kZhang).contains("20004:2"));

    QString error;
    // The decision travels as a contact message. Both from and to name the applicant, coId names
    // the company and status 1 accepts. A negative result means the message was not taken, and
    // error then holds the reason.
    ASSERT_GE(contactMessages->send({{"btype", 803}, {"from", kZhang}, {"to", kZhang}, {"coId", "20004"}, {"status", 1}}, &error), 0)
        << error.toStdString();
    // The entry moves from 2 to 3 and not to 1: admission by application stays distinguishable
    // from the membership the world started with. The switch below shows that 3 counts as being a
    // member.
    EXPECT_TRUE(ids(kZhang).contains("20004:3"));
    EXPECT_EQ(call(kZhang, GatewayCompanies::kSwitch, "20004", {{"loginNo", "zhangwei"}}).value("ret").toInt(), 0);
}

// The same course as in the test before, but with a separate application store attached. The store
// lists the applications and takes the decision by a request, and the result must still appear in
// the applicant's company list.
TEST_F(GatewayCompaniesTest, WithTheApplicationStoreAnApplicationIsListedAndDecidedThere)
{
    GatewayJoinApplications store(gateway, *contacts, *messages, *contactMessages);
    store.install();
    // Connects the two sides. An application made through companies has to reach the store, and a
    // decision made in the store has to change the membership that companies reports.
    companies->useApplications(store, *contacts);
    // "mid:status" for the applications to 20004 as the given caller sees them. The status values
    // are those of ids(): 2 while open, 3 once accepted.
    const auto listed = [&](const QString &caller) {
        QStringList out;
        for (const QJsonValue &v : call(caller, GatewayJoinApplications::kList, "20004").value("list").toArray())
            out << v["mid"].toString() + ":" + QString::number(v["status"].toInt());
        return out;
    };
    // Two objects now take part in an application, and both could tell the administrator. A growth
    // of exactly one shows that they do not both do it.
    const int before = messages->inbox(kWang).size();
    ASSERT_EQ(call(kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coId", "20004"}, {"joinReason", "我是张伟"}}).value("ret").toInt(), 0);
    EXPECT_EQ(messages->inbox(kWang).size(), before + 1) << "the administrator is told once";
    EXPECT_TRUE(ids(kZhang).contains("20004:2"));
    EXPECT_EQ(listed(kWang), QStringList({kZhang + ":2"}));
    EXPECT_LT(call(kLina, GatewayJoinApplications::kList, "20004").value("ret").toInt(), 0) << "not a member there";

    // toVariant().toString() reads the id whether it is sent as a JSON number or as a string.
    // QJsonValue::toString() alone would give an empty string for a number.
    const QString id = call(kWang, GatewayJoinApplications::kList, "20004")["list"][0]["id"].toVariant().toString();
    ASSERT_EQ(call(kWang, GatewayJoinApplications::kDecide, "20004", {{"optype", "1"}, {"id", id}}).value("ret").toInt(), 0);
    EXPECT_TRUE(ids(kZhang).contains("20004:3"));
    // A decided application stays in the list with its new status instead of disappearing from it.
    EXPECT_EQ(listed(kWang), QStringList({kZhang + ":3"}));
}

// Covers the life of a company from the side of its super administrator: creation gives the role,
// dissolution removes the company from the members' lists and sends them a message, and a transfer
// hands the role to another member.
TEST_F(GatewayCompaniesTest, CreatingMakesTheCallerSuperAdministratorAndDissolvingTellsTheMembers)
{
    // The space inside the name is intended: a blank between characters is allowed, while the
    // table test above shows that a plus sign is refused.
    const QJsonObject created = call(kLina, GatewayCompanies::kCreateOrApply, {}, {{"coName", "李娜的 新公司"}});
    ASSERT_EQ(created.value("ret").toInt(), 0);
    const QJsonObject company = created.value("object").toObject();
    EXPECT_EQ(company.value("roleId").toInt(), 3);
    // A creator has status 1 at once. He passes through neither 2 nor 3, since there is nobody to
    // decide about him.
    EXPECT_TRUE(ids(kLina).contains(company.value("coId").toString() + ":1"));

    const int linaBefore = messages->inbox(kLina).size();
    // kZhang can do this because he holds role 3 in 20001. The count of kLina's messages is taken
    // just before, so that nothing from the creation above is included in it.
    ASSERT_EQ(call(kZhang, GatewayCompanies::kDissolve, "20001").value("ret").toInt(), 0);
    EXPECT_EQ(messages->inbox(kLina).size(), linaBefore + 1);
    EXPECT_FALSE(ids(kLina).contains("20001:1"));
    EXPECT_FALSE(ids(kZhang).contains("20001:1"));

    // The role passes on: the old super administrator may no longer dissolve.
    ASSERT_EQ(call(kLina, GatewayCompanies::kTransfer, "20002", {{"memberId", kWang}}).value("ret").toInt(), 0);
    EXPECT_NE(call(kLina, GatewayCompanies::kDissolve, "20002").value("ret").toInt(), 0);
    // The new holder of the role may still leave the company. That the request is accepted also
    // shows that the refused dissolution before it left 20002 in place.
    EXPECT_EQ(call(kWang, GatewayCompanies::kQuit, "20002").value("ret").toInt(), 0);
}

// Makes a company and an open application, saves the state, and restores it into a company handler
// on a fresh gateway. The second gateway is not started; its handler is asked through its C++
// methods, so no login is needed.
TEST_F(GatewayCompaniesTest, ARestartKeepsTheCompaniesAndTheirMembers)
{
    const QString created =
        call(kLina, GatewayCompanies::kCreateOrApply, {}, {{"coName", "李娜工作室"}}).value("object").toObject().value("coId").toString();
    ASSERT_EQ(call(kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coId", "20004"}, {"joinReason", "你好"}}).value("ret").toInt(), 0);
    const QJsonObject saved = companies->saveState();

    // A second gateway of the same world, as after a restart.
    FakeGateway restarted;
    QString error;
    ASSERT_TRUE(restarted.loadWorld(testingFile(QStringLiteral("world.json")), &error));
    GatewayCompanies again(restarted);
    again.install();
    // The world alone does not know the new company. Without this check, the ones after
    // restoreState would not prove that the saved state brought it.
    EXPECT_TRUE(again.company(created).isEmpty());
    again.restoreState(saved);
    EXPECT_EQ(again.company(created).value("coName").toString(), QStringLiteral("李娜工作室"));
    EXPECT_EQ(again.membership(kLina, created).value("roleId").toInt(), 3);
    // Open applications are part of the state too, not just memberships.
    EXPECT_EQ(again.membership(kZhang, "20004").value("status").toInt(), 2);
    // Compares the whole lists, and so their order and each field, with what the first handler
    // still reports.
    EXPECT_EQ(again.companiesOf(kZhang), companies->companiesOf(kZhang));
    // The next company does not take an id already given.
    EXPECT_EQ(again.saveState().value("nextId"), saved.value("nextId"));
}

// A switch holds for every later login, also after a restart, while he is
// in the company; a company he is not in is refused and changes nothing.
TEST_F(GatewayCompaniesTest, TheLoginAnswersNameTheCompanyOfHisLastSwitch)
{
    // A QQ login names an open id and no member, so the id has to be tied to kZhang first. The
    // second gateway further down needs its own binding.
    account->bindOpenId("qq-zhang", kZhang);
    // Three ways for the same member to log in. Their codes are below 300, so the posts are built
    // without a session key, which he would not have before a login anyway.
    const QList<std::pair<const char *, Pairs>> logins = {
        {"password", {{"itype", "202"}, {"loginNo", "zhangwei"}, {"pwd", "af8d36ab888eec0f1527d757f123b8e8"}}},
        {"SMS code", {{"itype", "222"}, {"phoneNo", "13800000001"}, {"checkCode", "123456"}}},
        {"QQ", {{"itype", "203"}, {"loginNo", "qq-zhang"}}},
    };
    // "coId:coName:roleId:joinStatus" of each login kind's session record.
    auto sessions = [&](FakeGateway &on) {
        QStringList out;
        for (const auto &[kind, pairs] : logins) {
            Pairs all = pairs;
            // The member id is sent as 0, because the client learns its own id from the answer to
            // the login.
            all += Pairs{{"mid", "0"}, {"version", "5.32"}};
            const QJsonObject o = http.post(on.baseUrl() + "gateWay.do", body(all, QString())).json().value("object").toObject();
            // The three strings go in by one arg() call, so a percent sign inside a company name
            // would not be taken for a further placeholder. A finished line reads "password
            // 20001:示例科技有限公司:3:1".
            out << QStringLiteral("%1 %2:%3:%4:%5")
                       .arg(QLatin1String(kind), o.value("coId").toString(), o.value("coName").toString())
                       .arg(o.value("roleId").toInt())
                       .arg(o.value("joinStatus").toInt());
        }
        return out;
    };
    // Expects the same company from all three login kinds, in the order of the table above.
    auto all = [](const QString &company) {
        return QStringList{"password " + company, "SMS code " + company, "QQ " + company};
    };
    // The numbers at the end are role and join status: 3:1 as super administrator of the first
    // company, 1:1 as plain member of the second.
    const QString world = "20001:示例科技有限公司:3:1";
    const QString studio = "20002:示例设计工作室:1:1";
    EXPECT_EQ(sessions(gateway), all(world));

    ASSERT_EQ(call(kZhang, GatewayCompanies::kSwitch, "20002", {{"loginNo", "zhangwei"}}).value("ret").toInt(), 0);
    EXPECT_EQ(sessions(gateway), all(studio));
    // Refused with a reason, and his record stays.
    const QJsonObject refused = call(kZhang, GatewayCompanies::kSwitch, "20004", {{"loginNo", "zhangwei"}});
    EXPECT_NE(refused.value("ret").toInt(), 0);
    EXPECT_EQ(refused.value("msg").toString(), QStringLiteral("你不是该企业成员"));
    // His own application is answered but is no company he is in.
    EXPECT_EQ(call(kZhang, GatewayCompanies::kSwitch, "20003", {{"loginNo", "zhangwei"}}).value("ret").toInt(), 0);
    // The switch to 20003 was answered with success, yet the logins still name 20002. Success of
    // the request is therefore no proof that the remembered company changed.
    EXPECT_EQ(sessions(gateway), all(studio));

    // A second gateway of the same world with the first one's state.
    FakeGateway restarted;
    QString error;
    ASSERT_TRUE(restarted.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
    ASSERT_TRUE(restarted.start());
    GatewayAccount account2(restarted);
    account2.install();
    account2.bindOpenId("qq-zhang", kZhang);
    GatewayContacts contacts2(restarted);
    contacts2.install();
    GatewayCompanies companies2(restarted, &contacts2);
    companies2.install();
    // Before the state is restored, the second gateway knows no switch and names the world's
    // company. The change on the next check is thus due to the restored state.
    EXPECT_EQ(sessions(restarted), all(world));
    // Just the state of the companies is carried over, not that of account or contacts, so the
    // last switch must be kept there.
    companies2.restoreState(companies->saveState());
    EXPECT_EQ(sessions(restarted), all(studio));

    // Once he quits it, his next login is in another of his companies; so
    // is hers once she dissolves the one she switched to.
    ASSERT_EQ(call(kZhang, GatewayCompanies::kQuit, "20002").value("ret").toInt(), 0);
    // The remembered company has to be dropped along with the membership, or the logins would name
    // a company he has left. Of those that remain, 20001 is named, while the one with the open
    // application is not.
    EXPECT_EQ(sessions(gateway), all(world));
    ASSERT_EQ(call(kLina, GatewayCompanies::kSwitch, "20002", {{"loginNo", "lina"}}).value("ret").toInt(), 0);
    ASSERT_EQ(call(kLina, GatewayCompanies::kDissolve, "20002").value("ret").toInt(), 0);
    const QJsonObject lina = http.post(gateway.baseUrl() + "gateWay.do",
                                       body({{"itype", "202"}, {"loginNo", "lina"}, {"pwd", "d690bd5bac717efe1389830314853176"},
                                             {"mid", "0"}, {"version", "5.32"}}, QString()))
                                 .json()
                                 .value("object")
                                 .toObject();
    // Here the company vanished as a whole instead of the member leaving it. The login must also
    // bring the role that belongs to the company it falls back to: 1 in 20001, not the 3 she held
    // in 20002.
    EXPECT_EQ(lina.value("coId").toString(), "20001");
    EXPECT_EQ(lina.value("roleId").toInt(), 1);
}

// A member admitted to a company another member had synced before, and one
// who quits it, are among the changes the other's next sync asks for.
TEST_F(GatewayCompaniesTest, AnAdmittedMemberAndOneWhoQuitsAreInTheIncrementalColleagueList)
{
    // A new company keeps the expected lists short: its creator is the sole member at first.
    const QString coId =
        call(kLina, GatewayCompanies::kCreateOrApply, {}, {{"coName", "李娜工作室"}}).value("object")["coId"].toString();
    ASSERT_FALSE(coId.isEmpty());
    // Loads the colleague list as kLina and returns the rows as "mid:status" along with the newest
    // modifyTime in them, or since if there are no rows. That time is what a client sends with its
    // next update. The times are compared as text, which is right for the year-first format they
    // use.
    const auto listed = [&](int itype, const QString &since) {
        QStringList out;
        QString latest = since;
        for (const QJsonValue &v : call(kLina, itype, coId, {{"page", "1"}, {"size", "100"}, {"modifyTime", since}})
                                       .value("list")
                                       .toArray()) {
            out << v["mid"].toString() + ":" + QString::number(v["status"].toInt());
            latest = std::max(latest, v["modifyTime"].toString());
        }
        return std::pair(out, latest);
    };
    // Lina's client loads the company once while she is alone in it.
    const auto [first, loaded] = listed(GatewayContacts::kCompanyLoad, "");
    ASSERT_EQ(first, QStringList({kLina + ":1"}));

    ASSERT_EQ(call(kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coId", coId}, {"joinReason", "我是张伟"}}).value("ret").toInt(), 0);
    // The application has changed something in the company, but a sync must not show him as a
    // colleague before he is admitted.
    EXPECT_TRUE(listed(GatewayContacts::kCompanyUpdate, loaded).first.isEmpty()) << "an application is no member";
    // Calls the handler directly, with 1 for acceptance. The path by message and the path through
    // the application store have tests of their own.
    companies->decideApplication(kZhang, coId, 1);
    const auto [joined, afterJoin] = listed(GatewayContacts::kCompanyUpdate, loaded);
    // The update holds just the row that changed since the load. The full load below has both
    // members and lists the newcomer first.
    EXPECT_EQ(joined, QStringList({kZhang + ":1"}));
    EXPECT_EQ(listed(GatewayContacts::kCompanyLoad, "").first, QStringList({kZhang + ":1", kLina + ":1"}));

    ASSERT_EQ(call(kZhang, GatewayCompanies::kQuit, coId).value("ret").toInt(), 0);
    // In colleague rows status 2 means that the member has left, unlike in ids(), where 2 is an
    // open application. He stays in the update as a row, so that a client which already stored him
    // learns to remove him.
    EXPECT_EQ(listed(GatewayContacts::kCompanyUpdate, afterJoin).first, QStringList({kZhang + ":2"}));

    // A restart keeps the times: what was synced is not sent again.
    const QJsonObject saved = contacts->saveState();
    // Installing the same object again and then restoring its saved state plays the part of a
    // restart. companies is left as it is.
    contacts->install();
    contacts->restoreState(saved);
    const auto [gone, afterQuit] = listed(GatewayContacts::kCompanyUpdate, afterJoin);
    EXPECT_EQ(gone, QStringList({kZhang + ":2"}));
    // An update asked for with the newest time already received brings nothing, so rows of exactly
    // that time are left out. A new change must therefore get a later time than the last one
    // handed out, even within the same second, or clients would miss it.
    EXPECT_TRUE(listed(GatewayContacts::kCompanyUpdate, afterQuit).first.isEmpty());
}

// A member's change of his own name is among the changes of every company
// he is in, the ones this class answers for too, also after a restart.
TEST_F(GatewayCompaniesTest, AMembersOwnRenameIsAChangeInEachOfHisCompanies)
{
    // 20003 held him as an applicant. He must be admitted first, as a rename is reported in
    // companies he is a member of.
    companies->decideApplication(kZhang, "20003", 1);
    // Synced once he is in: from then on only a change carries him.
    QString since = "2026-01-01 00:00:00";
    for (const QJsonValue &v : call(kWang, GatewayContacts::kCompanyUpdate, "20003", {{"page", "1"}, {"modifyTime", since}})
                                   .value("list")
                                   .toArray())
        since = std::max(since, v.toObject().value("modifyTime").toString());
    // Gives the name under which kZhang appears in the changes since that moment, or an empty
    // string when he is not among them. since is captured by reference and keeps its value for all
    // later calls.
    const auto changedName = [this, &since](const QString &coId) {
        const QJsonObject answer = call(kWang, GatewayContacts::kCompanyUpdate, coId, {{"page", "1"}, {"modifyTime", since}});
        for (const QJsonValue &v : answer.value("list").toArray())
            if (v.toObject().value("mid").toString() == kZhang)
                return v.toObject().value("mName").toString();
        return QString();
    };
    // The counter-check: his admission is already covered by since, so a name found further down
    // comes from the rename.
    EXPECT_EQ(changedName("20003"), QString());
    contacts->changeProfile(kZhang, {{"mName", "张伟新"}}, true);
    // Two companies with different origins of his membership: 20001, where the world has him, and
    // 20003, where he was admitted a moment ago.
    for (const char *coId : {"20001", "20003"})
        EXPECT_EQ(changedName(coId), QStringLiteral("张伟新")) << coId;

    // Started again on the same world with what was saved.
    const QJsonObject saved = contacts->saveState();
    contacts->install();
    contacts->restoreState(saved);
    // The same name set once more, now with false, must not take the restored change out of the
    // list.
    contacts->changeProfile(kZhang, {{"mName", "张伟新"}}, false);
    EXPECT_EQ(changedName("20003"), QStringLiteral("张伟新"));
}

// The request carries an id and the lists show a name, so the handler has to look the name up. The
// test checks this in a running gateway and after a restore, and that an unknown id is refused.
TEST_F(GatewayCompaniesTest, ASavedCityIsNamedInTheListAndAfterARestart)
{
    // The client sends only the picked city's id.
    ASSERT_EQ(call(kZhang, GatewayCompanies::kSave, "20001", {{"cityId", "88"}}).value("ret").toInt(), 0);
    // Takes a list and not a caller, so that it works for an answer received over HTTP and for the
    // result of companiesOf() alike.
    auto cityOf = [](const QJsonArray &list) {
        for (const QJsonValue &v : list)
            if (v.toObject().value("coId").toString() == "20001")
                return v.toObject().value("cityName").toString();
        return QString();
    };
    EXPECT_EQ(cityOf(call(kZhang, GatewayCompanies::kMyCompanies, {}).value("list").toArray()), QStringLiteral("浙江省宁波市"));

    FakeGateway restarted;
    QString error;
    ASSERT_TRUE(restarted.loadWorld(testingFile(QStringLiteral("world.json")), &error));
    GatewayCompanies again(restarted);
    again.install();
    again.restoreState(companies->saveState());
    EXPECT_EQ(cityOf(again.companiesOf(kZhang)), QStringLiteral("浙江省宁波市"));

    // An unknown city changes nothing.
    EXPECT_NE(call(kZhang, GatewayCompanies::kSave, "20001", {{"cityId", "999999"}, {"coName", "改名"}}).value("ret").toInt(), 0);
    EXPECT_NE(companies->company("20001").value("coName").toString(), QStringLiteral("改名"));
}

// Compares two sources of figures: a company made at run time is counted from what companies
// holds, while the one from the world keeps the figures given there.
TEST_F(GatewayCompaniesTest, StatisticsOfANewCompanyAreThoseOfTheCompanyHeld)
{
    GatewayStatistics statistics(gateway);
    statistics.install();
    // Without this link the statistics would have no way to learn of companies made after the
    // world was loaded.
    statistics.useCompanies(companies.get());
    // Taken before the creation as a lower bound, because the exact registration time cannot be
    // known here. reg_date is a count of milliseconds sent as text, hence the conversion before
    // comparing.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString created =
        call(kLina, GatewayCompanies::kCreateOrApply, {}, {{"coName", "李娜工作室"}}).value("object").toObject().value("coId").toString();
    ASSERT_FALSE(created.isEmpty());

    const QJsonObject figures = call(kLina, GatewayStatistics::kCompanyFigures, created).value("object").toObject();
    EXPECT_EQ(figures.value("company_id").toString(), created);
    // These figures are strings even though they hold numbers, whereas finCnt below is a JSON
    // number. The comparisons keep to the type in the answer: toString() on a JSON number would
    // return an empty string.
    EXPECT_EQ(figures.value("employee_count").toString(), "1");
    EXPECT_GE(figures.value("reg_date").toString().toLongLong(), before);
    for (const char *key : {"finish_task_count", "finish_project_count", "weibo_count", "discuss_count", "sign_count"})
        EXPECT_EQ(figures.value(key).toString(), "0") << key;
    const QJsonObject tasks = call(kLina, GatewayStatistics::kTaskCounts, created).value("object").toObject();
    EXPECT_EQ(tasks.value("finCnt").toInt(), 0);
    const QJsonArray ranking = call(kLina, GatewayStatistics::kPostRanking, created).value("list").toArray();
    // A member without any posts is ranked too, so the list of a new company has one row for its
    // creator and is not empty.
    ASSERT_EQ(ranking.size(), 1);
    EXPECT_EQ(ranking.first().toObject().value("mid").toString(), kLina);

    // A member admitted counts; the world's company keeps its own figures.
    ASSERT_EQ(call(kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coId", created}}).value("ret").toInt(), 0);
    companies->decideApplication(kZhang, created, 1);
    // The count follows the membership from 1 to 2 on acceptance. The 200 expected below for 20001
    // is unaffected by it.
    EXPECT_EQ(call(kLina, GatewayStatistics::kCompanyFigures, created).value("object").toObject().value("employee_count").toString(), "2");
    EXPECT_EQ(call(kZhang, GatewayStatistics::kCompanyFigures, "20001").value("object").toObject().value("employee_count").toString(), "200");
    EXPECT_GT(call(kZhang, GatewayStatistics::kTaskCounts, "20001").value("object").toObject().value("finCnt").toInt(), 10000);

    // The day it was made survives a restart.
    GatewayCompanies again(gateway);
    // This handler is restored but not installed, so it does not take over the gateway's requests.
    // It is asked directly for the creation time.
    again.restoreState(companies->saveState());
    EXPECT_EQ(again.figures(created)->created, companies->figures(created)->created);
}

}  // namespace

// Checks department and member administration in a company made at run time. A set of requests is
// tried by an outsider, a plain member and the super administrator; then the state moves to a
// second gateway, where the granted role must still work until its holder is removed.
TEST_F(GatewayCompaniesTest, TheSuperAdministratorOfANewCompanyAdministersItByTheSameRuleAlsoAfterARestart)
{
    GatewayDepartments departments(gateway, *contacts, contactMessages.get());
    departments.install();
    // lina makes a company; zhangwei joins it as a member, wangqiang does not.
    const QString coId =
        call(kLina, GatewayCompanies::kCreateOrApply, {}, {{"coName", "新建的公司"}}).value("object").toObject().value("coId").toString();
    ASSERT_FALSE(coId.isEmpty());
    ASSERT_EQ(call(kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coId", coId}}).value("ret").toInt(), 0);
    companies->decideApplication(kZhang, coId, 1);
    // Loads members (801) or departments as a map from id to row. The early modifyTime asks for
    // everything, and the size of 100 keeps the few rows on one page.
    const auto rowsOf = [&](const QString &caller, int itype) {
        QHash<QString, QJsonObject> out;
        for (const QJsonValue &v : call(caller, itype, coId, {{"page", "1"}, {"size", "100"}, {"modifyTime", "2000-01-01 00:00:00"}})
                                       .value("list").toArray())
            out.insert(v.toObject().value(itype == 801 ? "mid" : "departmentId").toVariant().toString(), v.toObject());
        return out;
    };
    EXPECT_EQ(rowsOf(kLina, 801).keys().size(), 2);
    EXPECT_TRUE(rowsOf(kLina, 830).isEmpty()) << "a new company has no departments";

    // Each administrative request: refused to an outsider and to a plain
    // member, taken from the super administrator.
    QString dept;
    struct Case {
        const char *name;
        int itype;
        std::function<Pairs()> pairs;
    };
    // The cases build on one another: the department must exist before it is renamed or given a
    // member, and the member must be in it before he is taken out. Making kZhang an administrator
    // comes last, since he must be refused as a plain member in all cases.
    const QList<Case> cases = {
        {"create a department", 366, [] { return Pairs{{"departmentName", "研发中心"}, {"mids", "10002"}}; }},
        {"rename it", 367, [&] { return Pairs{{"departmentId", dept}, {"departmentName", "研发总部"}}; }},
        {"put a member in", 368, [&] { return Pairs{{"departmentId", dept}, {"mids", "10001"}}; }},
        {"take him out", 369, [] { return Pairs{{"mids", "10001"}}; }},
        {"make him an administrator", 383, [] { return Pairs{{"mids", "10001"}, {"status", "6"}}; }},
    };
    for (const Case &c : cases) {
        // The refusals come before kLina's request. If one of them were carried out by mistake,
        // the caller's own rights could change, as in the last case, where kZhang asks for his own
        // promotion.
        for (const QString &refused : {kWang, kZhang})
            EXPECT_LT(call(refused, c.itype, coId, c.pairs()).value("ret").toInt(), 0) << c.name << " " << refused.toStdString();
        const QJsonObject answer = call(kLina, c.itype, coId, c.pairs());
        EXPECT_EQ(answer.value("ret").toInt(), 0) << c.name << " " << answer.value("msg").toString().toStdString();
        if (c.itype == 366)
            dept = answer.value("object").toObject().value("departmentId").toVariant().toString();
    }
    ASSERT_FALSE(dept.isEmpty());
    EXPECT_GT(dept.toLongLong(), 1000000) << "numbered apart from every other company's";
    EXPECT_EQ(rowsOf(kLina, 830).value(dept).value("departmentName").toString(), QStringLiteral("研发总部"));
    // kLina was named in the mids of the creating request, so creating a department also places
    // its first members.
    EXPECT_EQ(rowsOf(kZhang, 801).value(kLina).value("departmentId").toVariant().toString(), dept);
    // The request said status 6 and the membership now says role 4: the two fields use different
    // numbers for the same rank.
    EXPECT_EQ(companies->membership(kZhang, coId).value("roleId").toInt(), 4);
    // Now an administrator, zhangwei may; the world's company stays out of reach.
    EXPECT_EQ(call(kZhang, 366, coId, {{"departmentName", "市场部"}}).value("ret").toInt(), 0);
    // Her role counts just for her own company. In 20001 she is a plain member, so the same kind
    // of request is refused there.
    EXPECT_LT(call(kLina, 380, "20001", {{"departmentId", "30001"}}).value("ret").toInt(), 0);
    EXPECT_FALSE(messages->inbox(kZhang).isEmpty()) << "the other members hear of the changes";

    // A restart keeps the departments, the places and the roles.
    FakeGateway second;
    // The handlers are built in the same order as in SetUp. The state of contacts is restored
    // before companies2 is made on top of it, and the companies' own state follows.
    ASSERT_TRUE(second.loadWorld(testingFile(QStringLiteral("world.json"))));
    ASSERT_TRUE(second.start());
    GatewayAccount account2(second);
    account2.install();
    GatewayMessages messages2(second);
    messages2.install();
    GatewayContacts contacts2(second);
    contacts2.install();
    contacts2.restoreState(contacts->saveState());
    GatewayContactMessages contactMessages2(second, contacts2, messages2);
    contactMessages2.install();
    GatewayCompanies companies2(second, &contacts2, &contactMessages2);
    companies2.install();
    companies2.restoreState(companies->saveState());
    GatewayDepartments departments2(second, contacts2, &contactMessages2);
    departments2.install();
    // Does for the second gateway what call() does for the first. The session key has to come from
    // a login at that gateway. All codes asked here are above 300, so each request is signed.
    const auto ask = [&](const QString &mid, int itype, const Pairs &extra) {
        Pairs pairs{{"itype", QString::number(itype)}, {"mid", mid}, {"mCoId", coId}, {"s", "2"}, {"version", "5.32"},
                    {"page", "1"}, {"size", "100"}};
        pairs += extra;
        return http.post(second.baseUrl() + "gateWay.do", body(pairs, loggedInKey(second, mid))).json();
    };
    // Finds one row of a list by the text of its id. When there is none it returns an empty
    // object, whose fields read as 0 or empty and fail the comparisons below.
    const auto rowOf = [&](int itype, const QString &key, const QString &id) {
        for (const QJsonValue &v : ask(kLina, itype, {}).value("list").toArray())
            if (v.toObject().value(key).toVariant().toString() == id)
                return v.toObject();
        return QJsonObject();
    };
    // Two departments: the renamed one and the one kZhang created after his promotion.
    EXPECT_EQ(ask(kLina, 830, {}).value("list").toArray().size(), 2);
    EXPECT_EQ(rowOf(801, "mid", kLina).value("departmentId").toVariant().toString(), dept);
    // Accepted from kZhang, so his administrator role was restored with the company.
    EXPECT_EQ(ask(kZhang, 380, {{"departmentId", dept}}).value("ret").toInt(), 0);
    EXPECT_EQ(ask(kLina, 382, {{"mids", "10001"}}).value("ret").toInt(), 0);
    EXPECT_EQ(rowOf(801, "mid", kZhang).value("status").toInt(), 2) << "his row tells the others he left";
    // He could make a department before the removal. His rights must end with his membership,
    // although a row for him still exists.
    EXPECT_LT(ask(kZhang, 366, {{"departmentName", "又一个部门"}}).value("ret").toInt(), 0);
}

// Sends the same two requests before and after a role is granted. Since nothing else changes in
// between, the different answers show that attendance and CRM look at the current role and not at
// one read when they were installed.
TEST_F(GatewayCompaniesTest, ARoleGivenOnTheMemberPageCountsForAttendanceAndCrmSettingsToo)
{
    GatewayAttendance attendance(gateway);
    attendance.install();
    {
        // The store is shared with the handlers that answer requests, so its callbacks are set
        // under its mutex. The inner block frees the lock before any request is sent; holding it
        // longer could leave a handler waiting for it.
        std::lock_guard lock(attendance.store()->mutex);
        attendance.store()->roleIn = [this](const QString &mid, const QString &coId) { return contacts->roleIn(mid, coId); };
    }
    GatewayAttendanceAdmin attendanceAdmin(gateway, attendance);
    attendanceAdmin.install();
    GatewayCrm crm(gateway);
    crm.install();
    GatewayCrmAdmin crmAdmin(gateway, crm, contacts.get());
    crmAdmin.install();
    // Administrative requests of each: the company's positioning, the CRM permissions.
    const QList<std::pair<int, Pairs>> requests = {{GatewayAttendanceAdmin::kCoLocation, {}}, {1518, {{"page", "1"}}}};
    for (const auto &[itype, pairs] : requests)
        EXPECT_LT(call(kLina, itype, "20001", pairs).value("ret").toInt(), 0) << itype << " before";
    // zhangwei makes lina a company administrator.
    ASSERT_EQ(call(kZhang, 383, "20001", {{"mids", kLina}, {"status", "6"}}).value("ret").toInt(), 0);
    for (const auto &[itype, pairs] : requests)
        EXPECT_EQ(call(kLina, itype, "20001", pairs).value("ret").toInt(), 0) << itype << " after";
}

// A company made through 创建企业 has folders, attendance rules and CRM
// settings of its own, beginning as a new company's: no folders, no rules,
// no view permissions, the items every company starts with. They answer its
// members by their roles there and leave the world's company as it was.
TEST_F(GatewayCompaniesTest, ACreatedCompanyHasItsOwnFoldersAttendanceRulesAndCrmSettings)
{
    // One function tells several handlers the roles in a company, so that they all judge by the
    // same source. It captures the fixture, which outlives the handlers created in this test.
    const auto rolesIn = [this](const QString &coId) { return contacts->rolesIn(coId); };
    GatewayFileSystem fileSystem(gateway);
    fileSystem.setCompanyRoles(rolesIn);
    fileSystem.install();
    GatewayAttendance attendance(gateway);
    attendance.install();
    {
        std::lock_guard lock(attendance.store()->mutex);
        attendance.store()->roleIn = [this](const QString &mid, const QString &coId) { return contacts->roleIn(mid, coId); };
        attendance.store()->companyRoles = rolesIn;
    }
    GatewayAttendanceAdmin attendanceAdmin(gateway, attendance);
    attendanceAdmin.install();
    // The rules handler takes references to both attendance handlers, so they have to exist before
    // it and stay alive as long as it does.
    GatewayAttendRules attendRules(gateway, attendance, attendanceAdmin);
    attendRules.install();
    GatewayCrm crm(gateway);
    crm.install();
    crm.setCompanyRole([this](const QString &mid, const QString &coId) { return contacts->roleIn(mid, coId); });
    GatewayCrmAdmin crmAdmin(gateway, crm, contacts.get());
    crmAdmin.install();

    // lina makes a company; zhangwei joins it as a member, wangqiang does not.
    const QString coId =
        call(kLina, GatewayCompanies::kCreateOrApply, {}, {{"coName", "李娜的新公司"}}).value("object").toObject().value("coId").toString();
    ASSERT_FALSE(coId.isEmpty());
    ASSERT_EQ(call(kZhang, GatewayCompanies::kCreateOrApply, {}, {{"coId", coId}}).value("ret").toInt(), 0);
    companies->decideApplication(kZhang, coId, 1);
    // Also expects the request to succeed. An empty list from it therefore means that there is
    // nothing to list, and cannot be a refusal mistaken for an empty answer.
    const auto listOf = [&](const QString &mid, int itype, const QString &company, const Pairs &extra = {}) {
        const QJsonObject answer = call(mid, itype, company, extra);
        EXPECT_EQ(answer.value("ret").toInt(), 0) << itype << " " << answer.value("msg").toString().toStdString();
        return answer.value("list").toArray();
    };
    const Pairs root{{"ownType", "2"}, {"page", "1"}, {"size", "20"}};
    const Pairs ruleFields{{"atdRName", "新公司规则"}, {"isAll", "1"}, {"attendType", "1"}, {"onDTime", "09:00"},
                           {"offDTime", "18:00"}, {"dt", "300"}, {"rDates", R"([{"date":1},{"date":2}])"}};
    // Counts taken before anything is set up in the new company. They are compared again at the
    // end, which keeps the test free of fixed numbers from the world.
    const int worldFolders = int(listOf(kZhang, 1115, "20001", root).size());
    const int worldRules = int(listOf(kZhang, GatewayAttendanceAdmin::kRuleList, "20001", {{"size", "40"}}).size());
    QString zhangsWorldRule;
    {
        std::lock_guard lock(attendance.store()->mutex);
        zhangsWorldRule = attendance.store()->ruleOfMember.value(kZhang);
    }
    // Without a rule here, the comparison near the end would hold for two empty strings and prove
    // nothing.
    ASSERT_FALSE(zhangsWorldRule.isEmpty());

    // What a new company starts with.
    EXPECT_TRUE(listOf(kLina, 1115, coId, root).isEmpty());
    EXPECT_TRUE(listOf(kLina, GatewayAttendanceAdmin::kRuleList, coId, {{"size", "40"}}).isEmpty());
    EXPECT_TRUE(listOf(kLina, 1518, coId, {{"page", "1"}}).isEmpty());
    // The items are compared as whole arrays with those of 20001, so a new company starts with
    // equal entries and not just as many.
    EXPECT_EQ(listOf(kLina, 1527, coId), listOf(kZhang, 1527, "20001")) << "the items every company has";
    EXPECT_TRUE(listOf(kZhang, 1501, coId, {{"page", "1"}}).isEmpty()) << "no clients yet";

    // Refused to an outsider and to a plain member where it takes a role.
    struct Refusal {
        const char *name;
        QString mid;
        int itype;
        Pairs pairs;
    };
    // kWang is no member of the company and kZhang is a plain one. kWang is refused even for
    // reading what kZhang may read, such as the client items; kZhang is refused where an
    // administrative role is needed.
    const QList<Refusal> refusals = {
        {"an outsider reads the folders", kWang, 1115, root},
        {"a member makes a folder at the root", kZhang, 1101, {{"classifyType", "2"}, {"classifyName", "张伟的"}}},
        {"an outsider reads the rules", kWang, GatewayAttendanceAdmin::kRuleList, {{"size", "40"}}},
        {"a member makes a rule", kZhang, GatewayAttendRules::kAdd, ruleFields},
        {"a member reads the view permissions", kZhang, 1518, {{"page", "1"}}},
        {"an outsider reads the client items", kWang, 1527, {}},
        {"an outsider reads the clients", kWang, 1501, {{"page", "1"}}},
    };
    for (const Refusal &r : refusals)
        EXPECT_LT(call(r.mid, r.itype, coId, r.pairs).value("ret").toInt(), 0) << r.name;

    // The super administrator sets each up; the member sees what he may.
    const QJsonObject folder = call(kLina, 1101, coId, {{"classifyType", "2"}, {"classifyName", "合同"}});
    ASSERT_EQ(folder.value("ret").toInt(), 0) << folder.value("msg").toString().toStdString();
    // The id comes back as docId but is sent as classifyId in the requests for the folder's
    // rights.
    const QString folderId = folder.value("object").toObject().value("docId").toString();
    const QJsonArray seen = listOf(kZhang, 1115, coId, root);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().toObject().value("docName").toString(), QStringLiteral("合同"));
    EXPECT_EQ(seen.first().toObject().value("coId").toString(), coId);
    const QJsonObject rights = call(kLina, 1116, coId, {{"classifyId", folderId}});
    EXPECT_EQ(rights.value("ret").toInt(), 0) << rights.value("msg").toString().toStdString();
    // The folder becomes private with kLina as its manager. Managers are sent as ids each followed
    // by a comma, while downs and views are JSON arrays in text form, empty here.
    EXPECT_EQ(call(kLina, 1117, coId,
                   {{"classifyId", folderId}, {"isPublic", "2"}, {"managers", kLina + ","},
                    {"downs", "[]"}, {"views", "[]"}}).value("ret").toInt(), 0);
    EXPECT_TRUE(listOf(kZhang, 1115, coId, root).isEmpty()) << "a private folder that does not name him";
    // A manager must belong to the company whose folder it is. The request is refused although its
    // caller has the right to change the folder.
    EXPECT_LT(call(kLina, 1117, coId,
                   {{"classifyId", folderId}, {"isPublic", "1"}, {"managers", kWang + ","}, {"downs", "[]"}, {"views", "[]"}})
                  .value("ret").toInt(), 0) << "a manager from outside the company";

    const QJsonObject rule = call(kLina, GatewayAttendRules::kAdd, coId, ruleFields);
    ASSERT_EQ(rule.value("ret").toInt(), 0) << rule.value("msg").toString().toStdString();
    const QString rId = rule.value("object").toObject().value("rId").toString();
    ASSERT_EQ(listOf(kLina, GatewayAttendanceAdmin::kRuleList, coId, {{"size", "40"}}).size(), 1);
    // A plain member cannot make a rule but may read one that applies to him.
    const QJsonObject detail = call(kZhang, GatewayAttendance::kRule, coId, {{"rId", rId}});
    EXPECT_EQ(detail.value("ret").toInt(), 0) << detail.value("msg").toString().toStdString();
    // The rule was made with isAll set to 1 and names no members, so they are derived from the
    // company: its creator and the one admitted.
    EXPECT_EQ(listOf(kLina, GatewayAttendanceAdmin::kRuleMembers, coId).size(), 2) << "all staff: lina and zhangwei";

    ASSERT_EQ(call(kLina, 1520, coId, {{"empId", kZhang}, {"mids", kLina}}).value("ret").toInt(), 0);
    // The person who receives a view permission must be in the company, even when the rest of the
    // request is valid.
    EXPECT_LT(call(kLina, 1520, coId, {{"empId", kWang}, {"mids", "all"}}).value("ret").toInt(), 0) << "not of the company";
    const QJsonArray permitted = listOf(kLina, 1518, coId, {{"page", "1"}});
    ASSERT_EQ(permitted.size(), 1);
    EXPECT_EQ(permitted.first().toObject().value("coId").toString(), coId);
    // The options of a key are replaced and not added to: after sending one entry, the list read
    // by the member holds exactly that one.
    ASSERT_EQ(call(kLina, 1529, coId, {{"dictKey", "customer_class"}, {"info", R"([{"dictValue":"大客户"}])"}}).value("ret").toInt(), 0);
    const QJsonArray options = listOf(kZhang, 1528, coId, {{"dictKey", "customer_class"}});
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options.first().toObject().value("dictValue").toString(), QStringLiteral("大客户"));

    // The world's company is as it was.
    EXPECT_EQ(listOf(kZhang, 1115, "20001", root).size(), worldFolders);
    EXPECT_EQ(listOf(kZhang, GatewayAttendanceAdmin::kRuleList, "20001", {{"size", "40"}}).size(), worldRules);
    {
        // Reads the store under its mutex, as the gateway's handlers use the same object. The new
        // rule covers all staff, kZhang included, and still must not displace the one he has from
        // 20001.
        std::lock_guard lock(attendance.store()->mutex);
        EXPECT_EQ(attendance.store()->ruleOfMember.value(kZhang), zhangsWorldRule) << "his punches keep the world's rule";
    }
    EXPECT_NE(listOf(kZhang, 1528, "20001", {{"dictKey", "customer_class"}}), options);
    // He was given a view permission in the new company just before. Asked without a company, the
    // handler must not report it as one that holds for the world's company.
    EXPECT_TRUE(crmAdmin.permission(kZhang).isEmpty());

    // A restart keeps the new company's folders and settings apart.
    const QJsonObject keptFiles = fileSystem.saveState();
    const QJsonObject keptCrm = crmAdmin.saveState();
    GatewayFileSystem fileSystem2(gateway);
    fileSystem2.setCompanyRoles(rolesIn);
    fileSystem2.install();
    fileSystem2.restoreState(keptFiles);
    GatewayCrmAdmin crmAdmin2(gateway, crm, contacts.get());
    crmAdmin2.install();
    crmAdmin2.restoreState(keptCrm);
    // The private folder is asked for by its manager; kZhang would get an empty list even if it
    // had been restored correctly.
    EXPECT_EQ(listOf(kLina, 1115, coId, root).size(), 1);
    EXPECT_EQ(listOf(kZhang, 1115, "20001", root).size(), worldFolders);
    EXPECT_EQ(listOf(kLina, 1518, coId, {{"page", "1"}}).size(), 1);
    EXPECT_EQ(listOf(kZhang, 1528, coId, {{"dictKey", "customer_class"}}), options);
}

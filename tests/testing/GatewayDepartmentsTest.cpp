// Departments of the fake gateway: the world's tree under the generated
// departments, and 380 accepted only from an administrator of the company
// for one of its departments in use, after which 832, 357 and the other
// members' inboxes carry the change.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayDepartments.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "WorldGenerator.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// The services form a chain: contacts holds departments and colleagues, contactMessages turns
// changes into entries in the inboxes of messages, and departments handles the edits on top of
// both. The tests send an edit with call(), then read the result back with all() or from the
// inboxes. Each test starts with a newly loaded world, so one may retire or rename departments
// without regard for the others.
class GatewayDepartmentsTest : public ::testing::Test {
protected:
    // Each service takes the ones built before it, so this order cannot be changed. departments
    // gets contactMessages as a plain pointer and does not own it; the fixture keeps the object
    // alive.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        contactMessages = std::make_unique<GatewayContactMessages>(gateway, *contacts, *messages);
        contactMessages->install();
        departments = std::make_unique<GatewayDepartments>(gateway, *contacts, contactMessages.get());
        departments->install();
    }

    // Returns the whole answer, so a test can check ret, msg and the returned object. A refusal
    // shows as a negative ret with a text in msg.
    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {}, const QString &coId = "20001")
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", coId}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // Asks for one page of 5000 rows, so a caller need not page through the list. With since set,
    // modifyTime is added, which the update requests use to return just the rows changed from then
    // on.
    QJsonArray all(const QString &mid, int itype, const QString &since = QString())
    {
        Pairs extra{{"page", "1"}, {"size", "5000"}};
        if (!since.isEmpty())
            extra.append({"modifyTime", since});
        return call(mid, itype, extra).value("list").toArray();
    }

    const QString kZhang = "10001", kLina = "10002", kWang = "10003";
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayContactMessages> contactMessages;
    // Last in the list and so destroyed first, before the contactMessages it points to.
    std::unique_ptr<GatewayDepartments> departments;
};

}  // namespace

TEST_F(GatewayDepartmentsTest, TheWorldsTreeIsFourLevelsDeepUnderTheGeneratedDepartments)
{
    // Maps each department to its parent; a parent of 0 marks a top-level department.
    QHash<qint64, qint64> parent;
    for (const QJsonValue &v : all(kZhang, GatewayContacts::kDepartmentLoad))
        parent.insert(v["departmentId"].toInteger(), v["parentId"].toInteger());
    // Eight generated departments with five more each from the world on average: 8 * 6 = 48 in
    // total.
    EXPECT_EQ(parent.size(), 8 * 6);
    // The default of -1 matters: with the usual 0, a department missing from the list would pass
    // as a top-level one.
    for (const GeneratedDepartment &top : WorldGenerator::departments())
        EXPECT_EQ(parent.value(top.departmentId, -1), 0) << top.departmentId;
    int deepest = 0;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        // Counts the department itself and then climbs. One whose parent is top-level gets 2: the
        // loop steps to the parent, then finds 0 and ends. The limit of 10 stops the climb should
        // the parents form a circle.
        int depth = 1;
        for (qint64 up = it.value(); up != 0 && depth < 10; up = parent.value(up))
            ++depth;
        deepest = std::max(deepest, depth);
    }
    EXPECT_EQ(deepest, 4);

    // Counts members per department id, with 0 standing for those in none.
    QHash<qint64, int> members;
    int unassigned = 0, hidden = 0;
    for (const QJsonValue &v : all(kZhang, GatewayContacts::kCompanyLoad)) {
        const qint64 department = v["departmentId"].toInteger();
        ++members[department];
        if (department == 0) {
            ++unassigned;
            // Adds 1 for an unassigned member whose status is 3; a comparison counts as 0 or 1.
            hidden += v["status"].toInt() == 3;
        } else {
            // A colleague must not point to a department that the department list doesn't contain,
            // or the tree would have no place for him.
            EXPECT_TRUE(parent.contains(department)) << department;
        }
    }
    EXPECT_EQ(unassigned, 4);
    EXPECT_EQ(hidden, 0) << "none hidden: the header counts what the tree lists";
    int largest = 0;
    // The members without a department are in here too, but there are just 4 of them, so they
    // cannot make up a group of more than 20.
    for (int n : members)
        largest = std::max(largest, n);
    EXPECT_GT(largest, 20);
    // Seeded members keep their departments and roles.
    for (const QJsonValue &v : all(kZhang, GatewayContacts::kCompanyLoad))
        if (v["mid"].toString() == kZhang) {
            EXPECT_EQ(v["departmentId"].toInteger(), 30001);
        }
    // The three members stand for the three roles the later tests rely on: 3 may create top-level
    // departments, 2 may edit below them, and 1 may edit nothing.
    EXPECT_EQ(contacts->roleOf(kZhang), 3);
    EXPECT_EQ(contacts->roleOf(kWang), 2);
    EXPECT_EQ(contacts->roleOf(kLina), 1);
}

TEST_F(GatewayDepartmentsTest, AFurtherCompanysDepartmentsAreNumberedApartAndHoldItsColleagues)
{
    // A member stores one row per department id, whatever the company.
    QSet<qint64> mine, theirs;
    for (const QJsonObject &d : contacts->departments("20001"))
        mine.insert(d["departmentId"].toInteger());
    for (const QJsonObject &d : contacts->departments("20002"))
        theirs.insert(d["departmentId"].toInteger());
    EXPECT_EQ(theirs.size(), 8);
    // With one shared id, the row of one company would overwrite that of the other in the member's
    // store.
    EXPECT_FALSE(mine.intersects(theirs));
    // The same member asks, this time for the other company, and must get its colleagues with its
    // own department ids.
    const QJsonArray colleagues =
        call(kZhang, GatewayContacts::kCompanyLoad, {{"page", "1"}, {"size", "100"}}, "20002")["list"].toArray();
    // An empty answer would let the loop below pass without checking a single row.
    ASSERT_FALSE(colleagues.isEmpty());
    for (const QJsonValue &v : colleagues)
        EXPECT_TRUE(theirs.contains(v["departmentId"].toInteger()));
}

TEST_F(GatewayDepartmentsTest, RefusedUnlessAnAdministratorDeletesHisCompanysDepartmentInUse)
{
    // Gives company 20002 a department with a known id. The refusals that name 41001 then concern
    // a department that exists, and not merely an unknown number.
    contacts->putDepartment("20002", QJsonObject{{"departmentId", 41001}, {"parentId", 0},
                                                 {"departmentName", QStringLiteral("设计组")}, {"status", 1}});
    // 41001 appears twice: first asked for under the wrong company, then under the right one by a
    // member who is no administrator there.
    const struct {
        QString caller;
        QString coId;
        Pairs extra;
    } refused[] = {
        {kLina, "20001", {{"departmentId", "31001"}}},   // role 1, forged
        {kZhang, "20001", {{"departmentId", "41001"}}},  // another company's
        {kZhang, "20001", {{"departmentId", "99999"}}},  // unknown
        {kZhang, "20001", {}},                           // no department
        {kZhang, "20002", {{"departmentId", "41001"}}},  // not an administrator there
    };
    // Taken after 41001 was added and before the first refusal, so a difference at the end can
    // only come from a refused request.
    const QJsonArray before = all(kZhang, GatewayContacts::kDepartmentLoad);
    for (const auto &c : refused) {
        const QJsonObject answer = call(c.caller, GatewayDepartments::kDelete, c.extra, c.coId);
        EXPECT_LT(answer["ret"].toInt(), 0) << c.caller.toStdString() << " " << c.coId.toStdString();
        EXPECT_FALSE(answer["msg"].toString().isEmpty());
    }
    // Compares complete rows in their order, so a changed name, parent or status would show as
    // well as a missing department.
    EXPECT_EQ(all(kZhang, GatewayContacts::kDepartmentLoad), before);
}

TEST_F(GatewayDepartmentsTest, AnAcceptedDeletionRetiresTheSubtreeFreesItsMembersAndTellsTheOthers)
{
    // 研发部一组 (31006) with 一组A, 一组B and 一组A小队 below it.
    const QString since = "2026-01-01 00:00:00";
    // Collected before the deletion, which clears the department names this search relies on. The
    // names of the groups below begin with the same text, so the prefix finds the members of the
    // whole subtree.
    QSet<QString> inSubtree;
    for (const QJsonValue &v : all(kZhang, GatewayContacts::kCompanyLoad))
        if (v["departmentName"].toString().startsWith(QStringLiteral("研发部一组")))
            inSubtree.insert(v["mid"].toString());
    // With an empty set the final comparison could hold without a single member being freed.
    ASSERT_GT(inSubtree.size(), 20);
    // The inboxes are compared with their size before the deletion, as messages may already lie
    // there.
    const qsizetype linaInbox = messages->inbox(kLina).size();
    const qsizetype zhangInbox = messages->inbox(kZhang).size();

    // Role 2 is enough to delete here, and the request names just the top of the subtree.
    EXPECT_EQ(call(kWang, GatewayDepartments::kDelete, {{"departmentId", "31006"}})["ret"].toInt(), 0);

    QSet<qint64> retired;
    for (const QJsonValue &v : all(kZhang, GatewayContacts::kDepartmentUpdate, since)) {
        EXPECT_EQ(v["status"].toInt(), 0);
        retired.insert(v["departmentId"].toInteger());
    }
    // Equality works both ways: the departments below must be retired along with 31006, and no
    // other department may appear as changed.
    EXPECT_EQ(retired, (QSet<qint64>{31006, 31008, 31009, 31010}));
    QSet<QString> freed;
    for (const QJsonValue &v : all(kZhang, GatewayContacts::kCompanyUpdate, since)) {
        // A freed member stays in the company with department 0 and no department name.
        EXPECT_EQ(v["departmentId"].toInteger(), 0);
        EXPECT_TRUE(v["departmentName"].toString().isEmpty());
        freed.insert(v["mid"].toString());
    }
    EXPECT_EQ(freed, inSubtree);
    // Four departments and more than 20 members changed, yet the inbox grows by one: the deletion
    // is told once, as a whole.
    EXPECT_EQ(messages->inbox(kLina).size(), linaInbox + 1);
    EXPECT_EQ(messages->inbox(kZhang).size(), zhangInbox + 1);
    // The department still has a row but is no longer in use, so a second deletion is refused.
    EXPECT_LT(call(kWang, GatewayDepartments::kDelete, {{"departmentId", "31006"}})["ret"].toInt(), 0);
}

TEST_F(GatewayDepartmentsTest, EditsRefusedUnlessAnAdministratorNamesHisCompanysDepartmentsAndColleagues)
{
    // The other company's department must exist, so that the rows naming 41001 test whose it is
    // and not whether it is known.
    contacts->putDepartment("20002", QJsonObject{{"departmentId", 41001}, {"parentId", 0},
                                                 {"departmentName", QStringLiteral("设计组")}, {"status", 1}});
    const struct {
        QString caller;
        int itype;
        Pairs extra;
        // Rows that leave this out are sent for company 20001; one row overrides it.
        QString coId = "20001";
    } refused[] = {
        {kLina, GatewayDepartments::kCreate, {{"departmentName", "AB"}, {"parentId", "31001"}}},  // role 1, forged
        {kWang, GatewayDepartments::kCreate, {{"departmentName", "AB"}}},                     // top level needs 3
        {kZhang, GatewayDepartments::kCreate, {{"departmentName", "  "}}},                    // no name
        {kZhang, GatewayDepartments::kCreate, {{"departmentName", "A"}}},                     // too short
        {kZhang, GatewayDepartments::kCreate, {{"departmentName", QString(21, QChar(0x90E8))}, {"parentId", "31001"}}},  // too long
        {kZhang, GatewayDepartments::kCreate, {{"departmentName", "AB"}, {"parentId", "41001"}}},  // another company's
        {kZhang, GatewayDepartments::kCreate, {{"departmentName", "AB"}, {"mids", "10002,99999"}}},  // unknown member
        {kZhang, GatewayDepartments::kCreate, {{"departmentName", "AB"}}, "20002"},          // not his company there
        {kLina, GatewayDepartments::kRename, {{"departmentId", "31001"}, {"departmentName", "BC"}}},
        {kZhang, GatewayDepartments::kRename, {{"departmentId", "99999"}, {"departmentName", "BC"}}},
        {kZhang, GatewayDepartments::kRename, {{"departmentId", "31001"}}},
        {kZhang, GatewayDepartments::kRename, {{"departmentId", "31001"}, {"departmentName", QString(21, QChar(0x90E8))}}},
        {kLina, GatewayDepartments::kPutMembers, {{"departmentId", "31001"}, {"mids", "10002"}}},
        {kZhang, GatewayDepartments::kPutMembers, {{"departmentId", "41001"}, {"mids", "10002"}}},
        {kZhang, GatewayDepartments::kPutMembers, {{"departmentId", "31001"}}},
        {kLina, GatewayDepartments::kTakeOut, {{"mids", "10003"}}},
        {kZhang, GatewayDepartments::kTakeOut, {{"mids", "99999"}}},
        {kZhang, GatewayDepartments::kTakeOut, {}},
    };
    // Departments and colleagues are both kept for comparison, since an edit refused halfway could
    // have touched either. The row with members 10002 and 99999 shows why: the unknown one must
    // prevent both the new department and the move of 10002.
    const QJsonArray departmentsBefore = all(kZhang, GatewayContacts::kDepartmentLoad);
    const QJsonArray colleaguesBefore = all(kZhang, GatewayContacts::kCompanyLoad);
    for (const auto &c : refused) {
        const QJsonObject answer = call(c.caller, c.itype, c.extra, c.coId);
        EXPECT_LT(answer["ret"].toInt(), 0) << c.itype << " by " << c.caller.toStdString();
        EXPECT_FALSE(answer["msg"].toString().isEmpty());
    }
    // A bad name is named as such.
    EXPECT_EQ(call(kZhang, GatewayDepartments::kCreate, {})["msg"].toString(), QStringLiteral("请填写部门名称"));
    // The length is counted in characters, with 20 as the limit: 30 here and 21 in the table are
    // too long, while a single letter is too short.
    EXPECT_EQ(call(kZhang, GatewayDepartments::kCreate, {{"departmentName", QString(30, QChar(0x90E8))}})["msg"].toString(),
              QStringLiteral("部门名称为2-20个字"));
    // Read after the last two refusals as well, so these are covered too.
    EXPECT_EQ(all(kZhang, GatewayContacts::kDepartmentLoad), departmentsBefore);
    EXPECT_EQ(all(kZhang, GatewayContacts::kCompanyLoad), colleaguesBefore);
}

TEST_F(GatewayDepartmentsTest, CreateRenamePutAndTakeOutReachTheUpdatesAndTheOthersInboxes)
{
    // Loads the colleagues anew at each call, so it shows the state after the latest edit. A
    // member not listed gives -1, which keeps him apart from one with department 0.
    const auto departmentOf = [this](const QString &mid) {
        for (const QJsonValue &v : all(kZhang, GatewayContacts::kCompanyLoad))
            if (v["mid"].toString() == mid)
                return qMakePair(v["departmentId"].toInteger(), v["departmentName"].toString());
        return qMakePair(qint64(-1), QString());
    };
    // Five accepted changes follow: create, create below, rename, take out and put back. Each
    // should add at least one message to this inbox.
    const qsizetype linaInbox = messages->inbox(kLina).size();
    // A top-level department with two members; the server keeps the trimmed name.
    const QJsonObject made =
        call(kZhang, GatewayDepartments::kCreate, {{"departmentName", QStringLiteral(" 品质部 ")}, {"mids", "10002,10003"}});
    ASSERT_EQ(made["ret"].toInt(), 0);
    const QJsonObject row = made["object"].toObject();
    const qint64 id = row["departmentId"].toInteger();
    // The new id must lie above 31001, among the ids already given out or beyond them, and not be
    // a 0 from a missing field.
    EXPECT_GT(id, 31001);
    EXPECT_EQ(row["departmentName"].toString(), QStringLiteral("品质部"));
    EXPECT_EQ(row["parentId"].toInteger(), 0);
    // The members named in the request are moved in the same step, with both the id and the
    // trimmed name.
    EXPECT_EQ(departmentOf(kLina), qMakePair(id, QStringLiteral("品质部")));
    // A sub-department by a department administrator.
    const QJsonObject sub = call(kWang, GatewayDepartments::kCreate,
                                 {{"departmentName", QStringLiteral("检验组")}, {"parentId", QString::number(id)}});
    ASSERT_EQ(sub["ret"].toInt(), 0);
    // The new department may at once serve as a parent, here for an administrator with role 2.
    EXPECT_EQ(sub["object"].toObject()["parentId"].toInteger(), id);
    // Renamed: the members' rows follow.
    ASSERT_EQ(call(kZhang, GatewayDepartments::kRename,
                   {{"departmentId", QString::number(id)}, {"departmentName", QStringLiteral("质量部")}})["ret"].toInt(), 0);
    // The name is also stored in the rows of the members, so a rename has to update them and not
    // just the department.
    EXPECT_EQ(departmentOf(kWang), qMakePair(id, QStringLiteral("质量部")));
    bool renamed = false;
    // Looks for the id together with the new name; one matching row is enough to set the flag.
    for (const QJsonValue &v : all(kZhang, GatewayContacts::kDepartmentLoad))
        renamed |= v["departmentId"].toInteger() == id && v["departmentName"].toString() == QStringLiteral("质量部");
    EXPECT_TRUE(renamed);
    // Taken out, then put back under the sub-department.
    ASSERT_EQ(call(kZhang, GatewayDepartments::kTakeOut, {{"mids", "10002"}})["ret"].toInt(), 0);
    // Id and name must both be cleared, or the member would still show the name of a department he
    // has left.
    EXPECT_EQ(departmentOf(kLina), qMakePair(qint64(0), QString()));
    const QString subId = QString::number(sub["object"].toObject()["departmentId"].toInteger());
    ASSERT_EQ(call(kZhang, GatewayDepartments::kPutMembers, {{"departmentId", subId}, {"mids", "10002"}})["ret"].toInt(), 0);
    // The name is that of the sub-department itself, not of the one above it.
    EXPECT_EQ(departmentOf(kLina).second, QStringLiteral("检验组"));
    // Each change reached lina's inbox (zhang and wang acted).
    EXPECT_GE(messages->inbox(kLina).size(), linaInbox + 5);
}

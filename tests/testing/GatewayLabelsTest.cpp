// Labels of the fake gateway: the seeded labels page by page, creation,
// change and deletion with their checks (owner, members, name), and one
// store behind 1252, 1260, 831 and the friend rows.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayContacts.h"
#include "GatewayFriends.h"
#include "GatewayLabels.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Drives the label requests over HTTP as one of two members, mostly kMe. Labels are found by title
// through the lists the gateway answers, so the tests hold no label ids of their own. Friends and
// labels work on the same contacts object, which is how a change on one side can show on the
// other.
class GatewayLabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        friends = std::make_unique<GatewayFriends>(gateway, *contacts);
        friends->install();
        labels = std::make_unique<GatewayLabels>(gateway, *contacts);
        labels->install();
    }

    // A request of `mid`; `coId` empty sends no company.
    QJsonObject call(int itype, const Pairs &extra = {}, const QString &mid = kMe, const QString &coId = {})
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        // Leaving the field out is not the same as sending a company: without it a new label is a
        // friend label and the list holds labels of both kinds, with it only those of that
        // company.
        if (!coId.isEmpty())
            pairs.append({"mCoId", coId});
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // A missing or non-numeric `ret` reads as -99, so an empty answer counts as a refusal and
    // never as the success code 0.
    static int ret(const QJsonObject &answer) { return answer.value("ret").toInt(-99); }
    QJsonArray page(const Pairs &extra = {}, const QString &coId = {}, const QString &mid = kMe)
    {
        return call(1254, extra, mid, coId).value("list").toArray();
    }
    // Asks for a page of 1000 so that all labels fit on one. Returns 0 if the title is absent, and
    // the first match if a friend label and a company label share it.
    qint64 lidOf(const QString &title, const QString &mid = kMe)
    {
        for (const QJsonValue &v : page({{"size", "1000"}}, {}, mid))
            if (v.toObject().value("title").toString() == title)
                return v.toObject().value("lid").toInteger();
        return 0;
    }
    static QStringList titles(const QJsonArray &list)
    {
        QStringList out;
        for (const QJsonValue &v : list)
            out << v.toObject().value("title").toString();
        return out;
    }
    // `labelList` arrives as a string that itself contains a JSON array, so it has to be parsed a
    // second time. Text that does not parse gives an empty list.
    QStringList labelTitlesIn(const QString &labelList)
    {
        return titles(QJsonDocument::fromJson(labelList.toUtf8()).array());
    }

    // Static because the helpers above use it as a default argument, which C++ does not allow for
    // a non-static member.
    static inline const QString kMe = QStringLiteral("10001");
    static inline const QString kLina = QStringLiteral("10002");
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayFriends> friends;
    std::unique_ptr<GatewayLabels> labels;
};

}  // namespace

TEST_F(GatewayLabelsTest, SeededLabelsComePageByPageAndByCompany)
{
    EXPECT_EQ(titles(page({{"size", "1000"}})),
              (QStringList{"大学同学", "驴友", "项目组", "技术骨干"}));
    EXPECT_EQ(titles(page({{"size", "1000"}}, "20001")), (QStringList{"项目组", "技术骨干"}));
    EXPECT_EQ(titles(page({{"size", "1000"}}, {}, kLina)), (QStringList{"闺蜜", "设计评审"}));

    // Paging goes by label id and not by page number: `nextId` is the last id already received,
    // and the next page starts after it. With two per page, the four seeded titles split into two
    // and two without overlap.
    const QJsonArray first = page({{"size", "2"}});
    ASSERT_EQ(first.size(), 2);
    const QString after = QString::number(first.last().toObject().value("lid").toInteger());
    EXPECT_EQ(titles(page({{"size", "2"}, {"nextId", after}})), (QStringList{"项目组", "技术骨干"}));

    const QJsonObject big = page({{"size", "1000"}}, "20001").last().toObject();
    EXPECT_GT(big.value("fCount").toInt(), 20);
    EXPECT_EQ(big.value("coId").toString(), "20001");
    EXPECT_EQ(big.value("type").toInt(), 1);
}

TEST_F(GatewayLabelsTest, CreationChecksNameAndMembers)
{
    // People are picked from the loaded world. The table relies on `pal` being no colleague and on
    // the first friend of kLina being no friend of kMe.
    const QString pal = contacts->friendsOf(kMe).at(0).mid;
    const QString colleague = contacts->colleagues().at(0).mid;
    const QString strangerToMe = contacts->friendsOf(kLina).at(0).mid;
    // All rows run against one gateway, so labels made by earlier rows still exist for later ones.
    // Names must be unique within a kind only: "驴友" is refused as a second friend label but
    // accepted for company 20001. The long name is exactly one character over the limit.
    struct Case {
        const char *what;
        QString coId;
        QString name;
        QString members;
        bool accepted;
    } cases[] = {
        {"friend label", {}, "Team", pal, true},
        {"no members", {}, "Empty", {}, true},
        {"company label", "20001", "Ops", colleague + "," + kLina, true},
        {"blank name", {}, "   ", pal, false},
        {"long name", {}, QString(GatewayLabels::kNameLimit + 1, 'x'), pal, false},
        {"not my friend", {}, "Team2", strangerToMe, false},
        {"a friend is no colleague", "20001", "Ops2", pal, false},
        {"a name my friend labels have", {}, "驴友", pal, false},
        {"a name taken in another kind", "20001", "驴友", colleague, true},
        {"other company", "20002", "Ops", colleague, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject answer = call(1255, {{"labelName", c.name}, {"lFriends", c.members}}, kMe, c.coId);
        EXPECT_EQ(ret(answer) >= 0, c.accepted) << answer.value("msg").toString().toStdString();
        if (!c.accepted)
            continue;
        const QJsonObject made = answer.value("object").toObject();
        EXPECT_GT(made.value("lid").toInteger(), 0);
        EXPECT_EQ(made.value("coId").toString(), c.coId);
        // Empty parts are skipped because splitting an empty string yields one empty part: the row
        // without members must expect 0, and the one with a colleague and kLina 2.
        EXPECT_EQ(made.value("fCount").toInt(), int(c.members.split(',', Qt::SkipEmptyParts).size()));
    }
}

TEST_F(GatewayLabelsTest, AFriendDeletedLeavesHisLabelsCount)
{
    // Requests the list anew on each call, so it shows the count of that moment. A missing label
    // gives -1, which cannot be mistaken for an empty one.
    const auto countOf = [this](const QString &title) {
        for (const QJsonValue &v : page({{"size", "1000"}}))
            if (v.toObject().value("title").toString() == title)
                return v.toObject().value("fCount").toInt(-1);
        return -1;
    };
    const qint64 hiking = lidOf("驴友");
    const QJsonArray people = call(1252, {{"labelId", QString::number(hiking)}}).value("list").toArray();
    ASSERT_GE(people.size(), 1);
    const int before = countOf("驴友");
    // The count in the label list and the people listed by 1252 must agree before the deletion, so
    // that both can be expected to drop by exactly one after it.
    ASSERT_EQ(before, people.size());
    const QString gone = people.first().toObject().value("fmid").toString();
    // Deletes the friend without naming any label; the label has to lose the person all the same.
    ASSERT_EQ(ret(call(1261, {{"fmid", gone}, {"status", "2"}})), 0);
    EXPECT_EQ(countOf("驴友"), before - 1);
    EXPECT_EQ(call(1252, {{"labelId", QString::number(hiking)}}).value("list").toArray().size(), before - 1);
}

TEST_F(GatewayLabelsTest, AnotherMembersLabelIsNeitherReadNorChangedNorDeleted)
{
    const qint64 linas = lidOf("闺蜜", kLina);
    // lidOf returns 0 for a title it does not find. Without this check the refusals below could
    // come from an unknown id and would say nothing about ownership.
    ASSERT_GT(linas, 0);
    const Pairs id{{"labelId", QString::number(linas)}};
    EXPECT_LT(ret(call(1252, id)), 0);
    EXPECT_LT(ret(call(1256, id + Pairs{{"labelName", "mine now"}})), 0);
    EXPECT_LT(ret(call(1257, id)), 0);
    // Still hers, unchanged.
    EXPECT_EQ(titles(page({{"size", "1000"}}, {}, kLina)).first(), "闺蜜");
    // The same id works for its owner, which shows that the earlier refusals were due to the
    // caller.
    EXPECT_EQ(ret(call(1257, id, kLina)), 0);
    EXPECT_TRUE(titles(page({{"size", "1000"}}, {}, kLina)).indexOf("闺蜜") < 0);
}

TEST_F(GatewayLabelsTest, ChangesShowInMembersProfilesAndFriendRows)
{
    const auto mine = contacts->friendsOf(kMe);
    const qint64 classmates = lidOf("大学同学");
    const Pairs id{{"labelId", QString::number(classmates)}};
    EXPECT_EQ(call(1252, id).value("list").toArray().size(), 3);

    // Another label's name is refused.
    EXPECT_LT(ret(call(1256, id + Pairs{{"labelName", "驴友"}, {"lFriends", mine.at(0).mid}})), 0);
    // Renamed with two members: the list of 1252 follows.
    ASSERT_EQ(ret(call(1256, id + Pairs{{"labelName", "同学"}, {"lFriends", mine.at(0).mid + "," + mine.at(5).mid}})), 0);
    // The members sent replace the three from before instead of joining them, and they keep the
    // order in which they were sent.
    const QJsonArray members = call(1252, id).value("list").toArray();
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members.at(1).toObject().value("fmid").toString(), mine.at(5).mid);

    // 1260 puts a person into exactly the listed labels of the caller.
    const QString hiking = QString::number(lidOf("驴友"));
    ASSERT_EQ(ret(call(1260, {{"fmid", mine.at(0).mid}, {"labels", hiking}})), 0);
    // The person was in this label and is now only in the other one, so two members become one.
    EXPECT_EQ(call(1252, id).value("list").toArray().size(), 1);
    QString labelList;
    // The friend rows must tell the same as the label itself, so the row of the moved person is
    // searched and its labels read; 1253 is then asked for that one person.
    for (const QJsonValue &v : call(1250, {{"page", "1"}, {"size", "1000"}}).value("list").toArray())
        if (v.toObject().value("fmid").toString() == mine.at(0).mid)
            labelList = v.toObject().value("labelList").toString();
    EXPECT_EQ(labelTitlesIn(labelList), QStringList{"驴友"});
    EXPECT_EQ(labelTitlesIn(call(1253, {{"fmid", mine.at(0).mid}}).value("object").toObject().value("labelList").toString()),
              QStringList{"驴友"});

    // A colleague's labels, as 831 answers them.
    const QString project = QString::number(lidOf("项目组"));
    // kLina is labelled here as a colleague, with a company label, so the answer is read from the
    // member profile of company 20001.
    ASSERT_EQ(ret(call(1260, {{"fmid", kLina}, {"labels", project}})), 0);
    const QJsonObject profile = call(831, {{"memberId", kLina}}, kMe, "20001").value("object").toObject();
    EXPECT_EQ(labelTitlesIn(profile.value("labelList").toString()), QStringList{"项目组"});
    // An unknown label is refused and changes nothing.
    EXPECT_LT(ret(call(1260, {{"fmid", kLina}, {"labels", "999"}})), 0);
    EXPECT_EQ(labelTitlesIn(call(831, {{"memberId", kLina}}, kMe, "20001").value("object").toObject().value("labelList").toString()),
              QStringList{"项目组"});
}

TEST_F(GatewayLabelsTest, ARestartKeepsTheLabelsAndNeverHandsOutAnIdTwice)
{
    // Kept to compare with the first id handed out after the restart.
    const qint64 made = call(1255, {{"labelName", "新的"}}).value("object").toObject().value("lid").toInteger();
    ASSERT_EQ(ret(call(1257, {{"labelId", QString::number(lidOf("驴友"))}})), 0);
    const QJsonObject saved = labels->saveState();

    // Only the labels are replaced; gateway, contacts and friends go on. The state is restored
    // after install(), and it has to win over the world: the deleted "驴友" stays away although it
    // is seeded, and the new label comes back last.
    labels = std::make_unique<GatewayLabels>(gateway, *contacts);
    labels->install();
    labels->restoreState(saved);
    EXPECT_EQ(titles(page({{"size", "1000"}})), (QStringList{"大学同学", "项目组", "技术骨干", "新的"}));
    EXPECT_GT(call(1255, {{"labelName", "再一个"}}).value("object").toObject().value("lid").toInteger(), made);
}

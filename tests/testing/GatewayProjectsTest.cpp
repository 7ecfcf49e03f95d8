// Projects of the fake gateway: who may fetch and delete a project, the
// messages its members receive and what a restart keeps.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayMessages.h"
#include "GatewayProjects.h"

#include <QMap>
#include "GatewayWorld.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Exercises the project feature over signed HTTP requests and through direct calls, using four
// seeded projects that differ in who may see them and who runs them. Each test starts from a
// freshly loaded world, but the steps inside a test share its state, so a deletion, completion or
// handover affects what follows. Rights are checked by sending the same kind of request as
// different members. Effects are then looked for in three places: the stored project, the lists,
// and the messages that reach the other members.
const QString kOffice = QStringLiteral("8000000001");   // visible to all colleagues
const QString kMeeting = QStringLiteral("8000000002");  // members only
const QString kMobile = QStringLiteral("8000000003");   // wangqiang's; zhangwei muted it
const QString kDesign = QStringLiteral("8000000004");   // of the second company

class GatewayProjectsTest : public ::testing::Test {
protected:
    // Messages come before projects, since the project feature is constructed with a reference to
    // them. A failed ASSERT skips the test body.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        projects = std::make_unique<GatewayProjects>(gateway, *messages);
        projects->install();
        // A colleague of the world's company who is in no project.
        for (const QString &mid : GatewayWorld::companyPeople(gateway.world()).keys()) {
            // The members the tests name, 10001 to 10003, start with "1000" and are passed over.
            // The last other match stays. If there were none, colleague would remain empty, which
            // is why tests that depend on it assert it first.
            if (!mid.startsWith(QLatin1String("1000")))
                colleague = mid;
        }
    }
    void TearDown() override { gateway.stop(); }

    // Signs the request with the key of the member who sends it. Extra fields are appended and do
    // not replace the common ones: a test that passes mCoId 20002 sends it after the default 20001
    // and relies on the later one taking effect.
    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {})
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // The newest message waiting for a member.
    QJsonObject lastMessage(const QString &mid)
    {
        const QJsonArray list = call(mid, 371).value("list").toArray();
        return list.isEmpty() ? QJsonObject() : list.last().toObject();
    }

    // The gateway is declared first and destroyed last, because the features below refer to it.
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayProjects> projects;
    QString colleague;
};

}  // namespace

TEST_F(GatewayProjectsTest, OnlyThoseWhoMaySeeAProjectGetIt)
{
    ASSERT_FALSE(colleague.isEmpty());
    const QJsonObject mine = call("10001", 850, {{"pjId", kMobile}});
    ASSERT_EQ(mine.value("ret").toInt(), 0);
    EXPECT_EQ(mine.value("object").toObject().value("title").toString(), QStringLiteral("移动端二期"));
    // The switch is the asking member's own: 10001 has muted this project, and the progress test
    // shows the sound still on for another member.
    EXPECT_EQ(mine.value("object").toObject().value("pjRemind").toString(), QStringLiteral("2"));
    // Being in no project is no obstacle where the project is visible to all colleagues.
    EXPECT_EQ(call(colleague, 850, {{"pjId", kOffice}}).value("ret").toInt(), 0);
    struct Case {
        QString mid;
        QString pjId;
        int ret;
    };
    // The codes tell the reasons apart. -617 is for a colleague who is not a member, -625 for
    // someone outside the project's company, and -604 for an id that finds no project. A malformed
    // or negative id gets the same -604 as an unknown one.
    const QList<Case> refused{{colleague, kMeeting, -617},   // members only
                              {colleague, kDesign, -625},    // another company's project
                              {"99999", kOffice, -625},      // a stranger
                              {"10001", "8000000999", -604}, {"10001", "x1", -604}, {"10001", "-3", -604}};
    for (const Case &c : refused) {
        const QJsonObject answer = call(c.mid, 850, {{"pjId", c.pjId}});
        EXPECT_EQ(answer.value("ret").toInt(), c.ret) << c.mid.toStdString() << " " << c.pjId.toStdString();
        EXPECT_FALSE(answer.value("msg").toString().isEmpty());
    }
}

TEST_F(GatewayProjectsTest, DeletingIsForTheCreatorOrAnAdministrator)
{
    // Neither a stranger, another company's member nor a plain member who
    // did not make it.
    EXPECT_LT(call("99999", 811, {{"pjId", kOffice}}).value("ret").toInt(), 0);
    EXPECT_LT(call(colleague, 811, {{"pjId", kDesign}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10002", 811, {{"pjId", kMobile}}).value("ret").toInt(), 0);
    // The refused attempts must have left the project in place, or the creator's deletion below
    // would prove nothing.
    EXPECT_TRUE(projects->projectIds().contains(kMobile));
    // The creator may; the other members hear of it.
    ASSERT_EQ(call("10003", 811, {{"pjId", kMobile}}).value("ret").toInt(), 0);
    EXPECT_FALSE(projects->projectIds().contains(kMobile));
    // The message carries the code of the action as its btype and the project's id as belongId, so
    // the receiver can still tell which project is gone.
    const QJsonObject heard = lastMessage("10002");
    EXPECT_EQ(heard.value("btype").toString(), QStringLiteral("811"));
    EXPECT_EQ(heard.value("belongId").toString(), kMobile);
}

TEST_F(GatewayProjectsTest, MembersHearOfProgressWithTheirOwnSoundSwitch)
{
    // apply() lets a member act without an HTTP request; the messages it causes are still fetched
    // over HTTP.
    const QJsonObject answer = projects->apply(QJsonObject{{"action", "progress"}, {"from", "10002"}, {"pjId", kMobile},
                                                           {"text", "新的进展"}});
    ASSERT_EQ(answer.value("ret").toInt(), 0);
    const QJsonObject muted = lastMessage("10001");
    EXPECT_EQ(muted.value("btype").toString(), QStringLiteral("820"));
    // 10001 muted the project and gets voiceType 2, while 10003 gets 1 for the same progress. The
    // value is therefore chosen for each receiver, not once for the message.
    EXPECT_EQ(muted.value("voiceType").toInt(), 2);
    EXPECT_EQ(muted.value("msgType").toInt(), 8);
    // The "mid" of a message is the member who acted, not the one who receives it.
    EXPECT_EQ(muted.value("mid").toString(), QStringLiteral("10002"));
    // "content" is a string that itself holds JSON, so it has to be parsed a second time.
    const QJsonObject entry = QJsonDocument::fromJson(muted.value("content").toString().toUtf8()).object();
    EXPECT_EQ(entry.value("rpId").toString(), answer.value("rpId").toString());
    EXPECT_EQ(entry.value("pjId").toString(), kMobile);
    EXPECT_EQ(lastMessage("10003").value("voiceType").toInt(), 1);
    // The actor does not hear of himself; a stranger may not act.
    EXPECT_NE(lastMessage("10002").value("btype").toString(), QStringLiteral("820"));
    // The right is checked in apply() too: this colleague is not a member of the members-only
    // project.
    EXPECT_LT(projects->apply(QJsonObject{{"action", "progress"}, {"from", colleague}, {"pjId", kMeeting},
                                          {"text", "x"}}).value("ret").toInt(), 0);

    // A member's progress names a colleague by token: readers see "@name".
    const QJsonObject named = call("10001", 820, {{"pjId", kMobile}, {"content", "@[李娜:lina] 请看"}});
    ASSERT_EQ(named.value("ret").toInt(), 0) << named.value("msg").toString().toStdString();
    EXPECT_EQ(named.value("object").toObject().value("content").toString(), QStringLiteral("@李娜 请看"));

    // What a restart keeps.
    const QJsonObject saved = projects->saveState();
    // A second object on the same gateway takes over the saved state. It is not installed and is
    // only read directly.
    GatewayProjects restored(gateway, *messages);
    restored.restoreState(saved);
    EXPECT_EQ(restored.projectIds(), projects->projectIds());
    EXPECT_EQ(restored.project(kMobile).value("title"), projects->project(kMobile).value("title"));
}

TEST_F(GatewayProjectsTest, ScreenRequestsHoldTheirRights)
{
    ASSERT_FALSE(colleague.isEmpty());
    struct Case {
        const char *what;
        QString mid;
        int itype;
        Pairs pairs;
        bool accepted;
    };
    // The rows run in order against the same projects. Two of the accepted ones change something,
    // the new target and the completion, and both are checked after the loop. The mute row shows
    // that seeing a project is not enough: the colleague may open this one, but not set a reminder
    // on it.
    const QList<Case> cases{
        {"an empty search", "10001", 805, {}, false},
        {"a search by title", "10001", 805, {{"title", "办公"}}, true},
        {"a field edit by a member only", "10001", 829, {{"pjId", kMobile}, {"edName", "title"}, {"title", "x"}}, false},
        {"an unknown field", "10001", 829, {{"pjId", kMeeting}, {"edName", "cId"}, {"cId", "10003"}}, false},
        {"a blank title", "10001", 829, {{"pjId", kMeeting}, {"edName", "title"}, {"title", " "}}, false},
        {"the creator's target", "10001", 829, {{"pjId", kMeeting}, {"edName", "target"}, {"target", "新目标"}}, true},
        {"a complete by the principal", "10001", 813, {{"pjId", kOffice}}, true},
        {"a mute by a colleague outside", colleague, 854, {{"pjId", kOffice}, {"pjRemind", "2"}}, false},
        {"a client of another company", "10001", 855, {{"pjId", kDesign}, {"customerId", "9300001"}}, false},
        {"a copy by a member of role 1", "10002", 826, {{"pjId", kMobile}, {"s", "2"}, {"pcType", "1"}}, false},
        {"a recovery of a live project", "10001", 852, {{"pjId", kMeeting}}, false},
        {"a new project without a title", "10001", 806, {{"target", "x"}}, false},
    };
    for (const Case &c : cases) {
        const QJsonObject answer = call(c.mid, c.itype, c.pairs);
        // Accepted means zero or more here, as the check does not insist on exactly 0.
        EXPECT_EQ(answer.value("ret").toInt() >= 0, c.accepted) << c.what;
        if (!c.accepted) {
            // A refusal has to bring a text that can be shown to the user.
            EXPECT_FALSE(answer.value("msg").toString().isEmpty()) << c.what;
        }
    }
    // The edit is looked up in the stored project, since a good answer alone does not show that it
    // was kept.
    EXPECT_EQ(projects->project(kMeeting).value("target").toString(), QStringLiteral("新目标"));
    EXPECT_EQ(projects->project(kOffice).value("status").toInt(), 2);
    // The other members hear of the completion.
    bool heard = false;
    // Looks through the whole list, so the position of the completion message does not matter.
    // Going through QVariant reads the btype whether it is sent as text or as a number.
    for (const QJsonValue &v : call("10002", 371).value("list").toArray())
        heard = heard || v.toObject().value("btype").toVariant().toInt() == 813;
    EXPECT_TRUE(heard);
}

TEST_F(GatewayProjectsTest, ListsFollowTheFilterAndDeletedProjectsComeBack)
{
    // Returns the titles in the order of the answer; the comparisons below therefore check sorting
    // as well as filtering.
    const auto titles = [&](const Pairs &pairs) {
        QStringList out;
        for (const QJsonValue &v : call("10001", 805, pairs).value("list").toArray())
            out << v.toObject().value("title").toString();
        return out;
    };
    // Status 10 covers more than one stored status: it includes the project that status 2 finds
    // alone, but not the one listed under 3.
    EXPECT_EQ(titles({{"btype", "12"}, {"status", "10"}}),
              (QStringList{"官网改版", "季度财务盘点", "移动端二期", "年度客户大会", "新办公区装修"}));
    EXPECT_EQ(titles({{"status", "2"}}), QStringList{"季度财务盘点"});
    EXPECT_EQ(titles({{"btype", "12"}, {"status", "3"}}), QStringList{"旧仓库清理"});
    // Pages count from 1. With three to a page, page 1 holds entries one to three of the five
    // above, and page 2 the remaining two.
    EXPECT_EQ(titles({{"btype", "12"}, {"status", "10"}, {"page", "2"}, {"size", "3"}}),
              (QStringList{"年度客户大会", "新办公区装修"}));

    // A deleted project leaves the lists, comes back with its status and
    // survives a restart of the gateway state.
    ASSERT_EQ(call("10001", 811, {{"pjId", kMeeting}}).value("ret").toInt(), 0);
    // A deleted project is not gone from the store; it moves to the list of status 3, from where
    // it can be recovered.
    EXPECT_TRUE(titles({{"btype", "12"}, {"status", "3"}}).contains(QStringLiteral("年度客户大会")));
    // Opening it now gives -604, the same answer as for an id that does not exist.
    EXPECT_EQ(call("10001", 807, {{"pjId", kMeeting}}).value("ret").toInt(), -604);
    // Saved between the deletion and the recovery on purpose: the status to go back to has to pass
    // through the saved state.
    const QJsonObject saved = projects->saveState();
    projects->restoreState(saved);
    ASSERT_EQ(call("10001", 852, {{"pjId", kMeeting}}).value("ret").toInt(), 0);
    // The project returns with status 1 and not with a mark of the deletion, and it leaves the
    // list of status 3 again.
    EXPECT_EQ(projects->project(kMeeting).value("status").toInt(), 1);
    EXPECT_FALSE(titles({{"btype", "12"}, {"status", "3"}}).contains(QStringLiteral("年度客户大会")));
}

TEST_F(GatewayProjectsTest, TheFilesTabListsAttachesAndDeletes)
{
    // Keeps the order of the list, which the size and nextId checks depend on.
    const auto ids = [&](const Pairs &pairs) {
        QStringList out;
        for (const QJsonValue &v : call("10001", 822, pairs).value("list").toArray())
            out << v.toObject().value("tfId").toString();
        return out;
    };
    const QStringList seeded = ids({{"pjId", kOffice}});
    ASSERT_EQ(seeded.size(), 2);
    // Each with its stored file's size in KB (a record without one showed
    // "0.00KB" once forwarded into a chat).
    const auto sizes = [&] {
        QMap<QString, QString> out;
        for (const QJsonValue &v : call("10001", 822, {{"pjId", kOffice}}).value("list").toArray())
            out.insert(v.toObject().value("name").toString(), v.toObject().value("fileSize").toString());
        return out;
    };
    // The size is bytes divided by 1024, with two decimals. This line follows the stored file and
    // the next pins the result: if the file could not be found, both sides here could agree on
    // "0.00", but "9.19" would not.
    EXPECT_EQ(sizes().value("office.jpg"), QString::number(gateway.file("zo/pictures/office.jpg").size() / 1024.0, 'f', 2));
    EXPECT_EQ(sizes().value("office.jpg"), QStringLiteral("9.19"));
    EXPECT_EQ(ids({{"pjId", kOffice}, {"size", "1"}}), QStringList{seeded.at(0)});
    // nextId is exclusive, so passing the first id returns only the second record.
    EXPECT_EQ(ids({{"pjId", kOffice}, {"nextId", seeded.at(0)}}), QStringList{seeded.at(1)});
    EXPECT_EQ(call(colleague, 822, {{"pjId", kMeeting}}).value("ret").toInt(), -617);

    // Only files the member uploaded may be attached.
    EXPECT_LT(call("10001", 823, {{"pjId", kOffice}, {"fiIds", "zo/pictures/office.jpg"}}).value("ret").toInt(), 0);
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart s;
    s.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"s\"");
    // The upload sends its ordinary fields signed together in one part named "s", and the file in
    // a part of its own. The key must be that of the uploading member, since the right to attach
    // depends on who uploaded.
    const Pairs upload{{"itype", "825"}, {"mCoId", "20001"}, {"mid", "10001"}, {"s", "2"}, {"version", "5.32"}};
    s.setBody(fieldS(sign(join(upload), loggedInKey(gateway, "10001"))));
    multipart->append(s);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"uploadFile\"; filename=\"plan.txt\"");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    // These ten bytes give the size checked later: 10 / 1024 is 0.0098, shown as "0.01".
    file.setBody("floor plan");
    multipart->append(file);
    // The "url" of the answer is what identifies the upload afterwards; it is passed as fiIds.
    const QString key = http.postMultipart(gateway.baseUrl() + "fileUpload.do", multipart).json().value("object").toObject().value("url").toString();
    ASSERT_FALSE(key.isEmpty());
    // 10002 is refused with the very key that is accepted from its uploader in the next step.
    EXPECT_LT(call("10002", 823, {{"pjId", kOffice}, {"fiIds", key}}).value("ret").toInt(), 0) << "not his upload";
    ASSERT_EQ(call("10001", 823, {{"pjId", kOffice}, {"fiIds", key}}).value("ret").toInt(), 0);
    // The notice's project names its sender as the last modifier.
    EXPECT_EQ(projects->project(kOffice).value("mdId").toString(), QStringLiteral("10001"));
    // The message holds the project as JSON inside a string. It has to name the same modifier as
    // the stored project, so the change must be recorded before the members are told.
    const QString notice = lastMessage("10002").value("content").toString();
    EXPECT_EQ(QJsonDocument::fromJson(notice.toUtf8()).object().value("mdId").toString(), QStringLiteral("10001"));
    const QStringList now = ids({{"pjId", kOffice}});
    // Two seeded records and the new one; the refused attempts added nothing.
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(sizes().value("plan.txt"), QStringLiteral("0.01"));

    // A member who neither uploaded it nor runs the project may not delete it.
    EXPECT_LT(call("10003", 827, {{"tfId", now.first()}}).value("ret").toInt(), 0);
    EXPECT_EQ(call("10001", 827, {{"tfId", now.first()}}).value("ret").toInt(), 0);
    // Back to exactly the seeded records in their order, which shows that the right one was
    // deleted.
    EXPECT_EQ(ids({{"pjId", kOffice}}), seeded);
}

TEST_F(GatewayProjectsTest, StaffingHoldsItsRightsAndTellsTheMembers)
{
    // The order of the rows matters. 10001 must still be the principal for the additions and
    // removals, so the handover comes after them. 10003 tries to add someone while still a member
    // and is removed later. The colleague is added in the first row and takes over in a later one.
    const struct {
        const char *name;
        QString mid;
        int code;
        QString pjId;
        Pairs fields;
        bool ok;
    } cases[] = {
        {"the principal adds a colleague", "10001", 815, kOffice, {{"pjmans", colleague}}, true},
        {"an empty list", "10001", 815, kOffice, {{"pjmans", ""}}, false},
        {"someone of no company", "10001", 815, kOffice, {{"pjmans", "19999"}}, false},
        {"a plain member", "10003", 815, kOffice, {{"pjmans", "10002"}}, false},
        {"removing the principal", "10001", 816, kOffice, {{"pjmans", "10001"}}, false},
        {"removing a member", "10001", 816, kOffice, {{"pjmans", "10003"}}, true},
        {"handing over", "10001", 818, kOffice, {{"prin", colleague}}, true},
        {"a member lists the members", "10002", 817, kMeeting, {}, true},
        {"a colleague outside a members-only project", colleague, 817, kMeeting, {}, false},
    };
    for (const auto &c : cases) {
        // The row is const, so its fields are copied before the project id is added.
        Pairs fields = c.fields;
        fields.append({"pjId", c.pjId});
        const QJsonObject answer = call(c.mid, c.code, fields);
        // Compares the outcome with the expectation in both directions, so an accepted request
        // that should be refused fails as well.
        EXPECT_EQ(answer.value("ret").toInt() == 0, c.ok) << c.name << " " << answer.value("msg").toString().toStdString();
    }
    const QJsonObject office = projects->project(kOffice);
    // Checked after the whole table: the rows that follow the handover must not have changed the
    // principal.
    EXPECT_EQ(office.value("prinId").toString(), colleague);
    // The new principal is a member, the removed one is not; lina hears of it.
    QStringList listed;
    // Asked as 10002, who stays a member throughout; the removed member could not stand in for
    // this.
    for (const QJsonValue &v : call("10002", 817, {{"pjId", kOffice}}).value("list").toArray())
        listed << v.toObject().value("mid").toString();
    EXPECT_TRUE(listed.contains(colleague));
    EXPECT_FALSE(listed.contains(QStringLiteral("10003")));
    // The handover is the last row that changes anything. Listing the members afterwards sends no
    // message, so 818 is still the newest.
    EXPECT_EQ(lastMessage("10002").value("btype").toString(), QStringLiteral("818"));
}

TEST_F(GatewayProjectsTest, ThePickerPagesTheCompanysProjectsByTheLastId)
{
    const QJsonArray first = call("10001", 851, {{"size", "2"}}).value("list").toArray();
    ASSERT_EQ(first.size(), 2);
    // The id of the last entry received is the cursor for the next page.
    const QString last = first.last().toObject().value("pjId").toString();
    const QJsonArray second = call("10001", 851, {{"size", "2"}, {"nextId", last}}).value("list").toArray();
    ASSERT_FALSE(second.isEmpty());
    // Ids are compared as numbers and strictly, so the entry named by nextId must not appear
    // again.
    for (const QJsonValue &v : second)
        EXPECT_LT(v.toObject().value("pjId").toString().toLongLong(), last.toLongLong());
    // The project of the second company must not be offered among those of 20001, although 10001
    // belongs to both companies.
    for (const QJsonValue &v : first)
        EXPECT_NE(v.toObject().value("pjId").toString(), kDesign);
    // Another company's: only to its members.
    EXPECT_FALSE(call("10001", 851, {{"mCoId", "20002"}}).value("list").toArray().isEmpty());
    EXPECT_NE(call(colleague, 851, {{"mCoId", "20002"}}).value("ret").toInt(), 0);
}

// A reply is filed naming the answered entry's author as "up_mid", as the
// task and cost-project feeds file theirs: a reply to a top-level entry that
// sent "upId" only, and a reply to a reply whatever "up_mid" it sent.
TEST_F(GatewayProjectsTest, AReplyIsFiledNamingTheAuthorOfTheEntryItAnswers)
{
    // The root entry is written by 10002, the first reply by 10001 and the second by 10003, so
    // each possible "up_mid" points to a different member.
    const QString rootId = projects->apply(QJsonObject{{"action", "progress"}, {"from", "10002"}, {"pjId", kMobile},
                                                       {"text", "样机已到"}})
                               .value("rpId")
                               .toString();
    ASSERT_FALSE(rootId.isEmpty());
    const QJsonObject toRoot = call("10001", 820, {{"pjId", kMobile}, {"upId", rootId}, {"content", "收到"}});
    ASSERT_EQ(toRoot.value("ret").toInt(), 0) << toRoot.value("msg").toString().toStdString();
    // The request carried no "up_mid"; the gateway found the author through upId.
    EXPECT_EQ(toRoot.value("object").toObject().value("up_mid").toString(), QStringLiteral("10002"));
    const QString replyId = toRoot.value("object").toObject().value("rpId").toString();
    // The "up_mid" sent here is the root's author, 10002, while upId names the reply by 10001. The
    // author of the answered entry wins, so 10001 is stored.
    const QJsonObject toReply =
        call("10003", 820, {{"pjId", kMobile}, {"upId", replyId}, {"up_mid", "10002"}, {"content", "明天测试"}});
    ASSERT_EQ(toReply.value("ret").toInt(), 0) << toReply.value("msg").toString().toStdString();
    EXPECT_EQ(toReply.value("object").toObject().value("up_mid").toString(), QStringLiteral("10001"));

    // The feed after a refresh, and the members' messages, say the same.
    QMap<QString, QString> answered;
    for (const QJsonValue &v : call("10001", 808, {{"pjId", kMobile}}).value("list").toArray())
        for (const QJsonValue &reply : v.toObject().value("childReplys").toArray())
            answered.insert(reply.toObject().value("content").toString(), reply.toObject().value("up_mid").toString());
    EXPECT_EQ(answered.value(QStringLiteral("收到")), QStringLiteral("10002"));
    EXPECT_EQ(answered.value(QStringLiteral("明天测试")), QStringLiteral("10001"));
    // The newest message to 10002 is about the second reply. Its content is JSON in a string and
    // must carry the corrected author, not the one 10003 sent.
    const QJsonObject heard = QJsonDocument::fromJson(lastMessage("10002").value("content").toString().toUtf8()).object();
    EXPECT_EQ(heard.value("up_mid").toString(), QStringLiteral("10001"));
}

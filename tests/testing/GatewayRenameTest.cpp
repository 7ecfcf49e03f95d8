// A member's accepted rename reaches the texts and names every gateway class writes
// afterwards, though each took the world's names when it started; and a
// discussion notice he publishes outlives a gateway restart.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionInfo.h"
#include "GatewayDiscussionNotices.h"
#include "GatewayMessages.h"
#include "GatewayTasks.h"
#include "HttpProbe.h"
#include "SourceTree.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Drives a seeded gateway over HTTP and checks its replies after a member is renamed and after a
// restart. start() loads the world and installs the handlers; ask() then posts as a chosen member
// and returns the reply's JSON. The first test renames 10001 once all is installed and reads his
// name back from tasks, notices and applications. The second carries saveState() output into a
// fresh gateway and reads the notice there.
struct RenameGateway {
    FakeGateway gateway;
    GatewayMessages messages{gateway};
    GatewayDiscussion discussions{gateway, messages};
    GatewayDiscussionInfo info{gateway, discussions};
    GatewayDiscussionNotices notices{gateway, discussions};
    GatewayTasks tasks{gateway, messages};
    HttpProbe http;

    // Must succeed before ask() is used. When the world fails to load or the gateway fails to
    // start, nothing is installed and the caller's ASSERT_TRUE ends the test.
    bool start()
    {
        if (!gateway.loadWorld(testingFile(QStringLiteral("world.json"))) || !gateway.start())
            return false;
        messages.install();
        discussions.install();
        info.install();
        notices.install();
        tasks.install();
        return true;
    }
    // The body is built with the key loggedInKey gives for mid, so one gateway can be asked as
    // several members in turn; without mid the request comes from 10001, the renamed member.
    QJsonObject ask(int itype, const Pairs &extra, const QString &mid = QStringLiteral("10001"))
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
};

// An entry without mName gives an empty string rather than being skipped, so the result is as long
// as the array and can be compared with the count of manIds.
QStringList namesIn(const QJsonArray &mans)
{
    QStringList out;
    for (const QJsonValue &m : mans)
        out << m.toObject().value("mName").toString();
    return out;
}

}  // namespace

TEST(GatewayRenameTest, TasksNoticesAndApplicationsNameTheRenamedMemberAnew)
{
    RenameGateway g;
    ASSERT_TRUE(g.start());
    // Comes after start(), so a handler still using names it took at install would write 张伟 and
    // fail the checks below.
    g.gateway.renameMember("10001", QStringLiteral("张伟伟"));

    const QJsonObject task =
        g.ask(704, {{"title", "写周报"}, {"prin", "10002"}, {"tType", "2"}, {"vb", "2"}, {"tmans", "10003"}});
    ASSERT_EQ(task.value("ret").toInt(-1), 0) << task.value("msg").toString().toStdString();
    const QJsonArray told = g.ask(371, {}, QStringLiteral("10002")).value("list").toArray();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last().toObject().value("warn_content").toString(), QStringLiteral("张伟伟给你分配了任务：写周报"));
    // An entry mentioning him names him anew among the people it tells.
    const QString tkId = task.value("object").toObject().value("tkId").toVariant().toString();
    // The text sent still says 张伟, so 张伟伟 in atmans cannot be an echo of the request.
    const QJsonObject entry =
        g.ask(706, {{"tkId", tkId}, {"content", "@[张伟:zhangwei] 请看"}}, QStringLiteral("10002")).value("object").toObject();
    EXPECT_EQ(namesIn(entry.value("atmans").toArray()), QStringList{QStringLiteral("张伟伟")});

    const QJsonObject made = g.ask(904, {{"tmans", "10002"}});
    ASSERT_EQ(made.value("ret").toInt(-1), 0);
    const QString dId = made.value("object").toObject().value("dId").toVariant().toString();
    const QJsonObject notice = g.ask(932, {{"dId", dId}, {"title", "周会改到周五"}});
    ASSERT_EQ(notice.value("ret").toInt(-1), 0) << notice.value("msg").toString().toStdString();
    EXPECT_EQ(notice.value("object").toObject().value("mName").toString(), QStringLiteral("张伟伟"));

    // The world's application to his discussion lists him among its members.
    const QJsonArray applications = g.ask(928, {{"size", "20"}}).value("list").toArray();
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_FALSE(applications.isEmpty());
    for (const QJsonValue &a : applications) {
        const QStringList names = namesIn(a.toObject().value("tMans").toArray());
        EXPECT_TRUE(names.contains(QStringLiteral("张伟伟"))) << names.join(',').toStdString();
        // QStringList::contains compares whole entries, so 张伟伟 does not count as 张伟.
        EXPECT_FALSE(names.contains(QStringLiteral("张伟")));
        // Its members' ids too, from which the row draws the discussion's picture.
        EXPECT_EQ(a.toObject().value("manIds").toArray().size(), names.size());
    }
}

TEST(GatewayRenameTest, ANoticePublishedWhileRunningOutlivesARestart)
{
    // Declared outside the block because they carry the first gateway's state and ids past its
    // destruction.
    QJsonObject saved;
    QString readId, dId;
    {
        RenameGateway g;
        ASSERT_TRUE(g.start());
        dId = g.ask(904, {{"tmans", "10002"}}).value("object").toObject().value("dId").toVariant().toString();
        const QJsonObject notice = g.ask(932, {{"dId", dId}, {"title", "周会改到周五"}});
        readId = notice.value("object").toObject().value("readId").toVariant().toString();
        ASSERT_FALSE(readId.isEmpty());
        // This read by 10002, made before the save, accounts for the readCount of 1 expected after
        // the restart.
        ASSERT_EQ(g.ask(933, {{"readId", readId}}, QStringLiteral("10002")).value("ret").toInt(-1), 0);
        saved = QJsonObject{{"discussions", g.discussions.saveState()}, {"notices", g.notices.saveState()}};
        g.gateway.stop();
    }
    RenameGateway again;
    ASSERT_TRUE(again.start());
    again.discussions.restoreState(saved.value("discussions").toObject());
    again.notices.restoreState(saved.value("notices").toObject());
    const QJsonObject notice = again.ask(933, {{"readId", readId}}).value("object").toObject();
    EXPECT_EQ(notice.value("readTitle").toString(), QStringLiteral("周会改到周五"));
    EXPECT_EQ(notice.value("readCount").toString(), QStringLiteral("1"));
    const QJsonArray listed = again.ask(935, {{"dId", dId}, {"size", "10"}}).value("list").toArray();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().toObject().value("readId").toVariant().toString(), readId);
    const QJsonObject next = again.ask(932, {{"dId", dId}, {"title", "另一条"}}).value("object").toObject();
    // A counter that began anew could hand out a readId already in use. The ids are compared as
    // numbers, since as text "10" sorts before "9".
    EXPECT_GT(next.value("readId").toVariant().toLongLong(), readId.toLongLong());
}

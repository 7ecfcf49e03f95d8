// The seeded schedules of the feeds (colleague circle, work circle, visit
// records) across a gateway restart: each acts once per world, and an answer
// lands on the post it named even when the member posted meanwhile.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayColleagueCircle.h"
#include "GatewayContacts.h"
#include "GatewayCrm.h"
#include "GatewayCrmVisits.h"
#include "GatewayMessages.h"
#include "GatewayWorkCircle.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Shortens the delays of the seeded schedules, lets them act in one gateway run, then starts a
// second run on the saved state to see that nothing is repeated. ScheduledWorld wires the feeds
// together, arm() sends the member's requests that set the schedules going, and the holding
// functions count where a scheduled text has landed. In the second run restoreState() has to come
// before arm(), so that the feeds know what was already done when they are armed.
const QString kScheduledMember = QStringLiteral("10001");

// One gateway run with the feeds and their schedules installed.
struct ScheduledWorld {
    // Handlers are created in order of dependence: visits needs crm and messages, work needs
    // contacts and messages. A constructor returns nothing, so a failed load or start shows only
    // in ok, which the test checks before going on.
    explicit ScheduledWorld(const QString &worldFile)
    {
        ok = gateway.loadWorld(worldFile) && gateway.start();
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        contacts = std::make_unique<GatewayContacts>(gateway);
        contacts->install();
        crm = std::make_unique<GatewayCrm>(gateway);
        crm->install();
        visits = std::make_unique<GatewayCrmVisits>(gateway, *crm, *messages);
        visits->install();
        colleague = std::make_unique<GatewayColleagueCircle>(gateway, *messages);
        colleague->install();
        work = std::make_unique<GatewayWorkCircle>(gateway, *contacts, *messages);
        work->install();
    }
    // Work and visits go first, while the contacts, crm and messages objects they were given still
    // exist. The remaining members are destroyed in reverse order of declaration, the gateway
    // after the handlers.
    ~ScheduledWorld()
    {
        gateway.stop();
        work.reset();
        visits.reset();
    }
    QJsonObject saveState() const
    {
        return {{"colleague", colleague->saveState()}, {"work", work->saveState()}, {"visits", visits->saveState()}};
    }
    // A section absent from saved reaches its feed as an empty object, since toObject() on a
    // missing value gives one.
    void restoreState(const QJsonObject &saved)
    {
        colleague->restoreState(saved.value("colleague").toObject());
        work->restoreState(saved.value("work").toObject());
        visits->restoreState(saved.value("visits").toObject());
    }
    // The member's message pull and first work-circle page: what arms the
    // schedules.
    void arm()
    {
        for (const char *itype : {"371", "1408"}) {
            const Pairs pairs{{"itype", itype}, {"mid", kScheduledMember}, {"mCoId", "20001"}, {"s", "2"},
                              {"version", "5.32"}, {"size", "10"}};
            http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, kScheduledMember)));
        }
    }
    // Posts and records holding `text` in their own text or in a reply, by id.
    static QStringList holding(const QStringList &ids, const std::function<QJsonObject(const QString &)> &read,
                               const QString &text)
    {
        // An id is added once per occurrence, not once per post: a reply that landed twice on one
        // post gives that id twice, so size() is 2 and a check for 1 catches the repeat.
        QStringList out;
        for (const QString &id : ids) {
            const QByteArray json = QJsonDocument(read(id)).toJson(QJsonDocument::Compact);
            // Compact JSON keeps Chinese text as plain UTF-8, so a byte search finds it. A text
            // with quotes or backslashes would be escaped there and not match.
            for (qsizetype at = json.indexOf(text.toUtf8()); at >= 0; at = json.indexOf(text.toUtf8(), at + 1))
                out.append(id);
        }
        return out;
    }
    QStringList colleagueHolding(const QString &text) const
    {
        return holding(colleague->postIds(), [this](const QString &id) { return colleague->post(id); }, text);
    }
    QStringList workHolding(const QString &text) const
    {
        return holding(work->postIds(), [this](const QString &id) { return work->post(id); }, text);
    }

    bool ok = false;
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayContacts> contacts;
    std::unique_ptr<GatewayCrm> crm;
    std::unique_ptr<GatewayCrmVisits> visits;
    std::unique_ptr<GatewayColleagueCircle> colleague;
    std::unique_ptr<GatewayWorkCircle> work;
};

}  // namespace

TEST(GatewaySchedules, ActOncePerWorldAndAnswerThePostTheyNamed)
{
    // The seeded world with every schedule due at once.
    QJsonObject world = QJsonDocument::fromJson([] {
        QFile f(testingFile(QStringLiteral("world.json")));
        // An unreadable file ends as an empty object, which the schedule check in the loop below
        // then reports.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }()).object();
    for (const char *section : {"colleagueCircle", "workCircle", "crmVisits"}) {
        QJsonObject s = world.value(QLatin1String(section)).toObject();
        QJsonArray schedule;
        for (const QJsonValue &v : s.value("schedule").toArray()) {
            QJsonObject entry = v.toObject();
            entry.insert("afterSeconds", 0.3);
            schedule.append(entry);
        }
        ASSERT_FALSE(schedule.isEmpty()) << section;
        // Qt's JSON values are copies, so each changed level must be put back into its parent:
        // entry into schedule, schedule into section, section into world.
        s.insert("schedule", schedule);
        world.insert(QLatin1String(section), s);
    }
    QTemporaryDir dir;
    // The world's files stay beside it.
    ASSERT_TRUE(QFile::link(QFileInfo(testingFile(QStringLiteral("world.json"))).absolutePath() + "/files",
                            dir.filePath("files")));
    QFile file(dir.filePath("world.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(world).toJson());
    // Closing flushes the JSON to disk before either run loads the file by name.
    file.close();

    const QString colleagueReply = QStringLiteral("这个很有用，谢谢分享！");
    const QString colleaguePost = QStringLiteral("明天的客户演示我来准备");
    const QString workReply = QStringLiteral("这张照片拍得真好");
    const QString workPost = QStringLiteral("刚到杭州出差");

    QJsonObject saved;
    QStringList colleagueIds, workIds, recordIds;
    {
        ScheduledWorld first(file.fileName());
        ASSERT_TRUE(first.ok);
        // Visit records are told apart by count, not text: any growth beyond this number shows
        // that their schedule has acted.
        const qsizetype records = first.visits->recordIds().size();
        // The member posts to both circles before and right after the schedules are armed.
        const QString ownCircle = first.colleague->act({{"from", kScheduledMember}, {"action", "post"}, {"content", "我自己的"}})
                                      .value("msgId").toString();
        first.arm();
        const QString ownWork = first.work->act({{"from", kScheduledMember}, {"action", "post"}, {"content", "我自己的"}})
                                    .value("msgId").toString();
        ASSERT_FALSE(ownCircle.isEmpty());
        ASSERT_FALSE(ownWork.isEmpty());
        // Asks for exactly one occurrence of each text, so a double action seen before the wait
        // ends does not satisfy it.
        ASSERT_TRUE(waitUntil([&] {
            return first.colleagueHolding(colleagueReply).size() == 1 && first.workHolding(workReply).size() == 1
                && first.workHolding(workPost).size() == 1 && first.visits->recordIds().size() > records;
        }));
        // Answers went to the seeded posts they named, not to the member's new ones.
        EXPECT_NE(first.colleagueHolding(colleagueReply).first().toStdString(), ownCircle.toStdString());
        // Likes must not have strayed either: the member's own post has none.
        EXPECT_TRUE(first.colleague->post(ownCircle).value("praiseList").toArray().isEmpty());
        EXPECT_NE(first.workHolding(workReply).first().toStdString(), ownWork.toStdString());
        EXPECT_TRUE(first.work->post(ownWork).value("praiseList").toArray().isEmpty());
        EXPECT_EQ(first.colleagueHolding(colleaguePost).size(), 1);
        // State and ids are copied out here because the first world is destroyed at the end of
        // this block.
        saved = first.saveState();
        colleagueIds = first.colleague->postIds();
        workIds = first.work->postIds();
        recordIds = first.visits->recordIds();
    }

    // Restarted on what the first run kept: the member pulls again and
    // nothing of the schedules happens twice.
    ScheduledWorld second(file.fileName());
    ASSERT_TRUE(second.ok);
    second.restoreState(saved);
    second.arm();
    // The condition is never true, so this simply waits out 1500 ms, five times the 0.3-second
    // delay, giving a repeated schedule time to show itself.
    waitUntil([] { return false; }, 1500);
    // Joined ids compare order as well as content, and print readably when a check fails.
    const auto joined = [](const QStringList &ids) { return ids.join(QLatin1Char(',')).toStdString(); };
    EXPECT_EQ(joined(second.colleague->postIds()), joined(colleagueIds));
    EXPECT_EQ(joined(second.work->postIds()), joined(workIds));
    EXPECT_EQ(joined(second.visits->recordIds()), joined(recordIds));
    // Equal id lists would not reveal a second reply inside an existing post, so the texts are
    // counted too.
    EXPECT_EQ(second.colleagueHolding(colleagueReply).size(), 1);
    EXPECT_EQ(second.colleagueHolding(colleaguePost).size(), 1);
    EXPECT_EQ(second.workHolding(workReply).size(), 1);
}

// Tasks of the fake gateway: who may see and delete a task, the queued
// message types, what a restart keeps and the detail's tabs (progress
// pages and deletes, files, members).

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayMessages.h"
#include "GatewayTaskFileNotices.h"
#include "GatewayTasks.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

class GatewayTasksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        tasks = std::make_unique<GatewayTasks>(gateway, *messages);
        tasks->install();
    }
    void TearDown() override { gateway.stop(); }

    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {})
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayTasks> tasks;
};

}  // namespace

TEST_F(GatewayTasksTest, OnlyThoseWhoMaySeeATaskGetIt)
{
    // 7000000003 is visible to its members only (wangqiang created it for
    // zhangwei); lina is not one of them.
    EXPECT_EQ(call("10001", 729, {{"tkId", "7000000003"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10002", 729, {{"tkId", "7000000003"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10002", 703, {{"tkId", "7000000003"}}).value("ret").toInt(), 0);
    // Visible to every colleague.
    EXPECT_EQ(call("10002", 729, {{"tkId", "7000000004"}}).value("ret").toInt(), 0);
    for (const char *id : {"x1", "", "-3", "7000000999"})
        EXPECT_LT(call("10001", 729, {{"tkId", id}}).value("ret").toInt(), 0) << id;
    // The progress of the sales task with its reply.
    const QJsonArray entries = call("10001", 703, {{"tkId", "7000000001"}}).value("list").toArray();
    ASSERT_FALSE(entries.isEmpty());
    // Newest first: the sales task's first entry comes last.
    EXPECT_EQ(entries.last().toObject().value("childReplys").toArray().size(), 1);
}

TEST_F(GatewayTasksTest, TheDetailLoadNamesWhyATaskIsRefused)
{
    const QJsonObject release = call("10001", 702, {{"tkId", "7000000007"}});
    ASSERT_EQ(release.value("ret").toInt(), 0);
    EXPECT_EQ(release.value("object").toObject().value("childTasks").toArray().size(), GatewayTasks::kEmbeddedChildren);
    EXPECT_EQ(release.value("object").toObject().value("gCoId"), release.value("object").toObject().value("coId"));
    EXPECT_EQ(call("10002", 702, {{"tkId", "7000000003"}}).value("ret").toInt(), -568);
    for (const char *id : {"x1", "", "7000000999"})
        EXPECT_EQ(call("10001", 702, {{"tkId", id}}).value("ret").toInt(), -552) << id;
}

TEST_F(GatewayTasksTest, EventsQueueTheirTypesToTheOthersConcerned)
{
    const auto waiting = [&](const QString &mid) { return messages->inbox(mid).size(); };
    const qsizetype zhang = waiting("10001");
    const QJsonObject made = tasks->apply(
        {{"action", "create"}, {"from", "10002"}, {"title", "新任务"}, {"prinId", "10001"}, {"tMans", QJsonArray{"10003"}}});
    ASSERT_EQ(made.value("ret").toInt(), 0);
    const QString tkId = made.value("tkId").toString();
    EXPECT_EQ(waiting("10001"), zhang + 1);
    EXPECT_EQ(waiting("10003"), 1);
    EXPECT_EQ(waiting("10002"), 0);  // not to the actor
    EXPECT_EQ(tasks->apply({{"action", "change"}, {"from", "10002"}, {"tkId", tkId}, {"btype", 708}}).value("ret").toInt(), -1);
    EXPECT_EQ(tasks->apply({{"action", "urge"}, {"from", "10002"}, {"tkId", tkId}}).value("ret").toInt(), 0);
    EXPECT_EQ(waiting("10001"), zhang + 2);
    EXPECT_EQ(waiting("10003"), 1);  // an urge reaches the principal
    // wangqiang (role 2) may delete a task he did not create; the others hear of it.
    EXPECT_EQ(tasks->apply({{"action", "delete"}, {"from", "10003"}, {"tkId", tkId}}).value("ret").toInt(), 0);
    EXPECT_EQ(waiting("10002"), 1);
    EXPECT_TRUE(tasks->task(tkId).isEmpty());
}

TEST_F(GatewayTasksTest, ARestartKeepsTasksAndIds)
{
    const QString tkId = tasks->apply({{"action", "create"}, {"from", "10002"}, {"title", "保留"}}).value("tkId").toString();
    // A member's message switch, refused to someone outside the task.
    ASSERT_EQ(call("10002", 731, {{"tkId", tkId}, {"tmRemind", "2"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10003", 731, {{"tkId", tkId}, {"tmRemind", "2"}}).value("ret").toInt(), 0);
    const QJsonObject saved = tasks->saveState();
    GatewayTasks again(gateway, *messages);
    again.restoreState(saved);
    EXPECT_EQ(call("10002", 702, {{"tkId", tkId}}).value("object").toObject().value("tmRemind"), QStringLiteral("2"));
    EXPECT_EQ(again.saveState().value("mutes"), saved.value("mutes"));
    EXPECT_EQ(saved.value("mutes").toObject().size(), 1);
    EXPECT_EQ(again.task(tkId).value("title").toString(), QStringLiteral("保留"));
    EXPECT_EQ(again.taskIds(), tasks->taskIds());
    const QString next = again.apply({{"action", "create"}, {"from", "10002"}, {"title", "下一个"}}).value("tkId").toString();
    EXPECT_EQ(next.toLongLong(), tkId.toLongLong() + 1);
}

// The detail's tabs. zhangwei (10001, role 3) is the sales task's principal,
// lina (10002, role 1) its creator, wangqiang (10003, role 2) a participant.
namespace {

const char *const kSales = "7000000001";

QStringList ids(const QJsonObject &answer, const char *key)
{
    QStringList out;
    for (const QJsonValue &v : answer.value("list").toArray())
        out.append(v.toObject().value(key).toString());
    return out;
}

}  // namespace

TEST_F(GatewayTasksTest, ProgressAndFilesPageNewestFirstByNextId)
{
    for (const auto &[code, key] : {std::pair{703, "rpId"}, std::pair{720, "tfId"}}) {
        QStringList seen;
        QString next;
        for (int page = 0; page < 10; ++page) {
            Pairs pairs{{"tkId", kSales}, {"size", "2"}};
            if (!next.isEmpty())
                pairs.append({"nextId", next});
            const QStringList page_ = ids(call("10002", code, pairs), key);
            if (page_.isEmpty())
                break;
            EXPECT_LE(page_.size(), 2);
            seen += page_;
            next = page_.last();
        }
        ASSERT_GE(seen.size(), 4) << code;
        for (qsizetype i = 1; i < seen.size(); ++i)
            EXPECT_GT(seen.at(i - 1).toLongLong(), seen.at(i).toLongLong()) << code;
    }
}

TEST_F(GatewayTasksTest, AnEntryGoesOnlyForItsAuthorOrAnAdministrator)
{
    // lina's first entry, wangqiang's reply under it; lina (role 1) may
    // delete only her own.
    const QStringList roots = ids(call("10001", 703, {{"tkId", kSales}, {"size", "20"}}), "rpId");
    ASSERT_TRUE(roots.contains("7100000001"));
    EXPECT_LT(call("10002", 708, {{"rpId", "7100000002"}}).value("ret").toInt(), 0);
    EXPECT_EQ(call("10003", 708, {{"rpId", "7100000002"}}).value("ret").toInt(), 0);
    EXPECT_EQ(call("10002", 708, {{"rpId", "7100000001"}}).value("ret").toInt(), 0);
    EXPECT_FALSE(ids(call("10001", 703, {{"tkId", kSales}, {"size", "20"}}), "rpId").contains("7100000001"));
    for (const char *rpId : {"7100000001", "x", "", "7199999999"})
        EXPECT_LT(call("10001", 708, {{"rpId", rpId}}).value("ret").toInt(), 0) << rpId;
}

TEST_F(GatewayTasksTest, FilesAreAttachedByKeyAndDeletedWithTheRight)
{
    const qsizetype before = ids(call("10001", 720, {{"tkId", kSales}, {"size", "20"}}), "tfId").size();
    EXPECT_LT(call("10002", 728, {{"tkId", kSales}, {"fiIds", "zo/docs/nowhere.pdf"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10002", 728, {{"tkId", kSales}, {"fiIds", ""}}).value("ret").toInt(), 0);
    ASSERT_EQ(call("10002", 728, {{"tkId", kSales}, {"fiIds", "zo/docs/minutes.docx,zo/pictures/office.jpg"}}).value("ret").toInt(), 0);
    const QJsonArray files = call("10001", 720, {{"tkId", kSales}, {"size", "20"}}).value("list").toArray();
    ASSERT_EQ(files.size(), before + 2);
    const QJsonObject newest = files.first().toObject();
    EXPECT_EQ(newest.value("type").toString(), "1");
    EXPECT_EQ(newest.value("mid").toString(), "10002");
    EXPECT_GT(newest.value("fileSize").toString().toDouble(), 0);
    // wangqiang (role 2) may delete any; lina only her own.
    const QString theirs = files.last().toObject().value("mid").toString() == "10002"
                               ? QString() : files.last().toObject().value("tfId").toString();
    if (!theirs.isEmpty()) {
        EXPECT_LT(call("10002", 721, {{"tfId", theirs}}).value("ret").toInt(), 0);
    }
    EXPECT_EQ(call("10002", 721, {{"tfId", newest.value("tfId").toString()}}).value("ret").toInt(), 0);
    EXPECT_EQ(call("10003", 721, {{"tfId", files.last().toObject().value("tfId").toString()}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10003", 721, {{"tfId", newest.value("tfId").toString()}}).value("ret").toInt(), 0);
}

// A deleted file reaches the task's other members as a change of the task;
// a refused deletion tells nobody.
TEST_F(GatewayTasksTest, ADeletedFileIsToldToTheOthersConcerned)
{
    GatewayTaskFileNotices(gateway, *tasks, *messages).install();
    const auto waiting = [&](const QString &mid) { return messages->inbox(mid).size(); };
    const QJsonArray files = call("10001", 720, {{"tkId", kSales}, {"size", "20"}}).value("list").toArray();
    QString hers, others;
    for (const QJsonValue &file : files)
        (file.toObject().value("mid").toString() == "10002" ? hers : others) = file.toObject().value("tfId").toString();
    ASSERT_FALSE(hers.isEmpty());
    ASSERT_FALSE(others.isEmpty());
    const qsizetype zhang = waiting("10001"), lina = waiting("10002"), wang = waiting("10003");
    EXPECT_LT(call("10002", 721, {{"tfId", others}}).value("ret").toInt(), 0);  // not hers
    EXPECT_EQ(waiting("10001"), zhang);
    ASSERT_EQ(call("10002", 721, {{"tfId", hers}}).value("ret").toInt(), 0);
    EXPECT_EQ(waiting("10001"), zhang + 1);
    EXPECT_EQ(waiting("10003"), wang + 1);
    EXPECT_EQ(waiting("10002"), lina);  // not to the one who deleted it
}

TEST_F(GatewayTasksTest, MembersChangeForEditorsAndReachThoseConcerned)
{
    EXPECT_EQ(ids(call("10001", 724, {{"tkId", kSales}}), "mid"), (QStringList{"10001", "10003"}));
    // wangqiang (role 2, neither creator nor principal) may not.
    EXPECT_LT(call("10003", 725, {{"tkId", kSales}, {"tmans", "10002"}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10001", 725, {{"tkId", kSales}, {"tmans", ""}}).value("ret").toInt(), 0);
    EXPECT_LT(call("10001", 725, {{"tkId", kSales}, {"tmans", "99999"}}).value("ret").toInt(), 0);
    const qsizetype waiting = messages->inbox("10003").size();
    ASSERT_EQ(call("10002", 725, {{"tkId", kSales}, {"tmans", "10002"}}).value("ret").toInt(), 0);
    EXPECT_EQ(ids(call("10001", 724, {{"tkId", kSales}}), "mid"), (QStringList{"10001", "10003", "10002"}));
    ASSERT_EQ(call("10001", 726, {{"tkId", kSales}, {"tmans", "10003"}}).value("ret").toInt(), 0);
    // The one removed still hears of it.
    EXPECT_EQ(messages->inbox("10003").size(), waiting + 2);
    ASSERT_EQ(call("10001", 727, {{"tkId", kSales}, {"prin", "10002"}}).value("ret").toInt(), 0);
    EXPECT_EQ(tasks->task(kSales).value("prinId").toString(), "10002");
    EXPECT_EQ(ids(call("10001", 724, {{"tkId", kSales}}), "mid"), (QStringList{"10002"}));
    EXPECT_LT(call("10001", 727, {{"tkId", kSales}, {"prin", "10002,10003"}}).value("ret").toInt(), 0);
}

TEST_F(GatewayTasksTest, ADeletedTaskComesBackWithItsProgressPictureFilesAndReminderAlsoAfterARestart)
{
    // lina created the sales task: she adds an entry with a picture, sets a
    // reminder and deletes it; zhangwei's own reminder of it waits too.
    ASSERT_EQ(call("10002", 706, {{"tkId", kSales}, {"content", "带图的进展"}, {"fiIds", "zo/pictures/office.jpg"}})
                  .value("ret").toInt(), 0);
    for (const char *mid : {"10002", "10001"})
        ASSERT_EQ(call(mid, 715, {{"tkId", kSales}, {"remindType", "2"}, {"remindDate", "1893456000000"}}).value("ret").toInt(), 0);
    const auto pictureEntry = [&](const QString &mid) {
        for (const QJsonValue &v : call(mid, 703, {{"tkId", kSales}, {"size", "50"}}).value("list").toArray())
            if (v.toObject().value("content").toString() == QStringLiteral("带图的进展"))
                return v.toObject().value("files").toString().contains(QStringLiteral("zo/pictures/office.jpg"));
        return false;
    };
    const auto reminded = [&](const QString &mid) {
        for (const QJsonValue &v : call(mid, 712, {{"size", "10000"}}).value("list").toArray())
            if (v.toObject().value("tkId").toString() == QLatin1String(kSales))
                return true;
        return false;
    };
    const qsizetype files = ids(call("10001", 720, {{"tkId", kSales}, {"size", "50"}}), "tfId").size();
    ASSERT_GT(files, 0);
    ASSERT_TRUE(pictureEntry("10001"));
    ASSERT_EQ(call("10002", 707, {{"tkId", kSales}}).value("ret").toInt(), 0);

    struct Case {
        const char *step;
        bool restored;
    };
    for (const Case &c : {Case{"while deleted", false}, Case{"restored after a restart", true}}) {
        if (c.restored) {
            const QJsonObject saved = tasks->saveState();
            tasks = std::make_unique<GatewayTasks>(gateway, *messages);
            tasks->install();
            tasks->restoreState(saved);
            ASSERT_EQ(call("10002", 737, {{"tkId", kSales}}).value("ret").toInt(), 0);
        }
        for (const QString mid : {"10001", "10002"}) {
            EXPECT_EQ(pictureEntry(mid), c.restored) << c.step << " " << mid.toStdString();
            EXPECT_EQ(reminded(mid), c.restored) << c.step << " " << mid.toStdString();
        }
        EXPECT_EQ(ids(call("10001", 720, {{"tkId", kSales}, {"size", "50"}}), "tfId").size(), c.restored ? files : 0) << c.step;
    }
    // Nothing of a deleted task can be deleted meanwhile.
    ASSERT_EQ(call("10002", 707, {{"tkId", kSales}}).value("ret").toInt(), 0);
    const QString entry = QStringLiteral("7100000001");
    EXPECT_LT(call("10003", 708, {{"rpId", entry}}).value("ret").toInt(), 0);
}

TEST_F(GatewayTasksTest, ASeededReminderKeepsItsTimeThroughLoginsAndARestart)
{
    // The seeded reminders are given as offsets; each full load after a login
    // and a restart of the world must show the same date, not a later one.
    tasks = std::make_unique<GatewayTasks>(gateway, *messages);
    tasks->install(GatewayTasks::Reminders::Seeded);
    const auto dates = [&] {
        QMap<QString, QString> out;
        for (const QJsonValue &v : call("10001", 712, {{"size", "10000"}}).value("list").toArray())
            out.insert(v.toObject().value("tkId").toString(), v.toObject().value("remind").toObject().value("rmDate").toString());
        return out;
    };
    const QMap<QString, QString> first = dates();
    ASSERT_TRUE(first.contains(QLatin1String(kSales)));
    QTest::qWait(1100);
    EXPECT_EQ(dates(), first) << "a second load";
    const QJsonObject saved = tasks->saveState();
    tasks = std::make_unique<GatewayTasks>(gateway, *messages);
    tasks->install(GatewayTasks::Reminders::Seeded);
    tasks->restoreState(saved);
    EXPECT_EQ(dates(), first) << "after a restart";
}

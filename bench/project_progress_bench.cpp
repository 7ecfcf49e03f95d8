// A project's progress tab: the store load of one project with 200 root
// entries of 20 replies each and 1,000 outbox records of the member: the
// roots read,
// their replies grouped under them, the outbox entities parsed, the pending
// entries merged and the list sorted (no heights). Against a plain program
// doing the same work on the same file: raw SQLite reads of the same rows,
// the same JSON reader on the outbox entities, grouping and sorting in
// plain containers.
// Goal: the tab's load <= 2x the plain program.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "Profession/Project/Model/ProjectProgressData.h"
#include "Profession/Project/Progress/ProjectDetailProgressViewController.h"
#include "foundation/AppFolders.h"

#include "BenchProgressRows.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kRoots = 200;
constexpr int kReplies = 20;
constexpr int kOutbox = 1000;
const QString kMe = QStringLiteral("10001");
const QString kCoId = QStringLiteral("20001");
const QString kPjId = QStringLiteral("8000000001");
// The outbox kinds of project entries and of their replies.
constexpr qint64 kEntryKind = 10;

struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    QString path;

    Fixture()
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        helper->createTableWithModelClass<ProjectProgressData>();
        helper->createTableWithModelClass<PelmoMsgSenderModel>();
        PelmoMainModule &hub = *PelmoMainModule::mainModule();
        hub.setDbModule(helper.get());
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        hub.setLoginUser(user);
        NetworkUtil::setStatusOverride([] { return false; });
        path = helper->databasePath();

        QList<QVRRecordPtr> rows;
        qint64 rp = 7100000001LL;
        for (int r = 0; r < kRoots; ++r) {
            auto entry = std::make_shared<ProjectProgressData>();
            entry->pjId = kPjId;
            entry->rpId = QString::number(rp++);
            entry->root = true;
            entry->mid = QString::number(10001 + r % 3);
            entry->content = QStringLiteral("第 %1 条进展：华东区的数据整理好了，请大家核对。").arg(r);
            entry->cDate = QString::number(1700000000000LL + r * 60000LL);
            entry->setUserMid(kMe);
            rows.append(entry);
            for (int i = 0; i < kReplies; ++i) {
                auto reply = std::make_shared<ProjectProgressData>();
                reply->pjId = kPjId;
                reply->rpId = QString::number(rp++);
                reply->prId = entry->rpId;
                reply->mid = QString::number(10001 + i % 3);
                reply->content = QStringLiteral("回复 %1").arg(i);
                reply->setUserMid(kMe);
                rows.append(reply);
            }
        }
        // The member's outbox: entries and replies of this task and others,
        // in every state.
        for (int i = 0; i < kOutbox; ++i) {
            auto record = std::make_shared<PelmoMsgSenderModel>();
            record->setTransportId(9000 + i);
            record->setUserMid(kMe);
            record->setCoId(kCoId);
            const bool root = i % 2 == 0;
            record->msgType = root ? kEntryKind : kEntryKind - 1;
            const QString project = i % 5 == 0 ? QStringLiteral("8000000002") : kPjId;
            record->belongId = project;
            record->setTransportStatus(quint64(i % 4));
            QJsonObject entity{{"pjId", project},
                               {"root", root},
                               {"content", QStringLiteral("发送中的进展 %1").arg(i)},
                               {"mid", kMe}};
            if (!root)
                entity.insert("prId", QString::number(7100000001LL + (i % kRoots) * (kReplies + 1)));
            record->entity = QString::fromUtf8(QJsonDocument(entity).toJson(QJsonDocument::Compact));
            rows.append(record);
        }
        helper->insertArrayToDB(rows);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_TabStoreLoad(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        const auto entries = ProjectDetailProgressViewController::storedEntries(kPjId, kMe, kCoId, kEntryKind);
        if (entries.size() < kRoots)
            state.SkipWithError("roots missing");
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_TabStoreLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The plain program: rows as column texts, the same three reads.
using BenchProgressRows::PlainRow;
using BenchProgressRows::columnOf;
using BenchProgressRows::readRows;

void BM_PlainStoreLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const int rpColumn = columnOf(db, "ProjectProgressData", "rpId");
    const int prColumn = columnOf(db, "ProjectProgressData", "prId");
    const int entityColumn = columnOf(db, "PelmoMsgSenderModel", "entity");
    const int transportColumn = columnOf(db, "PelmoMsgSenderModel", "transportId");
    const int statusColumn = columnOf(db, "PelmoMsgSenderModel", "transportStatus");
    for (auto _ : state) {
        std::vector<PlainRow> roots =
            readRows(db, "select * from ProjectProgressData where pjId=? and userMid=? and root=1 order by rpId+0 desc",
                     {kPjId, kMe}, rpColumn, -1);
        std::vector<PlainRow> replies = readRows(
            db, "select * from ProjectProgressData where pjId=? and userMid=? and root=0 order by rpId+0 desc",
            {kPjId, kMe}, rpColumn, prColumn);
        std::vector<PlainRow> outbox = readRows(
            db, "select * from PelmoMsgSenderModel where userMid=? and (msgType=10 or msgType=9) and transportStatus!=3",
            {kMe}, -1, -1);
        QHash<qint64, std::vector<int>> byRoot;
        for (int i = 0; i < int(replies.size()); ++i)
            byRoot[replies[i].prId].push_back(i);
        std::vector<PlainRow> pending;
        for (PlainRow &record : outbox) {
            const QJsonObject entity = QJsonDocument::fromJson(record.columns[entityColumn].toUtf8()).object();
            if (entity.value("pjId").toString().toLongLong() != kPjId.toLongLong())
                continue;
            if (entity.value("root").toBool()) {
                record.transport = record.columns[transportColumn].toLongLong();
                pending.push_back(std::move(record));
            } else if (record.columns[statusColumn].toInt() == 1) {
                byRoot[entity.value("prId").toString().toLongLong()].push_back(-1);
            }
        }
        for (PlainRow &r : roots)
            r.replies = byRoot.value(r.rpId);
        for (PlainRow &p : pending)
            roots.push_back(std::move(p));
        std::stable_sort(roots.begin(), roots.end(), [](const PlainRow &a, const PlainRow &b) {
            if (a.transport != b.transport)
                return a.transport > b.transport;
            return a.rpId > b.rpId;
        });
        benchmark::DoNotOptimize(roots);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_PlainStoreLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("project progress: store load of 200 roots x 20 replies and 1,000 outbox rows / a plain program",
                      "BM_TabStoreLoad", "BM_PlainStoreLoad", 2.0);
    });
}

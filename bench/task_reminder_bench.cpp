// The task-reminder full load: a 712 answer of 2,000 tasks, each carrying
// its reminder (a fifth of them on working days, the rest once ahead, daily,
// weekly, monthly or yearly), decoded, the member's rows replaced in one
// transaction and every notification scheduled (the pending list written
// once). Against a plain program that parses the same answer and replaces
// the same 2,000 rows with raw SQLite in one transaction.
// Goal: <= 3x the plain program. Prints the number of pending notifications.

#include "Profession/Task/Model/TaskAlertData.h"
#include "Profession/Task/TaskLocalAlertHandle.h"
#include "foundation/AppFolders.h"
#include "foundation/LocalTimeZone.h"
#include "services/UserNotificationCenter.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Foundation/QVRJSONDeserializingString.h"

#include "BenchOfflineHub.h"
#include "BenchMain.h"
#include "BenchRawInsert.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

constexpr int kTasks = 2000;
const QString kMe = QStringLiteral("10001");

QByteArray answerList()
{
    const qint64 ahead = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000LL;
    static const int kOthers[] = {1, 2, 4, 5, 6};
    QJsonArray list;
    for (int i = 0; i < kTasks; ++i) {
        const int type = i % 5 == 0 ? 3 : kOthers[i % 5];
        const QString tkId = QString::number(7000000001LL + i);
        list.append(QJsonObject{{"tkId", tkId},
                                {"title", QStringLiteral("任务 %1：整理客户资料").arg(i)},
                                {"content", QStringLiteral("整理第 %1 批客户资料并归档").arg(i)},
                                {"cId", "10002"}, {"prinId", kMe}, {"status", 1}, {"tType", 1}, {"vb", 1},
                                {"coId", "20001"}, {"cDate", QString::number(1700000000000LL + i)},
                                {"remind", QJsonObject{{"rmType", type}, {"rmDate", QString::number(ahead + i * 60000LL)},
                                                       {"mid", kMe}}}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    UserNotificationCenter center;
    QByteArray list = answerList();
    // The whole answer as the gateway sends it.
    QByteArray answer = "{\"ret\":0,\"list\":" + list + '}';
    QString rawPath;
    QStringList columns;

    Fixture()
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        helper->createTableWithModelClass<TaskAlertData>();
        useOfflineHub(hub, helper.get(), kMe);
        center.restore(root.filePath(QStringLiteral("pending.json")));
        TaskLocalAlertHandle::shareIntances()->setCenter(&center);
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        rawSchema.createTableWithModelClass<TaskAlertData>();
        rawPath = rawSchema.databasePath();
        columns = rawTableColumns(rawPath, QStringLiteral("TaskAlertData"));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ReminderFullLoad2000(benchmark::State &state)
{
    Fixture &f = fixture();
    TaskLocalAlertHandle *handle = TaskLocalAlertHandle::shareIntances();
    for (auto _ : state) {
        // The answer as the request road hands it over: its text read by the
        // road's parser into the response model, whose list is taken.
        const QVariant json = QVRJSONDeserializingString::objectFromJSONString(QString::fromUtf8(f.answer));
        const auto response = std::dynamic_pointer_cast<PelmoResponseModel>(
            QVRJsonModel::objectFromDictionary(&PelmoResponseModel::staticMetaObject, json.toMap()));
        const QVariant list = response ? response->list : QVariant();
        const auto loaded = TaskLocalAlertHandle::storeAll(kMe, list);
        handle->applyLoad(kMe, loaded);
        f.center.flush();
        if (!loaded.stored)
            state.SkipWithError("rows not stored");
    }
    if (f.helper->rowCount<TaskAlertData>() != kTasks)
        state.SkipWithError("not every reminder stored");
    state.counters["pending"] = double(f.center.pendingNotifications().size());
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_ReminderFullLoad2000)->Unit(benchmark::kMillisecond);

// The plain program: the same answer parsed, each reminder object read and
// its row written, the member's rows replaced in one transaction.
void BM_PlainReminderRows2000(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(f.rawPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QStringList wanted{QStringLiteral("primaryKey"), QStringLiteral("userMid"), QStringLiteral("tkId"),
                             QStringLiteral("rmDate"), QStringLiteral("rmType")};
    const QByteArray sql = QStringLiteral("replace into TaskAlertData(%1) values(?,?,?,?,?)").arg(wanted.join(QLatin1Char(','))).toUtf8();
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    sqlite3_stmt *remove = nullptr;
    sqlite3_prepare_v2(db, "delete from TaskAlertData where userMid=?", -1, &remove, nullptr);
    const auto bind = [](sqlite3_stmt *stmt, int i, const QString &text) {
        sqlite3_bind_text16(stmt, i, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    };
    for (auto _ : state) {
        const QJsonArray tasks = QJsonDocument::fromJson(f.list).array();
        sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
        bind(remove, 1, kMe);
        sqlite3_step(remove);
        sqlite3_reset(remove);
        for (const QJsonValue &value : tasks) {
            const QJsonObject task = value.toObject();
            const QJsonObject remind = task.value(QStringLiteral("remind")).toObject();
            const QString tkId = task.value(QStringLiteral("tkId")).toString();
            bind(insert, 1, kMe + QLatin1Char('+') + tkId);
            bind(insert, 2, kMe);
            bind(insert, 3, tkId);
            bind(insert, 4, remind.value(QStringLiteral("rmDate")).toString());
            sqlite3_bind_int(insert, 5, remind.value(QStringLiteral("rmType")).toInt());
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(remove);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_PlainReminderRows2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // As the program starts.
    LocalTimeZone::pin();
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("task reminders: 712 answer of 2,000 tasks stored and scheduled / plain parse and raw inserts",
                      "BM_ReminderFullLoad2000", "BM_PlainReminderRows2000", 3.0);
        std::printf("task reminders: %lld pending notifications after the load\n",
                    static_cast<long long>(fixture().center.pendingNotifications().size()));
    });
}

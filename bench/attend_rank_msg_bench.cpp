// The "考勤" message list: 1,000 stored ranking and praise messages opened to
// the first laid-out screen (read on the database queue, decoded, time
// headers, every row's height, the table laid out) against a raw SQLite read
// of the same rows with the same JSON decoding of their content, in the
// same run. Goal: at most 3x the raw read.

#include "BenchMain.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Profession/Attendance/Rank/AttendRankMsgViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

// Times a screen from its creation to its laid-out rows and compares this with a hand-written
// query and decode. The Fixture sets up the application's hub, stores a thousand messages in one
// batch and opens a phone-sized window, once for both benchmarks. Each timed pass of the first
// puts a new screen into that window through open(), and close() removes it off the clock. The
// second reads the same table through the same helper, without any screen. The goal is reported at
// the end, after which the fixture is dropped.
constexpr int kMessages = 1000;
const QString kMe = QStringLiteral("10001");
const QString kCoId = QStringLiteral("20001");

// Holds only the window; the hub is reached through mainModule() and is not owned here.
struct Fixture {
    std::unique_ptr<Window> window;

    Fixture()
    {
        // The application's hub: screens reach it through either accessor.
        PelmoMainModule &hub = *PelmoMainModule::mainModule();
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        hub.setDbModule(db);
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        // User and database are registered before any screen is opened, and the user's mid equals
        // the userMid of the rows, which is what the queries select by.
        hub.setLoginUser(user);
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        QVRDBMapper::Records rows;
        const qint64 start = 1765900000000LL;
        for (int i = 0; i < kMessages; ++i) {
            auto m = std::make_shared<PelmoMsgReceivedModel>();
            m->setUserMid(kMe);
            m->setCoId(kCoId);
            m->send_no = QString::number(5000000 + i);
            // One message an hour. The last offset is 999 * 3,600,000 = 3,596,400,000 ms, too
            // large for a signed 32-bit integer, hence the 64-bit arithmetic.
            const qint64 at = start + qint64(i) * 3600000LL;
            m->gmtCreate = QString::number(at);
            // Rounds down to midnight UTC. For the first message the remainder is 56,800,000 ms,
            // so 15:46:40 is cut off.
            const qint64 day = at - at % 86400000LL;
            QJsonObject content{{"coId", kCoId},
                                {"recordDate", QString::number(day)},
                                {"cDate", QString::number(at)},
                                {"memberId", kMe}};
            // The type decides which keys the content carries: praise names its giver in mid and
            // nName, a ranking message has firstMemberId, gmtOnDuty and rank.
            if (i % 3 == 0) {
                m->btype = QStringLiteral("2131");
                m->warn_content = QStringLiteral("李娜赞了你的打卡");
                content.insert("mid", QString::number(10002 + i % 5));
                content.insert("nName", QStringLiteral("李娜"));
            } else {
                m->btype = QStringLiteral("2130");
                // The day in the text cycles through 1 to 28 and is independent of recordDate:
                // message 31 says day 4, since 31 % 28 = 3.
                m->warn_content = QStringLiteral("王强夺得12月%1日打卡排行冠军").arg(1 + i % 28);
                content.insert("firstMemberId", QString::number(10002 + i % 5));
                // Eight hours after midnight UTC plus one second per index, so message 61 has
                // 08:01:01 and the last ranking message, 998, has 08:16:38.
                content.insert("gmtOnDuty", QString::number(day + 8 * 3600000LL + i * 1000LL));
                content.insert("rank", "1");
            }
            m->content = QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact));
            rows.append(m);
        }
        db->insertArrayToDB(rows);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
    }

    AttendRankMsgViewController *open()
    {
        auto *list = new AttendRankMsgViewController();
        window->setRootViewController(new NavigationController(list));
        // Waits for the full thousand and not merely for the first data, so a list filled in
        // portions is still timed to its end. The count must match what the fixture stored, as
        // nothing else ends the loop.
        while (list->datas.size() < kMessages)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Laid out: the table placed the rows of its first screen.
        QCoreApplication::processEvents();
        return list;
    }

    void close()
    {
        window->setRootViewController(nullptr);
        // Removes the old screen here, while the clock is paused, so that its destruction cannot
        // slip into the next timed open().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    // Built on first use, which is after main has constructed BenchMain and with it the
    // application and data root.
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_RankMessagesFirstScreen(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        AttendRankMsgViewController *list = f.open();
        // Reading the visible cells ties the result to a table that has placed its rows.
        benchmark::DoNotOptimize(list->tableView()->visibleCells().size());
        state.PauseTiming();
        f.close();
        state.ResumeTiming();
    }
}

void BM_RawReadAndDecode(benchmark::State &state)
{
    // Makes sure the rows are stored even if this benchmark is run alone.
    fixture();
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    for (auto _ : state) {
        // Both lists are new in every pass, so allocating and filling them counts towards the raw
        // time.
        QStringList values;
        QList<QJsonObject> decoded;
        values.reserve(kMessages * 30);
        decoded.reserve(kMessages);
        db->readExecuteDB(
            [&](QVRDatabase *d) {
                // The limit equals the number of stored messages, so the query returns all of
                // them, highest send_no first.
                auto rs = d->executeQuery(QStringLiteral("select * from PelmoMsgReceivedModel where userMid = ? and "
                                                         "(btype = ? or btype = ?) order by send_no+0 desc limit 1000"),
                                          {kMe, QStringLiteral("2130"), QStringLiteral("2131")});
                int contentColumn = -1;
                while (rs && rs->next()) {
                    // The check in the loop condition ends the search at the match and skips it
                    // for every later row.
                    for (int c = 0; contentColumn < 0 && c < rs->columnCount(); ++c)
                        if (rs->columnNameForIndex(c) == QLatin1String("content"))
                            contentColumn = c;
                    for (int c = 0; c < rs->columnCount(); ++c)
                        values.append(rs->stringForColumnIndex(c));
                    // The text is fetched a second time and turned into UTF-8 for the parser.
                    // Content that is not a JSON object would yield an empty object, so each row
                    // still adds one entry.
                    decoded.append(QJsonDocument::fromJson(rs->stringForColumnIndex(contentColumn).toUtf8()).object());
                }
            },
            QStringLiteral("PelmoMsgReceivedModel"));
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(decoded);
    }
}

}  // namespace

BENCHMARK(BM_RankMessagesFirstScreen)->Unit(benchmark::kMillisecond)->Repetitions(5);
// Five repetitions on both sides, so neither figure rests on a single run.
BENCHMARK(BM_RawReadAndDecode)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("attendance messages: 1,000 opened to the first laid-out screen / raw SQLite read and JSON decoding",
                      "BM_RankMessagesFirstScreen", "BM_RawReadAndDecode", 3.0);
        std::fflush(stdout);
        // Reset inside the callback, while bench still exists; after main returns the window would
        // outlive the application.
        g_fixture.reset();
    });
}

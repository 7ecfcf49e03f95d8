// The "考勤" message list: 1,000 stored ranking and praise messages loaded to
// the first laid-out screen (read on the background queue, content decoded,
// time headers and heights, the table laid out) against a raw SQLite read
// of the same rows with their content decoded as JSON in the same run.
// Goal: at most 3x the raw read.

#include "BenchRatio.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Foundation/QVRJsonReader.h"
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

// Measures opening a message screen against reading its rows by hand. The Fixture fills the
// database through the helper, registers the hub and the logged-in user, and keeps one window in
// which open() and close() put up and take down the screen. Both benchmarks call fixture() first,
// so whichever runs first creates the rows and the other reuses them. Main prepares the
// application and the data folder before that can happen, and destroys the fixture while the
// application still exists.
constexpr int kMessages = 1000;
const QString kMe = QStringLiteral("10001");

// The window is declared after the hub and so is destroyed before it; screens still in the window
// can then reach the hub while they go.
struct Fixture {
    PelmoMainModule hub;
    std::unique_ptr<Window> window;

    Fixture()
    {
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        hub.setDbModule(db);
        // Hands out the address of a member, which holds only as long as this Fixture lives at the
        // same place. It is therefore kept on the heap and not copied.
        PelmoMainModuleProtocol::setMainModule(&hub);
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        hub.setLoginUser(user);
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        QVRDBMapper::Records messages;
        for (int i = 0; i < kMessages; ++i) {
            // Every third message is praise: indexes 0, 3 up to 999 give 334 of them, against 666
            // ranking messages.
            const bool praise = i % 3 == 0;
            // Messages lie four minutes apart, so the thousand span a little under three days.
            const qint64 at = 1765900000000LL + i * 240000LL;
            QJsonObject content{{"coId", "20001"},
                                {"recordDate", QString::number(1765900000000LL - (i / 3) * 86400000LL)},
                                {"cDate", QString::number(at)},
                                {"sendNo", QString::number(5000 + i)},
                                {"memberId", kMe}};
            if (praise) {
                content.insert("mid", QString::number(10002 + i % 40));
                content.insert("nName", QStringLiteral("李娜"));
            } else {
                content.insert("firstMemberId", QString::number(10002 + i % 40));
                content.insert("rank", "1");
                content.insert("gmtOnDuty", QString::number(at - 3600000));
            }
            auto m = std::make_shared<PelmoMsgReceivedModel>();
            m->setUserMid(kMe);
            m->btype = praise ? QStringLiteral("2131") : QStringLiteral("2130");
            // Numbers run from 5000 to 5999, the same value as sendNo in the content; the raw
            // query sorts by them.
            m->send_no = QString::number(5000 + i);
            m->content = QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact));
            m->warn_content = QStringLiteral("考勤消息");
            m->gmtCreate = QString::number(at);
            messages.append(m);
        }
        db->insertArrayToDB(messages);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
    }

    AttendRankMsgViewController *open()
    {
        auto *list = new AttendRankMsgViewController();
        window->setRootViewController(new NavigationController(list));
        // The rows arrive from a background read, so events are pumped in slices of at most 5 ms
        // until the first data is there. At least one matching row must be stored, or the loop has
        // nothing to end it.
        while (list->datas.isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // One more turn of the event loop handles what the arrival of the data posted, such as the
        // layout.
        QCoreApplication::processEvents();
        return list;
    }

    void close()
    {
        window->setRootViewController(nullptr);
        // Carries out pending deleteLater() calls now. Left in the queue, the old screen would be
        // destroyed during the next open() and counted in its time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A pointer and not a static object, so that main can choose the moment of destruction.
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_AttendRankListFirstScreen(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        AttendRankMsgViewController *list = f.open();
        benchmark::DoNotOptimize(list->tableView()->visibleCells().size());
        // Tearing the screen down is not part of opening it, so the clock stands still meanwhile.
        state.PauseTiming();
        f.close();
        state.ResumeTiming();
    }
}

void BM_RawSqliteReadAndDecode(benchmark::State &state)
{
    // Called for its effect: with a benchmark filter this may be the only benchmark to run, and
    // the table must exist and be filled.
    fixture();
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    for (auto _ : state) {
        QStringList values;
        QVariantList decoded;
        // Reserving only saves regrowth; a wrong estimate of 24 columns would change the speed,
        // not the result.
        values.reserve(kMessages * 24);
        decoded.reserve(kMessages);
        db->readExecuteDB(
            [&](QVRDatabase *d) {
                // Adding 0 makes SQLite compare send_no as a number instead of as text, where 999
                // would come after 1000.
                auto rs = d->executeQuery(QStringLiteral("select * from PelmoMsgReceivedModel where userMid = ? and "
                                                         "(btype = ? or btype = ?) order by send_no+0 desc limit 1000"),
                                          {kMe, QStringLiteral("2130"), QStringLiteral("2131")});
                int content = -1;
                while (rs && rs->next()) {
                    // The column is looked up on the first row only; afterwards the index is no
                    // longer negative.
                    if (content < 0)
                        for (int c = 0; c < rs->columnCount(); ++c)
                            if (rs->columnNameForIndex(c) == QLatin1String("content"))
                                content = c;
                    // All rows share one flat list, so the start of this row is remembered. With
                    // 10 columns and content at index 3, the third row starts at 20 and its
                    // content is at 23.
                    const qsizetype first = values.size();
                    for (int c = 0; c < rs->columnCount(); ++c)
                        values.append(rs->stringForColumnIndex(c));
                    if (content >= 0)
                        decoded.append(QVRJsonReader::parse(QStringView(values.at(first + content))));
                }
            },
            QStringLiteral("PelmoMsgReceivedModel"));
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(decoded);
    }
}

}  // namespace

BENCHMARK(BM_AttendRankListFirstScreen)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RawSqliteReadAndDecode)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept. The default must be set before QApplication is
    // constructed, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    // Comes before any benchmark runs, because the fixture opens the database on first use and its
    // files belong in the temporary folder.
    AppFolders::setDataRoot(root.path());
    UserDefaults::resetStandardUserDefaults();

    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; whatever is left is a mistake and ends the
    // program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.goal("attendance messages: 1,000 loaded to the first laid-out screen / raw SQLite read with JSON decoding",
                  "BM_AttendRankListFirstScreen", "BM_RawSqliteReadAndDecode", 3.0);
    std::fflush(stdout);
    // The window is a widget and has to go before app leaves scope.
    g_fixture.reset();
    benchmark::Shutdown();
    return 0;
}

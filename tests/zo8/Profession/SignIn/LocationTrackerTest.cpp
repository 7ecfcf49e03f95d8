#include "SignInFixture.h"

#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/Model/ReportRuleData.h"
#include "Profession/SignIn/LocationShareModel.h"
#include "Profession/SignIn/LocationTimer.h"
#include "Profession/SignIn/LocationTracker.h"

#include "foundation/Log.h"
#include "GatewayResponse.h"
#include "services/LocationManager.h"

#include <QThread>
#include <atomic>

namespace {

// Timers the test fires by hand.
struct ManualTimers {
    struct Entry : LocationTimer {
        int ms;
        std::function<void()> fire;
        bool live = true;
        Entry(int m, std::function<void()> f) : ms(m), fire(std::move(f)) {}
        void invalidate() override { live = false; }
    };
    QList<std::shared_ptr<Entry>> made;
    ManualTimers()
    {
        LocationTimer::setFactory([this](int ms, std::function<void()> fire) {
            auto entry = std::make_shared<Entry>(ms, std::move(fire));
            made.append(entry);
            return entry;
        });
    }
    ~ManualTimers() { LocationTimer::setFactory({}); }
    QList<int> live() const
    {
        QList<int> out;
        for (const auto &e : made)
            if (e->live)
                out << e->ms;
        return out;
    }
    void fire(int ms)
    {
        for (const auto &e : QList(made))
            if (e->live && e->ms == ms) {
                e->live = false;
                e->fire();
            }
    }
};

QStringList g_logLines;
void captureTrackerLog(const QString &line)
{
    g_logLines << line;
}

}  // namespace

TEST(LocationTrackerTimers, WakePeriodsOnAFakeClock)
{
    ManualTimers timers;
    LocationManager::setAuthorizationStatus(LocationManager::AuthorizedAlways);
    LocationManager *manager = LocationTracker::sharedLocationManager();
    LocationTracker tracker;
    tracker.startLocationTracking();
    EXPECT_TRUE(manager->isUpdating());

    // A burst of fixes: one wake period, one restart and one stop.
    for (int i = 0; i < 3; ++i)
        emit manager->didUpdateLocation(QGeoCoordinate(30, 120));
    EXPECT_EQ(timers.live(), (QList<int>{60000, 10000}));

    timers.fire(10000);
    EXPECT_FALSE(manager->isUpdating());
    timers.fire(60000);
    EXPECT_TRUE(manager->isUpdating());
    EXPECT_EQ(LocationShareModel::sharedModel().timer, nullptr);

    // The next period's first fix replaces the old stop timer.
    emit manager->didUpdateLocation(QGeoCoordinate(30, 120));
    emit manager->didUpdateLocation(QGeoCoordinate(30, 120));
    EXPECT_EQ(timers.live(), (QList<int>{60000, 10000}));

    tracker.stopLocationTracking();
    EXPECT_FALSE(manager->isUpdating());
    EXPECT_EQ(LocationShareModel::sharedModel().timer, nullptr);
    EXPECT_EQ(timers.live(), QList<int>{10000});  // left to fire; it only stops again
    timers.fire(10000);

    for (auto status : {LocationManager::Denied, LocationManager::Restricted}) {
        LocationManager::setAuthorizationStatus(status);
        tracker.startLocationTracking();
        EXPECT_FALSE(manager->isUpdating()) << status;
    }
    LocationManager::setAuthorizationStatus(LocationManager::AuthorizedAlways);
}

class ReportCycleTest : public SignInGatewayTest {
protected:
    void SetUp() override
    {
        SignInGatewayTest::SetUp();
        clearTables();
        setTime(QTime(10, 0));
    }

    void TearDown() override
    {
        QVRTimeUtil::setClock({});
        SignInGatewayTest::TearDown();
    }

    void setTime(const QTime &time) { at(QDateTime(QDate::currentDate(), time).toMSecsSinceEpoch()); }
    void at(qint64 ms)
    {
        now = ms;
        QVRTimeUtil::setClock([this] { return now / 1000; });  // seconds
        // The positions take the server's time: it follows the same clock, or
        // a run later in the real day sees every new fix as too soon.
        attendance->apply(QJsonObject{{"action", "clock"}, {"now", ms}});
    }

    static void clearTables()
    {
        db()->deleteWithClass(QVRRecordClass::of<CoInfoData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<ReportRuleData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<AttendanceRuleData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<PelmoAddressModel>(), QVRDBWhere());
    }

    static void company(const QString &coId, const QString &aOpen, const QString &part, const QString &aTimeType)
    {
        auto co = std::make_shared<CoInfoData>();
        co->setUserMid(kMid);
        co->setCoId(coId);
        co->inserToStorage();
        if (aOpen.isEmpty())
            return;
        auto rule = std::make_shared<ReportRuleData>();
        rule->setUserMid(kMid);
        rule->setCoId(coId);
        rule->aOpen = aOpen;
        rule->part = part;
        rule->aTimeType = aTimeType;
        rule->inserToStorage();
    }

    static void dayRule(const QString &coId, const QString &type, const QStringList &times)
    {
        auto rule = std::make_shared<AttendanceRuleData>();
        rule->setUserMid(kMid);
        rule->setCoId(coId);
        rule->timeStamp = QVRTimeUtil::getTodayStamp();
        rule->attendType = type;
        rule->onTime = times.value(0);
        rule->offTimeNoon = times.value(1);
        rule->onTimeNoon = times.value(2);
        rule->offTime = times.value(3);
        ASSERT_TRUE(rule->inserToStorage());
    }

    // Runs one cycle, answering fixes and geocoding, until it ends.
    void cycle(LocationTracker &tracker)
    {
        const int starts = fakes.source->starts;
        tracker.updateLocationToServer();
        drive(tracker, starts);
    }
    // Feeds one fix to every location request started after `fed` requests
    // until `done` (by default: the cycle has ended).
    void drive(LocationTracker &tracker, int fed, std::function<bool()> done = {})
    {
        ASSERT_TRUE(waitUntil(
            [&] {
                fakes.search->answerAll();
                if (fakes.source->starts > fed && fakes.source->onFix) {
                    fed = fakes.source->starts;
                    fakes.fix(kPlace.latitude(), kPlace.longitude());
                }
                return done ? done() : !tracker.cycleRunning();
            },
            8000));
    }

    // A position kept from an earlier cycle, known by its coordinates only.
    static std::shared_ptr<PelmoAddressModel> keep(const QString &lat, const QString &lon, qint64 time)
    {
        auto place = std::make_shared<PelmoAddressModel>();
        place->setUserMid(kMid);
        place->pointx = lat;
        place->pointy = lon;
        place->time = QString::number(time);
        EXPECT_TRUE(place->inserToStorage());
        return place;
    }

    int uploads() const { return int(gateway.requests(GatewaySignIn::kPositions).size()); }
    QJsonArray lastUpload() const
    {
        const auto r = gateway.lastRequest(GatewaySignIn::kPositions);
        return r ? QJsonDocument::fromJson(r->value("multipleAuto").toUtf8()).array() : QJsonArray();
    }
    static int kept() { return db()->rowCount<PelmoAddressModel>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid})); }

    qint64 now = 0;
};

TEST_F(ReportCycleTest, CompaniesRulesAndHoursDecideTable)
{
    struct Case {
        const char *name;
        std::function<void()> seed;
        QTime time;
        bool reports;
    };
    const QList<Case> cases = {
        {"no company", [] {}, QTime(10, 0), false},
        {"no rule row", [] { company(kCoId, QString(), QString(), QString()); }, QTime(10, 0), false},
        {"second of three reports all day",
         [] {
             company(QStringLiteral("30001"), "2", "1", "1");
             company(kCoId, "1", "1", "1");
             company(QStringLiteral("30003"), "1", "1", "1");
         },
         QTime(3, 0), true},
        {"switched on, member not taking part", [] { company(kCoId, "1", "2", "1"); }, QTime(10, 0), false},
        {"unknown time mode", [] { company(kCoId, "1", "1", "3"); }, QTime(10, 0), false},
        {"one shift at its first whole hour",
         [] {
             company(kCoId, "1", "1", "2");
             dayRule(kCoId, "1", {"08:30", "", "", "17:30"});
         },
         QTime(8, 0), false},
        {"one shift just after", [] { company(kCoId, "1", "1", "2"); dayRule(kCoId, "1", {"08:30", "", "", "17:30"}); },
         QTime(8, 0, 1), true},
        {"one shift at its last whole hour",
         [] { company(kCoId, "1", "1", "2"); dayRule(kCoId, "1", {"08:30", "", "", "17:30"}); }, QTime(17, 0), false},
        {"two shifts at noon",
         [] { company(kCoId, "1", "1", "2"); dayRule(kCoId, "2", {"08:00", "12:00", "13:30", "17:30"}); },
         QTime(12, 30), false},
        {"two shifts in the afternoon",
         [] { company(kCoId, "1", "1", "2"); dayRule(kCoId, "2", {"08:00", "12:00", "13:30", "17:30"}); },
         QTime(13, 10), true},
        {"a shift ending past midnight",
         [] { company(kCoId, "1", "1", "2"); dayRule(kCoId, "1", {"22:00", "", "", "26:00"}); }, QTime(23, 30), true},
        {"work hours without a day rule that cannot be loaded",
         [] { company(QStringLiteral("30009"), "1", "1", "2"); }, QTime(10, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearTables();
        c.seed();
        setTime(c.time);
        LocationTracker tracker;
        const int before = uploads();
        cycle(tracker);
        EXPECT_EQ(uploads() - before, c.reports ? 1 : 0);
    }
}

TEST_F(ReportCycleTest, OfflinePositionsAreKeptCompletedAndUploadedOnce)
{
    company(kCoId, "1", "1", "1");
    LocationTracker tracker;

    fakes.reachable = false;
    cycle(tracker);
    EXPECT_EQ(uploads(), 0);
    ASSERT_EQ(kept(), 1);
    const auto stored = db()->search<PelmoAddressModel>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid}));
    EXPECT_TRUE(stored.first()->addr.isEmpty());
    EXPECT_EQ(stored.first()->pointx, QStringLiteral("30.274100"));

    // Too soon after the last accepted position: dropped.
    at(now + 2000);
    cycle(tracker);
    EXPECT_EQ(kept(), 1);

    // Online: the kept one is completed, goes up after the new one, and is gone.
    at(now + 60000);
    fakes.reachable = true;
    cycle(tracker);
    ASSERT_EQ(uploads(), 1);
    const QJsonArray sent = lastUpload();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(1).toObject().value("adName").toString(), QStringLiteral("总部大楼"));
    EXPECT_EQ(sent.at(1).toObject().value("time").toString(), stored.first()->time);
    EXPECT_EQ(kept(), 0);
}

TEST_F(ReportCycleTest, AKeptPositionThatCannotBeCompletedStillGoesUp)
{
    company(kCoId, "1", "1", "1");
    keep(QStringLiteral("31.000000"), QStringLiteral("121.000000"), now - 3600000);
    // The kept one's geocoding fails; the new fix's succeeds.
    int asked = 0;
    fakes.search->reverse = [&asked](const QGeoCoordinate &c) {
        if (asked++ == 0)
            return ReverseGeoCodeResult{};
        return resultAround(c, QStringLiteral("文一路8号"), {QStringLiteral("总部大楼")});
    };
    LocationTracker tracker;
    cycle(tracker);
    ASSERT_EQ(uploads(), 1);
    const QJsonArray sent = lastUpload();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(1).toObject().value("pointx").toString(), QStringLiteral("31.000000"));
    EXPECT_FALSE(sent.at(1).toObject().contains("adName"));
    EXPECT_EQ(kept(), 0);
}

TEST_F(ReportCycleTest, AFailedUploadKeepsTheBatchWithoutDuplicates)
{
    company(kCoId, "1", "1", "1");
    gateway.on(GatewaySignIn::kPositions, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", "busy"}};
    });
    LocationTracker tracker;
    cycle(tracker);
    EXPECT_EQ(kept(), 1);
    at(now + 60000);
    cycle(tracker);
    // The new one and the kept one failed again: two rows, not three.
    EXPECT_EQ(uploads(), 2);
    EXPECT_EQ(lastUpload().size(), 2);
    EXPECT_EQ(kept(), 2);
}

TEST_F(ReportCycleTest, ASuccessfulUploadDeletesExactlyThePositionsItCarried)
{
    company(kCoId, "1", "1", "1");
    keep(QStringLiteral("31.000000"), QStringLiteral("121.000000"), now - 3600000);
    // The answer waits until a position was kept while the upload ran.
    std::atomic<bool> entered = false;
    std::atomic<bool> release = false;
    const auto upload = gateway.rawHandler(GatewaySignIn::kPositions);
    gateway.onRaw(GatewaySignIn::kPositions, [&, upload](const GatewayRequest &r) {
        entered = true;
        for (int i = 0; i < 500 && !release; ++i)
            QThread::msleep(10);
        return upload(r);
    });
    LocationTracker tracker;
    const int starts = fakes.source->starts;
    tracker.updateLocationToServer();
    drive(tracker, starts, [&] { return entered.load(); });
    const auto later = keep(QStringLiteral("32.000000"), QStringLiteral("122.000000"), now - 60000);
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !tracker.cycleRunning(); }));
    const auto left = db()->search<PelmoAddressModel>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid}));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->time, later->time);
}

TEST_F(ReportCycleTest, AStartWhileACycleRunsIsIgnored)
{
    company(kCoId, "1", "1", "1");
    LocationTracker tracker;
    const int starts = fakes.source->starts;
    tracker.updateLocationToServer();
    ASSERT_TRUE(tracker.cycleRunning());
    tracker.updateLocationToServer();
    drive(tracker, starts);
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(fakes.source->starts, starts + 1);
}

TEST_F(ReportCycleTest, LogsHoldNoPositionAddressOrTime)
{
    company(kCoId, "1", "1", "1");
    g_logLines.clear();
    Log::setDebugEnabled(true);
    Log::setSink(&captureTrackerLog);
    LocationTracker tracker;
    fakes.reachable = false;
    cycle(tracker);
    at(now + 60000);
    fakes.reachable = true;
    cycle(tracker);
    Log::setSink(nullptr);
    Log::setDebugEnabled(false);
    ASSERT_EQ(uploads(), 1);
    // The network's own debug lines carry answer bodies (the server's clock
    // among them), which debug level may; the tracker's lines may not.
    QStringList own = g_logLines;
    own.removeIf([](const QString &line) { return line.contains(QLatin1String("itype:")); });
    const QString all = own.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.isEmpty());
    // The fixes' times, in seconds and milliseconds.
    const QStringList times{QString::number(now / 1000), QString::number((now - 60000) / 1000),
                            QString::number(now), QString::number(now - 60000)};
    for (const QString &secret : QStringList{QStringLiteral("30.27"), QStringLiteral("120.15"),
                                             QStringLiteral("文一路"), QStringLiteral("总部大楼")} + times)
        EXPECT_FALSE(all.contains(secret)) << qPrintable(secret);
}

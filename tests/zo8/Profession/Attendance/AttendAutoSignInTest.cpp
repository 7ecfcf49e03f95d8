/*
 * Runs the attendance routine of AttendAutoSignIn against a scripted gateway, a fake clock, a fake
 * position and a private notification centre, then checks three outputs: the pending reminders,
 * the requests sent and the keys left in the preferences. A test sets the time and edits the
 * server's answers, calls the routine, and waits in settle() before it reads results, because the
 * routine works through asynchronous requests. Preferences and database are shared between tests,
 * so SetUp empties the rows and keys that matter here. Times are built and read in one fixed zone.
 */
#include "AttendanceFixture.h"

#include "Core/Hub/AccountHooks.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/Model/AttendHolidayDayData.h"
#include "Profession/Attendance/Model/AttendSettingData.h"
#include "Profession/Attendance/Model/AttendWorkdayData.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/Model/ReportRuleData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Public/Place/NSMapUtil.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "foundation/UserDefaults.h"
#include "services/UserNotificationCenter.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

// Fixing the zone keeps "today", the weekday and each HH:mm independent of the machine that runs
// the tests. The zone has no daylight saving, so adding 86400 seconds lands on the same time of
// the next day.
const QTimeZone kShanghai("Asia/Shanghai");

// Wednesday 11 March 2026 at the given time, in the fixed zone.
qint64 march(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), kShanghai).toSecsSinceEpoch();
}

// Wraps fields in a successful reply. ret and msg are inserted last, so they replace entries of
// the same name in fields; a failure therefore has to be built by hand with ret -1, as the
// scripted handlers do.
QJsonObject answered(const QJsonObject &fields = {})
{
    QJsonObject out = fields;
    out.insert("ret", 0);
    out.insert("msg", "");
    return out;
}

// The keys the routine keeps in the preferences, the attended marks aside.
QStringList attendanceKeys()
{
    // Anchored at the start only, because a per-day key runs straight on after the date, as in
    // 2026-3-11setted-1000120001. Month and day carry no leading zero, hence \d+ rather than two
    // digits.
    static const QRegularExpression day(QStringLiteral("^\\d+-\\d+-\\d+"));
    QStringList out;
    for (const QString &key : UserDefaults::standardUserDefaults().allKeys()) {
        if (key.contains(QLatin1String("-attended-")))
            continue;
        if (day.match(key).hasMatch() || key.startsWith(QLatin1String("deviation-"))
            || key == QLatin1String("midAndcoIdKey") || key == QLatin1String("CFBundleShortVersionString"))
            out << key;
    }
    return out;
}

// One weekly entry in the form the rule uses: date counts from 1 for Monday to 7 for Sunday, and
// customTime 2 means the day takes the times of the rule itself. A customTime of 1 would make the
// entry's own times count.
QVariantMap weekly(int date)
{
    return {{"date", date}, {"customTime", 2}};
}

}  // namespace

// Fixture that stands in for everything the routine reaches outside itself. The hooks it installs
// capture this and read the fields when they are called, so a test can change now, position,
// setting, day or rule midway and the next call sees the new value.
class AttendAutoSignInTest : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        QVRTimeUtil::setTimeZone(kShanghai);
        setNow(march(11, 12, 0));
        // The centre gets the same now as QVRTimeUtil. Were the two clocks to differ, a reminder
        // could be due for one and still ahead for the other.
        center.setClock([this] { return QDateTime::fromSecsSinceEpoch(now, kShanghai); });
        center.setPresenter([this](const LocalNotification &n) { shown << n; });
        AttendAutoSignIn::setCenter(&center);
        AttendAutoSignIn::setAppVersion(QStringLiteral("3.1.0"));
        AttendAutoSignIn::resetForTests();
        // Replaces the position lookup and counts its calls, so a test can tell a refusal made
        // before locating from one made after it. The answer is given synchronously, within the
        // call.
        AttendAutoSignIn::setLocate([this](auto answer) {
            ++located;
            // An empty position plays a failed lookup: no address, no success, no fix.
            if (!position) {
                answer(nullptr, false, nullptr);
                return;
            }
            auto result = std::make_shared<ReverseGeoCodeResult>();
            result->address = QStringLiteral("浙江省杭州市西湖区南塘路10号");
            result->coordinate = *position;
            // With nearby false the lookup still succeeds and has an address, but its list of
            // places is empty. The routine treats that as a reason not to punch.
            if (nearby)
                result->poiList << PlacePoi{QStringLiteral("梧桐书店"), result->address, QStringLiteral("杭州市"), {}, *position};
            auto fix = std::make_shared<MapLocationFix>();
            fix->coordinate = *position;
            answer(result, true, fix);
        });
        for (const QString &key : attendanceKeys())
            UserDefaults::standardUserDefaults().removeObjectForKey(key);
        // attendanceKeys() leaves the attended marks out, so they need a pass of their own. A mark
        // left from an earlier test would make the routine believe today is already done and send
        // no punch.
        for (const QString &key : UserDefaults::standardUserDefaults().allKeys()) {
            if (key.contains(QLatin1String("-attended-")))
                UserDefaults::standardUserDefaults().removeObjectForKey(key);
        }
        // Rows left by an earlier test would change results: a stored holiday turns a working day
        // into a free one and also suppresses the request for the year's holidays.
        db()->deleteWithClass(QVRRecordClass::of<AttendSettingData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<AttendHolidayDayData>(), QVRDBWhere());
        scriptServer();
    }

    // Undoes the static hooks before the fixture goes away. They hold this or the address of
    // center, which would dangle once the test object is destroyed.
    void TearDown() override
    {
        AttendAutoSignIn::setLocate({});
        AttendAutoSignIn::setCenter(nullptr);
        AttendAutoSignIn::setAppVersion(std::nullopt);
        AttendAutoSignIn::resetForTests();
        QVRTimeUtil::setClock({});
        QVRTimeUtil::setTimeZone(QTimeZone());
        AttendanceTest::TearDown();
    }

    static QVRDBHelper *db() { return PelmoMainModule::mainModule()->dbModule(); }

    void setNow(qint64 seconds)
    {
        now = seconds;
        // The clock reads the member rather than a copied number, so a later change of now takes
        // effect without installing it again.
        QVRTimeUtil::setClock([this] { return now; });
    }

    // One shift 09:00-18:00 Monday to Friday at the bookshop; the setting
    // reminds 10 minutes before and 5 after, automatic clock-in on.
    void scriptServer()
    {
        // The handlers build their reply at request time from the fields, so editing setting, day
        // or rule affects the next request without scripting the gateway again.
        gateway.on(AttendAutoSignIn::kSetting, [this](const GatewayRequest &) {
            if (settingFails)
                return QJsonObject{{"ret", -1}, {"msg", "服务器繁忙"}};
            return answered({{"object", setting}});
        });
        gateway.on(AttendAutoSignIn::kDay, [this](const GatewayRequest &) { return answered({{"object", day}}); });
        // The local handler has the same name as the field, hence this->rule inside it. Both rule
        // codes give the same answer, but counting them separately shows who asked: a rebuild uses
        // kRule, the loader for the day uses kDayRule.
        const auto rule = [this](const GatewayRequest &) { return answered({{"object", this->rule}}); };
        gateway.on(AttendAutoSignIn::kRule, rule);
        gateway.on(AttendAutoSignIn::kDayRule, rule);
        gateway.on(AttendAutoSignIn::kHolidays, [](const GatewayRequest &) { return answered({{"list", QJsonArray()}}); });
        // The server's time follows the fake clock and is given in milliseconds, while now is in
        // seconds.
        gateway.on(1550, [this](const GatewayRequest &) { return answered({{"object", now * 1000}}); });
        // The punch itself. It succeeds while punchFailure is empty; otherwise the text comes back
        // as msg with ret -1, and the routine tells one kind of refusal from another by that text.
        gateway.on(1903, [this](const GatewayRequest &) {
            if (!punchFailure.isEmpty())
                return QJsonObject{{"ret", -1}, {"msg", punchFailure}};
            return answered();
        });
    }

    // Pending notifications of the attendance type, sorted by fire date so that first() is the
    // next one due. Filtering by type matters because other features use the same centre and may
    // even use the same nfkey.
    QList<LocalNotification> reminders() const
    {
        QList<LocalNotification> out;
        for (const LocalNotification &n : center.pendingNotifications()) {
            if (n.userInfo.value("type").toString() == AttendAutoSignIn::kType)
                out << n;
        }
        std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.fireDate < b.fireDate; });
        return out;
    }

    // "nfkey@MM-dd HH:mm" of every reminder, earliest first.
    QStringList schedule() const
    {
        // The keys that appear here are 88 for on-duty, 89 for off-duty, 91 for on-duty after noon
        // and 92 for off-duty at noon. Writing them with the date lets a whole week be compared as
        // one list.
        QStringList out;
        for (const LocalNotification &n : reminders())
            out << QStringLiteral("%1@%2").arg(n.userInfo.value("nfkey").toInt()).arg(
                n.fireDate.toTimeZone(kShanghai).toString(QStringLiteral("MM-dd HH:mm")));
        return out;
    }

    // Runs the routine until its requests settle.
    void signIn()
    {
        AttendAutoSignIn::SignIn();
        settle();
    }

    void settle()
    {
        // Starting at -1 forces at least one wait, even if nothing has been sent yet. The loop
        // ends once a full 150 ms passes with no new request and no rebuild is running, since one
        // reply may trigger the next request.
        int last = -1;
        while (last != gateway.requests().size() || AttendAutoSignIn::isRebuilding()) {
            last = gateway.requests().size();
            QTest::qWait(150);
        }
    }

    int sent(int code) const { return gateway.requests(code).size(); }

    UserNotificationCenter center;
    QList<LocalNotification> shown;
    qint64 now = 0;
    int located = 0;
    std::optional<QGeoCoordinate> position = QGeoCoordinate(30.274639, 120.155100);
    bool nearby = true;
    bool settingFails = false;
    QString punchFailure;
    // In these switches 1 is on and 2 is off. onTime and offTime are minutes, not clock times: 10
    // turns a 09:00 start into a reminder at 08:50, and 5 turns an 18:00 end into one at 18:05.
    QJsonObject setting{{"remindOn", 1}, {"remindOffNoon", 2}, {"remindOnNoon", 2}, {"remindOff", 1},
                        {"onTime", 10},  {"offTime", 5},       {"isAuto", 1}};
    // ruId names the rule to fetch next; without it the chain of requests stops here. extra is 1
    // on a working day and 2 on a rest day.
    QJsonObject day{{"ruId", "5001"}, {"extra", 1}};
    // The rule's onTime and offTime are clock times, unlike the fields of the same name in
    // setting. pointx is the latitude and pointy the longitude, both sent as text.
    QJsonObject rule{{"rId", "5001"},
                     {"attendType", "1"},
                     {"onTime", "09:00"},
                     {"offTime", "18:00"},
                     {"deviation", "500"},
                     {"holidays", 2},
                     {"dateList", QJsonArray{QJsonObject{{"date", 1}, {"customTime", 2}}, QJsonObject{{"date", 2}, {"customTime", 2}},
                                             QJsonObject{{"date", 3}, {"customTime", 2}}, QJsonObject{{"date", 4}, {"customTime", 2}},
                                             QJsonObject{{"date", 5}, {"customTime", 2}}}},
                     {"locusList", QJsonArray{QJsonObject{{"pointx", "30.274639"}, {"pointy", "120.155100"}},
                                              QJsonObject{{"pointx", "30.274191"}, {"pointy", "120.153898"}}}}};
};

// Table test of the pure calculation. The result starts with today, so Wednesday is index 0,
// Friday index 2 and Sunday index 4, which is why the off-duty check reads days.at(2).
TEST_F(AttendAutoSignInTest, SevenDaysFromTheRule)
{
    // Wednesday 11 March 2026; 14 March is a Saturday.
    auto holiday = std::make_shared<AttendHolidayDayData>();
    holiday->year = 2026;
    holiday->date = QString::number(QDateTime(QDate(2026, 3, 13), QTime(0, 0), kShanghai).toMSecsSinceEpoch());
    const auto base = [] {
        AttendanceRuleData r;
        r.attendType = QStringLiteral("1");
        r.onTime = QStringLiteral("09:00");
        r.offTime = QStringLiteral("18:00");
        r.holidays = 2;
        r.dateList = {weekly(1), weekly(2), weekly(3), weekly(4), weekly(5)};
        return r;
    };
    const struct {
        const char *name;
        std::function<void(AttendanceRuleData &)> edit;
        bool storeHoliday;
        // on-duty time of Wednesday to Tuesday ("-" none)
        QStringList on;
        QString fridayOff;
    } cases[] = {
        {"weekly days follow the rule", {}, false, {"09:00", "09:00", "09:00", "-", "-", "09:00", "09:00"}, "18:00"},
        {"a weekday of its own times, first entry wins",
         [](AttendanceRuleData &r) {
             // Put before the plain Friday entry, so it must win over it. The end of 26:30 counts
             // hours past midnight, meaning 02:30 on Saturday, and is kept in that form.
             r.dateList.prepend(QVariantMap{{"date", 5}, {"customTime", 1}, {"attendType", 1}, {"onTime", "08:00"}, {"offTime", "26:30"}});
             // Uses onDTime and offDTime where the Friday entry uses onTime and offTime: both
             // spellings are accepted. Day 7 is Sunday, so 10:00 appears at index 4.
             r.dateList.append(QVariantMap{{"date", 7}, {"customTime", 1}, {"attendType", 1}, {"onDTime", "10:00"}, {"offDTime", "16:00"}});
         },
         false, {"09:00", "09:00", "08:00", "-", "10:00", "09:00", "09:00"}, "26:30"},
        {"custom work and rest days",
         [](AttendanceRuleData &r) {
             // Entries for a single date override the weekly days in both directions: type 1 makes
             // Saturday the 14th a working day with its own hours, and type 2 makes Thursday the
             // 12th free.
             r.workdayList = {QVariantMap{{"rDate", "2026-03-14"}, {"type", 1}, {"attendType", 1}, {"onTime", "07:30"}, {"offTime", "12:00"}},
                              QVariantMap{{"rDate", "2026-03-12"}, {"type", 2}}};
         },
         false, {"09:00", "-", "09:00", "07:30", "-", "09:00", "09:00"}, "18:00"},
        {"holidays observed and stored", [](AttendanceRuleData &r) { r.holidays = 1; }, true,
         {"09:00", "09:00", "-", "-", "-", "09:00", "09:00"}, "-"},
        {"holidays stored but not observed", {}, true, {"09:00", "09:00", "09:00", "-", "-", "09:00", "09:00"}, "18:00"},
        {"holidays observed, not yet stored", [](AttendanceRuleData &r) { r.holidays = 1; }, false,
         {"09:00", "09:00", "09:00", "-", "-", "09:00", "09:00"}, "18:00"},
        {"no weekly days", [](AttendanceRuleData &r) { r.dateList.clear(); }, false, {"-", "-", "-", "-", "-", "-", "-"}, "-"},
    };
    for (const auto &c : cases) {
        // Cleared for each case, so a holiday stored by one case cannot reach the next. The case
        // that observes holidays but has none stored depends on this.
        db()->deleteWithClass(QVRRecordClass::of<AttendHolidayDayData>(), QVRDBWhere());
        if (c.storeHoliday) {
            ASSERT_TRUE(holiday->inserToStorage());
        }
        AttendanceRuleData r = base();
        if (c.edit)
            c.edit(r);
        const auto days = AttendAutoSignIn::calculate7daytimeWithRuledata(r);
        ASSERT_EQ(days.size(), 7) << c.name;
        QStringList on;
        for (const auto &d : days)
            on << (d->onDTime.isNull() ? QStringLiteral("-") : d->onDTime);
        EXPECT_EQ(on, c.on) << c.name;
        EXPECT_EQ(days.at(2)->offDTime.isNull() ? QStringLiteral("-") : days.at(2)->offDTime, c.fridayOff) << c.name;
        EXPECT_EQ(days.first()->timeStamp, QVRTimeUtil::getTodayStamp()) << c.name;
    }
    settle();
    // Asked for the year's holidays only when observed and none stored.
    EXPECT_EQ(sent(AttendAutoSignIn::kHolidays), 1);
    EXPECT_EQ(gateway.lastRequest(AttendAutoSignIn::kHolidays)->value("year"), "2026");
}

// Seven days from Wednesday hold five working days, so ten reminders less the 08:50 one that has
// passed leaves nine. The second half rebuilds with other answers, and the new schedule must
// replace the old one rather than add to it.
TEST_F(AttendAutoSignInTest, RebuildSchedulesTheWeekAndSwitchesLeaveKindsOut)
{
    AttendAutoSignIn::addNoti();
    settle();
    // Rebuilt on a Wednesday at 12:00: today's on-duty reminder has passed.
    EXPECT_EQ(schedule(), (QStringList{"89@03-11 18:05", "88@03-12 08:50", "89@03-12 18:05", "88@03-13 08:50",
                                       "89@03-13 18:05", "88@03-16 08:50", "89@03-16 18:05", "88@03-17 08:50",
                                       "89@03-17 18:05"}));
    const LocalNotification first = reminders().first();
    EXPECT_EQ(first.body, QStringLiteral("下班啦，快去打卡哦！"));
    EXPECT_EQ(first.userInfo.value("dayOrder").toInt(), 4);  // Wednesday in a week from Sunday
    EXPECT_TRUE(AttendAutoSignIn::isNotiSetted());
    ASSERT_TRUE(AttendSettingData::currentMemberSetting());
    EXPECT_EQ(AttendSettingData::currentMemberSetting()->onTime, 10);

    // Two shifts with the second ending past midnight, on-duty reminders off.
    rule.insert("attendType", "2");
    rule.insert("offTimeNoon", "12:00");
    rule.insert("onTimeNoon", "13:00");
    // 26:00 plus 5 minutes is 02:05 of the following day, so Wednesday's off-duty reminder appears
    // as 89@03-12 02:05, ahead of Thursday's own.
    rule.insert("offTime", "26:00");
    setting.insert("remindOn", 2);
    setting.insert("remindOnNoon", 1);
    setting.insert("remindOffNoon", 1);
    setting.insert("onTimeNoon", 15);
    setting.insert("offTimeNoon", 0);
    AttendAutoSignIn::addNoti();
    settle();
    const QStringList twoShifts = schedule();
    // The noon off-duty reminder due this very second fires at once.
    EXPECT_EQ(twoShifts.mid(0, 4), (QStringList{"91@03-11 12:45", "89@03-12 02:05", "92@03-12 12:00", "91@03-12 12:45"}));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().userInfo.value("nfkey").toInt(), 92);
    EXPECT_FALSE(twoShifts.join(' ').contains("88@"));
    // After the rule loader learnt the day has one shift, no noon off-duty.
    rule.insert("attendType", "1");
    AttendAutoSignIn::loadRuleWithRDate(QDate());
    settle();
    EXPECT_EQ(AttendAutoSignIn::cachedAttendType(), 1);
    // The server says two shifts again, yet the rebuild still leaves out the noon off-duty
    // reminder. The type cached by the day's loader decides, not the rule fetched for the rebuild.
    rule.insert("attendType", "2");
    AttendAutoSignIn::addNoti();
    settle();
    EXPECT_FALSE(schedule().join(' ').contains("92@"));
}

TEST_F(AttendAutoSignInTest, CancellingOneOrAllAndFailedSettingKeepsTheSchedule)
{
    setNow(march(11, 6, 0));
    AttendAutoSignIn::addNoti();
    settle();
    LocalNotification other;
    other.identifier = QStringLiteral("taskAlert:x");
    other.fireDate = QDateTime::fromSecsSinceEpoch(march(12, 9, 0), kShanghai);
    // Deliberately shares nfkey 88 with the on-duty reminders, so cancelling by key alone, without
    // looking at the type, would remove it too.
    other.userInfo = {{"type", "taskAlert"}, {"nfkey", 88}};
    center.schedule(other);
    const int before = reminders().size();
    ASSERT_EQ(schedule().first(), "88@03-11 08:50");

    // A failed setting leaves the old schedule in place.
    settingFails = true;
    AttendAutoSignIn::addNoti();
    settle();
    EXPECT_EQ(reminders().size(), before);

    // After an on-duty punch only today's on-duty reminder goes.
    AttendAutoSignIn::deleteLocalNotiWithType(1);
    EXPECT_EQ(reminders().size(), before - 1);
    EXPECT_EQ(schedule().first(), "89@03-11 18:05");
    EXPECT_TRUE(schedule().contains("88@03-12 08:50"));
    // A type that matches no reminder must change nothing.
    AttendAutoSignIn::deleteLocalNotiWithType(7);
    EXPECT_EQ(reminders().size(), before - 1);

    AttendAutoSignIn::addAutoAttendSuccessNoti();
    AttendAutoSignIn::deleteLocalNoti();
    EXPECT_FALSE(AttendAutoSignIn::isNotiSetted());
    // The automatic clock-in notice has fired already; other features keep theirs.
    EXPECT_TRUE(reminders().isEmpty());
    EXPECT_EQ(center.pendingNotifications().size(), 1);

    // Noon reminders alone do not count as a schedule.
    LocalNotification noon;
    noon.identifier = QStringLiteral("AttendAlert:91:5");
    noon.fireDate = QDateTime::fromSecsSinceEpoch(march(12, 13, 0), kShanghai);
    noon.userInfo = {{"type", "AttendAlert"}, {"nfkey", 91}, {"dayOrder", 5}};
    center.schedule(noon);
    EXPECT_FALSE(AttendAutoSignIn::isNotiSetted());

    // Logging out from the "me" tab's hook cancels every reminder.
    ASSERT_TRUE(AccountHooks::shared().deleteAttendanceReminders);
    AccountHooks::shared().deleteAttendanceReminders();
    EXPECT_TRUE(reminders().isEmpty());
}

TEST_F(AttendAutoSignInTest, RebuildsAskedWhileOneRunsMergeIntoOneMore)
{
    AttendAutoSignIn::addNoti();
    AttendAutoSignIn::addNoti();
    AttendAutoSignIn::addNoti();
    EXPECT_TRUE(AttendAutoSignIn::isRebuilding());
    settle();
    // The first call starts a run at once. The second and third arrive while it is running and are
    // remembered as a single request for one more, so three calls give two fetches of the rule.
    EXPECT_EQ(sent(AttendAutoSignIn::kRule), 2);
    EXPECT_FALSE(AttendAutoSignIn::isRebuilding());
    // A day without a rule ends the run and keeps the schedule.
    const int before = reminders().size();
    day.remove("ruId");
    AttendAutoSignIn::addNoti();
    settle();
    EXPECT_EQ(sent(AttendAutoSignIn::kRule), 2);
    EXPECT_EQ(reminders().size(), before);
}

// 08:40 is inside the clock-in window around 09:00 and before the 08:50 reminder, so one
// activation must load everything, punch, and then withdraw that reminder while it is still ahead.
TEST_F(AttendAutoSignInTest, FirstRunLoadsSettingAndRuleThenClocksInOnce)
{
    setNow(march(11, 8, 40));
    signIn();
    // Missing schedule, version and day each ask for a rebuild; they merge.
    EXPECT_GE(sent(AttendAutoSignIn::kRule), 1);
    EXPECT_LE(sent(AttendAutoSignIn::kRule), 3);
    EXPECT_EQ(sent(AttendAutoSignIn::kDayRule), 1);
    ASSERT_EQ(sent(1903), 1);
    const auto punch = gateway.lastRequest(1903);
    EXPECT_EQ(punch->value("aType"), "1");
    EXPECT_EQ(punch->value("pointx"), "30.274639");
    EXPECT_EQ(punch->value("adName"), QStringLiteral("梧桐书店"));
    EXPECT_EQ(punch->value("recordDate"), QVRTimeUtil::getTodayStamp());
    EXPECT_TRUE(punch->value("aTime").isEmpty());
    EXPECT_TRUE(AttendAutoSignIn::isAttended());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().userInfo.value("nfkey").toInt(), 90);
    EXPECT_FALSE(schedule().contains("88@03-11 08:50"));
    EXPECT_TRUE(schedule().contains("89@03-11 18:05"));
    // The member id 10001 followed directly by the company id 20001. It ends each key that belongs
    // to this pair, which keeps members and companies on one device apart.
    const QString key = QStringLiteral("1000120001");
    UserDefaults &prefs = UserDefaults::standardUserDefaults();
    EXPECT_EQ(prefs.stringForKey("2026-3-11LocusXArr-" + key), "30.274639,30.274191");
    EXPECT_EQ(prefs.stringForKey("2026-3-11setted-" + key), "09:00");
    EXPECT_EQ(prefs.stringForKey("deviation-" + key), "500");
    EXPECT_EQ(prefs.stringForKey("midAndcoIdKey"), key);

    // A later activation decides at once and, attended, punches no more.
    const int requests = gateway.requests().size();
    signIn();
    EXPECT_EQ(gateway.requests().size(), requests);
}

// First checks the time window by itself, then each way an attempt can end without success. What
// matters is whether the day is marked as attended afterwards, because that mark stops further
// attempts.
TEST_F(AttendAutoSignInTest, AutomaticClockInWindowAndItsRefusals)
{
    // The window is two hours either side, both ends included.
    const struct {
        qint64 when;
        QVariant onTime;
        bool inside;
    } window[] = {
        {march(11, 7, 0, 0), QStringLiteral("09:00"), true},   {march(11, 11, 0, 0), QStringLiteral("09:00"), true},
        {march(11, 6, 59, 59), QStringLiteral("09:00"), false}, {march(11, 11, 0, 1), QStringLiteral("09:00"), false},
        {march(11, 9, 0), QStringLiteral("noRule"), false},      {march(11, 9, 0), QStringLiteral("9:00"), false},
        {march(11, 9, 0), QVariant(900), false},
    };
    for (const auto &w : window) {
        setNow(w.when);
        EXPECT_EQ(AttendAutoSignIn::isTimeAvailabel(w.onTime), w.inside) << w.when << qPrintable(w.onTime.toString());
    }

    // Each refusal: no punch; the next activation inside the window tries again.
    setNow(march(11, 8, 0));
    position.reset();
    signIn();
    EXPECT_EQ(located, 1);
    position = QGeoCoordinate(30.274639, 120.155100);
    nearby = false;
    signIn();
    nearby = true;
    position = QGeoCoordinate(30.30, 120.20);  // some 5 km away
    signIn();
    // Each of the three attempts got as far as locating but stopped before the punch: no position,
    // no place nearby, and a position beyond the rule's deviation of 500.
    EXPECT_EQ(located, 3);
    EXPECT_EQ(sent(1903), 0);
    position = QGeoCoordinate(30.274639, 120.155100);
    punchFailure = QStringLiteral("打卡失败");
    signIn();
    EXPECT_EQ(sent(1903), 1);
    EXPECT_FALSE(AttendAutoSignIn::isAttended());
    // A new device ends today's attempts; tomorrow tries again.
    punchFailure = AttendAutoSignIn::kNewDeviceFailure;
    signIn();
    EXPECT_EQ(sent(1903), 2);
    // Marked as attended although the punch failed. An ordinary failure above left the day open
    // for another try; this one would be refused again on each activation.
    EXPECT_TRUE(AttendAutoSignIn::isAttended());
    signIn();
    EXPECT_EQ(sent(1903), 2);
    EXPECT_TRUE(shown.isEmpty());
    setNow(march(12, 8, 0));
    punchFailure.clear();
    signIn();
    EXPECT_EQ(sent(1903), 3);
}

// The settings are cached per day, so each step moves to a new date to have the changed answers
// loaded. located staying at 0 shows that the decision falls before the position is asked for.
TEST_F(AttendAutoSignInTest, NoPunchOnARestDayOrWithAutomaticClockInOffOrPunchedElsewhere)
{
    setNow(march(14, 8, 30));  // Saturday
    day.insert("extra", 2);
    signIn();
    EXPECT_EQ(located, 0);
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("2026-3-14EXTRA-1000120001"), "2");

    setNow(march(16, 8, 30));
    day.insert("extra", 1);
    setting.insert("isAuto", 2);
    signIn();
    EXPECT_EQ(located, 0);
    EXPECT_TRUE(AttendAutoSignIn::isNotiSetted());

    setNow(march(17, 8, 30));
    setting.insert("isAuto", 1);
    // A filled gmtOn in the day's answer means an on-duty punch already exists, so the routine
    // marks the day as attended without sending its own.
    day.insert("gmtOn", "1773708000000");
    signIn();
    EXPECT_TRUE(AttendAutoSignIn::isAttended());
    EXPECT_EQ(located, 0);
    EXPECT_EQ(sent(1903), 0);
}

TEST_F(AttendAutoSignInTest, MemberOrCompanyOrVersionChangeResetsTodaysCache)
{
    // 13:00 lies outside the window around 09:00, so no punch adds requests and the counts below
    // reflect only loading and rebuilding.
    setNow(march(11, 13, 0));
    signIn();
    UserDefaults &prefs = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("1000120001");
    ASSERT_EQ(prefs.stringForKey("2026-3-11SETLOADED-" + key), "1");
    const int rebuilds = sent(AttendAutoSignIn::kRule);
    const int loads = sent(AttendAutoSignIn::kSetting);

    // A later activation the same day sends nothing.
    signIn();
    EXPECT_EQ(sent(AttendAutoSignIn::kRule), rebuilds);
    EXPECT_EQ(sent(AttendAutoSignIn::kSetting), loads);

    // Another company was current before: both keys' day is cleared.
    prefs.setString("midAndcoIdKey", "1000129999");
    prefs.setString("2026-3-11SETLOADED-1000129999", "1");
    signIn();
    EXPECT_FALSE(prefs.contains("2026-3-11SETLOADED-1000129999"));
    // The change and the cleared day mark each ask for a rebuild (merged
    // into two runs); the setting is loaded again.
    EXPECT_EQ(sent(AttendAutoSignIn::kRule), rebuilds + 2);
    // Two of the three belong to the two rebuild runs, as each run asks for the setting first; the
    // third is the activation's own load after its day mark was cleared.
    EXPECT_EQ(sent(AttendAutoSignIn::kSetting), loads + 3);
    EXPECT_EQ(prefs.stringForKey("midAndcoIdKey"), key);

    AttendAutoSignIn::setAppVersion(QStringLiteral("3.2.0"));
    signIn();
    EXPECT_EQ(sent(AttendAutoSignIn::kRule), rebuilds + 4);
    EXPECT_EQ(prefs.stringForKey("CFBundleShortVersionString"), "3.2.0");
    EXPECT_EQ(prefs.stringForKey("2026-3-11SETLOADED-" + key), "1");

    // Both reminders off: an empty schedule is not rebuilt on each activation.
    setting.insert("remindOn", 2);
    setting.insert("remindOff", 2);
    setNow(march(12, 13, 0));
    signIn();
    // This mark tells an intentionally empty schedule from a missing one. isNotiSetted() is false
    // in both cases, so without it each activation would ask for another rebuild.
    EXPECT_EQ(prefs.stringForKey("2026-3-12-shouldAddExtraNotiKey-" + key), AttendAutoSignIn::kRemindersOff);
    EXPECT_FALSE(AttendAutoSignIn::isNotiSetted());
    const int settled = sent(AttendAutoSignIn::kRule);
    signIn();
    EXPECT_EQ(sent(AttendAutoSignIn::kRule), settled);
}

// Guards against keys piling up in the preferences. Days are skipped on purpose: the last day
// written may be two days back, so clearing just yesterday's keys would leave some behind.
TEST_F(AttendAutoSignInTest, AYearOfDaysLeavesOnlyTodaysKeys)
{
    UserDefaults &prefs = UserDefaults::standardUserDefaults();
    const QString key = AttendAutoSignIn::currentMidAndCoId();
    const char *middles[] = {"setted-", "SETLOADED-", "LocusXArr-", "LocusYArr-", "RULELOADED-", "-TodaySetted-",
                             "-shouldAddExtraNotiKey-", "EXTRA-"};
    // A year of days, some skipped: what a day writes, then the next day's
    // loader clears what came before.
    for (int i = 0; i < 365; ++i) {
        if (i % 7 == 3)
            continue;
        setNow(march(1, 9, 0) + qint64(i) * 86400);
        // A null date with an empty key means the current member and the days before today.
        // Today's keys survive such a call, as the count of eight below shows.
        AttendAutoSignIn::clearUserDefaultsWithDate(QDate(), QString());
        for (const char *middle : middles)
            prefs.setString(AttendAutoSignIn::dayKey(middle, AttendAutoSignIn::today(), key), "1");
        prefs.setString("deviation-" + key, "500");
        prefs.setString("midAndcoIdKey", key);
        AttendAutoSignIn::addAttendedKey();
    }
    // Another member's keys are not this member's to clear.
    prefs.setString("2026-3-1SETLOADED-1000320001", "1");
    AttendAutoSignIn::clearUserDefaultsWithDate(QDate(), QString());
    QStringList left = attendanceKeys();
    left.removeAll("2026-3-1SETLOADED-1000320001");
    // Today's eight per-day keys are all that stays (deviation and the
    // member key went with the last clearing).
    EXPECT_EQ(left.size(), 8) << qPrintable(left.join(' '));
    int attended = 0;
    for (const QString &k : prefs.allKeys())
        attended += k.contains("-attended-") ? 1 : 0;
    EXPECT_EQ(attended, 1);
    EXPECT_TRUE(prefs.contains("2026-3-1SETLOADED-1000320001"));
    // A given day clears that day only.
    AttendAutoSignIn::clearUserDefaultsWithDate(AttendAutoSignIn::today(), key);
    // What remains is the other member's key. The attended mark is not counted here, since
    // attendanceKeys() passes over it.
    EXPECT_TRUE(attendanceKeys().size() == 1);
}

TEST_F(AttendAutoSignInTest, ReportRulesReplaceTheMembersRowsAndEachCompanyStoresItsRule)
{
    auto company = std::make_shared<CoInfoData>();
    company->setUserMid(kMid);
    company->setCoId(kCoId);
    db()->deleteWithClass(QVRRecordClass::of<CoInfoData>(), QVRDBWhere(QStringLiteral("userMid = ?"), {kMid}));
    ASSERT_TRUE(db()->insertToDB(QVRDBMapper::Records{company}));
    db()->deleteWithClass(QVRRecordClass::of<ReportRuleData>(), QVRDBWhere());
    db()->deleteWithClass(QVRRecordClass::of<AttendanceRuleData>(), QVRDBWhere());
    const auto row = [](const QString &mid, const QString &coId, const QString &open) {
        auto r = std::make_shared<ReportRuleData>();
        r->setUserMid(mid);
        r->setCoId(coId);
        r->aOpen = open;
        r->part = QStringLiteral("1");
        return r;
    };
    // Two rows that test the limits of the replacement: one of this member for another company,
    // which must go, and one of another member for the same company, which must stay.
    ASSERT_TRUE(row(kMid, QStringLiteral("29999"), QStringLiteral("1"))->inserToStorage());
    ASSERT_TRUE(row(QStringLiteral("10003"), kCoId, QStringLiteral("1"))->inserToStorage());
    gateway.on(AttendAutoSignIn::kReportRules, [](const GatewayRequest &) {
        return answered({{"list", QJsonArray{QJsonObject{{"coId", "20001"}, {"aOpen", "1"}, {"part", "1"}, {"aTimeType", "2"}}}}});
    });
    AttendAutoSignIn::loadReportRule();
    settle();
    const auto mine = db()->search<ReportRuleData>(QVRDBWhere(QStringLiteral("userMid = ?"), {kMid}));
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine.first()->coId(), kCoId);
    EXPECT_EQ(mine.first()->aTimeType, "2");
    EXPECT_EQ(db()->search<ReportRuleData>(QVRDBWhere(QStringLiteral("userMid = ?"), {QStringLiteral("10003")})).size(), 1);
    // An empty mCoId means the request is not narrowed to one company, which fits the replacement
    // of all the member's rows.
    EXPECT_TRUE(gateway.lastRequest(AttendAutoSignIn::kReportRules)->value("mCoId").isEmpty());
    // Today's rule of the member's company is stored for the report.
    const auto rules = db()->search<AttendanceRuleData>(QVRDBWhere(QStringLiteral("coId = ?"), {kCoId}));
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.first()->timeStamp, QVRTimeUtil::getTodayStamp());

    // A company whose day has no rule answers no.
    day.remove("ruId");
    // An optional tells "not answered yet" from "answered no". A plain bool starting as false
    // would pass the last check even if the callback did not run.
    std::optional<bool> stored;
    AttendAutoSignIn::loadRuleCoId(kCoId, [&](bool yes) { stored = yes; });
    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    EXPECT_FALSE(*stored);
}

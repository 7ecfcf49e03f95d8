// Attendance of the fake gateway: punches judged by its own clock, rules and
// records, the refusals, devices and the generated history.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayAttendance.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Checks the attendance service of the gateway: how punches are judged, what is refused, how
// devices, settings, rights and holidays behave, and what survives a restart. Most tests set the
// service's clock through apply, send a signed request through punch or call, and then read the
// result from the answer, from day or from the locked store. The clock is shared by all requests
// of a test, so it has to be set before the punch it should judge. The last test does without the
// fixture and starts short-lived gateways of its own.
const QString kBookshopLat = QStringLiteral("30.274639");
const QString kBookshopLon = QStringLiteral("120.155100");

// Goes through the local date instead of rounding the milliseconds, which would give midnight in
// UTC.
qint64 midnight(qint64 ms)
{
    return QDateTime(QDateTime::fromMSecsSinceEpoch(ms).date(), QTime(0, 0)).toMSecsSinceEpoch();
}

// Each test gets its own gateway, with rule 5001 set to 09:00 until 18:00 and the clock to
// Tuesday, 10 March 2026, 09:05. Tests that need another moment or another rule change it
// themselves.
class GatewayAttendanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        attendance = std::make_unique<GatewayAttendance>(gateway);
        attendance->install();
        // The seeded head office starts at the gateway's start; these cases
        // want nine to six.
        ASSERT_EQ(attendance->apply({{"action", "rule"}, {"rId", "5001"}, {"onTime", "09:00"}, {"offTime", "18:00"}})
                      .value("ret")
                      .toInt(),
                  0);
        // A Tuesday, 09:05 on the gateway's clock.
        setClock(QDate(2026, 3, 10), QTime(9, 5));
    }
    void TearDown() override { gateway.stop(); }

    // Uses the same control route as the other apply calls. A failed ASSERT here leaves just this
    // helper, not the test that called it.
    void setClock(const QDate &day, const QTime &time)
    {
        const qint64 now = QDateTime(day, time).toMSecsSinceEpoch();
        ASSERT_EQ(attendance->apply({{"action", "clock"}, {"now", QString::number(now)}}).value("ret").toInt(), 0);
    }
    // Follows the service's clock and not the machine's: after setClock to 11 March, 01:00, it is
    // 11 March, 00:00.
    qint64 today() const { return midnight(attendance->nowMs()); }

    // The company can differ from the member's own, which the refusal cases use. Fields in extra
    // are appended as they are; replacing a base field is left to punch.
    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {}, const QString &coId = "20001")
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", coId}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    // A punch at the bookshop unless told otherwise.
    QJsonObject punch(const QString &mid, int kind, const Pairs &extra = {}, const QString &mac = "device-a")
    {
        // A complete, acceptable punch, so a test has to name just the field it is about.
        Pairs pairs{{"aType", QString::number(kind)},
                    {"recordDate", QString::number(today())},
                    {"pointx", kBookshopLat},
                    {"pointy", kBookshopLon},
                    {"mac", mac}};
        // A field in extra takes the place of the base field with the same name, so the name is
        // sent once. New names, such as sFiIds, are simply added.
        for (const auto &pair : extra) {
            pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const auto &p) { return p.first == pair.first; }),
                        pairs.end());
            pairs.append(pair);
        }
        return call(mid, GatewayAttendance::kPunch, pairs);
    }

    // A punch photo through the upload endpoint; its id, or empty.
    QString uploadPhoto(const QString &mid, int itype = GatewayAttendance::kPhotoUpload, const QString &coId = "20001")
    {
        const Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", coId}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart text;
        text.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"s\"");
        // The fields travel signed in the part named s, apart from the file, and not as an
        // ordinary form body.
        text.setBody(fieldS(sign(join(pairs), loggedInKey(gateway, mid))));
        multipart->append(text);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"uploadFile\"; filename=\"selfie.jpg\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
        // Filler bytes instead of a picture; what marks the part as a JPEG is its name and content
        // type.
        file.setBody(QByteArray(512, 'j'));
        multipart->append(file);
        // A refused upload has no object in its answer, so the chain ends in an empty string.
        // Callers test for that.
        return http.postMultipart(gateway.baseUrl() + "fileUpload.do", multipart).json().value("object").toObject().value("id").toString();
    }

    // Declared before the attendance service, so it is destroyed after the service that was built
    // on it.
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayAttendance> attendance;
};

}  // namespace

TEST_F(GatewayAttendanceTest, PunchIsDatedAndJudgedByTheGatewaysClock)
{
    // The client's time says 08:00; the gateway's clock says 09:05, inside
    // the ten minutes the head office allows.
    const qint64 claimed = QDateTime(QDate(2026, 3, 10), QTime(8, 0)).toMSecsSinceEpoch();
    QJsonObject answer = punch("10001", 1, {{"aTime", QString::number(claimed)}});
    ASSERT_EQ(answer.value("ret").toInt(), 0) << answer.value("msg").toString().toStdString();
    QJsonObject day = attendance->day("10001", today());
    // The clock may move on between the punch and this reading, hence the five seconds of
    // tolerance.
    EXPECT_NEAR(day.value("gmtOn").toString().toLongLong(), attendance->nowMs(), 5000);
    // 09:05 is five minutes after 09:00 and within the ten allowed, so the status is 1. Judged
    // late, it would be 2.
    EXPECT_EQ(day.value("statusOn").toInt(), 1);
    EXPECT_EQ(day.value("locusErrOn").toInt(), 1);
    EXPECT_EQ(day.value("modelErrOn").toInt(), 1);

    // At 09:11 the same punch is late by eleven minutes, whatever aTime says.
    setClock(QDate(2026, 3, 10), QTime(9, 11));
    // A second punch of the same kind on the same day is accepted, and the day then shows its
    // figures.
    answer = punch("10001", 1, {{"aTime", QString::number(claimed)}});
    EXPECT_EQ(answer.value("object").toObject().value("status").toInt(), 2);
    // Lateness counts from 09:00 itself, not from the end of the allowance, which would give 1
    // instead of 11.
    EXPECT_EQ(attendance->day("10001", today()).value("durationOn").toString(), "11");

    // Off duty at 17:00 is early (no allowance); far away is out of range.
    setClock(QDate(2026, 3, 10), QTime(17, 0));
    // Status 2 means early for this kind, as it means late for kind 1. The place does not block
    // the punch; it is just marked in locusErr.
    answer = punch("10001", 2, {{"pointx", "31.230939"}, {"pointy", "121.473700"}});
    EXPECT_EQ(answer.value("object").toObject().value("status").toInt(), 2);
    EXPECT_EQ(answer.value("object").toObject().value("locusErr").toInt(), 2);

    // The day as 1909 answers it carries the rule and the punches.
    const QJsonObject status = call("10001", GatewayAttendance::kDay, {{"rDate", "2026-3-10"}}).value("object").toObject();
    EXPECT_EQ(status.value("ruId").toString(), "5001");
    // Still late from the 09:11 punch: the later off-duty punch left the on-duty slot alone.
    EXPECT_EQ(status.value("statusOn").toInt(), 2);
    EXPECT_EQ(status.value("statusOff").toInt(), 2);
    EXPECT_EQ(status.value("recordDate").toString(), QString::number(today()));

    // The gateway's clock answers 1550.
    EXPECT_NEAR(call("10001", GatewayAttendance::kServerTime).value("object").toDouble(),
                double(attendance->nowMs()), 5000);
}

TEST_F(GatewayAttendanceTest, TimesPastMidnightBelongToYesterdaysShift)
{
    // lina's store closes at 26:00: leaving at 01:00 is early for yesterday.
    setClock(QDate(2026, 3, 11), QTime(1, 0));
    // From 11 March, 00:00, twelve hours back is noon on 10 March, and midnight then gives the
    // start of that day. Aiming at noon keeps the result right on days of 23 or 25 hours.
    const qint64 yesterday = midnight(today() - 12 * 3600 * 1000);
    // 26:00 is 02:00 on the next day, so leaving at 01:00 is an hour early and beyond the fifteen
    // minutes allowed.
    QJsonObject answer = punch("10002", 2, {{"recordDate", QString::number(yesterday)},
                                            {"pointx", "31.230939"}, {"pointy", "121.473700"}});
    ASSERT_EQ(answer.value("ret").toInt(), 0) << answer.value("msg").toString().toStdString();
    EXPECT_EQ(answer.value("object").toObject().value("status").toInt(), 2);
    // In range for 10002 at the coordinates that are out of range for 10001: the place is judged
    // by the member's own rule.
    EXPECT_EQ(answer.value("object").toObject().value("locusErr").toInt(), 1);
    // At 01:45 the fifteen minutes' allowance covers it.
    setClock(QDate(2026, 3, 11), QTime(1, 45));
    // 01:45 counts as 25:45, exactly fifteen minutes before 26:00, so the edge of the allowance is
    // still inside it.
    answer = punch("10002", 2, {{"recordDate", QString::number(yesterday)},
                                {"pointx", "31.230939"}, {"pointy", "121.473700"}});
    EXPECT_EQ(answer.value("object").toObject().value("status").toInt(), 1);
    // The punch is kept under the day it was sent for, not under the date on the clock.
    EXPECT_EQ(attendance->day("10002", yesterday).value("statusOff").toInt(), 1);
}

TEST_F(GatewayAttendanceTest, RefusalsNameTheirFault)
{
    const QString tomorrow = QString::number(today() + 86400000LL);
    // Each case spoils one thing in an otherwise good punch, so the message can come from that
    // fault alone. The text "nan" needs its own case because Qt reads it as a valid double, so a
    // check that the text is a number would let it through.
    const struct {
        const char *name;
        QString mid;
        QString coId;
        Pairs extra;
        QString msg;
    } cases[] = {
        {"another company", "10001", "20002", {}, "你不是该企业的成员"},
        {"kind 0", "10001", "20001", {{"aType", "0"}}, "打卡类型有误"},
        {"kind 5", "10001", "20001", {{"aType", "5"}}, "打卡类型有误"},
        {"kind text", "10001", "20001", {{"aType", "on"}}, "打卡类型有误"},
        {"tomorrow", "10001", "20001", {{"recordDate", tomorrow}}, "打卡日期有误"},
        {"not a midnight", "10001", "20001", {{"recordDate", QString::number(today() + 1000)}}, "打卡日期有误"},
        {"no date", "10001", "20001", {{"recordDate", ""}}, "打卡日期有误"},
        {"latitude text", "10001", "20001", {{"pointx", "north"}}, "位置信息有误"},
        {"longitude missing", "10001", "20001", {{"pointy", ""}}, "位置信息有误"},
        {"not finite", "10001", "20001", {{"pointx", "nan"}}, "位置信息有误"},
    };
    for (const auto &c : cases) {
        Pairs pairs{{"aType", "1"}, {"recordDate", QString::number(today())}, {"pointx", kBookshopLat},
                    {"pointy", kBookshopLon}, {"mac", "device-a"}};
        // Replaces values in place. A name in extra that is not among the base fields would be
        // ignored, so a new case must use one of those five.
        for (const auto &pair : c.extra) {
            for (auto &p : pairs) {
                if (p.first == pair.first)
                    p.second = pair.second;
            }
        }
        const QJsonObject answer = call(c.mid, GatewayAttendance::kPunch, pairs, c.coId);
        EXPECT_EQ(answer.value("ret").toInt(), -1) << c.name;
        EXPECT_EQ(answer.value("msg").toString(), c.msg) << c.name;
    }
    // None of the refused punches may leave a record behind, not even a partly filled one.
    EXPECT_TRUE(attendance->day("10001", today()).isEmpty());
    // Another member's day and a rule of nowhere are refused too.
    EXPECT_EQ(call("10001", GatewayAttendance::kDay, {{"rDate", "2026-3-10"}, {"memberId", "10002"}}).value("ret").toInt(), -1);
    EXPECT_EQ(call("10001", GatewayAttendance::kRule, {{"rId", "9999"}}).value("ret").toInt(), -1);
}

TEST_F(GatewayAttendanceTest, NewDeviceNeedsASelfieToRegister)
{
    // The first device becomes the member's with his first punch.
    ASSERT_EQ(punch("10003", 1, {}, "phone-1").value("ret").toInt(), 0);
    // Reads the ret inside the object, which is the answer to the question: 1 for a new device, 0
    // for a known one. The outer ret tells whether the request itself succeeded.
    const auto isNew = [&](const QString &mac) {
        return call("10003", GatewayAttendance::kNewDevice, {{"mac", mac}}).value("object").toObject().value("ret").toInt();
    };
    EXPECT_EQ(isNew("phone-1"), 0);
    EXPECT_EQ(isNew("phone-2"), 1);

    // Refused although the member has punched before, because that was from phone-1. The refusal
    // does not register phone-2, as the next two attempts show.
    QJsonObject answer = punch("10003", 2, {}, "phone-2");
    EXPECT_EQ(answer.value("msg").toString(), "新设备需要自拍验证");
    // Only the member's own punch photos count as a selfie.
    EXPECT_EQ(punch("10003", 2, {{"sFiIds", uploadPhoto("10002")}}, "phone-2").value("msg").toString(), "照片不存在");
    answer = punch("10003", 2, {{"sFiIds", uploadPhoto("10003")}}, "phone-2");
    ASSERT_EQ(answer.value("ret").toInt(), 0);
    // The punch that registers the device is itself marked 2. The next one from the same phone
    // needs no photo and is marked 1.
    EXPECT_EQ(answer.value("object").toObject().value("modelErr").toInt(), 2);
    EXPECT_EQ(isNew("phone-2"), 0);
    EXPECT_EQ(punch("10003", 2, {}, "phone-2").value("object").toObject().value("modelErr").toInt(), 1);

    // The control route makes a known device new again.
    ASSERT_EQ(attendance->apply({{"action", "newDevice"}, {"mid", "10003"}, {"mac", "phone-1"}}).value("ret").toInt(), 0);
    // The phone counts as new, but the free registration of a first device does not come back, so
    // the punch below is refused without a selfie.
    EXPECT_EQ(isNew("phone-1"), 1);
    EXPECT_EQ(punch("10003", 2, {}, "phone-1").value("msg").toString(), "新设备需要自拍验证");
}

TEST_F(GatewayAttendanceTest, ControlMovesRuleTimesAndPunchesForAColleague)
{
    // The clock still stands at 09:05, now 35 minutes after the start with one minute allowed.
    // Under the rule from SetUp the same punch would have been in time.
    ASSERT_EQ(attendance->apply({{"action", "rule"}, {"rId", "5001"}, {"onTime", "08:30"}, {"late", 1}}).value("ret").toInt(), 0);
    EXPECT_EQ(punch("10001", 1).value("object").toObject().value("status").toInt(), 2);
    EXPECT_EQ(call("10001", GatewayAttendance::kRule, {{"rId", "5001"}}).value("object").toObject().value("onTime").toString(),
              "08:30");
    // A time that cannot be read is refused with a negative ret.
    EXPECT_LT(attendance->apply({{"action", "rule"}, {"rId", "5001"}, {"onTime", "8h"}}).value("ret").toInt(), 0);

    // The control punch names no place and no device, yet it counts as made in range.
    const QJsonObject done = attendance->apply({{"action", "punch"}, {"mid", "10003"}, {"aType", 1}});
    ASSERT_EQ(done.value("ret").toInt(), 0);
    EXPECT_EQ(attendance->day("10003", today()).value("locusErrOn").toInt(), 1);
    EXPECT_LT(attendance->apply({{"action", "punch"}, {"mid", "nobody"}, {"aType", 1}}).value("ret").toInt(), 0);
}

TEST_F(GatewayAttendanceTest, SettingsAndHistory)
{
    QJsonObject setting = call("10001", GatewayAttendance::kSetting).value("object").toObject();
    EXPECT_EQ(setting.value("remindOn").toInt(), 1);
    // The names differ by direction: the request sends onRemind, and the answer gives remindOn.
    ASSERT_EQ(call("10001", GatewayAttendance::kSaveSetting, {{"onRemind", "2"}, {"isAuto", "1"}}).value("ret").toInt(), 0);
    setting = call("10001", GatewayAttendance::kSetting).value("object").toObject();
    EXPECT_EQ(setting.value("remindOn").toInt(), 2);
    EXPECT_EQ(setting.value("isAuto").toInt(), 1);
    // wangqiang has none yet; the answer carries no object.
    EXPECT_FALSE(call("10003", GatewayAttendance::kSetting).contains("object"));

    // Weeks of history on the members' work days.
    const auto store = attendance->store();
    // The store is read directly from here on, so the lock is held to the end of the test. No
    // request may be sent below this line, since its handler could wait for the same mutex.
    std::lock_guard lock(store->mutex);
    const auto days = store->days.value("10001");
    EXPECT_GE(days.size(), 10);
    int late = 0;
    for (const QJsonObject &day : days) {
        EXPECT_TRUE(day.contains("gmtOn") && day.contains("gmtOff"));
        late += day.value("statusOn").toInt() == 2 ? 1 : 0;
    }
    // The history must not be late throughout. A history without any late day would pass as well.
    EXPECT_LT(late, days.size());
    // lina's two-shift days hold all four punches.
    for (const QJsonObject &day : store->days.value("10002"))
        EXPECT_TRUE(day.contains("gmtOffNoon") && day.contains("gmtOnNoon"));
}

TEST_F(GatewayAttendanceTest, RestartKeepsPunchesDevicesAndSettings)
{
    ASSERT_EQ(punch("10003", 1, {}, "phone-1").value("ret").toInt(), 0);
    ASSERT_EQ(call("10003", GatewayAttendance::kSaveSetting, {{"isAuto", "1"}}).value("ret").toInt(), 0);
    ASSERT_EQ(attendance->apply({{"action", "rule"}, {"rId", "5001"}, {"offTime", "17:30"}}).value("ret").toInt(), 0);
    // Taken while the first service's clock is in March 2026, then used as the key for both
    // services, so the comparison does not depend on the clock of the second.
    const qint64 day = today();
    // Saved after the punch, the setting and the rule change, as all three are expected back.
    const QJsonObject kept = attendance->saveState();

    // This gateway is never started: the restored service is examined through its own methods and
    // its store, without requests.
    FakeGateway second;
    QString error;
    ASSERT_TRUE(second.loadWorld(testingFile(QStringLiteral("world.json")), &error));
    GatewayAttendance restored(second);
    restored.install();
    // Comes after install, so the kept values win over those a fresh service begins with, as the
    // 17:30 below shows.
    restored.restoreState(kept);
    EXPECT_EQ(restored.day("10003", day).value("gmtOn"), attendance->day("10003", day).value("gmtOn"));
    const auto store = restored.store();
    std::lock_guard lock(store->mutex);
    EXPECT_TRUE(store->devices.value("10003").contains("phone-1"));
    // Restored besides the device list, because the rule that just a first device registers
    // without a selfie depends on the member having had one.
    EXPECT_TRUE(store->hadDevice.contains("10003"));
    // Settings are kept per member and company, under a key that joins the two ids with a plus
    // sign.
    EXPECT_EQ(store->settings.value("10003+20001").value("isAuto").toInt(), 1);
    EXPECT_EQ(store->rules.value("5001").value("offTime").toString(), "17:30");
}

TEST_F(GatewayAttendanceTest, HolidaysOfAYearReportRulesAndADayStartingAtTheStart)
{
    const QJsonArray holidays = call("10001", GatewayAttendance::kHolidays, {{"year", "2026"}}).value("list").toArray();
    ASSERT_EQ(holidays.size(), 9);
    const QJsonObject first = holidays.first().toObject();
    // Dates are local midnights in milliseconds, sent as text.
    EXPECT_EQ(first.value("date").toString(), QString::number(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).toMSecsSinceEpoch()));
    EXPECT_EQ(first.value("year").toInt(), 2026);
    EXPECT_EQ(call("10001", GatewayAttendance::kHolidays, {{"year", "2027"}}).value("list").toArray().size(), 1);
    // One year that is not a number, one that is a number but is still refused, and an empty one.
    for (const char *year : {"20x6", "1990", ""})
        EXPECT_LT(call("10001", GatewayAttendance::kHolidays, {{"year", year}}).value("ret").toInt(), 0) << year;

    const QJsonArray rules = call("10001", GatewayAttendance::kReportRules).value("list").toArray();
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.first().toObject().value("coId").toString(), "20001");
    EXPECT_EQ(rules.first().toObject().value("aOpen").toString(), "1");
    EXPECT_TRUE(call("10002", GatewayAttendance::kReportRules).value("list").toArray().isEmpty());

    // A gateway started now opens the head office's day now, every weekday.
    FakeGateway other;
    QString error;
    ASSERT_TRUE(other.loadWorld(testingFile(QStringLiteral("world.json")), &error));
    // The minute may turn while the service starts. Noting the time on both sides lets either
    // minute pass, for example 09:59 or 10:00.
    const QTime before = QTime::currentTime();
    GatewayAttendance started(other);
    started.install();
    const QTime after = QTime::currentTime();
    // Locks the store of the new service. The request further down goes to the fixture's gateway,
    // which has its own service, so it does not wait for this lock.
    std::lock_guard lock(started.store()->mutex);
    const QJsonObject rule = started.store()->rules.value("5001");
    const QString onTime = rule.value("onTime").toString();
    EXPECT_TRUE(onTime == before.toString("HH:mm") || onTime == after.toString("HH:mm")) << onTime.toStdString();
    EXPECT_EQ(rule.value("dates").toArray().size(), 7);
    // Answered by the fixture's service, whose rule had its times changed in SetUp; the seven
    // weekdays are there all the same.
    const QJsonObject answered = call("10001", GatewayAttendance::kRule, {{"rId", "5001"}}).value("object").toObject();
    EXPECT_EQ(answered.value("dateList").toArray().size(), 7);
    EXPECT_EQ(answered.value("dateList").toArray().first().toObject().value("customTime").toInt(), 2);
}

TEST_F(GatewayAttendanceTest, RightsFollowRolesAndLists)
{
    // zhangwei is a super administrator, wangqiang a department
    // administrator listed as manager and report viewer, lina a member.
    struct Case {
        const char *mid;
        int report;
        // The two answers run in opposite directions: for reports 1 means allowed, for managing 0
        // does. 10001 and 10003 have both rights with 1 and 0, and 10002 has neither with 0 and 1.
        int manage;
    };
    for (const Case &c : {Case{"10001", 1, 0}, Case{"10003", 1, 0}, Case{"10002", 0, 1}}) {
        SCOPED_TRACE(c.mid);
        EXPECT_EQ(call(c.mid, GatewayAttendance::kReportRight).value("object").toObject().value("ret").toInt(), c.report);
        EXPECT_EQ(call(c.mid, GatewayAttendance::kManageRight).value("object").toObject().value("ret").toInt(), c.manage);
    }
    // In a company the member does not belong to, the request fails as a whole instead of
    // answering that the right is missing.
    EXPECT_EQ(call("10002", GatewayAttendance::kManageRight, {}, "20002").value("ret").toInt(), -1);
}

TEST_F(GatewayAttendanceTest, ExplanationsPhotosAndNotes)
{
    // Photos of another company are refused at the upload.
    EXPECT_TRUE(uploadPhoto("10003", GatewayAttendance::kPhotoUpload, "20002").isEmpty());
    const QString first = uploadPhoto("10003");
    const QString second = uploadPhoto("10003");
    ASSERT_FALSE(first.isEmpty());
    // The latitude of 30.5 lies roughly 25 kilometres north of the shop at 30.274639, so the punch
    // is accepted but marked out of range.
    const QJsonObject answer =
        punch("10003", 1, {{"fiIds", first + "," + second}, {"comm", "路上堵车"}, {"pointx", "30.5"}});
    ASSERT_EQ(answer.value("ret").toInt(), 0) << answer.value("msg").toString().toStdString();
    const QJsonObject day =
        call("10003", GatewayAttendance::kDay, {{"rDate", QDate(2026, 3, 10).toString("yyyy-M-d")}}).value("object").toObject();
    // A note and photos are stored in the slot of the punched kind, so for kind 1 they appear with
    // the ending On.
    EXPECT_EQ(day.value("commOn").toString(), "路上堵车");
    EXPECT_EQ(day.value("photosOn").toString(), first + "," + second);
    EXPECT_EQ(day.value("locusErrOn").toInt(), 2);
    // The id of the day's record. The explanation request takes it as rId, a name that the rule
    // requests use for a rule.
    const QString rId = day.value("id").toString();
    ASSERT_FALSE(rId.isEmpty());

    struct Case {
        const char *name;
        QString mid;
        QString rId;
        QString kind;
        QString comm;
        QString refusal;
    };
    // An empty refusal marks the case that must succeed. It comes last, because it changes the
    // record the others are tried against. A note of blanks counts as empty.
    const QList<Case> cases = {
        {"empty text", "10003", rId, "1", "  ", "请说明原因"},
        {"kind not punched", "10003", rId, "2", "忘了", "打卡记录不存在"},
        {"another member's day", "10001", rId, "1", "忘了", "打卡记录不存在"},
        {"own punch", "10003", rId, "1", "地铁故障", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject out = call(c.mid, GatewayAttendance::kExplain, {{"rId", c.rId}, {"aType", c.kind}, {"comm", c.comm}});
        EXPECT_EQ(out.value("ret").toInt(), c.refusal.isEmpty() ? 0 : -1);
        EXPECT_EQ(out.value("msg").toString(), c.refusal.isEmpty() ? QStringLiteral("添加说明成功") : c.refusal);
    }
    // The accepted explanation replaces the note sent with the punch, and the refused ones left no
    // trace.
    EXPECT_EQ(attendance->day("10003", today()).value("commOn").toString(), "地铁故障");
}

TEST_F(GatewayAttendanceTest, SeededDayShowsEverySlotState)
{
    // lina's day before the gateway's start; the clock was moved after it.
    const qint64 yesterday = midnight(QDateTime::currentMSecsSinceEpoch()) - 86400000 / 2;
    // The machine's clock is used because the seeded days hang on the real start, while the
    // fixture's clock stands in March 2026. Twelve hours before today's midnight is yesterday
    // noon, which midnight then turns into the start of yesterday.
    const QJsonObject day = attendance->day("10002", midnight(yesterday));
    EXPECT_EQ(day.value("statusOn").toInt(), 2);
    EXPECT_EQ(day.value("statusOffNoon").toInt(), 2);
    EXPECT_EQ(day.value("locusErrOnNoon").toInt(), 2);
    EXPECT_NE(day.value("statusOnNoon").toInt(), 2);
    // The last slot has no punch but carries an approval id: an exception was filed for it
    // instead.
    EXPECT_FALSE(day.contains("gmtOff"));
    EXPECT_FALSE(day.value("approveIdOff").toString().isEmpty());
    EXPECT_EQ(day.value("appList").toArray().first().toObject().value("reason").toString(), "2");
}

TEST(GatewayAttendanceRestartTest, ARestartTheSameDayKeepsTheShiftThatTheDaysPunchesWereJudgedBy)
{
    // wangqiang's duty shift follows the gateway's first start of the day.
    const auto startedWith = [](const QJsonObject &kept) {
        FakeGateway gateway;
        gateway.loadWorld(testingFile(QStringLiteral("world.json")));
        GatewayAttendance attendance(gateway);
        attendance.install();
        // An empty state stands for a first start, so nothing is restored.
        if (!kept.isEmpty())
            attendance.restoreState(kept);
        QString onTime;
        {
            // The inner block releases the lock before saveState runs on the same store.
            std::lock_guard lock(attendance.store()->mutex);
            onTime = attendance.store()->rules.value("5003").value("onTime").toString();
        }
        // Both values are copies, so they outlive the gateway and the service, which end with the
        // lambda.
        return std::pair{onTime, attendance.saveState()};
    };
    auto [first, kept] = startedWith({});
    // As if the first start of the day had been at 00:02.
    QJsonObject rules = kept.value("rules").toObject();
    // QJsonObject holds values, so the change is made on copies and put back level by level: the
    // rule into the rules, the rules into the state.
    QJsonObject early = rules.value("5003").toObject();
    early.insert("onTime", "00:02");
    early.insert("offTime", "00:12");
    rules.insert("5003", early);
    kept.insert("rules", rules);
    struct Case {
        const char *name;
        qint64 shiftDay;
        bool keeps;
    };
    const qint64 today = midnight(QDateTime::currentMSecsSinceEpoch());
    // The edited 00:02 survives if the state's shiftDay is today. With yesterday's, or with none,
    // the service takes the shift of its own start, as the unrestored run did.
    for (const Case &c : {Case{"a restart the same day", today, true}, Case{"the first start of a new day", today - 86400000, false},
                          Case{"a state from before", 0, false}}) {
        QJsonObject state = kept;
        // Zero stands for a state without the field, so the key is removed instead of being
        // written as 0.
        if (c.shiftDay)
            state.insert("shiftDay", QString::number(c.shiftDay));
        else
            state.remove("shiftDay");
        const QString onTime = startedWith(state).first;
        EXPECT_EQ(onTime, c.keeps ? QStringLiteral("00:02") : first) << c.name;
    }
}

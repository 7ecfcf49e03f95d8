#pragma once

// Attendance without a screen. Each activation of the program (with a login
// member and company) runs SignIn: it keeps a small per-day cache in the
// preferences (setting and rule loaded, the rule's places, tolerance and
// on-duty time), rebuilds the clock-in reminders for the next seven days
// when they are missing or the day, member, company or version changed,
// and clocks the member in when his setting asks for it, he has not
// clocked in today and he opens the program within two hours of the
// on-duty time at one of the rule's places.
//
// Reminders are local notifications with user info "type" "AttendAlert",
// "nfkey" (88 on duty, 92 off duty at noon, 91 on duty after noon, 89 off
// duty; 90 the automatic clock-in notice) and "dayOrder" (the day's
// position in its week, 1 to 7), so kind and day name one reminder.
//
// Every entry hands itself to the main thread at once: the process-wide
// values and the preferences are touched only there. Request answers
// arrive there too.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class AttendSettingData;
class QVRNetworkResponseParserProtocol;
class AttendWorkdayData;
class AttendanceRuleData;
class PelmoAddressModel;
class UserNotificationCenter;
struct MapLocationFix;
struct ReverseGeoCodeResult;

class AttendAutoSignIn {
public:
    static constexpr int kSetting = 1908;
    static constexpr int kDay = 1909;
    static constexpr int kHolidays = 1919;
    static constexpr int kReportRules = 1931;
    static constexpr int kRule = 2126;
    static constexpr int kDayRule = 2141;

    static constexpr int kOnKey = 88;
    static constexpr int kOffKey = 89;
    static constexpr int kAutoKey = 90;
    static constexpr int kOnNoonKey = 91;
    static constexpr int kOffNoonKey = 92;
    // The window around the on-duty time in which automatic clock-in runs.
    static constexpr qint64 kWindowSeconds = 7200;
    static inline const QString kType = QStringLiteral("AttendAlert");
    static inline const QString kNoRule = QStringLiteral("noRule");
    static inline const QString kRemindersOff = QStringLiteral("未打开提醒");
    static inline const QString kNewDeviceFailure = QStringLiteral("新设备需要自拍验证");

    AttendAutoSignIn() = delete;

    // Fills the hub's and the account's hooks and the reminder handler.
    static void install();

    // --- start-up routine and automatic clock-in
    static void SignIn();
    static void daka();
    // Whether now lies within two hours either side of today's "HH:mm".
    static bool isTimeAvailabel(const QVariant &onTime);
    static void addAutoAttendSuccessNoti();

    // --- day cache
    // An invalid day: every day before today. An empty key: the hub's
    // member and company.
    static void clearUserDefaultsWithDate(const QDate &day, const QString &midAndCoId);
    static bool isAttended();
    static void addAttendedKey();
    static void loadAutoDakaSetting();
    // An invalid day: today.
    static void loadRuleWithRDate(const QDate &day);
    static void loadReportRule();
    static void loadRuleCoId(const QString &coId, std::function<void(bool)> isReport);
    static void loadDetailsRu(const QString &rId, const QString &coId, std::function<void(bool)> isReport);

    // --- reminders
    // Rebuilds the schedule from today's rule; asked again while one runs,
    // it runs once more after it.
    static void addNoti();
    static void addLocalNoti(const std::shared_ptr<AttendanceRuleData> &rule);
    static QList<std::shared_ptr<AttendWorkdayData>> calculate7daytimeWithRuledata(const AttendanceRuleData &rule);
    static void loadHolidayList(int year, std::function<void(const QVariantList &)> complete);
    static void addLocalNotiWithDateOnTime(const QDate &day, const QString &time, qint64 early, int type);
    static void addLocalNotiWithDateOffTime(const QDate &day, const QString &time, qint64 late, int type);
    static bool shouleAddNoti(const QDateTime &fireDate);
    static void deleteLocalNoti();
    // kind 1 on duty, 2 off duty, 3 on duty after noon, 4 off duty at noon:
    // today's one reminder of that kind.
    static void deleteLocalNotiWithType(int kind);
    static bool isNotiSetted();

    // --- process-wide values
    static QString cachedMidAndCoId();
    static std::shared_ptr<AttendSettingData> cachedSetting();
    static qint64 cachedAttendType();
    static QString cachedOnTime();
    static bool isRebuilding();

    // --- keys, public for the screens and tests
    static QString dateText(const QDate &day);
    static QString currentMidAndCoId();
    static QString dayKey(const char *format, const QDate &day, const QString &midAndCoId);
    static QDate today();
    // An answer's "object" as a dictionary (sent as one or as JSON text);
    // empty for anything else.
    static QVariantMap answerObject(const std::shared_ptr<QVRNetworkResponseParserProtocol> &response);

    // --- for tests
    using Locate = std::function<void(std::function<void(std::shared_ptr<const ReverseGeoCodeResult>, bool,
                                                         std::shared_ptr<MapLocationFix>)>)>;
    static void setLocate(Locate locate);
    static void setCenter(UserNotificationCenter *center);
    static void setAppVersion(std::optional<QString> version);
    // Forgets the process-wide values (a new process).
    static void resetForTests();
};

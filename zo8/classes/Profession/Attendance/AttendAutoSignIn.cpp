/*
 * Punches the member in automatically near the on-duty time when the position lies within a
 * permitted place, and keeps seven days of local reminders. signInNow is the hub: it renews the
 * reminders if needed, then loads the day's setting and rule, each load calling it again, until
 * the data suffice for daka to locate, check the range and punch. Progress is kept in preference
 * keys made of day, member and company, working values in one shared State. Entry points such as
 * SignIn and addNoti move to the main thread first, so State has no lock. install() connects all
 * this to the application.
 */
#include "AttendAutoSignIn.h"

#include "AttendLocalAlertHandle.h"
#include "AttendPlaceRange.h"
#include "AttendPunchRequest.h"
#include "Model/AttendHolidayDayData.h"
#include "Model/AttendSettingData.h"
#include "Model/AttendWorkdayData.h"
#include "Model/AttendanceRuleData.h"
#include "Model/ReportRuleData.h"
#include "VNTimeCenter.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppLifeCycle.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/AttendAutoSignInProtocol.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Public/Place/NSMapUtil.h"
#include "component/control/ZOCalendarLogicDate.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "services/UserNotificationCenter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The per-day keys: the date text, one of these, then "<member><company>".
const char *const kTodaySetted = "-TodaySetted-";
// Holds kRemindersOff when the setting has both remindOn and remindOff off. signInNow then stops
// taking the lack of pending reminders as a reason to rebuild them.
const char *const kExtraNoti = "-shouldAddExtraNotiKey-";
const char *const kLocusX = "LocusXArr-";
const char *const kLocusY = "LocusYArr-";
// The value is the day's on-duty time, or kNoRule when the server named no rule for the day.
const char *const kOnTimeKey = "setted-";
// This mark and the next say that the day's setting and rule were answered. Without them signInNow
// and the two loads would call each other without end.
const char *const kSetLoaded = "SETLOADED-";
const char *const kRuleLoaded = "RULELOADED-";
// The day status's "extra" (2: not a working day), kept with today's keys.
const char *const kExtra = "EXTRA-";
// clearUserDefaultsWithDate finds the per-day keys through this list; a key left out of it would
// pile up day after day.
const char *const kDayKeys[] = {kOnTimeKey, kSetLoaded, kLocusX, kLocusY, kRuleLoaded, kTodaySetted, kExtraNoti, kExtra};

// Remembers for whom signInNow last ran, so that a change of member or company is noticed.
const QString kMidAndCoIdKey = QStringLiteral("midAndcoIdKey");
const QString kVersionKey = QStringLiteral("CFBundleShortVersionString");
// Stands in when a rule was loaded but gave no on-duty time.
const QString kDefaultOnTime = QStringLiteral("09:00");

// Working values of the current member. midAndCoId must be set before todayKey is used, and
// setting before reminders are added, because both are read from here instead of being passed.
// locate, center and version are replacements; while they are empty the real services are used.
struct State {
    QString midAndCoId;
    std::shared_ptr<AttendSettingData> setting;
    std::optional<QString> locusX;
    QString locusY;
    QString deviation;
    QString onTime;
    qint64 attendType = 0;
    // The pair lets one rebuild run at a time and remembers that another was asked for meanwhile.
    bool rebuilding = false;
    bool rebuildAgain = false;
    AttendAutoSignIn::Locate locate;
    UserNotificationCenter *center = nullptr;
    std::optional<QString> version;
};

State &state()
{
    static State s;
    return s;
}

UserDefaults &prefs()
{
    return UserDefaults::standardUserDefaults();
}

PelmoMainModule *hub()
{
    return PelmoMainModule::mainModule();
}

UserNotificationCenter *center()
{
    return state().center ? state().center : UserNotificationCenter::current();
}

// Runs the entry on the main thread: now when already there.
void onMain(std::function<void()> block)
{
    // Running at once on the main thread matters for order: signInNow clears today's keys and
    // reads them a few lines later. If the clear were always queued, the old marks would still be
    // seen and the reload skipped.
    if (isMainThread())
        block();
    else
        dispatchMainAsync(std::move(block));
}

QDateTime nowDateTime()
{
    return QVRTimeUtil::dateTimeForSeconds(QVRTimeUtil::nowSeconds());
}

// Depends on state().midAndCoId, so it names the keys of the member last set there, not
// necessarily of the one now signed in.
QString todayKey(const char *middle)
{
    return AttendAutoSignIn::dayKey(middle, AttendAutoSignIn::today(), state().midAndCoId);
}

// Keeps a missing key apart from an empty text, which stringForKey alone would not show; the load
// marks and the default on-duty time rest on that difference.
std::optional<QString> stored(const QString &key)
{
    if (!prefs().contains(key))
        return std::nullopt;
    return prefs().stringForKey(key);
}

// Without a network module the failure callback runs at once with null, so a chain such as the
// rebuild still comes to its end. `done` may receive null too, when the answer is of another
// class, and has to cope with it.
void send(const std::shared_ptr<ServiceParam> &param, std::function<void(const std::shared_ptr<PelmoResponseModel> &)> done,
          std::function<void(const std::shared_ptr<PelmoResponseModel> &)> failed = {})
{
    const auto network = hub()->networkModule();
    if (!network) {
        if (failed)
            failed(nullptr);
        return;
    }
    network->baseNetworkTask(
        param,
        [done](const QVRResponsePtr &response) { done(std::dynamic_pointer_cast<PelmoResponseModel>(response)); },
        [failed](const QVRResponsePtr &response) {
            if (failed)
                failed(std::dynamic_pointer_cast<PelmoResponseModel>(response));
        });
}

// The answer's "object" as a dictionary (sent as one or as its JSON text).
QVariantMap objectOf(const std::shared_ptr<PelmoResponseModel> &answer)
{
    if (!answer)
        return {};
    if (answer->object.typeId() == QMetaType::QVariantMap)
        return answer->object.toMap();
    // Text that is no JSON, or JSON that is an array, ends up as an empty map, which callers treat
    // as no data.
    const QJsonDocument document = QJsonDocument::fromJson(answer->object.toString().toUtf8());
    return document.isObject() ? document.object().toVariantMap() : QVariantMap();
}

// Presence is judged by the text form: an empty string counts as missing, while a number 0 counts
// as present because its text is "0".
bool has(const QVariantMap &object, const char *key)
{
    const QVariant value = object.value(QLatin1String(key));
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

std::shared_ptr<AttendSettingData> settingOf(const QVariantMap &object)
{
    if (object.isEmpty())
        return nullptr;
    return QVRJsonModel::objectFromDictionary<AttendSettingData>(object);
}

std::shared_ptr<ServiceParam> dayParam(const QString &coId, const QDate &day)
{
    auto param = ServiceParam::param(AttendAutoSignIn::kDay, coId);
    param->put(QStringLiteral("rDate"), AttendAutoSignIn::dateText(day));
    return param;
}

std::shared_ptr<ServiceParam> dayRuleParam(const QString &coId, const QString &rId)
{
    auto param = ServiceParam::param(AttendAutoSignIn::kDayRule, coId);
    param->put(QStringLiteral("rId"), rId);
    param->put(QStringLiteral("recordDate"), QVRTimeUtil::getTodayStamp());
    return param;
}

// An empty value removes the key instead of storing it, so stored() reports it as missing and a
// fallback such as kDefaultOnTime can apply.
void setOrRemove(const QString &key, const QString &value)
{
    if (value.isEmpty())
        prefs().removeObjectForKey(key);
    else
        prefs().setString(key, value);
}

// The fire date of a time "HH:mm" on a day, hours past 23 on the next day.
std::optional<QDateTime> fireDateOf(const QDate &day, const QString &time)
{
    // Hours may run past 23 for shifts that end after midnight: "25:30" on the 5th gives 25 / 24 =
    // 1 day more and 25 % 24 = 1, that is 01:30 on the 6th. A negative part or a minute above 59
    // gives no date.
    const int hour = AttendWorkdayData::hourOf(time);
    const int minute = AttendWorkdayData::minuteOf(time);
    if (hour < 0 || minute < 0 || minute > 59)
        return std::nullopt;
    return QVRTimeUtil::localDateTime(day.addDays(hour / 24), QTime(hour % 24, minute));
}

int weeklyPosition(const QDate &day)
{
    // Noon stays within the day even where a change of clocks skips midnight.
    return ZOCalendarLogicDate::weeklyOrdinality(QVRTimeUtil::localDateTime(day, QTime(12, 0)));
}

// The weekly position tells the seven scheduled days apart, both in the identifier and in
// userInfo, where deleteLocalNotiWithType looks for it. It is taken from the working day, so a
// "25:30" reminder still belongs to the day the shift began.
void scheduleReminder(const QDate &day, const QDateTime &fireDate, int nfkey, bool onDuty)
{
    LocalNotification n;
    const int dayOrder = weeklyPosition(day);
    n.identifier = QStringLiteral("%1:%2:%3").arg(AttendAutoSignIn::kType).arg(nfkey).arg(dayOrder);
    n.title = QStringLiteral("打开应用");
    n.body = onDuty ? QStringLiteral("上班啦，快去打卡哦！") : QStringLiteral("下班啦，快去打卡哦！");
    n.soundName = QString::fromLatin1(AttendLocalAlertHandle::kReminderSound);
    n.fireDate = fireDate;
    n.userInfo = QVariantMap{{QStringLiteral("type"), AttendAutoSignIn::kType},
                             {QStringLiteral("nfkey"), nfkey},
                             {QStringLiteral("dayOrder"), dayOrder}};
    center()->schedule(n);
}

// Must be reached from every end of a rebuild; otherwise `rebuilding` stays set and addNoti does
// nothing but queue.
void rebuildEnded()
{
    State &s = state();
    // Cleared before addNoti, which would otherwise find a rebuild running and merely set
    // rebuildAgain once more. Three requests during one rebuild lead to one further run.
    s.rebuilding = false;
    if (s.rebuildAgain) {
        s.rebuildAgain = false;
        AttendAutoSignIn::addNoti();
    }
}

// Schedules the seven days from the rule; `done` runs once at the end.
void scheduleFromRule(const std::shared_ptr<AttendanceRuleData> &rule, std::function<void()> done)
{
    state().midAndCoId = AttendAutoSignIn::currentMidAndCoId();
    const QString coId = hub()->coId();
    send(
        ServiceParam::param(AttendAutoSignIn::kSetting, coId),
        [rule, done](const std::shared_ptr<PelmoResponseModel> &answer) {
            const auto setting = settingOf(objectOf(answer));
            // Without a setting or a rule the pending reminders are left as they are, as they are
            // when the request fails.
            if (!setting || !rule) {
                done();
                return;
            }
            AttendSettingData::storeForCurrentMember(setting);
            // The addLocalNoti... calls below read the setting from State and return at once while
            // it is null.
            state().setting = setting;
            // The old schedule goes only now that the new one can be made.
            AttendAutoSignIn::deleteLocalNoti();
            for (const auto &day : AttendAutoSignIn::calculate7daytimeWithRuledata(*rule)) {
                // timeStamp is in milliseconds, hence the division before it becomes a date.
                const QDate date = QVRTimeUtil::dateTimeForSeconds(day->timeStamp.toLongLong() / 1000).date();
                // A rebuild finishing after today's on-duty punch leaves its reminder out.
                if (date != AttendAutoSignIn::today() || !AttendAutoSignIn::isAttended())
                    AttendAutoSignIn::addLocalNotiWithDateOnTime(date, day->onDTime, setting->onTime, 1);
                // Type 1 is the first half of the day and type 2 the second, so the end of type 1
                // is offDTimeNoon and the end of type 2 is offDTime. The check above covers the
                // first reminder alone; the other three are added after a punch as well.
                AttendAutoSignIn::addLocalNotiWithDateOffTime(date, day->offDTimeNoon, setting->offTimeNoon, 1);
                AttendAutoSignIn::addLocalNotiWithDateOnTime(date, day->onDTimeNoon, setting->onTimeNoon, 2);
                AttendAutoSignIn::addLocalNotiWithDateOffTime(date, day->offDTime, setting->offTime, 2);
            }
            done();
        },
        [done](const std::shared_ptr<PelmoResponseModel> &) { done(); });
}

// Asks in turn for the day status, the rule it names and, in scheduleFromRule, the setting. A
// status without "ruId" ends the rebuild and keeps the existing schedule.
void startRebuild()
{
    const QString coId = hub()->coId();
    send(
        dayParam(coId, AttendAutoSignIn::today()),
        [coId](const std::shared_ptr<PelmoResponseModel> &answer) {
            const QVariantMap status = objectOf(answer);
            // Marked before the schedule is made, since scheduleFromRule asks isAttended whether
            // today's on-duty reminder is still wanted.
            if (has(status, "gmtOn"))
                AttendAutoSignIn::addAttendedKey();
            if (!has(status, "ruId")) {
                rebuildEnded();
                return;
            }
            auto param = ServiceParam::param(AttendAutoSignIn::kRule, coId);
            param->put(QStringLiteral("rId"), status.value(QStringLiteral("ruId")).toString());
            send(
                param,
                [](const std::shared_ptr<PelmoResponseModel> &ruleAnswer) {
                    const QVariantMap object = objectOf(ruleAnswer);
                    if (object.isEmpty()) {
                        rebuildEnded();
                        return;
                    }
                    scheduleFromRule(AttendanceRuleData::fromDictionary(object), rebuildEnded);
                },
                [](const std::shared_ptr<PelmoResponseModel> &) { rebuildEnded(); });
        },
        [](const std::shared_ptr<PelmoResponseModel> &) { rebuildEnded(); });
}

void signInNow();

void loadSettingNow()
{
    send(ServiceParam::param(AttendAutoSignIn::kSetting, hub()->coId()),
         [](const std::shared_ptr<PelmoResponseModel> &answer) {
             // An invalid day means the days before today, an empty key the current member;
             // today's marks survive this call.
             AttendAutoSignIn::clearUserDefaultsWithDate(QDate(), QString());
             if (const auto setting = settingOf(objectOf(answer))) {
                 state().setting = setting;
                 AttendSettingData::storeForCurrentMember(setting);
                 if (setting->remindOn == AttendSettingData::kOff && setting->remindOff == AttendSettingData::kOff)
                     prefs().setString(todayKey(kExtraNoti), AttendAutoSignIn::kRemindersOff);
             }
             // Written even when the answer held no setting, so the signInNow below goes on to the
             // rule instead of asking again. A failed request writes nothing, which leaves the
             // question to the next sign-in pass.
             prefs().setString(todayKey(kSetLoaded), QStringLiteral("1"));
             prefs().synchronize();
             signInNow();
         });
}

// An invalid day stands for today. The day's keys are written under the given date, while the
// signInNow at the end works on today's.
void loadRuleNow(const QDate &given)
{
    const QDate day = given.isValid() ? given : AttendAutoSignIn::today();
    const QString coId = hub()->coId();
    send(dayParam(coId, day), [day, coId](const std::shared_ptr<PelmoResponseModel> &answer) {
        AttendAutoSignIn::clearUserDefaultsWithDate(QDate(), QString());
        const QVariantMap status = objectOf(answer);
        if (has(status, "gmtOn"))
            AttendAutoSignIn::addAttendedKey();
        const QString key = state().midAndCoId;
        setOrRemove(AttendAutoSignIn::dayKey(kExtra, day, key), status.value(QStringLiteral("extra")).toString());
        if (!has(status, "ruId")) {
            // The loaded mark is not set and signInNow is not called here: it would find the rule
            // missing and send the same request again at once. The next regular pass asks anew.
            prefs().setString(AttendAutoSignIn::dayKey(kOnTimeKey, day, key), AttendAutoSignIn::kNoRule);
            prefs().synchronize();
            return;
        }
        send(dayRuleParam(coId, status.value(QStringLiteral("ruId")).toString()),
             [day](const std::shared_ptr<PelmoResponseModel> &ruleAnswer) {
                 const auto rule = AttendanceRuleData::fromDictionary(objectOf(ruleAnswer));
                 const QString key = state().midAndCoId;
                 QStringList xs;
                 QStringList ys;
                 for (const QVariant &entry : rule->locusList) {
                     // A place missing a coordinate keeps its slot in both lists.
                     const QVariantMap place = entry.toMap();
                     xs << place.value(QStringLiteral("pointx")).toString();
                     ys << place.value(QStringLiteral("pointy")).toString();
                 }
                 // The two lists match by position. Places with pointx 1.5, none and 2.5 are
                 // stored as "1.5,,2.5", so the third x still goes with the third y.
                 prefs().setString(AttendAutoSignIn::dayKey(kLocusX, day, key), xs.join(QLatin1Char(',')));
                 prefs().setString(AttendAutoSignIn::dayKey(kLocusY, day, key), ys.join(QLatin1Char(',')));
                 state().attendType = rule->attendType.toLongLong();
                 setOrRemove(AttendAutoSignIn::dayKey(kOnTimeKey, day, key), rule->onTime);
                 prefs().setString(AttendAutoSignIn::dayKey(kRuleLoaded, day, key), QStringLiteral("1"));
                 // The permitted deviation is kept per member and company, not per day. The clear
                 // at the start of this answer removed it, so it has to be written again.
                 setOrRemove(QStringLiteral("deviation-") + key, rule->deviation);
                 prefs().synchronize();
                 signInNow();
             });
    });
}

// One pass through a chain of conditions, each return leaving the rest to a later pass. The order
// matters: reminders first, so they are renewed even when no automatic punch is possible, then the
// loads, then the checks that cost nothing, and the position last.
void signInNow()
{
    State &s = state();
    PelmoMainModule *h = hub();
    // An id that is empty or "0" stops the pass before any key is written for it.
    if (h->mid() == QLatin1String("0") || h->coId() == QLatin1String("0") || h->mid().isEmpty()
        || h->coId().isEmpty())
        return;
    const QString key = AttendAutoSignIn::currentMidAndCoId();
    s.midAndCoId = key;

    if (!AttendAutoSignIn::isNotiSetted() && stored(todayKey(kExtraNoti)).value_or(QString()) != AttendAutoSignIn::kRemindersOff)
        AttendAutoSignIn::addNoti();

    // A missing entry is not a switch; clearUserDefaultsWithDate removes it regularly. After a
    // real switch, today's keys of both the old and the new pair go, so setting and rule are
    // loaded afresh below.
    const std::optional<QString> last = stored(kMidAndCoIdKey);
    if (last && *last != key) {
        AttendAutoSignIn::clearUserDefaultsWithDate(AttendAutoSignIn::today(), *last);
        AttendAutoSignIn::clearUserDefaultsWithDate(AttendAutoSignIn::today(), key);
        AttendAutoSignIn::addNoti();
    }
    prefs().setString(kMidAndCoIdKey, key);

    const QString version = s.version ? *s.version : PelmoAppSettings::shortVersion();
    // A missing version also differs, so the first start takes this branch. Clearing today's keys
    // forces both loads to run again under the new version.
    if (stored(kVersionKey) != version) {
        prefs().setString(kVersionKey, version);
        AttendAutoSignIn::clearUserDefaultsWithDate(AttendAutoSignIn::today(), key);
        AttendAutoSignIn::addNoti();
    }

    const QString todayText = AttendAutoSignIn::dateText(AttendAutoSignIn::today());
    // The first pass of a day moves the seven-day window on. If an addNoti above has already
    // started a rebuild that is still waiting for answers, this one just queues a single repeat.
    if (stored(todayKey(kTodaySetted)) != todayText) {
        AttendAutoSignIn::addNoti();
        prefs().setString(todayKey(kTodaySetted), todayText);
    }
    prefs().synchronize();

    s.locusX = stored(todayKey(kLocusX));
    s.locusY = stored(todayKey(kLocusY)).value_or(QString());
    s.deviation = stored(QStringLiteral("deviation-") + key).value_or(QString());
    const std::optional<QString> onTime = stored(todayKey(kOnTimeKey));
    // The setting comes first, the rule second, and each load calls signInNow when it is answered.
    // Returning here keeps this pass from judging with half of the data.
    if (!stored(todayKey(kSetLoaded))) {
        loadSettingNow();
        return;
    }
    if (!stored(todayKey(kRuleLoaded))) {
        loadRuleNow(QDate());
        return;
    }
    s.onTime = onTime.value_or(kDefaultOnTime);
    if (AttendAutoSignIn::isAttended())
        return;
    // A day that is no working day would need a reason from the member.
    if (stored(todayKey(kExtra)) == QStringLiteral("2"))
        return;
    // Read from the store instead of State, so a change the member saved since the load takes
    // effect; without a setting, or with isAuto not on, no position is asked for.
    s.setting = AttendSettingData::currentMemberSetting();
    if (!s.setting || s.setting->isAuto != AttendSettingData::kOn)
        return;
    if (!AttendAutoSignIn::isTimeAvailabel(s.onTime))
        return;
    AttendAutoSignIn::daka();
}

void punch(const std::shared_ptr<PelmoAddressModel> &place)
{
    VNTimeCenter::getServerTime([place](const QVariant &) {
        // The server dates the punch itself; its time is not sent.
        auto param = AttendPunchRequest::param(hub()->coId(), 1, QVariant(), false, *place);
        send(
            param,
            [](const std::shared_ptr<PelmoResponseModel> &) {
                // The mark comes first, so a sign-in pass that follows does not punch twice. Kind
                // 1 is the on-duty reminder of today, which has become pointless.
                AttendAutoSignIn::addAttendedKey();
                AttendAutoSignIn::addAutoAttendSuccessNoti();
                AttendAutoSignIn::deleteLocalNotiWithType(1);
            },
            [](const std::shared_ptr<PelmoResponseModel> &answer) {
                // This refusal would return on each attempt, so the day is marked as done although
                // no punch was recorded. Other failures leave it open for the next pass.
                if (answer && answer->msg == AttendAutoSignIn::kNewDeviceFailure)
                    AttendAutoSignIn::addAttendedKey();
            });
    });
}

void dakaNow()
{
    // Each early return ends the attempt silently and without a mark, so a later pass within the
    // time window may try again.
    auto located = [](std::shared_ptr<const ReverseGeoCodeResult> result, bool success, std::shared_ptr<MapLocationFix> fix) {
        if (!success || !result || result->poiList.isEmpty())
            return;
        const auto place = AttendPunchRequest::placeOf(*result, fix);
        if (!place)
            return;
        // The places and the deviation are those the last signInNow put into State; daka does not
        // load them itself.
        const State &s = state();
        if (!AttendPlaceRange::isInScope(*place, s.locusX, s.locusY, s.deviation))
            return;
        punch(place);
    };
    if (state().locate)
        state().locate(located);
    else
        NSMapUtil::getUserLocation(located);
}

// Removes the attended marks of the member and company older than today.
void pruneAttendedMarks(const QString &mid, const QString &coId)
{
    // The suffix starts with "-attended-", so clearing for member "2" does not touch the marks of
    // member "12".
    const QString suffix = QStringLiteral("-attended-") + mid + QLatin1Char('-') + coId;
    const QString todayMark = UserDefaultsKeyManager::getAttendedKey(nowDateTime(), mid, coId);
    for (const QString &key : prefs().allKeys()) {
        if (key.endsWith(suffix) && key != todayMark)
            prefs().removeObjectForKey(key);
    }
}

class Routine : public AttendAutoSignInProtocol {
public:
    void clearUserDefaults(const QDate &day, const QString &midAndCoId) override
    {
        AttendAutoSignIn::clearUserDefaultsWithDate(day, midAndCoId);
    }
    void addNoti() override { AttendAutoSignIn::addNoti(); }
    void loadRuleCoId(const QString &coId, std::function<void(bool)> isReport) override
    {
        AttendAutoSignIn::loadRuleCoId(coId, std::move(isReport));
    }
};

}  // namespace

void AttendAutoSignIn::install()
{
    // Handed out by address, so it has to live as long as the program; it holds no data of its
    // own.
    static Routine routine;
    AttendAutoSignInProtocol::setShared(&routine);
    PelmoAppLifeCycle::setAutoSignIn([] { SignIn(); });
    PelmoAppLifeCycle::setLoadReportRule([] { loadReportRule(); });
    AccountHooks &hooks = AccountHooks::shared();
    hooks.deleteAttendanceReminders = [] { deleteLocalNoti(); };
    // The hooks let account code clear marks and reminders without knowing this class; the day and
    // key rules of clearUserDefaultsWithDate apply to their arguments.
    hooks.clearAttendanceReminderMarks = [](const QDate &day, const QString &key) { clearUserDefaultsWithDate(day, key); };
    hooks.addAttendanceReminders = [] { addNoti(); };
    PelmoAppDelegate::registerReminderHandler(kType, [](const LocalNotification &notification) {
        AttendLocalAlertHandle::shareIntances()->didReceiveLocalNotification(notification);
    });
}

QVariantMap AttendAutoSignIn::answerObject(const std::shared_ptr<QVRNetworkResponseParserProtocol> &response)
{
    return objectOf(std::dynamic_pointer_cast<PelmoResponseModel>(response));
}

QDate AttendAutoSignIn::today()
{
    return nowDateTime().date();
}

// Month and day are not padded: 5 March 2024 gives "2024-3-5". Stored keys begin with this form,
// so padding it would orphan the existing ones.
QString AttendAutoSignIn::dateText(const QDate &day)
{
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

QString AttendAutoSignIn::currentMidAndCoId()
{
    return hub()->mid() + hub()->coId();
}

QString AttendAutoSignIn::dayKey(const char *format, const QDate &day, const QString &midAndCoId)
{
    // Member "12" in company "34" has the x coordinates of 5 March 2024 under
    // "2024-3-5LocusXArr-1234".
    return dateText(day) + QLatin1String(format) + midAndCoId;
}

void AttendAutoSignIn::SignIn()
{
    onMain(signInNow);
}

void AttendAutoSignIn::daka()
{
    onMain(dakaNow);
}

// Takes nothing but a five-character text: "09:00" passes, "9:00" and kNoRule do not. Both ends of
// the window count; were kWindowSeconds 600, "09:00" would admit 08:50:00 to 09:10:00. Seconds are
// added to midnight, so an hour past 23 reaches into the next day.
bool AttendAutoSignIn::isTimeAvailabel(const QVariant &onTime)
{
    if (onTime.typeId() != QMetaType::QString)
        return false;
    const QString text = onTime.toString();
    if (text == kNoRule || text.size() != 5)
        return false;
    const int hour = text.left(2).toInt();
    const int minute = text.mid(3).toInt();
    const QDateTime t = QVRTimeUtil::localDateTime(today(), QTime(0, 0)).addSecs(hour * 3600 + minute * 60);
    const qint64 now = QVRTimeUtil::nowSeconds();
    const qint64 at = t.toSecsSinceEpoch();
    return at - kWindowSeconds <= now && now <= at + kWindowSeconds;
}

void AttendAutoSignIn::addAutoAttendSuccessNoti()
{
    onMain([] {
        LocalNotification n;
        n.identifier = QStringLiteral("%1:%2").arg(kType).arg(kAutoKey);
        n.title = QStringLiteral("自动打卡成功！");
        n.body = QStringLiteral("自动打卡成功！");
        n.soundName = QStringLiteral("default");
        n.fireDate = nowDateTime();
        n.userInfo = QVariantMap{{QStringLiteral("type"), kType}, {QStringLiteral("nfkey"), kAutoKey}};
        center()->schedule(n);
        // Due now: shown at once rather than at the timer's next turn.
        center()->fireDue();
    });
}

// Works in two ways: a valid day removes that day's keys, an invalid one removes those of the days
// before today. Either way the deviation and the last-member entry go too, and the next loads and
// passes write them again.
void AttendAutoSignIn::clearUserDefaultsWithDate(const QDate &day, const QString &midAndCoId)
{
    onMain([day, midAndCoId] {
        const QString key = midAndCoId.isEmpty() ? currentMidAndCoId() : midAndCoId;
        if (day.isValid()) {
            for (const char *middle : kDayKeys)
                prefs().removeObjectForKey(dayKey(middle, day, key));
        } else {
            // Every earlier day, also those of days the program was not opened.
            const QDate first = today();
            static const QRegularExpression datePart(QStringLiteral("^(\\d+)-(\\d+)-(\\d+)"));
            for (const QString &stored : prefs().allKeys()) {
                // A cheap first filter that lets too much through: "2024-3-5LocusXArr-1234" also
                // ends with the key "234". The exact comparison with dayKey below rejects it.
                if (!stored.endsWith(key))
                    continue;
                const QRegularExpressionMatch m = datePart.match(stored);
                if (!m.hasMatch())
                    continue;
                const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
                if (!date.isValid() || date >= first)
                    continue;
                for (const char *middle : kDayKeys) {
                    if (stored == dayKey(middle, date, key))
                        prefs().removeObjectForKey(stored);
                }
            }
        }
        prefs().removeObjectForKey(QStringLiteral("deviation-") + key);
        prefs().removeObjectForKey(kMidAndCoIdKey);
        prefs().synchronize();
    });
}

// The mark means that no automatic punch is wanted today. It is set by a successful punch, by a
// day status with "gmtOn" and by the new-device refusal.
bool AttendAutoSignIn::isAttended()
{
    return prefs().contains(UserDefaultsKeyManager::getAttendedKey(nowDateTime(), hub()->mid(), hub()->coId()));
}

void AttendAutoSignIn::addAttendedKey()
{
    onMain([] {
        const QString mid = hub()->mid();
        const QString coId = hub()->coId();
        // The presence of the key is what counts; isAttended does not look at its text.
        prefs().setString(UserDefaultsKeyManager::getAttendedKey(nowDateTime(), mid, coId), QStringLiteral("attended"));
        pruneAttendedMarks(mid, coId);
        prefs().synchronize();
    });
}

void AttendAutoSignIn::loadAutoDakaSetting()
{
    onMain(loadSettingNow);
}

void AttendAutoSignIn::loadRuleWithRDate(const QDate &day)
{
    onMain([day] { loadRuleNow(day); });
}

void AttendAutoSignIn::loadReportRule()
{
    onMain([] {
        const QString mid = hub()->mid();
        send(ServiceParam::param(kReportRules), [mid](const std::shared_ptr<PelmoResponseModel> &answer) {
            QVRDBHelper *db = hub()->dbModule();
            // The member may have changed while the request ran; rows for the former one are
            // dropped instead of being stored for the new.
            if (!db || !answer || mid != hub()->mid())
                return;
            const auto rows = answer->getArrayObjects(&ReportRuleData::staticMetaObject);
            // The server's rows replace the stored ones, and an empty answer removes them. Rows
            // with temp set are not touched.
            db->deleteWithClass(QVRRecordClass::of<ReportRuleData>(), QVRDBWhere(QStringLiteral("userMid = ? and temp = 0"), {mid}));
            for (const QVRJsonModelPtr &row : rows.value_or(QList<QVRJsonModelPtr>())) {
                if (auto rule = std::dynamic_pointer_cast<ReportRuleData>(row)) {
                    rule->setUserMid(mid);
                    rule->temp = false;
                    rule->setPrimaryKey(QString());
                    rule->inserToStorage();
                }
            }
        });
        QVRDBHelper *db = hub()->dbModule();
        if (!db)
            return;
        // Runs without waiting for the request above; the attendance rule of each company the
        // member belongs to is fetched on its own.
        const auto companies = db->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid = ?"), {mid}), QString(), 0, 1000, true);
        for (const auto &company : companies) {
            if (company)
                loadRuleCoId(company->coId(), {});
        }
    });
}

// The callback is optional and hears true only when a rule was found and stored; no rule, a failed
// request or a missing network gives false.
void AttendAutoSignIn::loadRuleCoId(const QString &coId, std::function<void(bool)> isReport)
{
    onMain([coId, isReport] {
        auto tell = [isReport](bool yes) {
            if (isReport)
                isReport(yes);
        };
        send(
            dayParam(coId, today()),
            [coId, tell](const std::shared_ptr<PelmoResponseModel> &answer) {
                const QVariantMap status = objectOf(answer);
                if (!has(status, "ruId")) {
                    tell(false);
                    return;
                }
                loadDetailsRu(status.value(QStringLiteral("ruId")).toString(), coId, tell);
            },
            [tell](const std::shared_ptr<PelmoResponseModel> &) { tell(false); });
    });
}

void AttendAutoSignIn::loadDetailsRu(const QString &rId, const QString &coId, std::function<void(bool)> isReport)
{
    onMain([rId, coId, isReport] {
        send(
            dayRuleParam(coId, rId),
            [coId, isReport](const std::shared_ptr<PelmoResponseModel> &answer) {
                const QVariantMap object = objectOf(answer);
                bool stored = false;
                if (!object.isEmpty()) {
                    const auto rule = AttendanceRuleData::fromDictionary(object);
                    rule->setCoId(coId);
                    // Stored with today's stamp, so the record shows for which day the rule was
                    // fetched.
                    rule->timeStamp = QVRTimeUtil::getTodayStamp();
                    stored = rule->inserToStorage();
                }
                if (isReport)
                    isReport(stored);
            },
            [isReport](const std::shared_ptr<PelmoResponseModel> &) {
                if (isReport)
                    isReport(false);
            });
    });
}

// Asks for a full rebuild, not for one more reminder. While one is running the request is merely
// noted, and rebuildEnded takes it up.
void AttendAutoSignIn::addNoti()
{
    onMain([] {
        State &s = state();
        if (s.rebuilding) {
            s.rebuildAgain = true;
            return;
        }
        s.rebuilding = true;
        startRebuild();
    });
}

// Schedules from a rule already at hand, outside the rebuilding flag, so isRebuilding does not
// report it.
void AttendAutoSignIn::addLocalNoti(const std::shared_ptr<AttendanceRuleData> &rule)
{
    onMain([rule] { scheduleFromRule(rule, [] {}); });
}

// Builds today and the six days after it in three layers: dated entries first, then the weekly
// pattern for days still open, then holidays, which blank what was set. A day left without times
// keeps null texts, and the reminder functions skip those.
QList<std::shared_ptr<AttendWorkdayData>> AttendAutoSignIn::calculate7daytimeWithRuledata(const AttendanceRuleData &rule)
{
    const qint64 t0 = QVRTimeUtil::getTodayStamp().toLongLong();
    QList<std::shared_ptr<AttendWorkdayData>> days;
    for (int i = 0; i < 7; ++i) {
        auto day = std::make_shared<AttendWorkdayData>();
        // Midnights by the calendar, so a change of clocks keeps them on midnight.
        const QDate date = QVRTimeUtil::dateTimeForSeconds(t0 / 1000).date().addDays(i);
        day->timeStamp = QVRTimeUtil::getStampWithDate(QVRTimeUtil::localDateTime(date, QTime(0, 0)));
        days.append(day);
    }
    auto giveTimes = [](AttendWorkdayData &day, qint64 attendType, const QString &on, const QString &off,
                        const QString &onNoon, const QString &offNoon) {
        day.attendType = attendType;
        day.onDTime = on;
        day.offDTime = off;
        day.onDTimeNoon = onNoon;
        day.offDTimeNoon = offNoon;
    };
    for (const QVariant &entry : rule.workdayList) {
        const auto custom = AttendWorkdayData::fromEntry(entry);
        if (!custom || custom->rDate.size() < 10)
            continue;
        // Cuts the date by position, so "2024-03-05" gives 2024, 03 and 05; a shorter text was
        // refused above.
        const QDate date(custom->rDate.left(4).toInt(), custom->rDate.mid(5, 2).toInt(), custom->rDate.mid(8).toInt());
        if (!date.isValid())
            continue;
        const QString stamp = QVRTimeUtil::getStampWithDate(QVRTimeUtil::localDateTime(date, QTime(0, 0)));
        for (const auto &day : days) {
            // Days are compared by the text of their midnight stamp, so both sides have to come
            // from getStampWithDate.
            if (day->timeStamp != stamp)
                continue;
            giveTimes(*day, custom->attendType, custom->onDTime, custom->offDTime, custom->onDTimeNoon, custom->offDTimeNoon);
            day->type = custom->type;
        }
    }
    for (const QVariant &entry : rule.dateList) {
        const auto weekly = AttendWorkdayData::fromEntry(entry);
        if (!weekly)
            continue;
        for (const auto &day : days) {
            // A dated entry wins over the weekly one: a day with a type other than 0 or with an
            // on-duty time is left alone. The test is for null, not for empty, so a day given an
            // empty time counts as settled.
            if (QVRTimeUtil::getweeknumWithTimestamp(day->timeStamp) != weekly->date || day->type != 0
                || !day->onDTime.isNull())
                continue;
            // An entry with customTime 1 brings its own hours; the others use the general hours of
            // the rule.
            if (weekly->customTime == 1)
                giveTimes(*day, weekly->attendType, weekly->onDTime, weekly->offDTime, weekly->onDTimeNoon,
                          weekly->offDTimeNoon);
            else
                giveTimes(*day, rule.attendType.toLongLong(), rule.onTime, rule.offTime, rule.onTimeNoon, rule.offTimeNoon);
        }
    }
    if (rule.holidays == 1) {
        const int year = today().year();
        QList<std::shared_ptr<AttendHolidayDayData>> holidays;
        if (QVRDBHelper *db = hub()->dbModule())
            holidays = db->search<AttendHolidayDayData>(QVRDBWhere(QStringLiteral("year = ?"), {year}), QString(), 0, 1000);
        // The request is not waited for. This calculation goes on without holidays, and a later
        // one finds them in the database.
        if (holidays.isEmpty())
            loadHolidayList(year, {});
        for (const auto &holiday : holidays) {
            for (const auto &day : days) {
                if (day->timeStamp == holiday->date) {
                    giveTimes(*day, 0, QString(), QString(), QString(), QString());
                }
            }
        }
    }
    return days;
}

// `complete` hears of answers alone: when the request fails or the answer is null it is not
// called, so nothing may wait on it.
void AttendAutoSignIn::loadHolidayList(int year, std::function<void(const QVariantList &)> complete)
{
    onMain([year, complete] {
        auto param = ServiceParam::param(kHolidays);
        param->put(QStringLiteral("year"), QString::number(year));
        send(param, [complete](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!answer)
                return;
            QVariantList list;
            const auto rows = answer->getArrayObjects(&AttendHolidayDayData::staticMetaObject);
            for (const QVRJsonModelPtr &row : rows.value_or(QList<QVRJsonModelPtr>())) {
                if (auto day = std::dynamic_pointer_cast<AttendHolidayDayData>(row)) {
                    day->setPrimaryKey(QString());
                    day->inserToStorage();
                    list.append(QVariant::fromValue(day));
                }
            }
            if (complete)
                complete(list);
        });
    });
}

// Type 1 follows the remindOn switch, type 2 remindOnNoon. A null time means there is no such
// shift on that day.
void AttendAutoSignIn::addLocalNotiWithDateOnTime(const QDate &day, const QString &time, qint64 early, int type)
{
    const auto &setting = state().setting;
    if (!setting || time.isNull())
        return;
    if ((type == 1 && setting->remindOn == AttendSettingData::kOff)
        || (type == 2 && setting->remindOnNoon == AttendSettingData::kOff))
        return;
    const auto at = fireDateOf(day, time);
    if (!at)
        return;
    // `early` is in minutes: a time of 09:00 with 10 fires at 08:50. Going back may cross
    // midnight, while the reminder keeps its original day for the weekly position.
    const QDateTime fire = at->addSecs(-early * 60);
    if (!shouleAddNoti(fire))
        return;
    scheduleReminder(day, fire, type == 1 ? kOnKey : kOnNoonKey, true);
}

void AttendAutoSignIn::addLocalNotiWithDateOffTime(const QDate &day, const QString &time, qint64 late, int type)
{
    const auto &setting = state().setting;
    if (!setting || time.isNull())
        return;
    // The switches are crossed compared with the on-duty side: type 1 ends at noon and follows
    // remindOffNoon, type 2 ends the day and follows remindOff. An attendType of 1 in State drops
    // the noon end as well.
    if (type == 1 && (state().attendType == 1 || setting->remindOffNoon == AttendSettingData::kOff))
        return;
    if (type == 2 && setting->remindOff == AttendSettingData::kOff)
        return;
    const auto at = fireDateOf(day, time);
    if (!at)
        return;
    const QDateTime fire = at->addSecs(late * 60);
    if (!shouleAddNoti(fire))
        return;
    scheduleReminder(day, fire, type == 1 ? kOffNoonKey : kOffKey, false);
}

bool AttendAutoSignIn::shouleAddNoti(const QDateTime &fireDate)
{
    // A reminder due in this very second still counts; one already past is left out, so a rebuild
    // at midday does not bring back the morning's.
    return fireDate.toSecsSinceEpoch() >= QVRTimeUtil::nowSeconds();
}

void AttendAutoSignIn::deleteLocalNoti()
{
    onMain([] {
        // Goes by type and kind, so the reminders of all days are cancelled, whatever their weekly
        // position.
        for (int key : {kOnKey, kOffKey, kOnNoonKey, kOffNoonKey})
            center()->cancelMatching(QVariantMap{{QStringLiteral("type"), kType}, {QStringLiteral("nfkey"), key}});
    });
}

void AttendAutoSignIn::deleteLocalNotiWithType(int kind)
{
    onMain([kind] {
        // Slot 0 is a filler that lets kind 1 to 4 serve as the index directly; the range test has
        // to stand before that use.
        const int keys[] = {0, kOnKey, kOffKey, kOnNoonKey, kOffNoonKey};
        if (kind < 1 || kind > 4)
            return;
        const int order = weeklyPosition(today());
        for (const LocalNotification &n : center()->pendingNotifications()) {
            if (n.userInfo.value(QStringLiteral("type")).toString() == kType
                && n.userInfo.value(QStringLiteral("nfkey")).toInt() == keys[kind]
                && n.userInfo.value(QStringLiteral("dayOrder")).toInt() == order) {
                // Kind and weekly position together name one reminder, so the search ends here and
                // does not go on over a list that has just changed.
                center()->cancel(n.identifier);
                return;
            }
        }
    });
}

// The noon reminders do not count. That matches loadSettingNow, which writes kRemindersOff on the
// strength of remindOn and remindOff alone.
bool AttendAutoSignIn::isNotiSetted()
{
    for (const LocalNotification &n : center()->pendingNotifications()) {
        const int key = n.userInfo.value(QStringLiteral("nfkey")).toInt();
        if (n.userInfo.value(QStringLiteral("type")).toString() == kType && (key == kOnKey || key == kOffKey))
            return true;
    }
    return false;
}

QString AttendAutoSignIn::cachedMidAndCoId()
{
    return state().midAndCoId;
}

std::shared_ptr<AttendSettingData> AttendAutoSignIn::cachedSetting()
{
    return state().setting;
}

qint64 AttendAutoSignIn::cachedAttendType()
{
    return state().attendType;
}

QString AttendAutoSignIn::cachedOnTime()
{
    return state().onTime;
}

bool AttendAutoSignIn::isRebuilding()
{
    return state().rebuilding;
}

// An empty function brings back the position service of NSMapUtil.
void AttendAutoSignIn::setLocate(Locate locate)
{
    state().locate = std::move(locate);
}

void AttendAutoSignIn::setCenter(UserNotificationCenter *center)
{
    // The pointer is not owned and must stay valid while it is set; null returns to the current
    // center.
    state().center = center;
}

void AttendAutoSignIn::setAppVersion(std::optional<QString> version)
{
    state().version = std::move(version);
}

// Forgets the member's values and any rebuild under way, but keeps the replaced locator, center
// and version. The stored preferences are not cleared either.
void AttendAutoSignIn::resetForTests()
{
    State &s = state();
    s.midAndCoId.clear();
    s.setting.reset();
    s.locusX.reset();
    s.locusY.clear();
    s.deviation.clear();
    s.onTime.clear();
    s.attendType = 0;
    s.rebuilding = false;
    s.rebuildAgain = false;
}

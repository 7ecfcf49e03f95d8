// The report cycle of LocationTracker: stored positions, the company
// decision, one position, the server's time and the upload.

#include "LocationTracker.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/DeviceIdentity.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/Model/ReportRuleData.h"
#include "Profession/Attendance/VNTimeCenter.h"
#include "Profession/Public/Place/NSMapUtil.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRFoundationDevice.h"
#include "foundation/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kNotTemp = QStringLiteral("0");

QVRDBHelper *trackerDb()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

QString coordinateText(double degrees)
{
    return QString::asprintf("%f", degrees);
}

// The hour of "HH:mm" (08:30 gives 8).
qint64 hourOf(const QString &time)
{
    return time.section(QLatin1Char(':'), 0, 0).trimmed().toLongLong();
}

std::shared_ptr<AttendanceRuleData> todaysRule(const QString &mid, const QString &coId)
{
    QVRDBHelper *db = trackerDb();
    if (!db)
        return nullptr;
    return db->searchSingle<AttendanceRuleData>(
        QVRDBWhere(QStringLiteral("userMid=? and temp=? and coId=? and timeStamp=?"),
                   {mid, kNotTemp, coId, QVRTimeUtil::getTodayStamp()}),
        QString(), true);
}

bool insideWorkHours(const AttendanceRuleData &rule, const QDateTime &now)
{
    if (rule.attendType == QLatin1String("1"))
        return LocationTracker::isBetweenFromHour(hourOf(rule.onTime), hourOf(rule.offTime), now);
    return LocationTracker::isBetweenFromHour(hourOf(rule.onTime), hourOf(rule.offTimeNoon), now)
           || LocationTracker::isBetweenFromHour(hourOf(rule.onTimeNoon), hourOf(rule.offTime), now);
}

}  // namespace

QString LocationTracker::member() const
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->mid() : QString();
}

void LocationTracker::endCycle()
{
    m_running = false;
}

void LocationTracker::coCount()
{
    const QString mid = member();
    if (mid.isEmpty() || mid == QLatin1String("0"))
        return;
    const qint64 now = QVRTimeUtil::nowMilliseconds();
    if (m_running && now - m_startedAt < kStaleCycleMs) {
        Log::debug(QStringLiteral("position report: a cycle is still running"));
        return;
    }
    m_running = true;
    m_startedAt = now;
    ++m_generation;
    m_isReport = true;
    m_count = 0;
    m_addArr.clear();
    if (QVRDBHelper *db = trackerDb())
        m_addArr = db->search<PelmoAddressModel>(QVRDBWhere(QStringLiteral("userMid=? and temp=?"), {mid, kNotTemp}),
                                                 QString(), 0, kStoredLimit, true);
    if (!m_addArr.isEmpty() && PelmoAddressModel::isAddressLongitudeAndLatitude(m_addArr))
        addrCode();
    else
        isCoinfo();
}

void LocationTracker::addrCode()
{
    if (m_count >= m_addArr.size()) {
        isCoinfo();
        return;
    }
    if (!NSMapUtil::isReachable()) {
        // Kept positions wait for a network; the rules still decide whether
        // a new one is taken.
        Log::debug(QStringLiteral("没网直接去定位没网的位置"));
        isCoinfo();
        return;
    }
    Log::debug(QStringLiteral("位置编码"));
    const auto element = m_addArr.at(m_count);
    const QGeoCoordinate coordinate(element->pointx.toDouble(), element->pointy.toDouble());
    const quint64 generation = m_generation;
    QPointer<LocationTracker> self(this);
    NSMapUtil::search(
        [self, generation, element](const QList<PlacePoi> &places, ReverseGeoCodeResultPtr result) {
            if (!self || self->m_generation != generation)
                return;
            // A position that cannot be completed goes up with its coordinates.
            if (!places.isEmpty() && result) {
                element->adName = places.first().name;
                element->addr = result->address;
                element->prov = result->addressDetail.province;
                element->city = result->addressDetail.city;
                element->dist = result->addressDetail.district;
                element->street = result->addressDetail.streetName;
                element->stNum = result->addressDetail.streetNumber;
                if (result->coordinate.isValid()) {
                    element->pointx = coordinateText(result->coordinate.latitude());
                    element->pointy = coordinateText(result->coordinate.longitude());
                }
            }
            ++self->m_count;
            self->addrCode();
        },
        coordinate);
}

void LocationTracker::isCoinfo()
{
    QList<std::shared_ptr<CoInfoData>> companies;
    if (QVRDBHelper *db = trackerDb())
        companies = db->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=?"), {member()}), QString(), 0,
                                           kStoredLimit, true);
    if (companies.isEmpty()) {
        endCycle();
        return;
    }
    simulationForLoopContacts(0, companies);
}

void LocationTracker::simulationForLoopContacts(int index, const QList<std::shared_ptr<CoInfoData>> &coInfos)
{
    if (index >= coInfos.size()) {
        endCycle();
        return;
    }
    const quint64 generation = m_generation;
    QPointer<LocationTracker> self(this);
    const QString coId = coInfos.at(index) ? coInfos.at(index)->coId() : QString();
    sendLocationPrepare(coId, [self, generation, index, coInfos](bool yes) {
        if (!self || self->m_generation != generation)
            return;
        if (!yes) {
            self->simulationForLoopContacts(index + 1, coInfos);
            return;
        }
        self->m_isReport = true;
        self->obtainPosition();
    });
}

void LocationTracker::sendLocationPrepare(const QString &coId, IsReport isReport)
{
    QVRDBHelper *db = trackerDb();
    const auto rule = db ? db->searchSingle<ReportRuleData>(
                               QVRDBWhere(QStringLiteral("userMid=? and temp=? and coId=?"), {member(), kNotTemp, coId}),
                               QString(), true)
                         : nullptr;
    if (!rule || rule->aOpen != QLatin1String("1")) {
        isReport(false);
        return;
    }
    Log::debug(QStringLiteral("企业是否开启了上报[%1]").arg(rule->aOpen));
    coOpenReportHandle(coId, std::move(isReport));
}

void LocationTracker::coOpenReportHandle(const QString &coId, IsReport isReport)
{
    QVRDBHelper *db = trackerDb();
    const QString mid = member();
    const auto rule = db ? db->searchSingle<ReportRuleData>(
                               QVRDBWhere(QStringLiteral("userMid=? and temp=? and coId=?"), {mid, kNotTemp, coId}),
                               QString(), true)
                         : nullptr;
    if (!rule) {
        isReport(false);
        return;
    }
    Log::debug(QStringLiteral("企业id [%1]---part=[%2]-上报规则 [%3]").arg(rule->coId(), rule->part, rule->aTimeType));
    if (rule->part != QLatin1String("1")) {
        isReport(false);
        return;
    }
    if (rule->aTimeType == QLatin1String("1")) {
        isReport(true);
        return;
    }
    if (rule->aTimeType != QLatin1String("2")) {
        endCycle();
        return;
    }
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(QVRTimeUtil::nowMilliseconds());
    if (const auto stored = todaysRule(mid, coId)) {
        isReport(insideWorkHours(*stored, now));
        return;
    }
    const quint64 generation = m_generation;
    QPointer<LocationTracker> self(this);
    AttendAutoSignIn::loadRuleCoId(coId, [self, generation, mid, coId, now, isReport](bool loaded) {
        if (!self || self->m_generation != generation)
            return;
        const auto stored = loaded ? todaysRule(mid, coId) : nullptr;
        isReport(stored && insideWorkHours(*stored, now));
    });
}

QDateTime LocationTracker::getCustomDateWithHour(qint64 hour, const QDateTime &currentDate)
{
    return QDateTime(currentDate.toLocalTime().date(), QTime(0, 0)).addSecs(hour * 3600);
}

bool LocationTracker::isBetweenFromHour(qint64 from, qint64 to, const QDateTime &currentDate)
{
    return currentDate > getCustomDateWithHour(from, currentDate) && currentDate < getCustomDateWithHour(to, currentDate);
}

void LocationTracker::obtainPosition()
{
    if (!m_isReport) {
        endCycle();
        return;
    }
    const quint64 generation = m_generation;
    QPointer<LocationTracker> self(this);
    auto answered = std::make_shared<bool>(false);
    NSMapUtil::getUserLocation([self, generation, answered](ReverseGeoCodeResultPtr result, bool success,
                                                             MapLocationFixPtr fix) {
        // A fix that comes after the time limit was answered is dropped.
        if (*answered)
            return;
        *answered = true;
        if (!self || self->m_generation != generation)
            return;
        self->located(result, success, fix);
    });
}

void LocationTracker::located(const std::shared_ptr<const ReverseGeoCodeResult> &result, bool success,
                              const std::shared_ptr<MapLocationFix> &fix)
{
    const qint64 now = QVRTimeUtil::nowMilliseconds();
    if ((success && result) || fix) {
        if (now - m_updateTime.toLongLong() < kTooSoonMs) {
            m_isReport = false;
            endCycle();
            return;
        }
    }
    if (success && result) {
        m_updateTime = QString::number(now);
        if (result->poiList.isEmpty()) {
            m_isReport = false;
            endCycle();
            return;
        }
        auto position = std::make_shared<PelmoAddressModel>();
        position->adName = result->poiList.first().name;
        position->addr = result->address;
        position->prov = result->addressDetail.province;
        position->city = result->addressDetail.city;
        position->dist = result->addressDetail.district;
        position->street = result->addressDetail.streetName;
        position->stNum = result->addressDetail.streetNumber;
        const QGeoCoordinate at = result->coordinate.isValid() ? result->coordinate
                                                                : (fix ? fix->coordinate : QGeoCoordinate());
        position->pointx = coordinateText(at.latitude());
        position->pointy = coordinateText(at.longitude());
        if (NSMapUtil::isReachable()) {
            const quint64 generation = m_generation;
            QPointer<LocationTracker> self(this);
            VNTimeCenter::getServerTime([self, generation, position](const QVariant &time) {
                if (self && self->m_generation == generation)
                    self->serverTime(position, time);
            });
            return;
        }
        Log::debug(QStringLiteral("无法获得服务器时间，保存到本地"));
        position->time = m_updateTime;
        storeBatch({position});
        endCycle();
        return;
    }
    if (fix) {
        Log::debug(QStringLiteral("没网情况下的定位"));
        m_updateTime = QString::number(now);
        auto position = std::make_shared<PelmoAddressModel>();
        position->pointx = coordinateText(fix->coordinate.latitude());
        position->pointy = coordinateText(fix->coordinate.longitude());
        position->time = m_updateTime;
        storeBatch({position});
        endCycle();
        return;
    }
    Log::debug(QStringLiteral("定位失败"));
    m_isReport = false;
    endCycle();
}

void LocationTracker::serverTime(const std::shared_ptr<PelmoAddressModel> &position, const QVariant &time)
{
    // Without the server's time the position keeps the device's.
    const QString server = time.isValid() && !time.isNull() ? QString::number(time.toLongLong()) : QString();
    if (!server.isEmpty() && server != QLatin1String("0"))
        m_updateTime = server;
    position->time = m_updateTime;
    Log::debug(QStringLiteral("position report: a position was taken"));
    QList<std::shared_ptr<PelmoAddressModel>> batch{position};
    batch.append(m_addArr);
    reportLocationToServer(batch);
}

void LocationTracker::reportLocationToServer(const QList<std::shared_ptr<PelmoAddressModel>> &batch)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!NSMapUtil::isReachable() || !network) {
        Log::debug(QStringLiteral("没有网络，无法上报，保存到本地"));
        storeBatch(batch);
        m_isReport = false;
        endCycle();
        return;
    }
    QJsonArray positions;
    for (const auto &position : batch)
        positions.append(QJsonObject::fromVariantMap(position->toDictionary()));
    auto param = ServiceParam::param(kUploadRequest, hub->coId());
    param->put(QStringLiteral("model"), QVRFoundationDevice::detailModel());
    param->put(QStringLiteral("modelMsg"), DeviceIdentity::modelMsg());
    param->put(QStringLiteral("multipleAuto"),
               QString::fromUtf8(QJsonDocument(positions).toJson(QJsonDocument::Indented)));
    const QList<std::shared_ptr<PelmoAddressModel>> carried = m_addArr;
    const quint64 generation = m_generation;
    QPointer<LocationTracker> self(this);
    const QString mid = member();
    network->baseNetworkTask(
        param,
        [self, generation, carried, mid](const QVRResponsePtr &) {
            // Exactly the kept positions that went up; one kept meanwhile stays.
            if (QVRDBHelper *db = trackerDb())
                for (const auto &position : carried)
                    db->deleteWithClass(QVRRecordClass::of<PelmoAddressModel>(),
                                        QVRDBWhere(QStringLiteral("userMid=? and temp=? and time=?"),
                                                   {mid, kNotTemp, position->time}));
            Log::debug(QStringLiteral("上报成功"));
            if (self && self->m_generation == generation)
                self->endCycle();
        },
        [self, generation, batch](const QVRResponsePtr &) {
            Log::debug(QStringLiteral("上报失败"));
            if (!self)
                return;
            self->storeBatch(batch);
            if (self->m_generation == generation)
                self->endCycle();
        });
    m_isReport = false;
}

void LocationTracker::storeBatch(const QList<std::shared_ptr<PelmoAddressModel>> &batch)
{
    QVRDBHelper *db = trackerDb();
    const QString mid = member();
    if (!db)
        return;
    for (const auto &position : batch) {
        const int kept = db->rowCount<PelmoAddressModel>(
            QVRDBWhere(QStringLiteral("userMid=? and temp=? and time=?"), {mid, kNotTemp, position->time}));
        if (kept > 0)
            continue;
        position->setUserMid(mid);
        position->temp = false;
        position->inserToStorage();
    }
}

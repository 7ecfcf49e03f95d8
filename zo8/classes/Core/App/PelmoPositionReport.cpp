#include "PelmoPositionReport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"

#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "foundation/Log.h"
#include "services/LocationManager.h"
#include "ui/AlertView.h"

#include <QMutex>
#include <QTimer>

namespace {
const QString kRuleTable = QStringLiteral("ReportRuleData");
QMutex g_factoryLock;
PelmoPositionReport::TrackerFactory g_factory;
}

PelmoPositionReport::PelmoPositionReport(PelmoMainModule *hub) : m_hub(hub) {}

PelmoPositionReport::~PelmoPositionReport()
{
    closeLocation();
}

void PelmoPositionReport::setTrackerFactory(TrackerFactory factory)
{
    QMutexLocker guard(&g_factoryLock);
    g_factory = std::move(factory);
}

void PelmoPositionReport::isMeUpdatLocationisReport(IsReport isReport)
{
    QList<std::shared_ptr<CoInfoData>> companies;
    if (m_hub && m_hub->dbModule())
        companies = m_hub->dbModule()->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=?"), {m_hub->mid()}),
                                                          QString(), 0, 1000, true);
    if (companies.isEmpty()) {
        if (isReport)
            isReport(false);
        return;
    }
    simulationForLoopContacts(0, companies, isReport);
}

void PelmoPositionReport::simulationForLoopContacts(qint64 index, const QList<std::shared_ptr<CoInfoData>> &coInfos,
                                                    IsReport isReport)
{
    // A loop rather than the recursion of the walk: same order, same stop.
    for (qint64 i = index; i < coInfos.size(); ++i) {
        bool yes = false;
        sendLocationPrepare(coInfos.at(i) ? coInfos.at(i)->coId() : QString(), [&yes](bool answer) { yes = answer; });
        if (yes) {
            if (isReport)
                isReport(true);
            return;
        }
    }
    if (isReport)
        isReport(false);
}

PelmoPositionReport::Rule PelmoPositionReport::rule(const QString &coId) const
{
    Rule out;
    QVRDBHelper *db = m_hub ? m_hub->dbModule() : nullptr;
    if (!db || coId.isEmpty())
        return out;
    const QString sql = QStringLiteral("select aOpen, part, aTimeType from %1 where userMid=? and "
                                       "(temp='0' or temp='false' or temp=0) and coId=? limit 1")
                            .arg(kRuleTable);
    const QVariantList args{m_hub->mid(), coId};
    db->readExecuteDB(
        [&](QVRDatabase *database) {
            if (!database)
                return;
            auto rs = database->executeQuery(sql, args);
            if (rs && rs->next()) {
                out.found = true;
                out.aOpen = rs->stringForColumnIndex(0);
                out.part = rs->stringForColumnIndex(1);
                out.aTimeType = rs->stringForColumnIndex(2);
            }
        },
        kRuleTable);
    return out;
}

void PelmoPositionReport::sendLocationPrepare(const QString &coId, IsReport isReport)
{
    const Rule found = rule(coId);
    if (!found.found || found.aOpen != QLatin1String("1")) {
        if (isReport)
            isReport(false);
        return;
    }
    Log::debug(QStringLiteral("企业是否开启了上报[%1]").arg(found.aOpen));
    coOpenReportHandle(coId, isReport);
}

void PelmoPositionReport::coOpenReportHandle(const QString &coId, IsReport isReport)
{
    const Rule found = rule(coId);
    Log::debug(QStringLiteral("企业id [%1]---part=[%2]-上报规则 [%3]").arg(coId, found.part, found.aTimeType));
    if (isReport)
        isReport(found.found && found.part == QLatin1String("1"));
}

void PelmoPositionReport::setUpLocationTraker()
{
    if (!m_hub)
        return;
    closeLocation();
    if (LocationManager::authorizationStatus() != LocationManager::AuthorizedAlways) {
        auto *alert = new AlertView(QStringLiteral("提示"),
                                    QStringLiteral("你需要在设置-隐私-定位服务中找到佩莫并设置为'始终‘才可以继续上报定位"),
                                    QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->show();
        return;
    }
    TrackerFactory factory;
    {
        QMutexLocker guard(&g_factoryLock);
        factory = g_factory;
    }
    std::shared_ptr<LocationTrackerProtocol> tracker = factory ? factory() : nullptr;
    if (!tracker) {
        Log::info(QStringLiteral("position report: no location tracker in this build"));
        return;
    }
    m_hub->setLocationTracker(tracker);
    tracker->startLocationTracking();
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(kUpdateIntervalMs);
    PelmoPositionReport *self = this;
    QObject::connect(timer.get(), &QTimer::timeout, [self] { self->updateLocation(); });
    timer->start();
    m_hub->setLocationUpdateTimer(timer);
    tracker->updateLocationToServer();
}

void PelmoPositionReport::updateLocation()
{
    Log::debug(QStringLiteral("开始获取定位信息..."));
    if (const auto tracker = m_hub ? m_hub->locationTracker() : nullptr)
        tracker->updateLocationToServer();
}

void PelmoPositionReport::closeLocation()
{
    if (!m_hub)
        return;
    if (const auto tracker = m_hub->locationTracker())
        tracker->stopLocationTracking();
    if (const auto timer = m_hub->locationUpdateTimer()) {
        timer->stop();
        m_hub->setLocationUpdateTimer(nullptr);
    }
}

#pragma once

// Keeps positions coming while the member's companies ask for reports and
// runs the report cycle the hub's 600-second timer starts.
//
// Tracking: location updates are switched on; the first fix of a wake period
// schedules a stop 10 seconds later and a restart 60 seconds later, so the
// device wakes once a minute. The fixes themselves are not used.
//
// Report cycle (updateLocationToServer): stored positions without a place
// are completed by reverse geocoding; the member's companies are asked in
// turn whether one of them wants a report now (its rule, and for work-hours
// rules today's attendance rule); one position is taken, stamped with the
// server's time and uploaded (1937) with the stored ones. Offline, or when
// the upload fails, positions are kept and go up with a later cycle.
//
// One cycle runs at a time; a start while one runs is ignored. Logs hold no
// position, address or time.

#include "Core/Hub/LocationTrackerProtocol.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class CoInfoData;
class LocationManager;
class LocationShareModel;
class PelmoAddressModel;
struct MapLocationFix;
struct ReverseGeoCodeResult;

class LocationTracker : public QObject, public LocationTrackerProtocol {
    Q_OBJECT
public:
    static constexpr int kUploadRequest = 1937;
    static constexpr int kStopAfterMs = 10 * 1000;
    static constexpr int kRestartAfterMs = 60 * 1000;
    static constexpr qint64 kTooSoonMs = 3000;
    static constexpr int kStoredLimit = 1000;
    // A cycle still waiting after this long is taken over by the next start.
    static constexpr qint64 kStaleCycleMs = 5 * 60 * 1000;

    using IsReport = std::function<void(bool)>;

    LocationTracker();
    ~LocationTracker() override;

    static LocationManager *sharedLocationManager();

    void startLocationTracking() override;
    void stopLocationTracking() override;
    void updateLocationToServer() override;

    // Timer and notification targets.
    void locationManagerDidUpdateLocations();
    void restartLocationUpdates();
    void stopLocationDelayBy10Seconds();
    void applicationEnterBackground();

    // --- the cycle's steps
    void coCount();
    void addrCode();
    void isCoinfo();
    void simulationForLoopContacts(int index, const QList<std::shared_ptr<CoInfoData>> &coInfos);
    void sendLocationPrepare(const QString &coId, IsReport isReport);
    void coOpenReportHandle(const QString &coId, IsReport isReport);
    // Strictly after `from` o'clock and strictly before `to` o'clock today;
    // hours past 23 lie on the next day.
    static bool isBetweenFromHour(qint64 from, qint64 to, const QDateTime &currentDate);
    static QDateTime getCustomDateWithHour(qint64 hour, const QDateTime &currentDate);
    void obtainPosition();
    void reportLocationToServer(const QList<std::shared_ptr<PelmoAddressModel>> &batch);

    // State, for tests.
    bool isReport() const { return m_isReport; }
    bool cycleRunning() const { return m_running; }
    QString updateTime() const { return m_updateTime; }
    QList<std::shared_ptr<PelmoAddressModel>> addArr() const { return m_addArr; }

private:
    void arm();
    void endCycle();
    void located(const std::shared_ptr<const ReverseGeoCodeResult> &result, bool success,
                 const std::shared_ptr<MapLocationFix> &fix);
    void serverTime(const std::shared_ptr<PelmoAddressModel> &position, const QVariant &time);
    void storeBatch(const QList<std::shared_ptr<PelmoAddressModel>> &batch);
    QString member() const;

    LocationShareModel *m_shareModel;
    bool m_isReport = false;
    bool m_running = false;
    qint64 m_startedAt = 0;
    quint64 m_generation = 0;
    QString m_updateTime;
    QList<std::shared_ptr<PelmoAddressModel>> m_addArr;
    int m_count = 0;
};

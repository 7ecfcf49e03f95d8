#pragma once

// Whether the member must report his position (one of his companies has
// reporting on and counts him in), and the reporting itself: the location
// tracker and a 600-second timer that starts a report pass. The passes are
// the tracker's business.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class CoInfoData;
class LocationTrackerProtocol;
class PelmoMainModule;

class PelmoPositionReport {
public:
    static constexpr int kUpdateIntervalMs = 600 * 1000;
    using IsReport = std::function<void(bool)>;
    using TrackerFactory = std::function<std::shared_ptr<LocationTrackerProtocol>()>;

    explicit PelmoPositionReport(PelmoMainModule *hub);
    // Stops the reporting it started: its timer calls back into it.
    ~PelmoPositionReport();

    // The answer comes through the block, synchronously; a null block is
    // allowed.
    void isMeUpdatLocationisReport(IsReport isReport);
    void simulationForLoopContacts(qint64 index, const QList<std::shared_ptr<CoInfoData>> &coInfos,
                                   IsReport isReport);
    void sendLocationPrepare(const QString &coId, IsReport isReport);
    void coOpenReportHandle(const QString &coId, IsReport isReport);

    // Stops any earlier reporting first, so that one timer runs at most.
    void setUpLocationTraker();
    void updateLocation();
    void closeLocation();

    // The location tracker of the field sign-in feature registers its maker.
    static void setTrackerFactory(TrackerFactory factory);

private:
    struct Rule {
        bool found = false;
        QString aOpen;
        QString part;
        QString aTimeType;
    };
    Rule rule(const QString &coId) const;

    PelmoMainModule *m_hub;
};

#pragma once

// Fakes for the map facade: a place search whose answers the test releases,
// a location source the test feeds fixes, a clock the test advances, and a
// scheme opener that records hand-offs.

#include "Profession/Public/Place/NSMapUtil.h"

#include "foundation/UserDefaults.h"
#include "services/LocationManager.h"
#include "services/PlaceSearch.h"
#include "services/UrlOpener.h"

#include <QSet>
#include <functional>

class FakePlaceSearch : public PlaceSearch {
public:
    // Each request waits here until the test answers it.
    QList<std::function<void()>> pending;
    QStringList keywords;
    QList<QGeoCoordinate> reverseAsked;
    // What reverse geocoding answers: a result per call, or an error.
    std::function<ReverseGeoCodeResult(const QGeoCoordinate &)> reverse;
    int reverseError = NoError;
    std::function<PlaceSuggestionResult(const QString &)> suggest;
    int suggestError = NoError;

    void reverseGeocode(const QGeoCoordinate &c, int, ReverseCallback cb) override
    {
        reverseAsked.append(c);
        pending.append([this, c, cb] {
            if (reverseError != NoError || !reverse)
                return cb(reverseError ? reverseError : int(NotFound), {});
            cb(NoError, reverse(c));
        });
    }
    void suggestions(const QString &keyword, const QString &, SuggestionCallback cb) override
    {
        keywords.append(keyword);
        pending.append([this, keyword, cb] {
            if (suggestError != NoError || !suggest)
                return cb(suggestError ? suggestError : int(NotFound), {});
            cb(NoError, suggest(keyword));
        });
    }
    void searchInCity(const QString &, const QString &, qint64, PoiCallback cb) override
    {
        pending.append([cb] { cb(Refused, {}); });
    }
    void searchNearby(const QGeoCoordinate &, int, PoiCallback cb) override
    {
        pending.append([cb] { cb(Refused, {}); });
    }
    // Answers the oldest (or the given) waiting request.
    bool answer(int index = 0)
    {
        if (index >= pending.size())
            return false;
        auto f = pending.takeAt(index);
        f();
        return true;
    }
    void answerAll()
    {
        while (!pending.isEmpty())
            answer();
    }
};

class FakeLocationSource : public MapLocationSource {
public:
    struct Shared {
        FixHandler onFix;
        ErrorHandler onError;
        int starts = 0;
        int stops = 0;
    };
    explicit FakeLocationSource(std::shared_ptr<Shared> s) : m_s(std::move(s)) {}
    void start(FixHandler onFix, ErrorHandler onError) override
    {
        ++m_s->starts;
        m_s->onFix = std::move(onFix);
        m_s->onError = std::move(onError);
    }
    void stop() override { ++m_s->stops; }

private:
    std::shared_ptr<Shared> m_s;
};

class FakeClock {
public:
    struct Timer {
        int at;
        std::function<void()> fire;
    };
    int now = 0;
    QList<Timer> timers;
    void advance(int ms)
    {
        now += ms;
        for (int i = 0; i < timers.size();) {
            if (timers[i].at <= now) {
                auto f = timers.takeAt(i).fire;
                f();
            } else {
                ++i;
            }
        }
    }
};

class FakeUrlOpener : public UrlOpener {
public:
    QSet<QString> schemes;
    QList<QUrl> opened;
    bool canOpenScheme(const QString &scheme) const override { return schemes.contains(scheme); }
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
};

// Installs the fakes for one test and restores the defaults after it.
struct MapFakes {
    std::shared_ptr<FakePlaceSearch> search = std::make_shared<FakePlaceSearch>();
    std::shared_ptr<FakeLocationSource::Shared> source = std::make_shared<FakeLocationSource::Shared>();
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    FakeClock clock;
    bool reachable = true;
    int deniedNotices = 0;

    MapFakes()
    {
        PlaceSearch::setShared(search);
        UrlOpener::setShared(opener);
        auto s = source;
        NSMapUtil::setSourceFactory([s] { return std::make_unique<FakeLocationSource>(s); });
        NSMapUtil::setScheduler([this](int ms, std::function<void()> fire) {
            clock.timers.append({clock.now + ms, std::move(fire)});
        });
        NSMapUtil::setReachability([this] { return reachable; });
        NSMapUtil::setDeniedNotice([this] { ++deniedNotices; });
        LocationManager::setAuthorizationStatus(LocationManager::AuthorizedAlways);
    }
    ~MapFakes()
    {
        PlaceSearch::setShared(nullptr);
        UrlOpener::setShared(nullptr);
        NSMapUtil::setSourceFactory({});
        NSMapUtil::setScheduler({});
        NSMapUtil::setReachability({});
        NSMapUtil::setDeniedNotice({});
        UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(LocationManager::kAuthorizationKey));
    }
    void fix(double lat, double lon, double accuracy = 35)
    {
        MapLocationFix f;
        f.coordinate = QGeoCoordinate(lat, lon);
        f.horizontalAccuracy = accuracy;
        source->onFix(f);
    }
};

// A reverse-geocode answer around a point: the address "<name>路1号" and
// the given nearby names, each a little away from the point.
inline ReverseGeoCodeResult resultAround(const QGeoCoordinate &c, const QString &address, const QStringList &names)
{
    ReverseGeoCodeResult r;
    r.address = address;
    r.coordinate = c;
    r.addressDetail = {QStringLiteral("浙江省"), QStringLiteral("杭州市"), QStringLiteral("西湖区"),
                       QStringLiteral("文一路"), QStringLiteral("8号")};
    for (int i = 0; i < names.size(); ++i) {
        PlacePoi poi;
        poi.name = names[i];
        poi.address = QStringLiteral("杭州市西湖区%1号").arg(i + 1);
        poi.uid = QStringLiteral("u%1").arg(i);
        poi.coordinate = c.atDistanceAndAzimuth(50.0 * (i + 1), 90);
        r.poiList.append(poi);
    }
    return r;
}

#pragma once

// One search: reverse geocoding, keyword suggestions, a page of keyword
// search or a nearby search. Answers exactly once (no places and no result
// on failure), then leaves the class-wide list.

#include "NSMapUtil.h"

#include <memory>

class QVRMapSearchOperation : public std::enable_shared_from_this<QVRMapSearchOperation> {
public:
    static std::shared_ptr<QVRMapSearchOperation> create();

    void searchWithCoor(const QGeoCoordinate &coordinate, NSMapUtil::SearchCallback callback);
    void searchWithKeyword(const QString &keyword, const QString &city, NSMapUtil::SearchCallback callback);
    void searchWithKeyword(const QString &keyword, const QString &city, qint64 pageIndex,
                           NSMapUtil::SearchCallback callback);
    void searchNearbyCoor(const QGeoCoordinate &coordinate, NSMapUtil::SearchCallback callback);

    ReverseGeoCodeResultPtr result() const { return m_result; }
    static int waitingCount();
    // The entries of a suggestion answer: one per index of the district
    // list whose place id is set; the address is city and district.
    static QList<PlacePoi> poisFromSuggestions(const PlaceSuggestionResult &result);

private:
    QVRMapSearchOperation() = default;
    void begin(NSMapUtil::SearchCallback callback);
    void answer(const QList<PlacePoi> &places);

    NSMapUtil::SearchCallback m_callback;
    ReverseGeoCodeResultPtr m_result;
};

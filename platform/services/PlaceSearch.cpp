/*
 * Keeps the place search in one slot, filled with a LocalPlaceSearch on the first request unless
 * setShared() filled it earlier.
 */
#include "PlaceSearch.h"

#include "LocalPlaceSearch.h"

namespace {
std::shared_ptr<PlaceSearch> &placeSearchSlot()
{
    static std::shared_ptr<PlaceSearch> s;
    return s;
}
}  // namespace

PlaceSearch::~PlaceSearch() = default;

QString PlaceSearch::wholeCountry()
{
    return QStringLiteral("全国");
}

std::shared_ptr<PlaceSearch> PlaceSearch::shared()
{
    if (!placeSearchSlot())
        placeSearchSlot() = std::make_shared<LocalPlaceSearch>();
    return placeSearchSlot();
}

void PlaceSearch::setShared(std::shared_ptr<PlaceSearch> search)
{
    // Null empties the slot, so the next shared() builds a new LocalPlaceSearch.
    placeSearchSlot() = std::move(search);
}

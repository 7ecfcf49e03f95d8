#include "PlaceSearch.h"

#include "LocalPlaceSearch.h"

namespace {
std::shared_ptr<PlaceSearch> &slot()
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
    if (!slot())
        slot() = std::make_shared<LocalPlaceSearch>();
    return slot();
}

void PlaceSearch::setShared(std::shared_ptr<PlaceSearch> search)
{
    slot() = std::move(search);
}

/*
 * Builds a place's keys, its two map forms and the text shown for it. The embedded form filters
 * property names against an exclusion list, while the request form is listed by hand, so a new
 * property must be weighed for both. Both keys rest on time: places with the same owner, time and
 * temp flag share one row key.
 */
#include "PelmoAddressModel.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Foundation/NSStrUtil.h"

#include <QDateTime>

QVR_MODEL_DEFINE(PelmoAddressModel)

PELMO_DATABASE_TABLE(PelmoAddressModel)

PelmoAddressModel::PelmoAddressModel() = default;
PelmoAddressModel::~PelmoAddressModel() = default;

QString PelmoAddressModel::createPrimaryKey() const
{
    // Owner 7, time 1700000000000 and temp false give "7+1700000000000+0". The single arg call
    // fills all places in one pass, so a percent sign inside a value is not taken for a
    // placeholder.
    return QStringLiteral("%1+%2+%3").arg(userMid(), time, temp ? QStringLiteral("1") : QStringLiteral("0"));
}

QString PelmoAddressModel::remotePrimarykey() const
{
    return time;
}

QVariantMap PelmoAddressModel::toDictionary() const
{
    static const QStringList excluded = {
        QStringLiteral("addrName"), QStringLiteral("transportStatus"), QStringLiteral("local"),
        QStringLiteral("relateTransportId"), QStringLiteral("userMid"), QStringLiteral("mid"),
        QStringLiteral("temp"), QStringLiteral("primaryKey"), QStringLiteral("lid"),
        QStringLiteral("coId"), QStringLiteral("gCoId"),
    };
    return toDictionaryWithProperty([](const QString &name) { return !excluded.contains(name); });
}

QVariantMap PelmoAddressModel::convertToDic(const PelmoAddressModel &place)
{
    QVariantMap out;
    auto put = [&out](const char *key, const QString &value) {
        // Only null is left out; a text that is empty but not null is still sent.
        if (!value.isNull())
            out.insert(QString::fromLatin1(key), value);
    };
    put("addr", place.addr);
    put("addrName", place.adName);
    put("adName", place.adName);
    put("prov", place.prov);
    put("city", place.city);
    put("dist", place.dist);
    put("street", place.street);
    put("stNum", place.stNum);
    put("pointx", place.pointx);
    put("pointy", place.pointy);
    put("time", place.time);
    // Must follow the adName line for the same key, since insert replaces: a non-null addrName
    // wins, and a null one leaves adName standing.
    put("addrName", place.addrName);
    put("lid", place.lid);
    return out;
}

QString PelmoAddressModel::addrDescription() const
{
    if (NSStrUtil::notEmptyOrNull(adName) && adName != placeholderName())
        return adName;
    return addr;
}

bool PelmoAddressModel::isAddressLongitudeAndLatitude(const QList<std::shared_ptr<PelmoAddressModel>> &places)
{
    // Null entries are passed over, and an empty list answers false.
    for (const auto &place : places)
        if (place && NSStrUtil::isEmptyOrNull(place->addrDescription()))
            return true;
    return false;
}

QString PelmoAddressModel::nowStamp()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

std::shared_ptr<PelmoAddressModel> PelmoAddressModel::fromFields(const QString &addr, const QString &adName,
                                                                 const QString &pointx, const QString &pointy)
{
    if (addr.isEmpty())
        return nullptr;
    // Time and owner stay unset here, so the row key is not yet distinct.
    auto place = std::make_shared<PelmoAddressModel>();
    place->adName = adName;
    place->addr = addr;
    place->pointx = pointx;
    place->pointy = pointy;
    return place;
}

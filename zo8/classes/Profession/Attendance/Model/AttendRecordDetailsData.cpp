/*
 * Turns a day's dictionary into four punch records that share one set of field names. punchesOfDay
 * decodes the same dictionary once per punch kind, puts the reasons of approved handlings on the
 * matching records, then lets serializationField copy each into flat form. The reasons have to be
 * in place before that copy, because the flat record does not refer back to its source. address
 * and timeString work on the flat fields alone.
 */
#include "AttendRecordDetailsData.h"

#include "AttendHandleData.h"
#include "AttendRecordOffDetailsData.h"
#include "AttendRecordOffNoonDetailsData.h"
#include "AttendRecordOnDetailsData.h"
#include "AttendRecordOnNoonDetailsData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/NSStrUtil.h"

QVR_MODEL_DEFINE(AttendRecordDetailsData)

namespace {

// The kind code and field suffix of a punch-detail record; none for any
// other record. Tested in this order, so a subclass never passes as another.
std::pair<int, QString> kindOf(const BaseData &record)
{
    if (dynamic_cast<const AttendRecordOnDetailsData *>(&record))
        return {AttendRecordOnDetailsData::kKind, QStringLiteral("On")};
    if (dynamic_cast<const AttendRecordOffDetailsData *>(&record))
        return {AttendRecordOffDetailsData::kKind, QStringLiteral("Off")};
    if (dynamic_cast<const AttendRecordOnNoonDetailsData *>(&record))
        return {AttendRecordOnNoonDetailsData::kKind, QStringLiteral("OnNoon")};
    if (dynamic_cast<const AttendRecordOffNoonDetailsData *>(&record))
        return {AttendRecordOffNoonDetailsData::kKind, QStringLiteral("OffNoon")};
    return {0, QString()};
}

}  // namespace

void AttendRecordDetailsData::serializationField(const BaseData &record)
{
    const auto [kind, suffix] = kindOf(record);
    if (kind == 0)
        return;
    // The cast holds because kindOf gives a non-zero kind only for the four detail classes, which
    // all derive from AttendRecordData.
    const auto &r = static_cast<const AttendRecordData &>(record);
    // Property names are built at run time: "addr" with suffix "OffNoon" reads addrOffNoon. A
    // property renamed in a detail class still compiles but is no longer found here.
    const auto text = [&](const char *name) { return r.valueForKey(QLatin1String(name) + suffix).toString(); };
    const auto number = [&](const char *name) { return r.valueForKey(QLatin1String(name) + suffix).toLongLong(); };
    setCoId(r.storedCoId());
    gCoId = r.gCoId;
    mid = r.mid;
    recordDate = r.recordDate;
    files = text("files");
    modelErr = number("modelErr");
    locusErr = number("locusErr");
    status = number("status");
    gmt = number("gmt");
    model = text("model");
    mrId = text("mrId");
    extra = r.extra;
    onOff = QString::number(kind);
    common = text("comm");
    addr = text("addr");
    adName = text("adName");
    lId = text("lId");
    px = text("px");
    py = text("py");
    // Only the punch's own approval id.
    setValue(QStringLiteral("approveId") + suffix, text("approveId"));
    distance = text("distance");
    duration = text("duration");
    // The reason is read by key because each detail class declares its own, without a suffix, and
    // AttendRecordData has none.
    reason = r.valueForKey(QStringLiteral("reason")).toString();
}

std::shared_ptr<PelmoAddressModel> AttendRecordDetailsData::address() const
{
    // A place name without an address is not enough to make a place.
    if (NSStrUtil::isEmptyOrNull(addr))
        return nullptr;
    auto place = std::make_shared<PelmoAddressModel>();
    place->adName = adName;
    place->addr = addr;
    place->pointx = px;
    place->pointy = py;
    return place;
}

QString AttendRecordDetailsData::timeString() const
{
    if (gmt == 0)
        return {};
    return QVRTimeUtil::getTimeStrOnlyTime(gmt);
}

QList<std::shared_ptr<AttendRecordDetailsData>> AttendRecordDetailsData::punchesOfDay(const QVariantMap &day)
{
    auto on = objectFromDictionary<AttendRecordOnDetailsData>(day);
    auto offNoon = objectFromDictionary<AttendRecordOffNoonDetailsData>(day);
    auto onNoon = objectFromDictionary<AttendRecordOnNoonDetailsData>(day);
    auto off = objectFromDictionary<AttendRecordOffDetailsData>(day);
    for (const QVariant &entry : day.value(QStringLiteral("appList")).toList()) {
        AttendHandleData handle;
        handle.initWithDictionary(entry.toMap());
        // An empty id must be skipped, or it would match every punch that has no approval filed
        // and give it a foreign reason.
        if (handle.aStatus.toInt() != AttendHandleData::kApproved || handle.aId.isEmpty())
            continue;
        // The four tests are independent, so one handling can explain several punches that share
        // its id. A later entry overwrites an earlier one: approved reasons "1" and then "3" for
        // the same id leave "3".
        if (on->approveIdOn == handle.aId)
            on->reason = handle.reason;
        if (off->approveIdOff == handle.aId)
            off->reason = handle.reason;
        if (onNoon->approveIdOnNoon == handle.aId)
            onNoon->reason = handle.reason;
        if (offNoon->approveIdOffNoon == handle.aId)
            offNoon->reason = handle.reason;
    }
    QList<std::shared_ptr<AttendRecordDetailsData>> punches;
    // This list sets the order of the result, which is the order of the day and not of the kind
    // codes: onOff comes out as "1", "4", "3", "2".
    for (const BaseData *record : {static_cast<const BaseData *>(on.get()), static_cast<const BaseData *>(offNoon.get()),
                                   static_cast<const BaseData *>(onNoon.get()), static_cast<const BaseData *>(off.get())}) {
        // A punch not made still gets its entry, with gmt 0, so callers can rely on four entries
        // in fixed positions.
        auto flat = std::make_shared<AttendRecordDetailsData>();
        flat->serializationField(*record);
        punches.append(flat);
    }
    return punches;
}

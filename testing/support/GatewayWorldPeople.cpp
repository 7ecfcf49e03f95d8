/*
 * Turns the world's JSON into lookup sets and maps, which the membership and role questions then
 * read without the JSON.
 */
#include "GatewayWorldPeople.h"

#include "GatewayValues.h"
#include "GatewayWorld.h"

#include <QJsonArray>

bool GatewayWorldPeople::inCompany(const QString &mid, const QString &coId) const
{
    // A seeded member passes for whatever coId is asked about, while a colleague passes for
    // worldCoId alone.
    return seeded.contains(mid) || (coId == worldCoId && colleagues.contains(mid));
}

int GatewayWorldPeople::roleOf(const QString &mid, const QString &coId) const
{
    return coId == worldCoId ? roles.value(mid, 1) : 1;
}

void GatewayWorldPeople::readPeople(const QJsonObject &world, bool everywhere)
{
    worldCoId = GatewayValues::text(world.value("company").toObject().value("coId"));
    for (const QJsonValue &v : world.value("members").toArray()) {
        const QJsonObject m = v.toObject();
        const QString mid = GatewayValues::text(m.value("mid"));
        names.insert(mid, m.value("mName").toString());
        roles.insert(mid, m.value("roleId").toInt(1));
        if (everywhere)
            seeded.insert(mid);
        else
            colleagues.insert(mid);
    }
    const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
    // Names read from "members" win over the ones found here; the others get no role entry, so
    // roleOf() answers 1 for them.
    for (auto it = people.cbegin(); it != people.cend(); ++it) {
        colleagues.insert(it.key());
        if (!names.contains(it.key()))
            names.insert(it.key(), it.value());
    }
}

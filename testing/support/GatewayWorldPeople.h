#pragma once

// The world's people as a gateway feature keeps them when it starts: the
// company, its members' names and roles, and who belongs where. The
// feature's state derives from it and holds its own lock over it.

#include "GatewayNames.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

struct GatewayWorldPeople {
    QString worldCoId;
    GatewayNames names;
    QHash<QString, int> roles;  // in the world's company
    QSet<QString> seeded;       // members of every company
    QSet<QString> colleagues;   // of the world's company

    QString nameOf(const QString &mid) const { return names.value(mid, mid); }
    bool inCompany(const QString &mid, const QString &coId) const;
    int roleOf(const QString &mid, const QString &coId) const;
    // The world's members (`everywhere`: members of every company too) and
    // the company's people.
    void readPeople(const QJsonObject &world, bool everywhere);
};

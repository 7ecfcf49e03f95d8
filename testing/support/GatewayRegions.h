#pragma once

#include <QString>
#include <QStringList>

// The first row of a query on the shipped region database, its one
// parameter bound to id; empty when there is none.
QStringList gatewayRegionRow(const char *sql, qint64 id, int columns);

// The county-level area of the region database named by its province, city
// and county: {area id, province, city, county} as the database names them;
// empty when there is none.
QStringList gatewayAreaNamed(const QString &province, const QString &city, const QString &county);

// The region text of a city as the client shows it: the province, followed
// by the city when the province has several; empty for an unknown city.
QString gatewayCityText(int cityId);

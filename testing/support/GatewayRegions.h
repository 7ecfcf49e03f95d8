#pragma once

#include <QString>
#include <QStringList>

// The first row of a query on the shipped region database, its one
// parameter bound to id; empty when there is none.
QStringList gatewayRegionRow(const char *sql, qint64 id, int columns);

// The region text of a city as the client shows it: the province, followed
// by the city when the province has several; empty for an unknown city.
QString gatewayCityText(int cityId);

#pragma once

// What the trail map draws for a day's stays: N-1 straight segments, an
// arrow on every stay but the last turned along its outgoing segment, the
// start marker on the first stay and the end marker on the last. One stay
// is a lone start marker without title; none draws nothing.

#include "TrailData.h"

#include <QList>

namespace TrailMapDrawing {

struct Plan {
    QList<RouteAnnotation> markers;  // in the order they are added
    QList<QList<QGeoCoordinate>> segments;
};

Plan plan(const QList<QGeoCoordinate> &stays);

// The initial bearing from a to b, clockwise from north, whole degrees
// toward zero, 0 to 359; coincident points give 0.
int arrowDegree(const QGeoCoordinate &a, const QGeoCoordinate &b);

// "%ld分", or "%ld时\n%ld分" from an hour on; at least one minute.
QString stayText(qint64 durationMs);
// "移动%ld分钟", or "移动%ld时%ld分钟" from an hour on; at least one minute.
QString moveText(qint64 durationMs);
// "yyyy-MM-dd  轨迹总长N公里" with whole kilometres.
QString dayTitle(qint64 dayMs, qint64 distanceMetres);

}  // namespace TrailMapDrawing

#include "TrailMapDrawing.h"

#include "Core/Utils/QVRTimeUtil.h"

#include <cmath>

namespace TrailMapDrawing {

int arrowDegree(const QGeoCoordinate &a, const QGeoCoordinate &b)
{
    constexpr double kRad = 3.141592653589793 / 180;
    const double lat1 = a.latitude() * kRad;
    const double lat2 = b.latitude() * kRad;
    const double dLon = (b.longitude() - a.longitude()) * kRad;
    const double y = std::sin(dLon) * std::cos(lat2);
    const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    if (std::abs(x) < 1e-15 && std::abs(y) < 1e-15)
        return 0;
    double degrees = std::atan2(y, x) / kRad;
    if (degrees < 0)
        degrees += 360;
    const int whole = int(std::trunc(degrees));
    return whole >= 360 ? 0 : whole;
}

Plan plan(const QList<QGeoCoordinate> &stays)
{
    Plan out;
    const qsizetype n = stays.size();
    if (n == 1) {
        RouteAnnotation lone;
        lone.coordinate = stays.first();
        out.markers << lone;
        out.segments << QList<QGeoCoordinate>{stays.first()};
        return out;
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QGeoCoordinate a = stays.at(i);
        const QGeoCoordinate b = stays.at(i + 1);
        RouteAnnotation arrow;
        arrow.coordinate = a;
        arrow.type = RouteAnnotation::kReportSpot;
        arrow.degree = arrowDegree(a, b);
        out.markers << arrow;
        if (i == 0) {
            RouteAnnotation start;
            start.coordinate = a;
            start.title = QStringLiteral("起点");
            out.markers << start;
        }
        if (i + 1 == n - 1) {
            RouteAnnotation end;
            end.coordinate = b;
            end.type = RouteAnnotation::kEnd;
            end.title = QStringLiteral("终点");
            out.markers << end;
        }
        out.segments << QList<QGeoCoordinate>{a, b};
    }
    return out;
}

QString stayText(qint64 d)
{
    if (d / 1000 >= 3600) {
        const qint64 hours = d / 3600000;
        return QStringLiteral("%1时\n%2分").arg(hours).arg(d / 60000 - 60 * hours);
    }
    return QStringLiteral("%1分").arg(std::max<qint64>(1, d / 60000));
}

QString moveText(qint64 m)
{
    if (m / 1000 >= 3600) {
        const qint64 hours = m / 3600000;
        return QStringLiteral("移动%1时%2分钟").arg(hours).arg(m / 60000 - 60 * hours);
    }
    return QStringLiteral("移动%1分钟").arg(std::max<qint64>(1, m / 60000));
}

QString dayTitle(qint64 dayMs, qint64 distanceMetres)
{
    return QStringLiteral("%1  轨迹总长%2公里").arg(QVRTimeUtil::getTimeStr1Short(dayMs)).arg(distanceMetres / 1000);
}

}  // namespace TrailMapDrawing

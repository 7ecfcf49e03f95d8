#pragma once

// The trail's records, read from answers and never stored: a stay of a
// member's day (TrailLocationList), one raw position report
// (TrailDetailData), and a marker of the trail map (RouteAnnotation).

#include "Core/Model/BaseData.h"

#include <QGeoCoordinate>
#include <QString>
#include <memory>

class PelmoAddressModel;

class TrailLocationList : public BaseData {
    Q_GADGET
    QVR_MODEL(TrailLocationList)
    Q_PROPERTY(QString sTime MEMBER sTime)
    Q_PROPERTY(QString eTime MEMBER eTime)
    Q_PROPERTY(QString info MEMBER info)
    Q_PROPERTY(QString pointx MEMBER pointx)
    Q_PROPERTY(QString pointy MEMBER pointy)
    Q_PROPERTY(QString adName MEMBER adName)
    Q_PROPERTY(QString addr MEMBER addr)
public:
    QString sTime;
    QString eTime;
    QString info;
    QString pointx;
    QString pointy;
    QString adName;
    QString addr;

    // The stay as a place; null without an address.
    std::shared_ptr<PelmoAddressModel> address() const;
    // Latitude pointx, longitude pointy; text that is no number reads 0.
    QGeoCoordinate coordinate() const;
};

class TrailDetailData : public BaseData {
    Q_GADGET
    QVR_MODEL(TrailDetailData)
    Q_PROPERTY(QString model MEMBER model)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString gmt_create MEMBER gmt_create)
public:
    QString model;
    QString addr;
    QString gmt_create;
};

struct RouteAnnotation {
    static constexpr int kStart = 0;
    static constexpr int kEnd = 1;
    static constexpr int kReportSpot = 4;

    QGeoCoordinate coordinate;
    QString title;
    int type = kStart;
    int degree = 0;
};

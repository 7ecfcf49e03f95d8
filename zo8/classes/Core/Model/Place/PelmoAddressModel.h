#pragma once

// A place: the one record every feature keeps a position or an address in
// (picked places, clock-in positions, places of messages and posts, CRM
// addresses). Stored in its own table, embedded in other records' JSON by
// toDictionary, and sent in requests as convertToDic.
//
// pointx is the latitude, pointy the longitude, both decimal text.

#include "Core/Model/BaseData.h"

#include <QString>
#include <QVariantMap>
#include <memory>

class PelmoAddressModel : public BaseData {
    Q_GADGET
    QVR_MODEL(PelmoAddressModel)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString adName MEMBER adName)
    Q_PROPERTY(QString prov MEMBER prov)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString dist MEMBER dist)
    Q_PROPERTY(QString street MEMBER street)
    Q_PROPERTY(QString stNum MEMBER stNum)
    Q_PROPERTY(QString pointx MEMBER pointx)
    Q_PROPERTY(QString pointy MEMBER pointy)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString addrName MEMBER addrName)
    Q_PROPERTY(QString lid MEMBER lid)
public:
    // The name shown for a place that has none of its own.
    static QString placeholderName() { return QStringLiteral("[位置]"); }
    // The place a record keeps in its own fields; null without an address.
    static std::shared_ptr<PelmoAddressModel> fromFields(const QString &addr, const QString &adName,
                                                         const QString &pointx, const QString &pointy);

    PelmoAddressModel();
    ~PelmoAddressModel() override;

    QString addr;
    QString adName;
    QString prov;
    QString city;
    QString dist;
    QString street;
    QString stNum;
    QString pointx;
    QString pointy;
    // Capture time in milliseconds since 1970 (real milliseconds, so two
    // places taken within one second keep separate rows).
    QString time;
    QString addrName;
    QString lid;

    // "userMid+time+temp" with temp as 0 or 1.
    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override;

    // The embedded form: the address fields that are set, never the
    // feature's own name, id, owner or flags.
    QVariantMap toDictionary() const;
    // The request form; "addrName" carries addrName, else adName.
    static QVariantMap convertToDic(const PelmoAddressModel &place);

    // adName unless empty or the placeholder, else addr.
    QString addrDescription() const;
    // True when one place is known by its coordinates only.
    static bool isAddressLongitudeAndLatitude(const QList<std::shared_ptr<PelmoAddressModel>> &places);

    // The current time stamp a new place takes.
    static QString nowStamp();
};

using PelmoAddressModelPtr = std::shared_ptr<PelmoAddressModel>;
Q_DECLARE_METATYPE(PelmoAddressModelPtr)

#pragma once

// One field sign-in as the server reports it: who, where (place name,
// address, coordinates), when, the note, the pictures and the device. The
// history list keeps them per login user and per list ("lookAll"), so one
// sign-in may be cached several times under different keys.

#include "Core/Model/BaseData.h"

#include <QVariant>
#include <memory>
#include <optional>

class PelmoAddressModel;

class SignInData : public BaseData {
    Q_GADGET
    QVR_MODEL(SignInData)
    Q_PROPERTY(QString siId MEMBER siId)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString adName MEMBER adName)
    Q_PROPERTY(QString pointx MEMBER pointx)
    Q_PROPERTY(QString pointy MEMBER pointy)
    Q_PROPERTY(QString comm MEMBER comm)
    Q_PROPERTY(QString cdate MEMBER cdate)
    Q_PROPERTY(QString sdate READ sdate WRITE setSdate)
    Q_PROPERTY(QVariant files MEMBER files)
    // The store's column for the pictures: their JSON text.
    Q_PROPERTY(QString filesJson READ filesJson WRITE setFilesJson)
    Q_PROPERTY(QString model MEMBER model)
    Q_PROPERTY(QString mac MEMBER mac)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString owner MEMBER owner)
    Q_PROPERTY(QString errType MEMBER errType)
    Q_PROPERTY(QString cmId MEMBER cmId)
    Q_PROPERTY(bool lookAll MEMBER lookAll)
public:
    SignInData();
    ~SignInData() override;

    QString siId;
    QString addr;
    QString adName;
    QString pointx;
    QString pointy;
    QString comm;
    QString cdate;
    // A list of file records, or the JSON text of one.
    QVariant files;
    QString model;
    QString mac;
    QString name;
    QString owner;
    QString errType;
    QString cmId;
    bool lookAll = false;

    // The stored sign-in time, or cdate when it is empty.
    QString sdate() const;
    void setSdate(const QString &value) { m_sdate = value; }
    // The pictures as a list; null when files is neither a list nor its text.
    std::optional<QVariantList> filesArray() const;
    QString filesJson() const;
    // Read back from the store: the pictures when the record has none.
    void setFilesJson(const QString &text);
    // The place for the map; null without an address text.
    std::shared_ptr<PelmoAddressModel> address() const;

    // "siId+userMid+lookAll" with lookAll as 0 or 1.
    QString createPrimaryKey() const override;

private:
    QString m_sdate;
};

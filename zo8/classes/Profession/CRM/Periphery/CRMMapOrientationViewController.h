#pragma once

// "地图定位" of a record's place and time: locates the member, asks the
// server's time (1550), lists the places around the fix and hands the
// chosen one back, stamped with that time, as {"address", "addr", "pois"}
// through finishActionCallback. Input by key: "address" (the record's
// place), "addr" (its formatted address), "pois" (its place list; a
// QList<PlacePoi>). Opened without an address it locates at once; with one
// it shows what it was given until "刷新".

#include "Core/Screens/BaseViewController.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Public/Place/NSMapUtil.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>

class Label;
class MapView;
class TableView;

class CRMMapOrientationViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(PelmoAddressModelPtr address READ address WRITE setAddress)
    Q_PROPERTY(QString addr MEMBER m_addr)
    Q_PROPERTY(QVariant pois READ poisValue WRITE setPoisValue)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMMapOrientationViewController");
    static constexpr qint64 kServerTime = 1550;
    static constexpr int kMapHeight = 240;
    static constexpr int kRowHeight = 60;
    static inline const QString kNoTime = QStringLiteral("未获取到时间，请点击刷新重新获取~");

    explicit CRMMapOrientationViewController(QWidget *parent = nullptr);
    ~CRMMapOrientationViewController() override;

    PelmoAddressModelPtr address() const { return m_address; }
    void setAddress(const PelmoAddressModelPtr &address) { m_address = address; }
    QVariant poisValue() const { return QVariant::fromValue(m_pois); }
    void setPoisValue(const QVariant &value) { m_pois = value.value<QList<PlacePoi>>(); }
    const QList<PlacePoi> &pois() const { return m_pois; }
    QString addr() const { return m_addr; }
    Label *timeLab() const { return m_timeLab; }
    TableView *tableView() const { return m_tableView; }
    // The row with the check mark; -1 for none.
    int selectRow() const { return m_selectRow; }
    bool hasInfo() const { return m_hasInfo; }

    // "MM-dd HH:mm" of a millisecond text; zeros for none.
    static QString timeText(const QString &millis);

    void refurbishAction();
    // Rebuilds the list around a fix's result.
    void search(ReverseGeoCodeResultPtr result);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    // `region` fills the place's province, city, district and street; a
    // nearby place without one takes its own city and no district or street.
    void finishAction(const ReverseGeoCodeResultPtr &region, bool nearbyPlace);
    PlacePoi placeOfRow(int row) const;
    void askTime(ReverseGeoCodeResultPtr result);

    QPointer<MapView> m_mapView;
    TableView *m_tableView = nullptr;
    Label *m_timeLab = nullptr;
    PelmoAddressModelPtr m_address;
    QString m_addr;
    QList<PlacePoi> m_pois;
    ReverseGeoCodeResultPtr m_result;
    MapLocationFixPtr m_location;
    PlacePoi m_info;
    bool m_hasInfo = false;
    int m_selectRow = -1;
    // Each refresh counts; an answer of an earlier one is dropped.
    int m_generation = 0;
    // Each pick counts; a region look-up of an earlier one is dropped.
    int m_pick = 0;
};

#pragma once

// The place picker: finds the position, shows the address there and the
// places nearby, and hands the tapped one back as a PelmoAddressModel
// through finishActionCallback. Opened with a place already attached
// ("address"), it marks that place and offers "删除", which hands back
// nothing. "取消" leaves without a callback.

#include "Core/Screens/BaseViewController.h"
#include "NSMapUtil.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>

class Label;
class MapView;
class TableView;

class GetPlaceMapViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(PelmoAddressModelPtr address READ address WRITE setAddress)
public:
    static constexpr int kMapHeight = 218;

    explicit GetPlaceMapViewController(QWidget *parent = nullptr);
    ~GetPlaceMapViewController() override;

    PelmoAddressModelPtr address() const { return m_address; }
    void setAddress(const PelmoAddressModelPtr &address) { m_address = address; }

    MapView *mapView() const;
    TableView *tableView() const { return m_tableView; }
    Label *labelAccuracy() const { return m_labelAccuracy; }
    const QList<PlacePoi> &pois() const { return m_pois; }
    int selectIndex() const { return m_selectIndex; }
    const PlacePoi &info() const { return m_info; }
    ReverseGeoCodeResultPtr result() const { return m_result; }
    // The marker of the chosen place: drawn on the map when itemOnMap().
    bool hasItem() const { return m_hasItem; }
    bool itemOnMap() const { return m_itemPin >= 0; }

    // Rebuilds the list around a reverse-geocode result.
    virtual void search(ReverseGeoCodeResultPtr result);
    void finishAction();
    void deleteAction();

    // Table.
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    virtual void layoutViews();
    virtual void mapRegionDidChange(bool animated) { Q_UNUSED(animated) }

    // Shared with the search picker.
    void fillPois(ReverseGeoCodeResultPtr result);
    // The row marked for the attached place: the first whose name equals its
    // adName, else row 0.
    int attachedRow() const;
    void markRow(int row);
    void placeItem(bool onMap);
    void handleLocation(ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix);
    void moveMapTo(const QGeoCoordinate &coordinate);

    QPointer<MapView> m_mapView;
    TableView *m_tableView = nullptr;
    Label *m_labelAccuracy = nullptr;
    PelmoAddressModelPtr m_address;
    MapLocationFixPtr m_location;
    ReverseGeoCodeResultPtr m_result;
    QList<PlacePoi> m_pois;
    int m_selectIndex = -1;
    PlacePoi m_info;
    bool m_hasItem = false;
    int m_itemPin = -1;
    bool m_hasGet = false;
};

#pragma once

// Shows a place a feature holds ("address") with a pin and a callout whose
// navigation button offers the outside map applications that are present.

#include "Core/Screens/BaseViewController.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include <QGeoCoordinate>
#include <QPointer>
#include <QUrl>

class ActionSheet;
class MapView;

class ShowPlaceMapViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(PelmoAddressModelPtr address READ address WRITE setAddress)
public:
    explicit ShowPlaceMapViewController(QWidget *parent = nullptr);
    ~ShowPlaceMapViewController() override;

    PelmoAddressModelPtr address() const { return m_address; }
    void setAddress(const PelmoAddressModelPtr &address) { m_address = address; }
    MapView *mapView() const;

    // The callout's first line: adName when set and not the address, else
    // "[位置]".
    static QString calloutName(const PelmoAddressModel &place);
    // The route hand-off address of the "百度地图" entry.
    static QUrl baiduDirectionUrl(const QGeoCoordinate &from, const PelmoAddressModel &place);
    // The desktop map hand-off ("geo:").
    static QUrl geoUrl(const PelmoAddressModel &place);
    static QGeoCoordinate coordinateOf(const PelmoAddressModel &place);

    // The callout's navigation button: the sheet of outside map applications.
    ActionSheet *navAction();

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeCallout();
    void handOffToBaidu();

    QPointer<MapView> m_mapView;
    PelmoAddressModelPtr m_address;
};

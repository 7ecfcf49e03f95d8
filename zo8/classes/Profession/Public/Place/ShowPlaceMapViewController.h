#pragma once

// Shows a place a feature holds ("address") with a pin and a callout whose
// navigation button offers the outside map applications that are present.

#include "Core/Screens/BaseViewController.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include <QGeoCoordinate>
#include <QPointer>
#include <QUrl>

#include <functional>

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
    // A pin's callout `width` points wide: the place's name and address in
    // white over the callout picture, the navigation button on the right
    // calling `navigate`. Its lines are designed `nameHeight` and
    // `addressHeight` high (at most 56 for the whole); at a larger chosen
    // size its texts grow and the callout with them.
    static QWidget *makeCallout(int width, int nameHeight, int addressHeight, const PelmoAddressModel &place,
                                QObject *receiver, std::function<void()> navigate);
    // A callout's width on `screen`: the window's width less the pin's margins.
    static int calloutWidth(const QWidget *screen);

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

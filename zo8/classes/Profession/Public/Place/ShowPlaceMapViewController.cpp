/*
 * Puts one place on a map and hands navigation over to an outside application. viewDidLoad builds
 * the map, the pin and its callout from m_address, so the address has to be set before the view
 * loads. The callout's button leads to navAction, whose sheet either opens a "geo:" address at
 * once or first waits for the user's own position in handOffToBaidu. The static helpers work from
 * their arguments alone and can serve other screens.
 */
#include "ShowPlaceMapViewController.h"

#include "NSMapUtil.h"
#include "PlaceImages.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "services/UrlOpener.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "utils/ChosenFontScale.h"

#include <QUrl>

ShowPlaceMapViewController::ShowPlaceMapViewController(QWidget *parent) : BaseViewController(parent) {}

ShowPlaceMapViewController::~ShowPlaceMapViewController() = default;

MapView *ShowPlaceMapViewController::mapView() const
{
    return m_mapView;
}

// pointx holds the latitude and pointy the longitude, which is the order QGeoCoordinate takes them
// in.
QGeoCoordinate ShowPlaceMapViewController::coordinateOf(const PelmoAddressModel &place)
{
    // Read as double: a 32-bit value would move the pin by metres.
    return QGeoCoordinate(place.pointx.toDouble(), place.pointy.toDouble());
}

QString ShowPlaceMapViewController::calloutName(const PelmoAddressModel &place)
{
    // The callout's second line is the address, so a name equal to it would stand there twice.
    if (NSStrUtil::notEmptyOrNull(place.adName) && place.adName != place.addr)
        return place.adName;
    return PelmoAddressModel::placeholderName();
}

QUrl ShowPlaceMapViewController::baiduDirectionUrl(const QGeoCoordinate &from, const PelmoAddressModel &place)
{
    const QGeoCoordinate to = coordinateOf(place);
    // %f writes six decimals, about a tenth of a metre of latitude: 39.9 and 116.4 become
    // "latlng:39.900000,116.400000".
    const QString text = QString::asprintf("baidumap://map/direction?origin=latlng:%f,%f|name:", from.latitude(),
                                           from.longitude())
        + QStringLiteral("我的位置")
        + QString::asprintf("&destination=latlng:%f,%f|name:", to.latitude(), to.longitude())
        + place.addrDescription() + QStringLiteral("&mode=transit");
    // Escapes what may not stand in an address (Chinese text, bars); keeps its structure.
    return QUrl::fromEncoded(text.toUtf8().toPercentEncoding(":/?&=,.-_~"));
}

QUrl ShowPlaceMapViewController::geoUrl(const PelmoAddressModel &place)
{
    const QGeoCoordinate at = coordinateOf(place);
    // Reserved characters are escaped too, so a closing bracket in the name becomes %29 and does
    // not end the label early.
    const QString label = QString::fromLatin1(place.addrDescription().toUtf8().toPercentEncoding());
    return QUrl(QString::asprintf("geo:%f,%f?q=%f,%f", at.latitude(), at.longitude(), at.latitude(), at.longitude())
                + QStringLiteral("(%1)").arg(label));
}

void ShowPlaceMapViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("地图定位"));
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("返回"));
    m_mapView = new MapView(this);
    m_mapView->setGeometry(rect());
    // With no address the screen stays a bare map without a pin.
    if (!m_address)
        return;
    const QGeoCoordinate at = coordinateOf(*m_address);
    MapView::Pin pin;
    pin.coordinate = at;
    pin.title = m_address->addrDescription();
    pin.calloutView = makeCallout();
    // The pin's foot on the point.
    pin.centerOffset = QPointF(0, -15);
    const int id = m_mapView->addPin(pin);
    m_mapView->setCenterCoordinate(at);
    m_mapView->setZoomLevel(MapView::kDefaultZoomLevel);
    m_mapView->selectPin(id);
}

QWidget *ShowPlaceMapViewController::makeCallout()
{
    // 18 and 15 are the line heights at the standard size. Passing this as the receiver ends the
    // button's connection with the screen, so the lambda is not run on a deleted one.
    QWidget *content = makeCallout(calloutWidth(this), 18, 15, *m_address, this, [this] { navAction(); });
    content->setObjectName(QStringLiteral("placeCallout"));
    return content;
}

int ShowPlaceMapViewController::calloutWidth(const QWidget *screen)
{
    // A screen that has no width yet counts as 375, which gives a callout of 302.
    return (screen->width() > 0 ? screen->width() : 375) - 73;
}

QWidget *ShowPlaceMapViewController::makeCallout(int width, int nameHeight, int addressHeight,
                                                 const PelmoAddressModel &place, QObject *receiver,
                                                 std::function<void()> navigate)
{
    // The lines grow by what their texts grow at the chosen size; the
    // address and the callout's foot move down by as much.
    const int nameLine = ChosenFontScale::grown(nameHeight, 15.0);
    const int addressLine = ChosenFontScale::grown(addressHeight, 12.0);
    // If lines of 18 and 15 grow to 24 and 20, the callout becomes 56 + 6 + 5 = 67 high and the
    // address starts at 23 + 6 = 29.
    const int height = 56 + (nameLine - nameHeight) + (addressLine - addressHeight);
    // Made without a parent, so whoever calls has to take it over; viewDidLoad hands it to the
    // pin.
    auto *content = new QWidget();
    content->setFixedSize(width, height);
    auto *background = new ImageView(content);
    background->setContentMode(ImageView::ContentMode::ScaleToFill);
    background->setPixmap(PlaceImages::pixmap(QStringLiteral("bg_daohangbeijing")));
    background->setGeometry(0, 0, width, height);
    const auto makeLabel = [content, width](int y, int lineHeight, int size, const QString &text, const QString &name) {
        auto *label = new Label(content);
        label->setObjectName(name);
        label->setTextFont(ChosenFontScale::font(size));
        label->setTextColor(Qt::white);
        label->setText(text);
        // The text ends at 10 + width - 67 = width - 57, just where the navigation button begins.
        label->setGeometry(10, y, width - 67, lineHeight);
    };
    makeLabel(5, nameLine, 15, calloutName(place), QStringLiteral("calloutName"));
    makeLabel(23 + nameLine - nameHeight, addressLine, 12, place.addr, QStringLiteral("calloutAddress"));
    auto *nav = new Button(content);
    nav->setObjectName(QStringLiteral("navButton"));
    nav->setImage(PlaceImages::pixmap(QStringLiteral("icon_daohang")), Button::Normal);
    nav->setImage(PlaceImages::pixmap(QStringLiteral("icon_daohang_f")), Button::Highlighted);
    // At the standard height of 56 the top is (56 - 24) / 2 - 6 = 10, which is 6 above the middle.
    nav->setGeometry(width - 57, (height - 24) / 2 - 6, 50, 24);
    QObject::connect(nav, &QAbstractButton::clicked, receiver, [navigate = std::move(navigate)] { navigate(); });
    return content;
}

void ShowPlaceMapViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the map or after viewWillDisappear has dropped
    // it.
    if (m_mapView)
        m_mapView->setGeometry(rect());
}

void ShowPlaceMapViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_mapView) {
        m_mapView->hide();
        // Deleted from the event loop, so calls still running in the map can finish first. The
        // pointer is cleared at once, and mapView() gives null from here on.
        m_mapView->deleteLater();
        m_mapView = nullptr;
    }
}

ActionSheet *ShowPlaceMapViewController::navAction()
{
    if (!m_address)
        return nullptr;
    auto *sheet = new ActionSheet(QStringLiteral("导航到 %1 的位置 ").arg(m_address->addrDescription()),
                                  QStringLiteral("取消"));
    const auto opener = UrlOpener::shared();
    // An entry appears only when its scheme can be opened, so the sheet may hold nothing but the
    // cancel button.
    if (opener->canOpenScheme(QStringLiteral("baidumap")))
        sheet->addButton(QStringLiteral("百度地图"));
    if (opener->canOpenScheme(QStringLiteral("geo")))
        sheet->addButton(QStringLiteral("苹果地图"));
    QPointer<ShowPlaceMapViewController> self(this);
    // The choice is told by its title, not its index, because the "geo" entry moves up when the
    // first one is left out. The screen may be gone by then, hence the QPointer.
    sheet->setHandler([self](int, const QString &title) {
        if (!self)
            return;
        if (title == QStringLiteral("百度地图"))
            self->handOffToBaidu();
        else if (title == QStringLiteral("苹果地图"))
            UrlOpener::shared()->openUrl(geoUrl(*self->m_address));
    });
    sheet->show(this);
    return sheet;
}

void ShowPlaceMapViewController::handOffToBaidu()
{
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<ShowPlaceMapViewController> self(this);
    // The lambda keeps the place itself, so the hand-off still works after the screen has closed;
    // only the progress display needs self.
    const PelmoAddressModelPtr place = m_address;
    // Shared, so that copies of the callback see one flag. An answer without a fix uses it up too,
    // and a fix that comes later no longer opens the map application.
    auto answered = std::make_shared<bool>(false);
    NSMapUtil::getUserLocation([self, place, answered](ReverseGeoCodeResultPtr, bool, MapLocationFixPtr fix) {
        // Only the first answer counts; no hand-off without a fix.
        if (std::exchange(*answered, true))
            return;
        if (self)
            ProgressHUD::hideAllHUDsForView(self, true);
        // The address result and the success flag are ignored: the route needs only the
        // coordinate, so a fix whose address could not be found still works.
        if (!fix || !fix->coordinate.isValid())
            return;
        UrlOpener::shared()->openUrl(baiduDirectionUrl(fix->coordinate, *place));
    });
}

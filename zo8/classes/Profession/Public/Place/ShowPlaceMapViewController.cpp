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

#include <QUrl>

ShowPlaceMapViewController::ShowPlaceMapViewController(QWidget *parent) : BaseViewController(parent) {}

ShowPlaceMapViewController::~ShowPlaceMapViewController() = default;

MapView *ShowPlaceMapViewController::mapView() const
{
    return m_mapView;
}

QGeoCoordinate ShowPlaceMapViewController::coordinateOf(const PelmoAddressModel &place)
{
    // Read as double: a 32-bit value would move the pin by metres.
    return QGeoCoordinate(place.pointx.toDouble(), place.pointy.toDouble());
}

QString ShowPlaceMapViewController::calloutName(const PelmoAddressModel &place)
{
    if (NSStrUtil::notEmptyOrNull(place.adName) && place.adName != place.addr)
        return place.adName;
    return PelmoAddressModel::placeholderName();
}

QUrl ShowPlaceMapViewController::baiduDirectionUrl(const QGeoCoordinate &from, const PelmoAddressModel &place)
{
    const QGeoCoordinate to = coordinateOf(place);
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
    const int w = width() > 0 ? width() : 375;
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("placeCallout"));
    content->setFixedSize(w - 73, 56);
    auto *background = new ImageView(content);
    background->setContentMode(ImageView::ContentMode::ScaleToFill);
    background->setPixmap(PlaceImages::pixmap(QStringLiteral("bg_daohangbeijing")));
    background->setGeometry(0, 0, w - 73, 56);
    auto makeLabel = [content](int y, int size, const QString &text, const QString &name) {
        auto *label = new Label(content);
        label->setObjectName(name);
        QFont font = label->font();
        font.setPixelSize(size);
        label->setTextFont(font);
        label->setTextColor(Qt::white);
        label->setText(text);
        label->setGeometry(10, y, content->width() - 67, size + 3);
        return label;
    };
    makeLabel(5, 15, calloutName(*m_address), QStringLiteral("calloutName"));
    makeLabel(23, 12, m_address->addr, QStringLiteral("calloutAddress"));
    auto *nav = new Button(content);
    nav->setObjectName(QStringLiteral("navButton"));
    nav->setImage(PlaceImages::pixmap(QStringLiteral("icon_daohang")), Button::Normal);
    nav->setImage(PlaceImages::pixmap(QStringLiteral("icon_daohang_f")), Button::Highlighted);
    nav->setGeometry(w - 130, 10, 50, 24);
    connect(nav, &QAbstractButton::clicked, this, [this] { navAction(); });
    return content;
}

void ShowPlaceMapViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (m_mapView)
        m_mapView->setGeometry(rect());
}

void ShowPlaceMapViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_mapView) {
        m_mapView->hide();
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
    if (opener->canOpenScheme(QStringLiteral("baidumap")))
        sheet->addButton(QStringLiteral("百度地图"));
    if (opener->canOpenScheme(QStringLiteral("geo")))
        sheet->addButton(QStringLiteral("苹果地图"));
    QPointer<ShowPlaceMapViewController> self(this);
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
    const PelmoAddressModelPtr place = m_address;
    auto answered = std::make_shared<bool>(false);
    NSMapUtil::getUserLocation([self, place, answered](ReverseGeoCodeResultPtr, bool, MapLocationFixPtr fix) {
        // Only the first answer counts; no hand-off without a fix.
        if (std::exchange(*answered, true))
            return;
        if (self)
            ProgressHUD::hideAllHUDsForView(self, true);
        if (!fix || !fix->coordinate.isValid())
            return;
        UrlOpener::shared()->openUrl(baiduDirectionUrl(fix->coordinate, *place));
    });
}

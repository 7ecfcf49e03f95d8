#include "TrailMapViewController.h"

#include "utils/ChosenFontScale.h"

#include "TrailCells.h"
#include "TrailData.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "Profession/Attendance/Model/ManageResultData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Public/Place/NSMapUtil.h"
#include "component/control/ZTDatePickCustomView.h"
#include "component/control/attach/RadiusImageView.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

QString trailLoginMid()
{
    return PelmoMainModule::mainModule()->loginUser()->mid;
}

QString trailCoId()
{
    return PelmoMainModule::mainModule()->coId();
}

QVariantMap trailObject(const QVRResponsePtr &response)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
    if (answer && answer->object.typeId() == QMetaType::QVariantMap)
        return answer->object.toMap();
    return {};
}

QList<TrailMapViewController::Stay> trailStays(const QVariantMap &object)
{
    QList<TrailMapViewController::Stay> out;
    for (const QVariant &v : object.value(QStringLiteral("tracks")).toList())
        if (v.typeId() == QMetaType::QVariantMap)
            out << QVRJsonModel::objectFromDictionary<TrailLocationList>(v.toMap());
    return out;
}

// The marker pictures, drawn rather than shipped.
QPixmap trailNode(const QColor &fill, const QString &text)
{
    QImage image(28, 36, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pin;
    pin.addEllipse(QRectF(1, 1, 26, 26));
    pin.moveTo(8, 22);
    pin.lineTo(14, 35);
    pin.lineTo(20, 22);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(fill);
    painter.drawPath(pin.simplified());
    painter.setPen(Qt::white);
    painter.setFont(ChosenFontScale::font(13));
    painter.drawText(QRectF(1, 1, 26, 26), Qt::AlignCenter, text);
    return QPixmap::fromImage(image);
}

QImage trailArrow()
{
    QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(0x1E, 0x6F, 0xE0));
    painter.drawEllipse(QRectF(1, 1, 20, 20));
    QPainterPath head;
    head.moveTo(11, 4);
    head.lineTo(16, 15);
    head.lineTo(11, 12);
    head.lineTo(6, 15);
    head.closeSubpath();
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawPath(head);
    return image;
}

QWidget *trailBar(QWidget *parent, const QColor &color)
{
    auto *bar = new QWidget(parent);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, color);
    bar->setPalette(palette);
    return bar;
}

}  // namespace

TrailMapViewController::TrailMapViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

TrailMapViewController::~TrailMapViewController() = default;

void TrailMapViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    navigationItem()->setTitle(QStringLiteral("轨迹定位"));
    QPointer<TrailMapViewController> self(this);

    m_tableViewLeft = new TableView(TableView::Style::Plain, this);
    m_tableViewLeft->setObjectName(QStringLiteral("trailMembers"));
    m_tableViewLeft->setSeparatorColor(QColor(0xE1, 0xE1, 0xE1));
    m_tableViewLeft->registerCell(TrailLocationDeptEmplTableViewCell::kIdentifier,
                                  [] { return new TrailLocationDeptEmplTableViewCell(); });
    m_tableViewLeft->setDataSource(this);
    m_tableViewLeft->setDelegate(this);
    tableView()->setBackgroundColor(QColor(0xF5, 0xF5, 0xF5));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(TrailLocationLineTableViewCell::kIdentifier, [] { return new TrailLocationLineTableViewCell(); });
    m_mapView = new MapView(this);
    m_mapView->setObjectName(QStringLiteral("trailMap"));
    m_mapView->hide();

    m_topBar = trailBar(this, Qt::white);
    m_bottomBar = trailBar(this, Qt::white);
    const auto makeButton = [this, self](QWidget *bar, const QString &title, int tag) {
        auto *button = new Button(title, bar);
        button->setObjectName(QStringLiteral("trailBtn%1").arg(tag));
        button->setTitleFont(ChosenFontScale::font(14));
        button->setTitleColor(QColor(0x59, 0x59, 0x59));
        button->setTitleColor(QColor(0x18, 0x9A, 0xEC), Button::Selected);
        button->setAction([self, tag] {
            if (self)
                self->btnAction(tag);
        });
        return button;
    };
    m_btn3 = makeButton(m_topBar, QStringLiteral("〈 前一天"), 103);
    m_btn4 = makeButton(m_topBar, QStringLiteral("后一天 〉"), 104);
    m_btn1 = makeButton(m_bottomBar, QStringLiteral("列表"), 101);
    m_btn2 = makeButton(m_bottomBar, QStringLiteral("地图"), 102);
    m_trailTimeAndDistance = new Button(m_topBar);
    m_trailTimeAndDistance->setObjectName(QStringLiteral("trailTimeAndDistance"));
    m_trailTimeAndDistance->setTitleFont(ChosenFontScale::font(13));
    m_trailTimeAndDistance->setTitleColor(QColor(0x38, 0x38, 0x38));
    m_trailTimeAndDistance->setAction([self] {
        if (self)
            self->trailTimeAction();
    });
    m_deptBtn = new Button(m_bottomBar);
    m_deptBtn->setObjectName(QStringLiteral("deptBtn"));
    m_deptBtn->setTitleFont(ChosenFontScale::font(14));
    m_deptBtn->setTitleColor(QColor(0x18, 0x9A, 0xEC));
    m_deptBtn->setAction([self] {
        if (self)
            self->deptBtnAction();
    });
    m_btn1->setSelected(true);
    setRightForMode();

    m_localeDate = QDateTime::currentDateTime();
    m_trailTimeAndDistance->setTitle(QVRTimeUtil::getTimeStr1Short(dayMs()));
    m_mid = trailLoginMid();
    layoutViews();
    if (AttendAdminRequests::ownRole(trailCoId()).value_or(1) >= 3)
        deptRang();
    else
        loadRange();
    loadDataFromServiceWithPage(1, {});
}

void TrailMapViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    layoutViews();
}

void TrailMapViewController::layoutViews()
{
    if (!m_mapView)
        return;
    const int w = width();
    const int h = height();
    // The day buttons widen to their titles; when the day's title (with a
    // long trail, so the bar keeps its shape as the distance comes) no longer
    // fits between them it takes a line of its own above them.
    const int side = std::max({80, m_btn3->sizeHint().width(), m_btn4->sizeHint().width()});
    const QMargins insets = m_trailTimeAndDistance->contentEdgeInsets();
    const int titleWidth = UIStyle::textWidth(m_trailTimeAndDistance->font(), TrailMapDrawing::dayTitle(dayMs(), 999000))
                           + insets.left() + insets.right();
    const bool oneLine = titleWidth <= w - 2 * side;
    const int top = oneLine ? kTop : 2 * kTop;
    const int buttonsY = oneLine ? 0 : kTop;
    m_topBar->setGeometry(0, 0, w, top);
    m_btn3->setGeometry(0, buttonsY, side, kTop);
    m_btn4->setGeometry(w - side, buttonsY, side, kTop);
    if (oneLine)
        m_trailTimeAndDistance->setGeometry(side, 0, w - 2 * side, kTop);
    else
        m_trailTimeAndDistance->setGeometry(0, 0, w, kTop);
    m_bottomBar->setGeometry(0, h - kBottom, w, kBottom);
    m_deptBtn->setGeometry(0, 0, w / 2, kBottom);
    m_btn1->setGeometry(w / 2, 0, w / 4, kBottom);
    m_btn2->setGeometry(w / 2 + w / 4, 0, w - w / 2 - w / 4, kBottom);
    m_tableViewLeft->setGeometry(0, top, kLeft, h - top - kBottom);
    const QRect area(kLeft, top, w - kLeft, h - top - kBottom);
    tableView()->setGeometry(area);
    m_mapView->setGeometry(m_enlarged ? rect() : area);
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setGeometry((area.width() - 143) / 2, area.height() / 2 - 67, 143, 134);
    if (m_enlarged)
        m_mapView->raise();
}

qint64 TrailMapViewController::dayMs() const
{
    return m_localeDate.toSecsSinceEpoch() * 1000;
}

QString TrailMapViewController::askedKey() const
{
    return m_mid + QLatin1Char('/') + QVRTimeUtil::getTimeStr1Short(dayMs());
}

void TrailMapViewController::showDayTitle(qint64 distance)
{
    m_trailTimeAndDistance->setTitle(TrailMapDrawing::dayTitle(dayMs(), distance));
}

void TrailMapViewController::setRightForMode()
{
    QPointer<TrailMapViewController> self(this);
    if (m_listMode) {
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("明细"), [self] {
            if (self)
                self->detailAction();
        });
    } else if (m_enlarged) {
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("还原"), [self] {
            if (self)
                self->shrinkAction();
        });
    } else {
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("全屏"), [self] {
            if (self)
                self->enlargeAction();
        });
    }
}

// ---- members

QList<TrailMapViewController::Person> TrailMapViewController::departmentMembers(qint64 departmentId, const QString &coId)
{
    QList<Person> out;
    ContactModule *contacts = ContactModule::shared();
    QVRDBMapper *db = PelmoMainModule::mainModule()->dbModule();
    if (!contacts || !db)
        return out;
    const auto depart = db->searchSingle<DepartmentData>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and departmentId=?"), {trailLoginMid(), coId, departmentId}));
    if (!depart)
        return out;
    depart->enumerateWithContacts(contacts->cachedCompanyContacts(coId).value_or(ContactModule::ColleagueList()),
                                  [&out](const std::shared_ptr<CompanyContactData> &colleague) { out << colleague; });
    return out;
}

void TrailMapViewController::listMembers(const QList<Person> &people, const QString &title)
{
    m_deptBtn->setTitle(title);
    m_deptArr = people;
    m_tableViewLeft->reloadData();
}

void TrailMapViewController::deptRang()
{
    const auto person = std::dynamic_pointer_cast<CompanyContactData>(ContactData::getContact(m_mid, trailCoId()));
    if (person && !person->departmentName.isEmpty()) {
        const QList<Person> members = departmentMembers(person->departmentId, trailCoId());
        for (qsizetype i = 0; i < members.size(); ++i) {
            if (members.at(i) && members.at(i)->mid == m_mid) {
                m_selIndex = i;
                break;
            }
        }
        listMembers(members.isEmpty() ? QList<Person>{person} : members, person->departmentName);
        return;
    }
    m_selIndex = 0;
    listMembers(person ? QList<Person>{person} : QList<Person>(), QStringLiteral("未分配部门"));
}

void TrailMapViewController::loadRange()
{
    auto param = ServiceParam::param(kRange, trailCoId());
    param->put(QStringLiteral("memberId"), trailLoginMid());
    QPointer<TrailMapViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const QVariantMap object = trailObject(response);
            const auto range = ManageResultData::fromAnswer(object);
            if (!object.contains(QStringLiteral("manList")) || !range) {
                const auto person = std::dynamic_pointer_cast<CompanyContactData>(ContactData::getContact(self->m_mid, trailCoId()));
                self->m_selIndex = 0;
                self->listMembers(person ? QList<Person>{person} : QList<Person>(),
                                  person && !person->departmentName.isEmpty() ? person->departmentName
                                                                              : QStringLiteral("未分配部门"));
                return;
            }
            const auto own = std::dynamic_pointer_cast<CompanyContactData>(ContactData::getContact(self->m_mid, trailCoId()));
            for (const QVariant &v : range->getDeptLst()) {
                const QVariantMap entry = v.toMap();
                if (entry.value(QStringLiteral("type")).toInt() == 3) {
                    self->m_manageWhole = true;
                    self->deptRang();
                    break;
                }
                const QString did = entry.value(QStringLiteral("did")).toString();
                if (own && did.toLongLong() == own->departmentId)
                    self->deptRang();
                self->m_manageDeparts << did;
            }
            self->m_tableViewLeft->reloadData();
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

void TrailMapViewController::deptBtnAction()
{
    const bool admin = AttendAdminRequests::ownRole(trailCoId()).value_or(1) >= 3;
    if (!admin && m_manageDeparts.isEmpty() && !m_manageWhole) {
        AttendAdminRequests::toast(this, QStringLiteral("你未被分配查看权限~"));
        return;
    }
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(trailCoId());
    QVariantList range;
    if (!admin && !m_manageWhole)
        for (const QString &did : m_manageDeparts)
            range << did;
    const bool haveAll = admin || m_manageWhole;
    auto tool = std::make_shared<SelectMutiContactsTool>();
    QPointer<TrailMapViewController> self(this);
    tool->operate(
        this,
        [company, range, haveAll](SelectMutiContactsInitObject &options) {
            options.title = QStringLiteral("选择部门");
            options.scope = 6;
            options.type = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentUnits
                           | NavContactViewController::kDepartmentsOnly;
            options.currentCoinfo = company;
            options.departRange = range;
            options.haveAll = haveAll;
            options.onlySelectDepart = true;
            options.initFromDepart = true;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (!self || !result)
                return;
            if (result->all || (result->contacts && !result->contacts->isEmpty())) {
                self->departmentChosen(true, 0, {}, trailCoId());
                return;
            }
            const auto departs = result->departs.value_or(QList<std::shared_ptr<DepartmentData>>());
            if (!departs.isEmpty() && departs.first())
                self->departmentChosen(false, departs.first()->departmentId, departs.first()->departmentName,
                                       departs.first()->coId());
        });
}

void TrailMapViewController::departmentChosen(bool wholeCompany, qint64 departmentId, const QString &name,
                                              const QString &coId)
{
    QList<Person> members;
    if (wholeCompany) {
        if (ContactModule *contacts = ContactModule::shared())
            for (const auto &colleague : contacts->cachedCompanyContacts(trailCoId()).value_or(ContactModule::ColleagueList()))
                members << colleague;
    } else {
        members = departmentMembers(departmentId, coId.isEmpty() ? trailCoId() : coId);
    }
    listMembers(members, wholeCompany ? QStringLiteral("全体员工") : name);
    if (members.isEmpty() || !members.first())
        return;
    m_mid = members.first()->mid;
    m_selIndex = 0;
    clearTrail();
    loadForMode();
}

void TrailMapViewController::selectMember(int row)
{
    if (row == m_selIndex) {
        m_tableViewLeft->reloadData();
        return;
    }
    const Person person = m_deptArr.value(row);
    if (!person)
        return;
    m_mid = person->mid;
    m_selIndex = row;
    clearTrail();
    loadForMode();
    m_tableViewLeft->reloadData();
}

// ---- modes and days

void TrailMapViewController::clearTrail()
{
    m_trailList.clear();
    m_polylineMap.clear();
    tableView()->reloadData();
}

void TrailMapViewController::loadForMode()
{
    if (m_listMode)
        loadDataFromServiceWithPage(1, {});
    else
        loadTrailMap();
}

void TrailMapViewController::btnAction(int tag)
{
    switch (tag) {
    case 101:
        m_listMode = true;
        m_mapView->hide();
        tableView()->show();
        m_btn1->setSelected(true);
        m_btn2->setSelected(false);
        if (m_trailList.isEmpty())
            loadDataFromServiceWithPage(1, {});
        setRightForMode();
        break;
    case 102:
        m_listMode = false;
        if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
            empty->hide();
        tableView()->hide();
        m_mapView->show();
        m_btn1->setSelected(false);
        m_btn2->setSelected(true);
        if (m_polylineMap.isEmpty())
            loadTrailMap();
        setRightForMode();
        break;
    case 103:
    case 104:
        m_btn3->setSelected(tag == 103);
        m_btn4->setSelected(tag == 104);
        setDay(m_localeDate.addSecs(tag == 104 ? 86400 : -86400));
        break;
    default:
        break;
    }
}

void TrailMapViewController::setDay(const QDateTime &day)
{
    m_localeDate = day;
    m_trailTimeAndDistance->setTitle(QVRTimeUtil::getTimeStr1Short(dayMs()));
    clearTrail();
    loadForMode();
}

void TrailMapViewController::trailTimeAction()
{
    auto *picker = new ZTDatePickCustomView();
    QPointer<TrailMapViewController> self(this);
    picker->setCustomDatePickBlock([self](const QDateTime &date) {
        if (self)
            self->setDay(date);
    });
    picker->show(window());
}

// ---- list mode

void TrailMapViewController::loadDataFromServiceWithPage(int page, std::function<void()> complete)
{
    auto param = ServiceParam::param(kStays, trailCoId());
    param->put(QStringLiteral("trMid"), m_mid);
    param->put(QStringLiteral("trDate"), QString::number(dayMs()));
    param->put(QStringLiteral("page"), QString::number(page));
    const int size = AttendAdminRequests::pageSize();
    param->setSize(size);
    m_currentPage = page;
    const QString asked = askedKey();
    QPointer<TrailMapViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self, page, size, asked, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            if (asked != self->askedKey()) {
                ++self->m_dropped;
                if (complete)
                    complete();
                return;
            }
            const QVariantMap object = trailObject(response);
            self->showDayTitle(object.value(QStringLiteral("distance")).toLongLong());
            const QList<Stay> rows = trailStays(object);
            if (page == 1)
                self->m_trailList.clear();
            self->m_trailList.append(rows);
            if (self->footView())
                self->footView()->setHasMore(rows.size() == size);
            if (complete)
                complete();
            self->tableView()->reloadData();
        },
        [self, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            if (complete)
                complete();
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

void TrailMapViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<TrailMapViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self] {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self] {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

void TrailMapViewController::detailAction()
{
    const QString id = QStringLiteral("TrailDetailViewController");
    if (!ControllerManager::contains(id) || !navigationController())
        return;
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(id);
    if (!screen)
        return;
    screen->setProperty("mid", m_mid);
    screen->setProperty("localeDate", m_localeDate);
    navigationController()->pushViewController(screen, true);
}

void TrailMapViewController::lookPlace(const Stay &stay)
{
    const QString id = QStringLiteral("ShowPlaceMapViewController");
    if (!stay || !ControllerManager::contains(id) || !navigationController()) {
        Log::info(QStringLiteral("trail: the place screen is not part of this build"));
        return;
    }
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(id);
    if (!screen)
        return;
    screen->setProperty("address", QVariant::fromValue(stay->address()));
    navigationController()->pushViewController(screen, true);
}

// ---- map mode

void TrailMapViewController::loadTrailMap()
{
    auto param = ServiceParam::param(kDayStays, trailCoId());
    param->put(QStringLiteral("trMid"), m_mid);
    param->put(QStringLiteral("trDate"), QString::number(dayMs()));
    const QString asked = askedKey();
    QPointer<TrailMapViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self, asked](const QVRResponsePtr &response) {
            if (!self)
                return;
            if (asked != self->askedKey()) {
                ++self->m_dropped;
                return;
            }
            const QVariantMap object = trailObject(response);
            self->showDayTitle(object.value(QStringLiteral("distance")).toLongLong());
            self->m_polylineMap.append(trailStays(object));
            self->polylineMapAction();
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

void TrailMapViewController::polylineMapAction()
{
    m_mapView->removeAllPins();
    m_mapView->removeAllPolylines();
    m_mapView->setShowsUserLocation(false);
    QList<QGeoCoordinate> stays;
    for (const Stay &stay : std::as_const(m_polylineMap))
        if (stay)
            stays << stay->coordinate();
    m_drawn = TrailMapDrawing::plan(stays);
    if (stays.isEmpty()) {
        // A day without stays leaves the map where it was when no position comes.
        QPointer<TrailMapViewController> self(this);
        NSMapUtil::getUserLocation([self](ReverseGeoCodeResultPtr, bool success, MapLocationFixPtr fix) {
            if (!self || !success || !fix || !self->navigationController()
                || self->navigationController()->topViewController() != self)
                return;
            self->m_mapView->setCenterCoordinate(fix->coordinate);
            self->m_mapView->setUserTrackingMode(2);
            self->m_mapView->setShowsUserLocation(true);
            self->m_mapView->setUserLocation(fix->coordinate);
        });
        return;
    }
    static const QPixmap start = trailNode(QColor(0x2E, 0xB8, 0x5C), QStringLiteral("起"));
    static const QPixmap end = trailNode(QColor(0xE8, 0x4C, 0x3D), QStringLiteral("终"));
    static const QImage arrow = trailArrow();
    for (const RouteAnnotation &marker : std::as_const(m_drawn.markers)) {
        MapView::Pin pin;
        pin.coordinate = marker.coordinate;
        pin.title = marker.title;
        if (marker.type == RouteAnnotation::kReportSpot) {
            pin.image = QPixmap::fromImage(imageRotatedByDegrees(arrow, marker.degree));
            pin.canShowCallout = false;
        } else {
            pin.image = marker.type == RouteAnnotation::kEnd ? end : start;
            pin.centerOffset = QPointF(0, -pin.image.height() / 2.0);
        }
        m_mapView->addPin(pin);
    }
    for (const QList<QGeoCoordinate> &segment : std::as_const(m_drawn.segments)) {
        MapView::Polyline line;
        line.coordinates = segment;
        m_mapView->addPolyline(line);
    }
    // The map shows the middle of the last segment at zoom level 14.
    const QList<QGeoCoordinate> last = m_drawn.segments.last();
    double left = 0, right = 0, top = 0, bottom = 0;
    for (qsizetype i = 0; i < last.size(); ++i) {
        const QPointF p = MapView::mapPointForCoordinate(last.at(i));
        left = i ? std::min(left, p.x()) : p.x();
        right = i ? std::max(right, p.x()) : p.x();
        top = i ? std::min(top, p.y()) : p.y();
        bottom = i ? std::max(bottom, p.y()) : p.y();
    }
    m_mapView->setCenterCoordinate(MapView::coordinateForMapPoint(QPointF((left + right) / 2, (top + bottom) / 2)));
    m_mapView->setZoomLevel(14);
}

void TrailMapViewController::enlargeAction()
{
    m_enlarged = true;
    layoutViews();
    m_mapView->raise();
    setRightForMode();
}

void TrailMapViewController::shrinkAction()
{
    m_enlarged = false;
    layoutViews();
    m_mapView->lower();
    setRightForMode();
}

// ---- tables

int TrailMapViewController::numberOfRowsInSection(TableView *table, int)
{
    if (table == m_tableViewLeft)
        return int(m_deptArr.size());
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_listMode && m_trailList.isEmpty());
    return int(m_trailList.size());
}

TableViewCell *TrailMapViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (table == m_tableViewLeft) {
        auto *cell = static_cast<TrailLocationDeptEmplTableViewCell *>(
            table->dequeueReusableCell(TrailLocationDeptEmplTableViewCell::kIdentifier));
        const Person person = m_deptArr.value(indexPath.row);
        cell->deptEmpl()->setText(person ? person->displayName() : QString());
        const bool chosen = indexPath.row == m_selIndex;
        cell->setBackgroundColor(chosen ? QColor(0xEE, 0xF9, 0xFE) : Qt::white);
        cell->deptEmpl()->setTextColor(chosen ? QColor(0x44, 0xAD, 0xFF) : QColor(0x38, 0x38, 0x38));
        return cell;
    }
    auto *cell = static_cast<TrailLocationLineTableViewCell *>(
        table->dequeueReusableCell(TrailLocationLineTableViewCell::kIdentifier));
    cell->configuration(m_trailList.value(indexPath.row), m_trailList.value(indexPath.row + 1));
    QPointer<TrailMapViewController> self(this);
    cell->delegate = [self](const QString &operation, const Stay &stay) {
        if (self && operation == QLatin1String("lookPlace"))
            self->lookPlace(stay);
    };
    return cell;
}

int TrailMapViewController::heightForRow(TableView *table, const IndexPath &indexPath)
{
    if (table == m_tableViewLeft)
        return TrailLocationDeptEmplTableViewCell::kHeight;
    return TrailLocationLineTableViewCell::calculate(m_trailList.value(indexPath.row).get(),
                                                     m_trailList.value(indexPath.row + 1).get());
}

void TrailMapViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath);
    if (table == m_tableViewLeft)
        selectMember(indexPath.row);
}

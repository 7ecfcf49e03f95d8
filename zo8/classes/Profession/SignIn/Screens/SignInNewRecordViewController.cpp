/*
 * Drives a sign-in form made of three cells that are built once and reused for as long as the
 * screen lives. Loading takes one of two paths: with a draft set, the note, place and pictures are
 * filled from it; without one, a position fix runs through reverse geocoding to an address object,
 * which then gets the server's time before the place line is shown. The current place lives in
 * m_address, which the fix, the draft and the adjust screen all write and the place row hands on.
 * Answers arrive asynchronously, so callbacks hold a guarded pointer and do nothing once the
 * screen is gone.
 */
#include "SignInNewRecordViewController.h"

#include "utils/ChangeFontLabel.h"
#include "utils/ChosenFontScale.h"

#include "Profession/SignIn/Model/SignInDraftData.h"
#include "Profession/SignIn/Model/SignInStorageKeyModel.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Public/Place/NSMapUtil.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "foundation/Log.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// Height of the note cell without its attachments. layoutNoteCell() puts the attachment view at
// this offset and heightForRow() adds that view's height to it, so both must use the same value.
// The text field ends at 5 + 110 = 115, which leaves a gap of 10.
constexpr int kNoteBaseHeight = 125;

}  // namespace

SignInNewRecordViewController::SignInNewRecordViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    // Built in the constructor, not on load, so the view getters return real widgets as soon as
    // the object exists.
    buildCells();
}

SignInNewRecordViewController::~SignInNewRecordViewController() = default;

// The company id attached to this screen wins; the main module's id is used only when that one is
// empty.
QString SignInNewRecordViewController::company() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    return own.isEmpty() ? PelmoMainModule::mainModule()->coId() : own;
}

void SignInNewRecordViewController::buildCells()
{
    // A hidden parent owns the cells until the table asks for them. It keeps them from being drawn
    // as loose children of the screen and gives the font pass below a single root to work on.
    auto *holder = new QWidget(this);
    holder->hide();
    m_noteCell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("signInNote"), holder);
    m_noteCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_textView = new TextView(m_noteCell->contentView());
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setStyleSheet(QStringLiteral("background:transparent;"));
    m_labelPlaceholder = new Label(m_noteCell->contentView());
    m_labelPlaceholder->setText(QStringLiteral("写点什么吧..."));
    m_labelPlaceholder->setTextColor(QColor(0xAA, 0xAA, 0xAA));
    // The placeholder lies over the text field, so it must let clicks through; otherwise a tap on
    // the hint would not reach the field to start typing.
    m_labelPlaceholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(m_textView, &QPlainTextEdit::textChanged, this, [this] { textViewDidChange(); });
    m_addFileController = new QVRAddFileSubView(m_noteCell->contentView());

    m_placeCell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("signInPlace"), holder);
    m_labelPlace = new Label(m_placeCell->contentView());
    m_labelPlace->setTextFont(UIStyle::font(15));
    m_labelPlace->setGeometry(15, 0, 260, 44);
    m_editAddLab = new Label(m_placeCell->contentView());
    m_editAddLab->setText(QStringLiteral("调整位置"));
    m_editAddLab->setTextColor(QColor(0x44, 0xAD, 0xFF));
    m_editAddLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_draftCell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("signInDraft"), holder);
    m_draftLabel = new Label(m_draftCell->contentView());
    m_draftLabel->setTextAlignment(Qt::AlignCenter);
    m_draftLabel->setTextFont(UIStyle::font(16));

    m_bottomLable = new Label();
    m_bottomLable->setText(QStringLiteral("签到时间以服务器时间为准，位置可点击调整"));
    m_bottomLable->setTextColor(QColor(0x99, 0x99, 0x99));
    m_bottomLable->setTextFont(UIStyle::font(12));
    m_bottomLable->setTextAlignment(Qt::AlignCenter);
    // The cells stand in for the layout file: their texts take the chosen
    // size, the note's field too.
    ChangeFontLabel::applySelectedFontSize(holder);
    // The footer label has no parent here, so the pass over the holder does not reach it and it
    // needs its own.
    ChangeFontLabel::applySelectedFontSize(m_bottomLable);
    // At least 30 high, but taller when the chosen font needs it, so enlarged text is not clipped.
    m_bottomLable->setFixedHeight(qMax(30, m_bottomLable->fontMetrics().height()));
    QFont note = m_textView->font();
    // pixelSize() is -1 for a font that was set in points, and the point size is taken then. The
    // result is rounded and kept at 1 or more, because Qt rejects a pixel size of 0: a size of 16
    // with a factor of 1.25 gives 20.
    const double points = note.pixelSize() > 0 ? note.pixelSize() : note.pointSizeF();
    note.setPixelSize(qMax(1, qRound(points * ChosenFontScale::factor())));
    m_textView->setFont(note);
}

// The draft must be set before this runs, because m_draft decides here whether the form is
// restored or a new fix is started.
void SignInNewRecordViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    isNewDevice();
    UIViewControllerPelmo::setBackButton(this);
    m_hasPublish = false;
    setTitle(QStringLiteral("签到"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [this] { submitAction(); });
    tableView()->setTableFooterView(m_bottomLable);

    m_addFileController->setType(1);
    m_addFileController->emptyShow = true;
    m_addFileController->maxFileCount = kMaxPictures;
    m_addFileController->controller = this;
    m_addFileController->textViewController = this;
    QPointer<SignInNewRecordViewController> self(this);
    // Adding or removing attachments can change their height, so the cell is laid out again first
    // and the reload then makes the table ask heightForRow() for the new value.
    m_addFileController->ChangeCallback = [self] {
        if (!self)
            return;
        self->layoutNoteCell();
        self->tableView()->reloadData();
    };
    m_addFileController->reloadData();

    if (m_draft) {
        m_editAddLab->hide();
        m_textView->setPlainText(m_draft->comm);
        m_address = m_draft->place();
        if (m_address)
            setupTime(m_address);
        SignInStorageKeyModel key(m_draft->draftId);
        m_addFileController->loadFromStorageForKey(&key);
        m_draftLabel->setText(QStringLiteral("删除草稿"));
        m_draftLabel->setTextColor(QColor(0xE6, 0x43, 0x40));
        m_bottomLable->hide();
    } else {
        // The place can be moved only where the adjust screen is part of the build.
        const bool adjustable = ControllerManager::contains(kAdjustIdentifier);
        m_editAddLab->setVisible(adjustable);
        if (!adjustable)
            m_bottomLable->setText(QStringLiteral("签到时间以服务器时间为准"));
        // located() appends to this list, so it is emptied before the fix is requested.
        m_pois.clear();
        getLocation();
        m_draftLabel->setText(QStringLiteral("存草稿"));
        m_draftLabel->setTextColor(Qt::black);
        m_bottomLable->show();
    }
    // A new form has had no text change to trigger the signal, so the placeholder's state is set
    // once by hand.
    textViewDidChange();
    layoutNoteCell();
    tableView()->reloadData();
}

// Before the widget has a width, 375 is assumed. The adjust label is at least 80 wide and grows
// with its text, and the place label gets the rest: at 375 the place label spans 15 to 280 and the
// adjust label 285 to 365, so the two do not overlap.
void SignInNewRecordViewController::layoutNoteCell()
{
    const int w = width() > 0 ? width() : 375;
    m_textView->setGeometry(10, 5, w - 20, 110);
    m_labelPlaceholder->setGeometry(15, 10, w - 30, qMax(20, m_labelPlaceholder->fontMetrics().height()));
    m_addFileController->setGeometry(0, kNoteBaseHeight, w, int(m_addFileController->height()));
    const int edit = qMax(80, m_editAddLab->fontMetrics().horizontalAdvance(m_editAddLab->text()) + 4);
    m_editAddLab->setGeometry(w - 10 - edit, 0, edit, 44);
    m_labelPlace->setGeometry(15, 0, w - 30 - edit, 44);
    m_draftLabel->setGeometry(0, 0, w, 44);
}

void SignInNewRecordViewController::textViewDidChange()
{
    m_labelPlaceholder->setHidden(!m_textView->toPlainText().isEmpty());
}

// The time is held as a decimal string of milliseconds, as askServerTime() writes it. The place
// name is preferred, and the plain address stands in when the name is empty.
QString SignInNewRecordViewController::placeLine(const PelmoAddressModel &address)
{
    const QString name = address.adName.isEmpty() ? address.addr : address.adName;
    return QStringLiteral("%1 %2").arg(QVRTimeUtil::getTimeStr1WithoutYear(address.time.toLongLong()), name);
}

// A null address leaves the label's current text in place.
void SignInNewRecordViewController::setupTime(const std::shared_ptr<PelmoAddressModel> &address)
{
    if (address)
        m_labelPlace->setText(placeLine(*address));
}

void SignInNewRecordViewController::getLocation()
{
    m_labelPlace->setText(kLocating);
    QPointer<SignInNewRecordViewController> self(this);
    NSMapUtil::getUserLocation([self](ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix) {
        if (!self)
            return;
        if (!success || !result) {
            // A late fix after the time limit may still bring the place.
            if (!self->m_address)
                self->m_labelPlace->setText(kLocateFailed);
            return;
        }
        // The geocoder's own coordinate comes first, then the raw fix. The fix may be null, hence
        // the check before it is read.
        const QGeoCoordinate at = result->coordinate.isValid() ? result->coordinate
                                                                : (fix ? fix->coordinate : QGeoCoordinate());
        self->located(result->address, result->poiList, result->addressDetail, at.latitude(), at.longitude());
    });
}

// Turns a geocoding answer into the current address. With places found, the first one supplies
// name and address; with none, the name stays empty and placeLine() falls back to the formatted
// address. The label is not touched here, since the line also needs the server's time.
void SignInNewRecordViewController::located(const QString &formatted, const QList<PlacePoi> &places,
                                            const PlaceAddressDetail &detail, double latitude, double longitude)
{
    m_pois.append(places);
    m_addr = formatted;
    auto address = std::make_shared<PelmoAddressModel>();
    // Without a nearby place the sign-in goes with the geocoder's address.
    address->adName = places.isEmpty() ? QString() : places.first().name;
    address->addr = places.isEmpty() ? formatted : places.first().address;
    address->city = detail.city;
    address->street = detail.streetName;
    address->stNum = detail.streetNumber;
    address->prov = detail.province;
    address->dist = detail.district;
    // pointx carries the latitude and pointy the longitude, which is the reverse of the usual x/y
    // reading. "%f" gives six decimals, so 31.2304 becomes "31.230400".
    address->pointx = QString::asprintf("%f", latitude);
    address->pointy = QString::asprintf("%f", longitude);
    // Must come before askServerTime(), which takes its own copy of this pointer.
    m_address = address;
    askServerTime();
}

void SignInNewRecordViewController::askServerTime()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    QPointer<SignInNewRecordViewController> self(this);
    // The answer is tied to the address this request was made for. If m_address is replaced while
    // the request is running, the time still goes into the original object and not into the new
    // one.
    const auto address = m_address;
    const auto request = network->baseNetworkTask(
        ServiceParam::param(kServerTime, company()),
        [self, address](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            const QVariant object = answer ? answer->object : QVariant();
            // toLongLong() gives 0 for an invalid or non-numeric value, so an answer of another
            // type, an empty one and a bad one all end in the failure text below.
            const qint64 millis = object.toLongLong();
            if (millis <= 0) {
                self->m_labelPlace->setText(kLocateFailed);
                return;
            }
            address->time = QString::number(millis);
            self->setupTime(address);
        },
        [self](const QVRResponsePtr &) {
            if (self)
                self->m_labelPlace->setText(kLocateFailed);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

int SignInNewRecordViewController::numberOfSections(TableView *)
{
    return 2;
}

int SignInNewRecordViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == 0 ? 2 : 1;
}

// The same three widgets are returned on every reload, so the typed note and the attachments
// survive reloadData().
TableViewCell *SignInNewRecordViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 1)
        return m_draftCell;
    return indexPath.row == 0 ? m_noteCell : m_placeCell;
}

int SignInNewRecordViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    // Only the note row varies: with attachments 90 high it is 125 + 90 = 215, while the other
    // rows stay at 44.
    if (indexPath.section == 0 && indexPath.row == 0)
        return kNoteBaseHeight + int(m_addFileController->height());
    return 44;
}

int SignInNewRecordViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? 0 : 30;
}

// The draft row works without a navigation controller; the place row needs one because it pushes a
// screen. Taps on the note row are ignored.
void SignInNewRecordViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 1) {
        tableView->deselectRow(indexPath, true);
        if (m_draft)
            deleteDraft();
        else
            saveToDraft();
        return;
    }
    if (indexPath.row != 1 || !navigationController())
        return;
    tableView->deselectRow(indexPath, true);
    if (m_draft) {
        ViewController *map =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
        if (!map || !m_address) {
            // The map screen was created but not pushed, so nothing else has taken it over and it
            // is deleted here. Deleting null is harmless when creation failed.
            delete map;
            return;
        }
        // The variant holds the shared pointer, so the map screen works on the same address object
        // and not on a copy.
        map->setProperty("address", QVariant::fromValue(m_address));
        navigationController()->pushViewController(map, true);
        return;
    }
    // Hiding the adjust label does not stop the row from being tapped, so the check from loading
    // is repeated here.
    if (!ControllerManager::contains(kAdjustIdentifier)) {
        Log::info(QStringLiteral("sign-in: the place cannot be adjusted in this build"));
        return;
    }
    ViewController *adjust = ControllerManager::instantiateViewControllerWithIdentifier(kAdjustIdentifier);
    if (!adjust)
        return;
    adjust->setProperty("address", QVariant::fromValue(m_address));
    adjust->setProperty("addr", m_addr);
    // The places found here: the adjust screen shows them without locating again.
    adjust->setProperty("pois", QVariant::fromValue(m_pois));
    QPointer<SignInNewRecordViewController> self(this);
    // The result comes back through an interface that the screen may not implement; in that case
    // it is still pushed, but no choice is reported back.
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(adjust))
        comm->setFinishActionCallback([self](const QVariant &value) {
            if (!self)
                return;
            const QVariantMap chosen = value.toMap();
            // Without an address in the result the pointer is null and the previous place stays.
            // The list of places is likewise replaced only when the value converts, whereas m_addr
            // takes whatever came back, including an empty string.
            if (const auto place = chosen.value(QStringLiteral("address")).value<PelmoAddressModelPtr>())
                self->m_address = place;
            self->m_addr = chosen.value(QStringLiteral("addr")).toString();
            if (const QVariant pois = chosen.value(QStringLiteral("pois")); pois.canConvert<QList<PlacePoi>>())
                self->m_pois = pois.value<QList<PlacePoi>>();
            // The line is rebuilt from the address's own time without asking the server again, so
            // a chosen place has to bring its time along.
            self->setupTime(self->m_address);
            self->tableView()->reloadData();
        });
    navigationController()->pushViewController(adjust, true);
}

// Leaving waits for the user's answer. The button is recognised by its title, so the text compared
// must stay identical to the one passed to the alert; with the other button the form stays open.
void SignInNewRecordViewController::backAction()
{
    QPointer<SignInNewRecordViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("是否退出此次编辑？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int, const QString &title) {
                                    if (self && title == QStringLiteral("确定"))
                                        UIViewControllerPelmo::backAction(self);
                                });
    alert->show(this);
}

// A selfie passed in with setPhoto() also decides how the screen closes, so setting m_photo on a
// screen that was pushed normally would dismiss instead of pop.
void SignInNewRecordViewController::leave(bool animated)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // Reached through the photo screen: its presented container closes.
    if (!m_photo.isNull())
        nav->dismissViewController(animated);
    else
        nav->popViewController(animated);
}

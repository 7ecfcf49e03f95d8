/*
 * Runs the editor for a visit or a communication record: it collects text, attachments, client,
 * status and place, and checks them before a save or publish. m_type separates visits from
 * communications, and an open draft is recognised by m_draftData being set while m_draftType is
 * false; these two conditions decide rows, titles and actions. A new visit goes from the location
 * fix through the server time to a found place, and placeMissing holds back saving until then. The
 * labels on screen hold the client name and status that sending reads. Asynchronous answers go
 * through a QPointer, as the editor may close before they arrive.
 */
#include "CRMNewVisitAndFollowRegisterViewController.h"

#include "utils/ChosenFontScale.h"

#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CrmEnum.h"
#include "Profession/CRM/Visit/Model/CRMBaseStoraageKeymodel.h"
#include "Profession/CRM/Visit/Model/CRMDraftData.h"
#include "Profession/Public/Place/NSMapUtil.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "utils/ViewUtil.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRTextView.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Includes 5 points above and 5 below the text box.
constexpr int kSummaryHeight = 127;

// The summary box holds as many lines at the chosen size as at the standard one.
int summaryHeight()
{
    // The margins stay fixed and only the 117 points of text scale, so the standard size gives 10
    // + 117 = 127.
    return 10 + ChosenFontScale::rounded(kSummaryHeight - 10);
}

constexpr int kRowHeight = 44;

// The business statuses in code order.
QStringList statusTitles()
{
    QStringList titles;
    // Titles are added in code order, so code 1 stands first in the sheet.
    for (quint64 code = 1; code <= 5; ++code)
        titles << CrmEnum::getCrmBusiStatus(code);
    return titles;
}

// Position and size come later from layoutCells, which needs the widths of all titles together.
Label *rowTitle(TableViewCell *cell, const QString &text)
{
    auto *title = new Label(cell->contentView());
    title->setText(text);
    title->setTextFont(ChosenFontScale::font(15));
    return title;
}

Label *rowValue(TableViewCell *cell)
{
    auto *value = new Label(cell->contentView());
    value->setTextFont(ChosenFontScale::font(15));
    value->setTextColor(QColor(0x66, 0x66, 0x66));
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return value;
}

}  // namespace

CRMNewVisitAndFollowRegisterViewController::CRMNewVisitAndFollowRegisterViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    // The cells are built with the object, so the labels and the text box exist before viewDidLoad
    // fills them.
    buildCells();
}

CRMNewVisitAndFollowRegisterViewController::~CRMNewVisitAndFollowRegisterViewController() = default;

void CRMNewVisitAndFollowRegisterViewController::setDraftData(const std::shared_ptr<CRMDraftData> &draft)
{
    m_draftData = draft;
}

QVariant CRMNewVisitAndFollowRegisterViewController::draftDataValue() const
{
    return QVariant::fromValue(m_draftData);
}

// A value of another type, or a record that is not a draft, leaves m_draftData null, and the
// editor then opens without a draft.
void CRMNewVisitAndFollowRegisterViewController::setDraftDataValue(const QVariant &value)
{
    // A draft handed over as itself, as a record or as a general model.
    if (value.canConvert<std::shared_ptr<CRMDraftData>>())
        m_draftData = value.value<std::shared_ptr<CRMDraftData>>();
    else if (value.canConvert<std::shared_ptr<CRMVisitData>>())
        m_draftData = std::dynamic_pointer_cast<CRMDraftData>(value.value<std::shared_ptr<CRMVisitData>>());
    else
        m_draftData = std::dynamic_pointer_cast<CRMDraftData>(value.value<QVRJsonModelPtr>());
}

QString CRMNewVisitAndFollowRegisterViewController::company() const
{
    // The presenter's company; none when it had none.
    return UIViewControllerPelmo::coId(this);
}

// Creates each row once and keeps it for the editor's lifetime. The rows are not recycled, because
// their labels and text box hold the record being edited.
void CRMNewVisitAndFollowRegisterViewController::buildCells()
{
    // The hidden holder is the cells' first parent, so they are owned and stay invisible until the
    // table shows them.
    auto *holder = new QWidget(this);
    holder->hide();
    const auto cell = [holder](const char *id) {
        auto *c = new TableViewCell(TableViewCell::CellStyle::Default, QString::fromLatin1(id), holder);
        c->setSeparator(true, 0, UIStyle::separatorColor(), false);
        return c;
    };
    m_summaryCell = cell("crmSummary");
    m_summaryCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_textView = new QVRTextView(m_summaryCell->contentView());
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setFrameShape(QFrame::NoFrame);
    // The summary box keeps its size while typing; its hint reads as a hint.
    m_textView->setHeightFollowContent(false);
    m_textView->placeholderLabel()->setStyleSheet(QStringLiteral("color: #C7C7CD; background: transparent;"));
    m_addFileSubview = new QVRAddFileSubView(m_summaryCell->contentView());

    m_addCell = cell("crmPlace");
    m_timeText = new Label(m_addCell->contentView());
    m_timeText->setTextFont(ChosenFontScale::font(14));
    m_timeText->setTextColor(QColor(0x99, 0x99, 0x99));
    m_timePlaceLab = new Label(m_addCell->contentView());
    m_timePlaceLab->setTextFont(ChosenFontScale::font(15));
    m_activityView = new QVRActivityIndicatorView(m_addCell->contentView());
    m_editAddLab = new Label(m_addCell->contentView());
    m_editAddLab->setText(QStringLiteral("调整位置"));
    m_editAddLab->setTextColor(QColor(0x44, 0xAD, 0xFF));
    m_editAddLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_customerCell = cell("crmCustomer");
    m_rowTitles.append(rowTitle(m_customerCell, QStringLiteral("客户")));
    m_textName = rowValue(m_customerCell);
    m_statusCell = cell("crmStatus");
    m_rowTitles.append(rowTitle(m_statusCell, QStringLiteral("客户状态")));
    m_scheduleName = rowValue(m_statusCell);

    m_synCell = cell("crmSync");
    m_synCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_synBut = new Button(QStringLiteral("同步到服务器"), m_synCell->contentView());
    m_synBut->setObjectName(QStringLiteral("synBut"));
    m_synLabCell = cell("crmSyncHint");
    m_synLabCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_synLab = new Label(m_synLabCell->contentView());
    m_synLab->setText(QStringLiteral("同步后可在其他设备上继续编辑"));
    m_synLab->setTextColor(QColor(0x99, 0x99, 0x99));
    m_synLab->setTextFont(ChosenFontScale::font(12));
    m_synLab->setTextAlignment(Qt::AlignCenter);
    m_hintCell = cell("crmHint");
    m_hintCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_showDraft = new Label(m_hintCell->contentView());
    m_showDraft->setTextColor(QColor(0x99, 0x99, 0x99));
    m_showDraft->setTextFont(ChosenFontScale::font(12));
    m_showDraft->setTextAlignment(Qt::AlignCenter);
    m_draftCell = cell("crmDraft");
    m_draftCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_draftButton = new Button(m_draftCell->contentView());
    m_draftButton->setObjectName(QStringLiteral("depositAndDeleteDraft"));

    QObject::connect(m_synBut, &QAbstractButton::clicked, this, [this] { synWeb(); });
    QObject::connect(m_draftButton, &QAbstractButton::clicked, this, [this] { depositAndDeleteDraft(); });
}

// Expects type, client and draft to be set beforehand, since it reads them once to set up titles,
// rows and buttons.
void CRMNewVisitAndFollowRegisterViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    tableView()->setTableFooterView(new QWidget());
    // Must come before showSynced further down, which removes this image again for a synced draft.
    ViewUtil::setBtnBigBg(m_synBut, QStringLiteral("bt_common"), QStringLiteral("bt_common_sel"));
    m_synBut->setTitleColor(Qt::white);
    m_draftButton->setBackgroundColor(Qt::white);
    m_draftButton->setBorder(QColor(0xDD, 0xDD, 0xDD), 1);
    m_draftButton->setCornerRadius(5);
    UIViewControllerPelmo::setBackButton(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [this] { achieveAction(); });

    setTitle(m_type ? QStringLiteral("新建拜访记录") : QStringLiteral("新建沟通记录"));
    m_textView->setPlaceholder(m_type ? QStringLiteral("输入拜访总结") : QStringLiteral("输入客户沟通记录"));
    m_addFileSubview->setType(m_type ? 1 : 3);
    m_textName->setText(m_customerName);
    // A status handed over is shown for a communication, or for a visit whose client was handed
    // over too.
    if (!m_type || !m_customerName.isEmpty()) {
        m_scheduleName->setText(m_busiStatus);
        if (!m_customerName.isEmpty())
            m_customerCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    if (!m_type)
        m_customerCell->setSelectionStyle(TableViewCell::SelectionStyle::None);

    // The attachment view is configured completely before its first reloadData.
    m_addFileSubview->emptyShow = true;
    m_addFileSubview->maxFileCount = kMaxAttachments;
    m_addFileSubview->controller = this;
    m_addFileSubview->textViewController = this;
    QPointer<CRMNewVisitAndFollowRegisterViewController> self(this);
    // A change in the attachments can change the height of the first row, so the frames are set
    // again before the table asks for the heights.
    m_addFileSubview->ChangeCallback = [self] {
        if (!self)
            return;
        self->layoutCells();
        self->tableView()->reloadData();
    };
    m_addFileSubview->reloadData();

    // The same condition is used in heightForRow and didSelectRow, and the three have to stay in
    // step.
    const bool draftOpen = !m_draftType && m_draftData;
    if (!draftOpen) {
        m_synBut->hide();
        m_synLab->hide();
    } else {
        m_showDraft->setText(QString());
        m_editAddLab->hide();
        auto *hud = ProgressHUD::showHUDAddedTo(this);
        // Must be built from the same three values as keyOf uses when saving, or the stored
        // attachments are not found.
        CRMBaseStoraageKeymodel key(m_draftData->draftId, m_draftData->id);
        key.coId = m_draftData->coId();
        m_addFileSubview->loadFromStorageForKey(&key);
        m_addFileSubview->reloadData();
        hud->hide();
        // Runs after the handed-over client and status were set, so the draft's own values replace
        // them.
        initialize(m_draftData);
    }
    // Only a new visit looks for its location; an open draft keeps the place it was stored with.
    if (m_type && !draftOpen) {
        // The place can be chosen only where the place chooser is part of the build.
        if (!ControllerManager::contains(kPlacePickerIdentifier)) {
            m_editAddLab->setText(QStringLiteral("暂不可调整"));
            m_editAddLab->setTextColor(QColor(0xBB, 0xBB, 0xBB));
        }
        // located appends to this list, so it starts out empty.
        m_pois.clear();
        getLocation();
        m_draftButton->setTitle(QStringLiteral("存为草稿"));
        m_draftButton->setTitleColor(QColor(0x04, 0x98, 0xDB));
    } else if (draftOpen) {
        // A draft that has a server id shows the sync button as already done.
        if (NSStrUtil::notEmptyOrNull(m_draftData->id))
            showSynced();
        m_draftButton->setTitle(QStringLiteral("删除草稿"));
        m_draftButton->setTitleColor(QColor(0xFA, 0x07, 0x17));
        m_addCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    layoutCells();
    tableView()->reloadData();
}

void CRMNewVisitAndFollowRegisterViewController::resizeEvent(QResizeEvent *event)
{
    BaseTableViewController::resizeEvent(event);
    layoutCells();
}

// Places the contents of all rows by hand. It runs again on every resize and attachment change, so
// it must depend on nothing but the present width and texts.
void CRMNewVisitAndFollowRegisterViewController::layoutCells()
{
    // Before the view has a width, 375 is assumed.
    const int w = width() > 0 ? width() : 375;
    m_textView->setGeometry(10, 5, w - 20, summaryHeight() - 10);
    m_addFileSubview->setGeometry(0, summaryHeight(), w, int(m_addFileSubview->height()));
    // A box keeps its designed width until its text needs more; the place's
    // name and the rows' values give up that room.
    const auto room = [](const Label *label, const QString &text, int designed) {
        return std::max(designed, UIStyle::textWidth(label->font(), text) + 2);
    };
    // Every time line is as wide as "00-00 00:00": digits share one width.
    const int timeWidth = room(m_timeText, timeLine(QString()), 90);
    const int editWidth = room(m_editAddLab, m_editAddLab->text(), 80);
    m_timeText->setGeometry(15, 0, timeWidth, kRowHeight);
    // At width 375 with the designed widths of 90 and 80 the name starts at 105 and gets 375 - 15
    // - 90 - 80 - 20 = 170 points. The lower bound keeps a narrow view from producing a negative
    // width.
    m_timePlaceLab->setGeometry(15 + timeWidth, 0, std::max(0, w - 15 - timeWidth - editWidth - 20), kRowHeight);
    m_activityView->setGeometry(w - editWidth - 40, 12, 20, 20);
    m_editAddLab->setGeometry(w - 15 - editWidth, 0, editWidth, kRowHeight);
    // Both titles share the width of the longer one, so the values start in one column.
    int titleWidth = 80;
    for (const Label *title : std::as_const(m_rowTitles))
        titleWidth = std::max(titleWidth, room(title, title->text(), 80));
    for (Label *title : std::as_const(m_rowTitles))
        title->setGeometry(15, 0, titleWidth, kRowHeight);
    // With titles 80 wide the values start at 100 and get 260 points of a 375 wide view.
    const int valueX = titleWidth + 20;
    m_textName->setGeometry(valueX, 0, std::max(0, w - valueX - 15), kRowHeight);
    m_scheduleName->setGeometry(valueX, 0, std::max(0, w - valueX - 15), kRowHeight);
    m_synBut->setGeometry(15, 6, w - 30, 40);
    m_synLab->setGeometry(0, 0, w, 30);
    m_showDraft->setGeometry(0, 0, w, 30);
    m_draftButton->setGeometry(15, 6, w - 30, 40);
}

// Formats a millisecond timestamp in local time. Empty or non-numeric text converts to 0 and gives
// the zero line: 1700000000000 reads "11-14 22:13" where local time is UTC.
QString CRMNewVisitAndFollowRegisterViewController::timeLine(const QString &millis)
{
    const qint64 value = millis.toLongLong();
    if (value <= 0)
        return QStringLiteral("00-00 00:00");
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(value);
    return QString::asprintf("%02d-%02d %02d:%02d", at.date().month(), at.date().day(), at.time().hour(),
                             at.time().minute());
}

// Shows an address together with its time and marks the place as found, which is what placeMissing
// checks.
void CRMNewVisitAndFollowRegisterViewController::setupTime(const std::shared_ptr<PelmoAddressModel> &address)
{
    if (!address)
        return;
    m_timeText->setText(timeLine(address->time));
    setPlaceState(PlaceState::Found, address->adName);
}

// Keeps the state and its text together, so they should be changed through here. The name is used
// for Found alone; the other two states have fixed texts.
void CRMNewVisitAndFollowRegisterViewController::setPlaceState(PlaceState state, const QString &name)
{
    m_placeState = state;
    switch (state) {
    case PlaceState::Locating:
        m_timePlaceLab->setText(kLocating);
        break;
    case PlaceState::Failed:
        m_timePlaceLab->setText(kLocateFailed);
        break;
    case PlaceState::Found:
        m_timePlaceLab->setText(name);
        break;
    }
    // Found and Failed both end the search, so the spinner stops; getLocation is what starts it.
    if (state != PlaceState::Locating)
        m_activityView->stopAnimating();
}

// Starts the chain that fills the place of a new visit: location, then located, then
// askServerTime. Until the last step succeeds, the state is not Found.
void CRMNewVisitAndFollowRegisterViewController::getLocation()
{
    m_activityView->startAnimating();
    setPlaceState(PlaceState::Locating);
    m_showDraft->setText(QString());
    QPointer<CRMNewVisitAndFollowRegisterViewController> self(this);
    NSMapUtil::getUserLocation([self](ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix) {
        if (!self)
            return;
        if (!success || !result) {
            self->setPlaceState(PlaceState::Failed);
            self->m_showDraft->setText(QString());
            return;
        }
        // Works on a copy, so the coordinate can be filled in without changing the shared result.
        // When the address lookup brought no valid coordinate, the one from the position fix is
        // used.
        ReverseGeoCodeResult answer = *result;
        if (!answer.coordinate.isValid() && fix)
            answer.coordinate = fix->coordinate;
        self->located(answer);
    });
}

// Turns a location result into the record's address. The place state stays at Locating here,
// because the address has no time until the server answers.
void CRMNewVisitAndFollowRegisterViewController::located(const ReverseGeoCodeResult &result)
{
    m_activityView->stopAnimating();
    m_showDraft->setText(QStringLiteral("已定位，可存为草稿，后续完善"));
    m_pois.append(result.poiList);
    if (result.poiList.isEmpty()) {
        // Without a nearby place there is nothing to record: the member picks one.
        Log::info(QStringLiteral("crm editor: the fix brought no nearby place"));
        setPlaceState(PlaceState::Failed);
        return;
    }
    auto address = std::make_shared<PelmoAddressModel>();
    // The first nearby place gives the name that is shown and saved; the picker can replace it.
    address->adName = result.poiList.first().name;
    address->addr = result.address;
    m_addr = result.address;
    address->city = result.addressDetail.city;
    address->street = result.addressDetail.streetName;
    address->stNum = result.addressDetail.streetNumber;
    address->prov = result.addressDetail.province;
    address->dist = result.addressDetail.district;
    // pointx is the latitude and pointy the longitude, as text with six decimals: 39.9 becomes
    // "39.900000".
    address->pointx = QString::asprintf("%f", result.coordinate.latitude());
    address->pointy = QString::asprintf("%f", result.coordinate.longitude());
    // Set before the time request, which captures this address.
    m_address = address;
    askServerTime();
}

// The visit's time comes from the server, not from the device clock. An address becomes a found
// place once a positive time has arrived.
void CRMNewVisitAndFollowRegisterViewController::askServerTime()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    QPointer<CRMNewVisitAndFollowRegisterViewController> self(this);
    // The request holds on to the address it was started for, so a place picked in the meantime is
    // not given this time.
    const auto address = m_address;
    const auto failed = [self] {
        if (!self)
            return;
        ProgressHUD::showToast(self, QStringLiteral("时间获取失败!"));
        self->setPlaceState(PlaceState::Failed);
    };
    const auto request = network->baseNetworkTask(
        ServiceParam::param(kServerTime, company()),
        [self, address, failed](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            // A missing or non-numeric answer turns into 0 and is handled like a failed request.
            const qint64 millis = answer ? answer->object.toLongLong() : 0;
            if (millis <= 0) {
                failed();
                return;
            }
            address->time = QString::number(millis);
            // If another place was chosen while the request ran, the screen stays with that one.
            if (self->m_address == address)
                self->setupTime(address);
        },
        [failed](const QVRResponsePtr &) { failed(); });
    UIViewControllerPelmo::setRequest(this, request);
}

// Takes over the picker's result. Without an address in the map the former one stays, and the list
// of nearby places is replaced only if a new one came along.
void CRMNewVisitAndFollowRegisterViewController::placeChosen(const QVariantMap &chosen)
{
    if (const auto place = chosen.value(QStringLiteral("address")).value<std::shared_ptr<PelmoAddressModel>>())
        m_address = place;
    m_addr = chosen.value(QStringLiteral("addr")).toString();
    const QVariant pois = chosen.value(QStringLiteral("pois"));
    if (pois.canConvert<QList<PlacePoi>>())
        m_pois = pois.value<QList<PlacePoi>>();
    // A chosen place needs a time as well; without one it is shown as failed and cannot be saved.
    if (m_address && NSStrUtil::notEmptyOrNull(m_address->time))
        setupTime(m_address);
    else if (m_address)
        setPlaceState(PlaceState::Failed);
    m_activityView->stopAnimating();
    tableView()->reloadData();
}

// Takes the client's id, name and status together, so a status chosen earlier is replaced by that
// of the new client. A value that is not a client changes nothing.
void CRMNewVisitAndFollowRegisterViewController::clientChosen(const QVariant &value)
{
    const auto client = value.value<CRMClientDataPtr>();
    if (!client)
        return;
    m_customerId = client->customerId;
    m_textName->setText(client->customerName);
    // The client carries the status as a code, while the label holds the title.
    m_scheduleName->setText(CrmEnum::getCrmBusiStatus(client->busiStatus.toULongLong()));
    tableView()->reloadData();
}

void CRMNewVisitAndFollowRegisterViewController::chooseStatus()
{
    m_textView->clearFocus();
    // The status belongs to a client, so one must be chosen first.
    if (m_textName->text().isEmpty()) {
        hostToast(QStringLiteral("请先选择客户"), false);
        tableView()->reloadData();
        return;
    }
    QPointer<CRMNewVisitAndFollowRegisterViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), statusTitles(),
                                  [self](int, const QString &title) {
                                      // The cancel title is not among the statuses, so cancelling
                                      // leaves the label as it was.
                                      if (!self || !statusTitles().contains(title))
                                          return;
                                      self->m_scheduleName->setText(title);
                                      self->tableView()->reloadData();
                                  });
    sheet->show(Window::keyWindow() ? static_cast<QWidget *>(Window::keyWindow()) : window());
}

int CRMNewVisitAndFollowRegisterViewController::numberOfSections(TableView *)
{
    return 3;
}

// A visit has 2, 2 and 4 rows. A communication has 1, 2 and 0, which removes the place row and all
// draft rows.
int CRMNewVisitAndFollowRegisterViewController::numberOfRowsInSection(TableView *, int section)
{
    switch (section) {
    case 0:
        return m_type ? 2 : 1;
    case 1:
        return 2;
    default:
        return m_type ? 4 : 0;
    }
}

// Row numbers here must match numberOfRowsInSection, heightForRow and didSelectRow.
TableViewCell *CRMNewVisitAndFollowRegisterViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return indexPath.row == 0 ? m_summaryCell : m_addCell;
    if (indexPath.section == 1)
        return indexPath.row == 0 ? m_customerCell : m_statusCell;
    switch (indexPath.row) {
    case 0:
        return m_synCell;
    case 1:
        return m_synLabCell;
    case 2:
        return m_hintCell;
    default:
        return m_draftCell;
    }
}

int CRMNewVisitAndFollowRegisterViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    // The first row holds the text box with the attachments below it: 127 points of text and an
    // attachment view of 80 give 207.
    if (indexPath.section == 0)
        return indexPath.row == 0 ? summaryHeight() + int(m_addFileSubview->height()) : kRowHeight;
    if (indexPath.section == 1)
        return kRowHeight;
    const bool draftOpen = !m_draftType && m_draftData;
    switch (indexPath.row) {
    case 0:
        // The two sync rows get no height instead of being left out, so the rows after them keep
        // their numbers with or without an open draft.
        return draftOpen ? 52 : 0;
    case 1:
        return draftOpen ? 30 : 0;
    case 2:
        return 30;
    default:
        return 52;
    }
}

int CRMNewVisitAndFollowRegisterViewController::heightForHeaderInSection(TableView *, int section)
{
    if (section == 0)
        return 1;
    // The section is empty for a communication, so its gap goes as well.
    if (section == 2 && !m_type)
        return 0;
    return 12;
}

// The place row opens a map for a stored draft and the picker for a new visit. The client and
// status rows open their choosers.
void CRMNewVisitAndFollowRegisterViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    NavigationController *nav = navigationController();
    QPointer<CRMNewVisitAndFollowRegisterViewController> self(this);
    if (indexPath.section == 0 && indexPath.row == 1 && m_type) {
        if (!m_draftType && m_draftData) {
            ViewController *map = ControllerManager::instantiateViewControllerWithIdentifier(kShowPlaceIdentifier);
            if (!map || !m_address || !nav) {
                // Nothing has taken the new controller yet, so it is deleted here; deleting null
                // does nothing.
                delete map;
                return;
            }
            map->setProperty("address", QVariant::fromValue(m_address));
            nav->pushViewController(map, true);
            return;
        }
        // Checked before creating the picker, so the member gets a message rather than a row that
        // does not react.
        if (!ControllerManager::contains(kPlacePickerIdentifier)) {
            Log::info(QStringLiteral("crm editor: the place chooser is not available in this build"));
            hostToast(QStringLiteral("暂不支持调整位置"), false);
            return;
        }
        ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(kPlacePickerIdentifier);
        if (!picker || !nav) {
            delete picker;
            return;
        }
        // The picker starts from the present address, nearby places and address text, and returns
        // the same three through its finish callback.
        picker->setProperty("address", QVariant::fromValue(m_address));
        picker->setProperty("pois", QVariant::fromValue(m_pois));
        picker->setProperty("addr", m_addr);
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker))
            comm->setFinishActionCallback([self](const QVariant &value) {
                if (self)
                    self->placeChosen(value.toMap());
            });
        nav->pushViewController(picker, true);
        return;
    }
    if (indexPath.section != 1)
        return;
    // Stands before the check for a fixed client, so the status can be changed even when the
    // client cannot.
    if (indexPath.row == 1) {
        chooseStatus();
        return;
    }
    // A client handed over by the opener is fixed for this record.
    if (!m_customerName.isEmpty())
        return;
    m_textView->clearFocus();
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(kClientListIdentifier);
    // Without a navigation controller the list cannot be shown, so it is deleted again.
    if (!list || !nav) {
        delete list;
        Log::info(QStringLiteral("crm editor: the client list is not available"));
        return;
    }
    list->setProperty("type", false);
    list->setProperty("newClient", true);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(list))
        comm->setFinishActionCallback([self](const QVariant &value) {
            if (self)
                self->clientChosen(value);
        });
    nav->pushViewController(list, true);
}

// Checks the input and then publishes. The order decides which message appears first: a running
// send, the client, the text and, for a visit, the place.
void CRMNewVisitAndFollowRegisterViewController::achieveAction()
{
    m_textView->clearFocus();
    if (m_repeat) {
        hostToast(kRepeat, true);
        return;
    }
    if (NSStrUtil::isEmptyOrNull(m_textName->text())) {
        hostToast(kNoClient, true);
        return;
    }
    // Text made of blanks counts as empty, although the text is later sent as it was typed.
    const bool noText = NSStrUtil::isEmptyOrNull(m_textView->text().trimmed());
    if (m_type) {
        if (noText) {
            hostToast(QStringLiteral("请输入拜访总结"), true);
            return;
        }
        if (placeMissing())
            return;
    } else if (noText) {
        hostToast(QStringLiteral("请输入沟通纪录"), true);
        return;
    }
    // Set after all checks, so a rejected attempt does not block the next one. From here on the
    // send path has to release it.
    m_repeat = true;
    // A visit first goes through the office address question, which then calls sendMsg itself.
    if (m_type)
        askOfficeAddress();
    else
        sendMsg(QString());
}

// Also shows the alert, so callers simply return when it is true. An address alone is not enough,
// as its time may still be on the way.
bool CRMNewVisitAndFollowRegisterViewController::placeMissing()
{
    if (m_placeState == PlaceState::Found && m_address)
        return false;
    DialogUtil::showDlgAlert(kNoPlace);
    return true;
}

// Asks before leaving, since the input is not stored on this path.
void CRMNewVisitAndFollowRegisterViewController::backAction()
{
    QPointer<CRMNewVisitAndFollowRegisterViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("是否退出此次编辑？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int, const QString &title) {
                                    if (!self || title != QStringLiteral("确定"))
                                        return;
                                    // Fetched before the editor is left, so it can still be called
                                    // if the editor is gone afterwards.
                                    const auto done = self->finishActionCallback();
                                    UIViewControllerPelmo::backAction(self);
                                    if (done)
                                        done(QVariant());
                                });
    alert->show(this);
}

// A toast on the key window stays visible when the editor closes right after it, as synDraft does.
// Without a key window the editor itself carries it.
void CRMNewVisitAndFollowRegisterViewController::hostToast(const QString &text, bool overKeyWindow)
{
    QWidget *host = overKeyWindow && Window::keyWindow() ? static_cast<QWidget *>(Window::keyWindow()) : this;
    ProgressHUD::showToast(host, text);
}

// The opener's callback runs when finished is true, as after saving, syncing or publishing;
// deleting a draft passes false and closes without it.
void CRMNewVisitAndFollowRegisterViewController::close(bool finished)
{
    // Copied before the dismissal, because the editor may not outlast it.
    const auto done = finished ? finishActionCallback() : QVRViewControllerCommProtocol::Callback();
    if (NavigationController *nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
    if (done)
        done(QVariant());
}
